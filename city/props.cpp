/*
 * Sets up the props, mostly by choosing a model, a texture and collision kinds for MeshProp, which
 * does the drawing and colliding. Where a seed varies a prop at construction, firstOutput takes
 * one value from it. Awning stands apart: it is a plain Node that draws itself, tinted with its
 * own colour and shifted to its own texture row.
 */
#include "city/props.h"

#include <GL/gl.h>

#include "engine/collision.h"
#include "engine/gfx/mesh.h"
#include "engine/gfx/renderer.h"
#include "engine/mesh_data.h"

namespace {

const Mesh* model(MeshId id) { return meshById(id); }

// One generator step on a copy of the seed, cut to eight bits, so the caller's state does not
// advance: seed 0 gives 2531011 >> 16 = 38.
u32 firstOutput(u32 seed) { return ((seed * 214013u + 2531011u) >> 16) & 0xffu; }

}  // namespace

Sunchair::Sunchair(const Placement* p, RandomState seed)
    : MeshProp(p, model(MeshId::SunchairModel), TextureId(25), 0, false) {
  // The seed sets the yaw whatever yaw was given (0 to 255 degrees).
  placement.yaw = (f32)firstOutput(seed.seed);
}

Ventilator::Ventilator(const Placement* p, RandomState seed_)
    : MeshProp(p, model(MeshId::VentilatorBox), TextureId(23), 0x28, false), seed(seed_) {}

Ventilator2::Ventilator2(const Placement* p) : MeshProp(p, model(MeshId::VentilatorBox), TextureId(23), 0x28, true) {}

Skylight::Skylight(const Placement* p, u8 ridge)
    : MeshProp(p, model(ridge ? MeshId::SkylightRidge : MeshId::SkylightPyramid), TextureId(17), 0x1018, false) {}

Pole::Pole(const Placement* p, RandomState seed)
    : MeshProp(p, model(MeshId::PoleModel), TextureId(25), 0x28, true), phase((u8)firstOutput(seed.seed)) {}

CarExit::CarExit(const Placement* p) : MeshProp(p, model(MeshId::CarExitModel), TextureId(25), 0x29, false) {}

RoofExit::RoofExit(const Placement* p) : MeshProp(p, model(MeshId::RoofExitModel), TextureId(89), 0x29, false) {}

WaterTank::WaterTank(const Placement* p) : MeshProp(p, model(MeshId::WaterTankModel), TextureId(25), 0x28, false) {}

Awning::Awning(const Placement* p, u8 stripe_, const Vec3* c)
    : Node(p->x, p->y, p->z, p->pitch, p->yaw, p->roll), stripe(stripe_), colour{c->x, c->y, c->z} {}

void Awning::draw() {
  glDisable(GL_CULL_FACE);
  gRenderer->bindTextureClamped(TextureId(71));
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
  // Popped before the mode changes back, so that the texture matrix and not the modelview one is
  // restored.
  glPopMatrix();
  glMatrixMode(GL_MODELVIEW);
  glPopMatrix();
  glEnable(GL_CULL_FACE);
}
