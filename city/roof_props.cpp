/*
 * Draws the small objects that stand on roofs, and the shop awnings, with fixed-function OpenGL.
 * Most constructors just hand a model and a texture to the base class. The turning fan also runs
 * as an actor: its draw stamps the frame and links it when needed, and its act turns it until that
 * stamp grows old. Drawing methods that change the matrix mode, lighting or current colour put
 * them back, because later draws share that state.
 */
#include "city/roof_props.h"

#include <GL/gl.h>

#include "engine/gfx/mesh.h"
#include "engine/gfx/renderer.h"
#include "engine/globals.h"
#include "engine/mesh_data.h"

namespace {

const Mesh* model(MeshId id) { return meshById(id); }

// Steps a copy of the seed once and keeps the low 8 bits, so equal seeds give equal props.
u32 firstOutput(u32 seed) { return seedOutput(nextSeed(seed)) & 0xffu; }

// Both fans take the shadow on the box and on the disc (the fan or the lid).
void fanShadow(const Mat4* world, const Mesh* box) {
  meshDrawProjectedAt(world, box);
  meshDrawProjectedAt(world, model(MeshId::VentilatorDisc));
}

}  // namespace

Sunchair::Sunchair(const Placement* p, RandomState seed)
    : MeshProp(p, model(MeshId::SunchairModel), TextureId::PropsAtlas, 0, false) {
  // The seed sets the yaw whatever yaw was given (0 to 255 degrees).
  placement.yaw = (f32)firstOutput(seed.seed);
}

Ventilator::Ventilator(const Placement* p, RandomState seed_)
    : Actor(Actor::kLinkAtBirth), MeshProp(p, model(MeshId::VentilatorBox), TextureId::PaleMetal, 0x28, false),
      seed(seed_) {
  angle = (f32)(randNext(&seed) & 1023) * 360.0f / 1024.0f;
  pickTarget();
  speed = targetSpeed;
  awake = 1;
  lastDrawFrame = GameGlobals::frame;
}

// Takes three draws in a fixed order, whichever speed range is used. Three times in four the fan
// gets -5 to about -10 degrees per tick, otherwise -0.5 to 0.5: a draw of 408 gives -7 when fast
// and about -0.1 when slow.
void Ventilator::pickTarget() {
  ticksToChange = (u16)(randNext(&seed) & 1023);
  const bool fast = (randNext(&seed) & 3) != 0;
  const f32 v = (f32)(randNext(&seed) & 1023);
  targetSpeed = fast ? -(v / 204.0f + 5.0f) : v / 1023.0f - 0.5f;
}

void Ventilator::release() {
  // A sleeping fan was already unlinked by act, so awake decides whether there is a link to undo.
  if (awake) Actor::unlink(this);
  Node::release();
}

void Ventilator::act() {
  // Asleep once out of sight for more than a frame; the next draw wakes it.
  if (GameGlobals::frame - lastDrawFrame > 1) {
    // A fan last drawn in frame 10 still runs in frame 11 and stops here in frame 12. Its angle
    // and speed stay, so it resumes from them.
    awake = 0;
    Actor::unlink(this);
    return;
  }
  if (ticksToChange == 0) {
    pickTarget();
  } else {
    ticksToChange--;
  }
  angle += speed;
  // Closes 5% of the gap per tick, so about half of a speed change is left after 14 ticks.
  speed = targetSpeed * 0.05f + speed * 0.95f;
}

void Ventilator::draw() {
  lastDrawFrame = GameGlobals::frame;
  if (!awake) {
    Actor::link(this);
    awake = 1;
  }
  gRenderer->bindTexture(TextureId::PaleMetal, false);
  meshDrawAt(&world, mesh);
  // The fan is its texture turned on a still disc.
  gRenderer->bindTexture(TextureId::FanDisc, true);
  glMatrixMode(GL_TEXTURE);
  glPushMatrix();
  // Texture coordinates pass through these calls last to first: centre to origin, turn, and back.
  // Without the shifts the picture would turn about its corner.
  glTranslatef(0.5f, 0.5f, 0.0f);
  glRotatef(angle, 0.0f, 0.0f, 1.0f);
  glTranslatef(-0.5f, -0.5f, 0.0f);
  glMatrixMode(GL_MODELVIEW);
  meshDrawAt(&world, model(MeshId::VentilatorDisc));
  glMatrixMode(GL_TEXTURE);
  glPopMatrix();
  glMatrixMode(GL_MODELVIEW);
}

void Ventilator::drawShadow() { fanShadow(&world, mesh); }

Ventilator2::Ventilator2(const Placement* p) : MeshProp(p, model(MeshId::VentilatorBox), TextureId::PaleMetal, 0x28, true) {}

void Ventilator2::draw() {
  gRenderer->bindTexture(TextureId::PaleMetal, true);
  meshDrawAt(&world, mesh);
  glMatrixMode(GL_TEXTURE);
  glPushMatrix();
  glScalef(1.0f, 0.5f, 1.0f);
  glMatrixMode(GL_MODELVIEW);
  meshDrawAt(&world, model(MeshId::VentilatorDisc));
  glMatrixMode(GL_TEXTURE);
  glPopMatrix();
  glMatrixMode(GL_MODELVIEW);
}

void Ventilator2::drawShadow() { fanShadow(&world, mesh); }

Skylight::Skylight(const Placement* p, u8 ridge)
    : MeshProp(p, model(ridge ? MeshId::SkylightRidge : MeshId::SkylightPyramid), TextureId::Reflection, 0x1018, false) {}

void Skylight::draw() {
  gRenderer->bindTexture(TextureId::Reflection, false);
  glPushMatrix();
  glMultMatrixf(world.m);
  gRenderer->drawMeshReflective(this, mesh);
  glPopMatrix();
  glDepthMask(GL_FALSE);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  // The panes are the same mesh at the same depth as the reflection just drawn, so GL_LESS would
  // reject them.
  glDepthFunc(GL_LEQUAL);
  gRenderer->bindTexture(TextureId::SkylightPanes, true);
  meshDrawAt(&world, mesh);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glDepthFunc(GL_LESS);
}

void Skylight::drawShadow() { meshDrawProjectedAt(&world, mesh); }

Pole::Pole(const Placement* p, RandomState seed)
    : MeshProp(p, model(MeshId::PoleModel), TextureId::PropsAtlas, 0x28, true), phase((u8)firstOutput(seed.seed)) {}

void Pole::drawTranslucent() {
  // The phase keeps poles from blinking together. With phase 40, tick 10 gives 50 & 31 = 18, lit,
  // and tick 30 gives 6, dark.
  if (((phase + GameGlobals::tick) & 31) >= 16) gRenderer->pushSorted(this, world.m[13] + 10.3f);
}

void Pole::drawSorted() {
  // Adds the red light to what is behind it. This takes effect only while GL_BLEND is enabled,
  // which is not done here.
  glBlendFunc(GL_SRC_ALPHA, GL_ONE);
  gRenderer->bindTexture(TextureId::PoliceLight, true);
  glDisable(GL_LIGHTING);
  glColor4f(1.0f, 0.0f, 0.0f, 1.0f);
  glPushMatrix();
  glMultMatrixf(world.m);
  glTranslatef(0.0f, 10.3f, 0.0f);
  meshDraw(model(MeshId::SmallQuad));
  glPopMatrix();
  glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
  glEnable(GL_LIGHTING);
}

CarExit::CarExit(const Placement* p) : MeshProp(p, model(MeshId::CarExitModel), TextureId::PropsAtlas, 0x29, false) {}
void CarExit::drawShadow() { meshDrawProjectedAt(&world, mesh); }

RoofExit::RoofExit(const Placement* p) : MeshProp(p, model(MeshId::RoofExitModel), TextureId::RoofRim1, 0x29, false) {}
void RoofExit::drawShadow() { meshDrawProjectedAt(&world, mesh); }

WaterTank::WaterTank(const Placement* p) : MeshProp(p, model(MeshId::WaterTankModel), TextureId::PropsAtlas, 0x28, false) {}
void WaterTank::drawShadow() { meshDrawProjectedAt(&world, mesh); }

Awning::Awning(const Placement* p, u8 stripe_, const Vec3* c)
    : Node(p->x, p->y, p->z, p->pitch, p->yaw, p->roll), stripe(stripe_), colour{c->x, c->y, c->z} {}

void Awning::draw() {
  glDisable(GL_CULL_FACE);
  gRenderer->bindTextureClamped(TextureId::Awnings);
  glPushMatrix();
  glMultMatrixf(world.m);
  glMatrixMode(GL_TEXTURE);
  glPushMatrix();
  glTranslatef(0.0f, 0.25f * stripe, 0.0f);  // four awnings one above the other
  glDisable(GL_LIGHTING);
  glColor4f(colour[0], colour[1], colour[2], 1.0f);
  meshDraw(model(MeshId::AwningModel));
  glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
  glEnable(GL_LIGHTING);
  glPopMatrix();
  glMatrixMode(GL_MODELVIEW);
  glPopMatrix();
  glEnable(GL_CULL_FACE);
}
