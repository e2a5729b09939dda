/*
 * Draws glowing text signs and breaks them. A sign settles its colour and text row at
 * construction, queues itself for the sorted pass while intact, and is drawn there by drawGlow
 * with the flags its class chooses. An impact or blast runs through receive and onMessage to
 * shatter, which spawns the debris and leaves intact to its caller. Clearing intact stops both the
 * glow and further messages. Framed signs stay in the scene once broken; facade signs release
 * themselves.
 */
#include "city/neon.h"

#include <GL/gl.h>

#include "effects/explo.h"
#include "effects/glass_debris.h"
#include "effects/smoke.h"
#include "engine/collision.h"
#include "engine/gfx/mesh.h"
#include "engine/gfx/renderer.h"
#include "engine/globals.h"
#include "engine/message.h"
#include "engine/mesh_data.h"
#include "engine/sound/sound.h"

namespace {

constexpr u32 kNeonKinds = 0x18;  // Glass | Solid

const Mesh* panel() { return meshById(MeshId::NeonPanel); }

}  // namespace

void randomNeonColour(Vec3* out, RandomState* seed) {
  // Draws below 32768 map to 1 to 7, so the colour is never black: 20000 gives 140000 / 32768 = 4,
  // k = 5, red plus blue.
  const u32 k = 1 + (randNext(seed) * 7) / 32768;
  out->x = (k & 4) ? 1.0f : 0.0f;
  out->y = (k & 2) ? 1.0f : 0.0f;
  out->z = (k & 1) ? 1.0f : 0.0f;
}

// ---- Neon ----

Neon::Neon(RandomState seed_, i32 style_, const Placement* p, const Vec3* colour_) : Node(p), seed(seed_) {
  enableCollide();
  Vec3 c;
  if (colour_) {
    c = *colour_;
  } else {
    randomNeonColour(&c, &seed);
  }
  colour[0] = c.x;
  colour[1] = c.y;
  colour[2] = c.z;
  style = style_ < 0 ? (u8)(randNext(&seed) & 3) : (u8)(style_ & 3);
}

void Neon::receive(Message* msg) {
  if (!intact || (msg->type != MessageType::Impact && msg->type != MessageType::Blast)) return;
  Node::receive(msg);
}

void Neon::onMessage(Message*) {
  shatter();
  intact = 0;
}

void Neon::onTransformed() {
  Box local;
  meshBounds(&local, panel());
  boxTransform(&local, &box, &world);
  sphereFromBox(&sphere, &box);
}

void Neon::drawTranslucent() {
  if (intact) gRenderer->pushSorted(this, world.m[13]);
}

void Neon::drawSorted() {}

void Neon::collide(CollisionQuery* query) {
  if ((query->mask & kNeonKinds) == 0) return;
  Box local;
  meshBounds(&local, panel());
  collideLocalBox(query, this, &local, kNeonKinds);
}

void Neon::shatter() {
  const Vec3 p{world.m[12], world.m[13], world.m[14]};
  const Vec3 still{0.0f, 0.0f, 0.0f};
  if (gSound) gSound->play3D(&p, &still, SoundId::GlassBreak, 0.4f, 1.0f, 50.0f);
  for (int i = 0; i < 8; ++i) {
    const u32 s = randNext(&seed);
    Vec3 dir;
    randVector(&dir, &seed);
    GlassDebris* shard = poolNew<GlassDebris>(&p, &dir, s, 0.25f);
    if (GameGlobals::debrisLayer) {
      Node::addChild(GameGlobals::debrisLayer, shard, false, -1, true);
    } else {
      // Without a layer nothing takes the shard over, so it is released here; the draws from seed
      // are the same either way.
      shard->release();
    }
  }
  const u32 s = randNext(&seed);
  Smoke* smoke = poolNew<Smoke>(&p, s, 0.65f, 0.675f, 0.7f);
  if (GameGlobals::effectsLayer) {
    Node::addChild(GameGlobals::effectsLayer, smoke, false, -1, true);
  } else {
    smoke->release();
  }
  for (int i = 0; i < 5; ++i) {
    // Drawn into locals because C++ leaves the order of argument evaluation open; draws inside the
    // call could land in different parameters.
    const f32 u1 = randUnit(&seed);
    const f32 u2 = randUnit(&seed);
    const u32 es = randNext(&seed);
    Explo* spark = poolNew<Explo>(es, &still, &p, 2.0f + u2, 0.04f + 0.46f * u1, 0.5f, TextureId::Sparks, 0.0f);
    if (GameGlobals::effectsLayer) {
      Node::addChild(GameGlobals::effectsLayer, spark, false, -1, true);
    } else {
      spark->release();
    }
  }
}

void Neon::drawGlow(bool twoSided, bool offset) {
  if (twoSided) glDisable(GL_CULL_FACE);
  glPushMatrix();
  glMultMatrixf(world.m);
  if (offset) glTranslatef(0.0f, 0.0f, -0.25f);
  gRenderer->bindTexture(TextureId::NeonText, false);
  glMatrixMode(GL_TEXTURE);
  glPushMatrix();
  // The two calls act on v in reverse: it is shifted by style, then quartered, so style 2 maps
  // 0..1 to 0.5..0.75.
  glScalef(1.0f, 0.25f, 1.0f);
  glTranslatef(0.0f, (f32)style, 0.0f);
  glDisable(GL_LIGHTING);
  glColor4f(colour[0], colour[1], colour[2], 1.0f);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE);
  meshDraw(panel());
  glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
  glEnable(GL_LIGHTING);
  // Popped while the texture stack is still current; changing the mode first would pop the
  // modelview stack twice.
  glPopMatrix();
  glMatrixMode(GL_MODELVIEW);
  glPopMatrix();
  if (twoSided) glEnable(GL_CULL_FACE);
}

// ---- NeonFrame ----

NeonFrame::NeonFrame(RandomState seed_, i32 style_, const Placement* p, const Vec3* colour_)
    : Neon(seed_, style_, p, colour_) {}

// Takes no notice of intact, so the frame is still drawn after its text is gone.
void NeonFrame::draw() {
  glDisable(GL_CULL_FACE);
  gRenderer->bindTexture(TextureId::NeonFrame, false);
  meshDrawAt(&world, panel());
  glEnable(GL_CULL_FACE);
}

void NeonFrame::drawSorted() { drawGlow(true, true); }

// ---- WallNeon1 ----

WallNeon1::WallNeon1(RandomState seed_, const Placement* p) : Neon(seed_, -1, p, nullptr) {}

void WallNeon1::receive(Message* msg) {
  // The release happens here, after onMessage has returned, and nothing of
  // the sign is read after it (Node::receive would go on to its children).
  if (!intact || (msg->type != MessageType::Impact && msg->type != MessageType::Blast)) return;
  if (msg->area.valid) {
    const Vec3 zero{0.0f, 0.0f, 0.0f};
    if (boxesApart(&box, &msg->area, &zero) || sphereApartFromBox(&sphere, &zero, &msg->area)) return;
  }
  onMessage(msg);
  // onMessage leaves the sign whole when a blast is too weak, so intact tells whether it broke.
  if (!intact) release();
}

// Anything but a blast breaks the sign. A blast weakens with the square of (1 - distance /
// radius): damage 4 and radius 10 give 4 * 0.25 = 1 at distance 5, which breaks it, and 4 * 0.16 =
// 0.64 at 6, which does not. Distances under 1 count as 1.
bool WallNeon1::breaksOn(const Message* msg) const {
  const MessageBlast* blast = dynamic_cast<const MessageBlast*>(msg);
  if (!blast) return true;
  const Vec3 d{world.m[12] - blast->centre.x, world.m[13] - blast->centre.y, world.m[14] - blast->centre.z};
  const f32 dist = approxLength(&d);
  if (dist > blast->radius) return false;
  const f32 m = (dist > 1.0f ? dist : 1.0f) / blast->radius;
  return blast->damage * (1.0f - m) * (1.0f - m) >= 1.0f;
}

void WallNeon1::onMessage(Message* msg) {
  if (!breaksOn(msg)) return;
  shatter();
  intact = 0;
}

void WallNeon1::drawSorted() { drawGlow(false, true); }

// ---- WallNeon2 ----

WallNeon2::WallNeon2(RandomState seed_, const Placement* p) : WallNeon1(seed_, p) {
  placement.yaw += 90.0f;
  placement.roll -= 90.0f;
}

void WallNeon2::drawSorted() { drawGlow(true, false); }
