/*
 * Draws, bounds and collides one mesh placed in the world. Each draw fills an OpaqueDraw and hands
 * it to the renderer, with the derived classes adding colour or scale to the shared fill. The
 * world bounds are derived from the mesh's box in onTransformed, and collide tests that same box
 * in local space. The variant with two models swaps the mesh pointer just before drawing.
 */
#include "engine/gfx/genmesh.h"

#include <GL/gl.h>

#include "engine/collision.h"
#include "engine/gfx/mesh.h"
#include "engine/gfx/renderer.h"
#include "engine/globals.h"

GenMesh::GenMesh(const Placement* p, const Mesh* mesh_, TextureId texture_, u32 kinds_)
    : Node(p->x, p->y, p->z, p->pitch, p->yaw, p->roll),
      kinds(kinds_),
      mesh(mesh_),
      texture((u16)texture_) {
  // Without the Solid bit the constructor leaves collision off, whatever other kinds are set.
  if (kinds & CollisionKind::Solid) enableCollide();
}

void GenMesh::onTransformed() {
  Box local;
  meshBounds(&local, mesh);
  boxTransform(&local, &box, &world);
  sphereFromBox(&sphere, &box);
}

void GenMesh::fillDraw(OpaqueDraw* d) const {
  d->world = world;
  d->mesh = mesh;
  d->texture = texture;
  d->repeat = repeat;
  d->overlay = overlay;
}

void GenMesh::drawPlain() {
  OpaqueDraw d;
  fillDraw(&d);
  gRenderer->drawOpaque(d);
}

void GenMesh::draw() { drawPlain(); }

// The renderer has bound the shadow texture and loaded the texture matrix;
// local positions carried through world and that matrix give the lookup.
void GenMesh::drawProjected() {
  meshDrawProjectedAt(&world, mesh);
}

void GenMesh::collide(CollisionQuery* query) {
  Box local;
  meshBounds(&local, mesh);
  collideLocalBox(query, this, &local, kinds);
}

void GenMeshShadow::drawShadow() { drawProjected(); }

GenMeshShadowCol::GenMeshShadowCol(const Placement* p, const Mesh* mesh_, TextureId texture_, u32 kinds_,
                                   f32 r, f32 g, f32 b)
    : GenMeshShadow(p, mesh_, texture_, kinds_), colour{r, g, b, 1.0f} {}

void GenMeshShadowCol::fillColour(OpaqueDraw* d) const {
  fillDraw(d);
  d->coloured = 1;
  for (int i = 0; i < 4; i++) d->colour[i] = colour[i];
}

void GenMeshShadowCol::draw() {
  OpaqueDraw d;
  fillColour(&d);
  gRenderer->drawOpaque(d);
}

GenMeshShadowColScale::GenMeshShadowColScale(const Placement* p, const Mesh* mesh_, TextureId texture_,
                                             u32 kinds_, f32 r, f32 g, f32 b, f32 sx, f32 sy, f32 sz)
    : GenMeshShadowCol(p, mesh_, texture_, kinds_, r, g, b), scale{sx, sy, sz} {}

void GenMeshShadowColScale::onTransformed() {
  Box local;
  meshBounds(&local, mesh);
  // Scaling comes before the transform, so the stretch follows the mesh's own axes and not the
  // world's.
  for (int i = 0; i < 3; i++) {
    local.min[i] *= scale[i];
    local.max[i] *= scale[i];
  }
  boxTransform(&local, &box, &world);
  sphereFromBox(&sphere, &box);
}

void GenMeshShadowColScale::draw() {
  OpaqueDraw d;
  fillColour(&d);
  d.scaled = 1;
  for (int i = 0; i < 3; i++) d.scale[i] = scale[i];
  gRenderer->drawOpaque(d);
}

void GenMeshShadowLOD::draw() {
  // True on frames 0, 8, 16 and so on; in between, the last choice stays.
  if ((GameGlobals::frame & 7) == 0) {
    Vec3 local;
    transformPoint(&local, &inverseWorld, &gRenderer->eyePosition);
    // The height is taken along the node's own y axis, and exactly 40 still counts as near.
    const u8 farNow = local.y > 40.0 ? 1 : 0;
    // As far starts at 0, the mesh given to the constructor is drawn until the first switch.
    if (farNow != far) {
      far = farNow;
      mesh = far ? farMesh : nearMesh;
    }
  }
  drawPlain();
}
