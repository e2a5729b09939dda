/*
 * Draws one model with one texture and takes its bounds and collision box from that model. The
 * kinds mask decides both whether collision is enabled and which path a query takes.
 */
#include "city/mesh_prop.h"

#include "engine/collision.h"
#include "engine/gfx/mesh.h"
#include "engine/gfx/renderer.h"
#include "engine/globals.h"

MeshProp::MeshProp(const Placement* p, const Mesh* mesh_, TextureId texture_, u32 kinds_, bool repeat_)
    : Node(p->x, p->y, p->z, p->pitch, p->yaw, p->roll),
      mesh(mesh_),
      kinds(kinds_),
      texture((u16)texture_),
      repeat(repeat_ ? 1 : 0) {
  if (kinds & CollisionKind::Solid) enableCollide();
}

void MeshProp::onTransformed() {
  Box local;
  meshBounds(&local, mesh);
  boxTransform(&local, &box, &world);
  sphereFromBox(&sphere, &box);
}

void MeshProp::draw() {
  if (nearest) {
    gRenderer->bindTextureNearest((TextureId)texture);
  } else {
    gRenderer->bindTexture((TextureId)texture, repeat != 0);
  }
  meshDrawAt(&world, mesh);
}

void MeshProp::collide(CollisionQuery* query) {
  // With no kind bits the model's box takes no part; the query gets the plain node handling.
  if (kinds == 0) {
    Node::collide(query);
    return;
  }
  Box local;
  meshBounds(&local, mesh);
  collideLocalBox(query, this, &local, kinds);
}
