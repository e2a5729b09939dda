#include "effects/effect_node.h"

#include <GL/gl.h>

#include "engine/globals.h"
#include "engine/gfx/mesh.h"
#include "engine/gfx/renderer.h"
#include "engine/message.h"

Node* (*playerNodeOf)(Chopper* player) = nullptr;

Node* playerNode() {
  if (!GameGlobals::player || !playerNodeOf) return nullptr;
  return playerNodeOf(GameGlobals::player);
}

// Effects take part only in the translucent and sorted passes unless a
// class sets other bits; nothing is attached yet, so no parent to update.
EffectNode::EffectNode() { passFlags = PassFlag::Translucent; }

void EffectNode::release() { releaseActorNode(this, this); }

void queueByHeight(Node* node) { gRenderer->pushSorted(node, node->placement.y); }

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

void spriteBegin(TextureId texture, bool additive, f32 r, f32 g, f32 b, f32 a) {
  gRenderer->bindTextureClamped(texture);
  glBlendFunc(GL_SRC_ALPHA, additive ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
  glDisable(GL_LIGHTING);
  glEnable(GL_NORMALIZE);
  glColor4f(r, g, b, a);
}

void spriteEnd() {
  glColor4f(1, 1, 1, 1);
  glDisable(GL_NORMALIZE);
  glEnable(GL_LIGHTING);
}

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
  node->Node::receive(msg);
}
