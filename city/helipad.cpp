/*
 * Draws a landing pad, answers landings on it and carries an open must-land target across the
 * pad's release. receive lets only LandedOn through, and onMessage then clears mustLand, drops the
 * marker and tells the mission. If mustLand is still set at release, an EggHelipad goes onto the
 * parent's egg list, and its hatch later makes a new pad under the same child id.
 */
#include "city/helipad.h"

#include <GL/gl.h>

#include "effects/explo.h"
#include "engine/collision.h"
#include "engine/gfx/mesh.h"
#include "engine/gfx/renderer.h"
#include "engine/globals.h"
#include "engine/message.h"
#include "engine/sound/sound.h"
#include "rules/mission.h"  // the mission hooks; they move to rules/ with the layering

namespace {

// The pad's model box flattened to its bottom face (y 0.06): landable, not a block.
Box flatPadBox() {
  Box b;
  meshBounds(&b, meshById(MeshId::Helipad));
  b.max[1] = b.min[1];
  return b;
}

constexpr u32 kPadKinds = 0x2a;  // Landable, Solid, Metal

}  // namespace

Helipad::Helipad(const Placement* p) : Node(p->x, p->y, p->z, p->pitch, p->yaw, p->roll) {
  enableCollide();
}

void Helipad::receive(Message* msg) {
  if (msg->type == MessageType::LandedOn) Node::receive(msg);
}

void Helipad::onMessage(Message* msg) {
  if (msg->type != MessageType::LandedOn || !mustLand) return;
  Vec3 p{world.m[12], world.m[13] + 1.0f, world.m[14]};
  if (gSound) gSound->play(SoundId::Pickup, 1.0f, 1.0f);
  RandomState g{GameGlobals::tick};
  Vec3 still{0.0f, 0.0f, 0.0f};
  for (int i = 0; i < 10; ++i) {
    Vec3 v;
    randVector(&v, &g);
    // Only x and z are scattered, so the ten sparkles share one height, 1 unit above the pad's
    // origin.
    Vec3 at{p.x + 4.0f * v.x, p.y, p.z + 4.0f * v.z};
    Explo* e = poolNew<Explo>(randNext(&g), &still, &at, 20.0f, 0.04f, 0.4f, (u32)TextureId::Sparkle, 0.0f);
    Node::addChild(GameGlobals::effectsLayer, e, false, -1, true);
  }
  Explo* e = poolNew<Explo>(randNext(&g), &still, &p, 15.0f, 0.06f, 0.8f, TextureId::Sparks, 0.0f);
  Node::addChild(GameGlobals::effectsLayer, e, false, -1, true);
  // Cleared so that a second landing does nothing and release leaves no egg for a target already
  // reached.
  mustLand = 0;
  if (kind != MarkerKind::None) Marker::setKind(this, MarkerKind::None);
  GameGlobals::mission->onMustLandLanding();
}

void Helipad::release() {
  // This has to come before Node::release, as it still reads the parent, the world position and
  // the pass flags.
  if (mustLand && parent) {
    Vec3 at;
    getPosition(&at);
    const f32 pos[3] = {at.x, at.y, at.z};
    EggHelipad* egg = poolNew<EggHelipad>(pos);
    egg->childId = childId;
    if ((passFlags & PassFlag::Draw) == 0) egg->visible = 0;
    egg->nextEgg = parent->eggs;
    parent->eggs = egg;
  }
  if (kind != MarkerKind::None) Marker::setKind(this, MarkerKind::None);
  Node::release();
}

void Helipad::onTransformed() {
  Box local = flatPadBox();
  boxTransform(&local, &box, &world);
  sphereFromBox(&sphere, &box);
}

void Helipad::draw() {
  gRenderer->bindTexture(TextureId::HelipadSurface, true);
  glPushMatrix();
  glMultMatrixf(world.m);
  meshDraw(meshById(MeshId::Helipad));
  // The corner lights are lit for 16 ticks and dark for the next 16.
  if ((GameGlobals::tick & 31) < 16) {
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    gRenderer->bindTexture(TextureId::PoliceLight, true);
    glDisable(GL_LIGHTING);
    glColor4f(1.0f, 0.0f, 0.0f, 1.0f);
    // The translations add up: the lights land at (-5, -5), (5, -5), (5, 5) and (-5, 5) in x and
    // z, each 0.25 up.
    const f32 steps[4][3] = {{-5.0f, 0.25f, -5.0f}, {10.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 10.0f}, {-10.0f, 0.0f, 0.0f}};
    for (const auto& s : steps) {
      glTranslatef(s[0], s[1], s[2]);
      meshDraw(meshById(MeshId::SmallQuad));
    }
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    glEnable(GL_LIGHTING);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_BLEND);
  }
  glPopMatrix();
}

void Helipad::drawShadow() {
  glPushMatrix();
  glMultMatrixf(world.m);
  // The world matrix goes on the texture stack as well as the modelview stack. A pop acts on the
  // current matrix mode, so the texture pop must come before the switch back.
  glMatrixMode(GL_TEXTURE);
  glPushMatrix();
  glMultMatrixf(world.m);
  meshDrawProjected(meshById(MeshId::Helipad));
  glPopMatrix();
  glMatrixMode(GL_MODELVIEW);
  glPopMatrix();
}

void Helipad::collide(CollisionQuery* query) {
  Box local = flatPadBox();
  collideLocalBox(query, this, &local, kPadKinds);
}

void Helipad::getPosition(Vec3* out) { *out = Vec3{world.m[12], world.m[13], world.m[14]}; }

EggHelipad::EggHelipad(const f32 pos[3]) {
  position = Vec3{pos[0], pos[1], pos[2]};
  Marker::setKind(this, MarkerKind::LandingPad);
}

void EggHelipad::hatch(Node* parent, int id) {
  Vec3 local;
  // The egg holds a world position, since release took it from the world matrix, while a Placement
  // is relative to the parent.
  transformPoint(&local, &parent->inverseWorld, &position);
  Placement p{local.x, local.y, local.z, 0.0f, 0.0f, 0.0f};
  Helipad* pad = poolNew<Helipad>(&p);
  Node::addChild(parent, pad, false, id, true);
  if (pad->kind == MarkerKind::None) Marker::setKind(pad, MarkerKind::LandingPad);
  // release makes eggs only for pads that still had mustLand set, so the new pad gets it back.
  pad->mustLand = 1;
  if (!visible) pad->clearPassFlags(PassFlag::Draw);
  release();
}

void EggHelipad::release() { releaseMarkedEgg(this); }

void EggHelipad::getPosition(Vec3* out) { *out = position; }
