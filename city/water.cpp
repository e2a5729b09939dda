/*
 * Draws the city's water, from pools and fountains to the open surface, and places the furniture
 * around a pool. Pool::drawWater holds the pass shared by pools and fountains: solid basin first,
 * then the blended surface, then waterRipples over it. Water::draw does its own two texture passes
 * and ends in the same ripples. waterRipples counts on its caller for blending, depth and alpha
 * test state, which drawWater and Water::draw set before it and put back after.
 */
#include "city/water.h"

#include <GL/gl.h>

#include <cmath>

#include "city/props.h"
#include "effects/effect_node.h"
#include "engine/collision.h"
#include "engine/globals.h"
#include "engine/gfx/genmesh.h"
#include "engine/gfx/mesh.h"
#include "engine/gfx/renderer.h"
#include "engine/mesh_data.h"

namespace {

constexpr f32 kPoolAlpha = 0.6f;
constexpr f32 kFountainAlpha = 0.8f;

void attach(Node* parent, Node* child) { Node::addChild(parent, child, false, -1, true); }

}  // namespace

// ---- ripples ----

f32 rippleStrength(f32 playerY, f32 waterY) {
  // Full strength up to 9 units above the water, fading over the next 40: 29 above gives 1 - 0.5 =
  // 0.5. Exactly 49 gives 0, and beyond that -1 tells the caller to draw nothing.
  f32 hgt = (playerY - 9.0f - waterY) / 40.0f;
  if (hgt < 0.0f) hgt = 0.0f;
  if (hgt > 1.0f) return -1.0f;
  return 1.0f - hgt;
}

void waterRipples(const Node* water, const Mesh* model) {
  Node* player = playerNode();
  if (!player) return;
  const f32 px = player->world.m[12], py = player->world.m[13], pz = player->world.m[14];
  const f32 k = rippleStrength(py, water->world.m[13]);
  if (k < 0.0f) return;
  // Water::draw calls this with lighting already off, so it is switched back on only if it was on
  // before.
  const bool lit = glIsEnabled(GL_LIGHTING);
  glDisable(GL_LIGHTING);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  gRenderer->bindTextureClamped(TextureId::Ripple);
  glPushMatrix();
  glMultMatrixf(water->world.m);
  for (u32 i = 0; i < 4; ++i) {
    // Four rings, 8 ticks apart in a 32-tick cycle: at tick 8, ring 1 has t = 16, p = 0.5 and half
    // of k.
    u32 t = GameGlobals::tick + 8u * i;
    f32 p = (f32)(t & 31u) / 32.0f;
    // A smaller s makes the ring larger, from 5 at p = 0 to about 0.05 at p = 0.5; the 0.2 keeps
    // the divisor above zero.
    f32 s = 1.0f / (40.0f * p + 0.2f);
    f32 a = (1.0f - p) * k;
    glColor4f(0.3f * a, 0.7f * a, a, 0.6f * a);
    glMatrixMode(GL_TEXTURE);
    glPushMatrix();
    // The steps below act on a vertex from the bottom up: it goes to world space, then relative to
    // the player with a half-unit shift for each ring, is turned so x and z become the texture
    // axes, scaled, and last moved from -1..1 to 0..1.
    glLoadIdentity();
    glScalef(0.5f, 0.5f, 0.0f);
    glTranslatef(1.0f, 1.0f, 0.0f);
    glScalef(s, s, 0.0f);
    glRotatef(90.0f, 1.0f, 0.0f, 0.0f);
    glTranslatef((f32)(i & 1u) - 0.5f - px, -py, (f32)(i & 2u) * 0.5f - 0.5f - pz);
    glMultMatrixf(water->world.m);
    meshDrawProjected(model);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
  }
  glPopMatrix();
  if (lit) {
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    glEnable(GL_LIGHTING);
  }
}

// ---- Pool ----

Pool::Pool(const Placement* p) : Node(p->x, p->y, p->z, p->pitch, p->yaw, p->roll) {}

Pool::Pool(const Placement* p, RandomState seed) : Pool(p) {
  meshBounds(&localBox, meshById(MeshId::PoolBasin));
  RandomState g = seed;
  const f32 theta0 = (f32)(randNext(&g) & 0xffu);
  f32 a = 0.0f;
  // Walks round the pool in steps of 25 to 50 degrees. The last item stands less than 310 past the
  // first, which leaves a gap of over 50 before the circle closes.
  do {
    f32 step = (f32)(((randNext(&g) * 26u) >> 15) + 25u);
    f32 angle = (theta0 + a) * 0.01745329f;
    a += step;
    u32 kind = randNext(&g) & 3u;
    f32 r = (f32)(randNext(&g) & 0xffu) / 128.0f + 6.5f;
    f32 x = r * std::cos(angle), z = r * std::sin(angle);
    RandomState s{randNext(&g)};
    if (kind == 0) {
      f32 scale = (f32)(randNext(&g) & 0xffu) / 2550.0f + 0.25f;
      Placement pl{x, 0.0f, z, 0.0f, 0.0f, 0.0f};
      attach(this, poolNew<Palm>(s, scale, &pl));
    } else {
      Placement pl{x, 0.0f, z, 0.0f, (f32)(randNext(&g) & 0xffu), 0.0f};
      if (kind == 1) attach(this, poolNew<Parasol>(&pl, s));
      else attach(this, poolNew<Sunchair>(&pl, s));
    }
  } while (a < 310.0f);
  enableCollide();
}

void Pool::onTransformed() {
  boxTransform(&localBox, &box, &world);
  sphereFromBox(&sphere, &box);
}

void Pool::collide(CollisionQuery* query) { collideLocalBox(query, this, &localBox, 0x288); }

void Pool::drawWater(const Mesh* basin, u16 basinTexture, const Mesh* water, f32 alpha) {
  gRenderer->bindTextureClamped(TextureId(basinTexture));
  meshDrawAt(&world, basin);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  // The ripples redraw the same surface at equal depth, which GL_LESS would reject, and their
  // alpha drops below the usual 0.33, so both tests are loosened here and set back at the end.
  glDepthFunc(GL_LEQUAL);
  glAlphaFunc(GL_GREATER, 0.0f);
  glColor4f(1.0f, 1.0f, 1.0f, alpha);
  gRenderer->bindTextureClamped(TextureId::Reflection);
  glPushMatrix();
  glMultMatrixf(world.m);
  gRenderer->drawMeshReflective(this, water);
  glPopMatrix();
  glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
  waterRipples(this, water);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glDepthFunc(GL_LESS);
  glAlphaFunc(GL_GREATER, 0.33f);
  glDisable(GL_BLEND);
}

void Pool::drawWaterShadow(const Mesh* basin, const Mesh* water) {
  meshDrawProjectedAt(&world, basin);
  meshDrawProjectedAt(&world, water);
}

void Pool::draw() {
  drawWater(meshById(MeshId::PoolBasin), TextureId::PoolBasin, meshById(MeshId::PoolWater), kPoolAlpha);
}

void Pool::drawShadow() { drawWaterShadow(meshById(MeshId::PoolBasin), meshById(MeshId::PoolWater)); }

// ---- Fountain ----

Fountain::Fountain(const Placement* p, RandomState seed) : Pool(p) {
  meshBounds(&localBox, meshById(MeshId::FountainBasin));
  RandomState g = seed;
  if (randNext(&g) & 1u) {
    Placement sp{0.0f, 0.0f, 0.0f, 0.0f, (f32)((randNext(&g) * 361u) >> 15), 0.0f};
    attach(this, poolNew<GenMeshShadow>(&sp, meshById(MeshId::Statue), TextureId::PropsAtlas, 0x48u));
  }
  enableCollide();
}

void Fountain::draw() {
  drawWater(meshById(MeshId::FountainBasin), TextureId::PropsAtlas, meshById(MeshId::FountainWater), kFountainAlpha);
}

void Fountain::drawShadow() {
  drawWaterShadow(meshById(MeshId::FountainBasin), meshById(MeshId::FountainWater));
}

// ---- Water ----

Water::Water(const Mesh* mesh_, const Placement* p, const Vec3* off)
    : Node(p->x, p->y, p->z, p->pitch, p->yaw, p->roll), mesh(mesh_), offset{off->x, off->y, off->z} {}

void Water::onTransformed() {}

void Water::drawShadow() { meshDrawProjectedAt(&world, mesh); }

void Water::draw() {
  // The surface drifting in slow circles, then a brighter sheen that slides
  // against the camera's motion. The surface is lit through a deep teal
  // material: water belongs in the dark value band with the asphalt, and the
  // additive sheen on a white-lit surface read as pale cyan. Green over blue,
  // because the blue sky sheen on top would otherwise turn the sea blue.
  static const GLfloat kDeepTeal[4] = {0.07f, 0.35f, 0.28f, 1.0f};
  const f64 kDeg = 3.14159265358979 / 180.0;
  f64 tick = (f64)GameGlobals::tick;
  gRenderer->bindTexture(TextureId::SeaWater, true);
  glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, kDeepTeal);
  glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, kDeepTeal);
  glPushMatrix();
  glMultMatrixf(world.m);
  glMatrixMode(GL_TEXTURE);
  glPushMatrix();
  glScalef(0.125f, 0.125f, 1.0f);
  // The two axes run at different rates, with cycles of about 537 and 837 ticks, so the drift is
  // slow to repeat. Before the scale the swing is 1, after it 0.125.
  glTranslatef((f32)(std::cos(0.67 * tick * kDeg) + offset[0]), (f32)(std::cos(0.43 * tick * kDeg) + offset[2]), 0.0f);
  meshDraw(mesh);
  glPopMatrix();
  gRenderer->resetMaterial();
  glPushMatrix();
  glScalef(0.08f, 0.08f, 1.0f);
  const Vec3& eye = gRenderer->eyePosition;
  // An eye moved by 100 slides the sheen by 6 here, or 0.48 after the scale.
  glTranslatef((f32)(offset[0] - 0.06 * eye.x), (f32)(offset[2] - 0.06 * eye.z), 0.0f);
  glDisable(GL_LIGHTING);
  // The sheen adds light to a surface already in the depth buffer, so it tests with GL_LEQUAL and
  // writes no depth.
  glDepthMask(GL_FALSE);
  glEnable(GL_BLEND);
  glDepthFunc(GL_LEQUAL);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE);
  glAlphaFunc(GL_GREATER, 0.0f);
  glColor4f(1.0f, 1.0f, 1.0f, 0.4f);
  gRenderer->bindTexture(TextureId::SkyClouds, true);
  meshDraw(mesh);
  glPopMatrix();
  glMatrixMode(GL_MODELVIEW);
  glPopMatrix();
  waterRipples(this, mesh);
  glAlphaFunc(GL_GREATER, 0.33f);
  glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
  glDepthFunc(GL_LESS);
  glEnable(GL_LIGHTING);
}
