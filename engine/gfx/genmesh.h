#pragma once
// Model nodes: one embedded mesh with one texture, colliding with the mesh's
// box. Most of the generated city is made of these.
#include "engine/gfx/renderer.h"
#include "engine/gfx/texture.h"
#include "engine/node.h"

struct Mesh;

class GenMesh : public Node {
public:
  u32 kinds;          // CollisionKind set; 0 never collides
  const Mesh* mesh;
  u16 texture;        // TextureId
  u8 repeat = 1;      // wrap passed to the bind cache; builders may clear it
  u8 overlay = 0;     // set by builders of markings and pads that lie on another surface

  GenMesh(const Placement* placement, const Mesh* mesh, TextureId texture, u32 kinds);

  void onTransformed() override;
  void draw() override;
  void collide(CollisionQuery* query) override;

protected:
  void fillDraw(OpaqueDraw* d) const;
  void drawPlain();
  void drawProjected();
};

// Also receives the helicopter's projected shadow.
class GenMeshShadow : public GenMesh {
public:
  using GenMesh::GenMesh;
  void drawShadow() override;
};

// Tinted with a material colour.
class GenMeshShadowCol : public GenMeshShadow {
public:
  f32 colour[4];  // r, g, b, alpha (always 1)

  GenMeshShadowCol(const Placement* placement, const Mesh* mesh, TextureId texture, u32 kinds, f32 r,
                   f32 g, f32 b);
  void draw() override;

protected:
  void fillColour(OpaqueDraw* d) const;
};

// Drawn and bounded stretched; collides and receives the shadow unscaled.
class GenMeshShadowColScale : public GenMeshShadowCol {
public:
  f32 scale[3];

  GenMeshShadowColScale(const Placement* placement, const Mesh* mesh, TextureId texture, u32 kinds,
                        f32 r, f32 g, f32 b, f32 sx, f32 sy, f32 sz);
  void onTransformed() override;
  void draw() override;
};

// Switches between a near and a far model by the eye's height above it,
// checked once every eight frames. Built as a GenMeshShadow with the near
// model and kinds 0; the builder then sets far, farMesh and nearMesh.
class GenMeshShadowLOD : public GenMeshShadow {
public:
  u8 far = 0;
  const Mesh* farMesh = nullptr;
  const Mesh* nearMesh = nullptr;

  using GenMeshShadow::GenMeshShadow;
  void draw() override;
};
