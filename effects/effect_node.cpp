/*
 * Shared steps for short-lived effects: a thrown piece gets its start values once and is then
 * advanced tick by tick, and a sprite is drawn between a begin and an end call. The begin call
 * saves the colour state in one static slot that the end call restores, so the two must be paired
 * and cannot be nested.
 */
#include "effects/effect_node.h"

#include <GL/gl.h>

#include "engine/globals.h"
#include "engine/gfx/mesh.h"
#include "engine/gfx/renderer.h"
#include "engine/message.h"

Node* playerNode() { return GameGlobals::player; }

// Effects take part only in the translucent and sorted passes unless a
// class sets other bits; nothing is attached yet, so no parent to update.
EffectNode::EffectNode() { passFlags = PassFlag::Translucent; }

void EffectNode::release() { releaseActorNode(this, this); }

void queueByHeight(Node* node) { gRenderer->pushSorted(node, node->placement.y); }

// The order of the three random draws is part of the result: the same seed gives the same piece
// only while tumble, fling and spin are drawn in this order.
void throwPieceStart(Placement* p, Vec3* velocity, Vec3* spin, const Vec3* position, const Vec3* direction, f32 push,
                     f32 spinScale, RandomState* rs) {
  Vec3 v;
  randVector(&v, rs);
  p->pitch = 128 * v.x;
  p->yaw = 128 * v.y;
  p->roll = 128 * v.z;
  p->x = position->x;
  p->y = position->y;
  p->z = position->z;
  const f32 L = approxLength(direction);
  randVector(&v, rs);
  *velocity = {push * direction->x + L * v.x, push * direction->y + L * v.y, push * direction->z + L * v.z};
  randVector(&v, rs);
  *spin = {spinScale * v.x, spinScale * v.y, spinScale * v.z};
}

// The move uses the velocity from before drag and fall. Repeated, the fall settles at fall / (1 -
// drag): with 0.99 and 0.02 that is 2 units per tick.
void tumblePiece(Placement* p, Vec3* velocity, const Vec3* spin, f64 drag, f64 fall) {
  p->x += velocity->x;
  p->y += velocity->y;
  p->z += velocity->z;
  velocity->x = (f32)(velocity->x * drag);
  velocity->y = (f32)(velocity->y * drag);
  velocity->z = (f32)(velocity->z * drag);
  velocity->y = (f32)(velocity->y - fall);
  p->pitch += spin->x;
  p->yaw += spin->y;
  p->roll += spin->z;
}

// Phases run from 0 to 3, so an effect gets its full update every fourth tick; a larger phase
// would never match.
void effectTransform(Node* node, u16 phase) {
  if ((GameGlobals::tick & 3u) == phase) {
    node->updateTransform(true);
  } else {
    node->updateMatrices();
  }
}

void faceCamera(Placement* p) {
  p->pitch = gRenderer->baseAngles[0];
  p->yaw = gRenderer->baseAngles[1];
  p->roll = gRenderer->baseAngles[2];
}

const Mesh* unitQuad() { return meshById(MeshId::SmallQuad); }

void SpriteState::resetToStart() { saved = {}; }

void spriteBegin(TextureId texture, bool additive, f32 r, f32 g, f32 b, f32 a) {
  gRenderer->bindTextureClamped(texture);
  glBlendFunc(GL_SRC_ALPHA, additive ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
  beginFlatColour(&SpriteState::saved, r, g, b, a);
}

void spriteEnd() {
  endFlatColour(&SpriteState::saved);
  glDisable(GL_NORMALIZE);  // a no-op unless someone left it on
}

// The 90 degree turn points the quad's +y normal along the node's +z. The angle is applied to the
// vertices before that turn, so it spins the quad in its own plane. The quad is 2 wide, so size is
// half the drawn side.
void drawFacingQuad(const Node* node, f32 angleDegrees, f32 size) {
  glPushMatrix();
  glMultMatrixf(node->world.m);
  glRotatef(90, 1, 0, 0);
  glRotatef(angleDegrees, 0, 1, 0);
  glScalef(size, size, size);
  meshDraw(unitQuad());
  glPopMatrix();
}

void receiveImpactsAndBlasts(Node* node, Message* msg) {
  if (msg->type != MessageType::Impact && msg->type != MessageType::Blast) return;
  // The qualified call skips virtual dispatch, so a receive override can call this filter without
  // recursing.
  node->Node::receive(msg);
}
