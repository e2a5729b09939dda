/*
 * Animates and draws the menu backdrops with direct OpenGL calls. Each act only advances a phase
 * or scroll value, and draw turns that value into corner positions, texture offsets or blend
 * weights. Bamboo and sea are flat pictures drawn in a temporary screen projection without depth
 * testing, while freefall and sky draw a ground quad through the node's world matrix. The draws
 * share GL state with the rest of the frame, so lighting and depth writes are switched back on
 * wherever they were switched off.
 */
#include "menus/menu_background.h"

#include <GL/gl.h>
#include <cmath>

#include "engine/globals.h"
#include "engine/gfx/mesh.h"
#include "engine/gfx/renderer.h"
#include "engine/gfx/texture.h"
#include "engine/mesh_data.h"

namespace {

constexpr f32 kTwoPi = 6.2831853f;

// Quarters of the bamboo page; tiles 4-7 are tiles 0-3 turned by 180 degrees.
constexpr f32 kBambooTiles[8][4][2] = {
    {{0, 0}, {0, 1}, {0.25f, 1}, {0.25f, 0}},
    {{0.25f, 0}, {0.25f, 1}, {0.5f, 1}, {0.5f, 0}},
    {{0.5f, 0}, {0.5f, 1}, {0.75f, 1}, {0.75f, 0}},
    {{0.75f, 0}, {0.75f, 1}, {1, 1}, {1, 0}},
    {{0.25f, 1}, {0.25f, 0}, {0, 0}, {0, 1}},
    {{0.5f, 1}, {0.5f, 0}, {0.25f, 0}, {0.25f, 1}},
    {{0.75f, 1}, {0.75f, 0}, {0.5f, 0}, {0.5f, 1}},
    {{1, 1}, {1, 0}, {0.75f, 0}, {0.75f, 1}},
};

// The roof model: a 10 x 10 square in the x-z plane facing up, uv 0..1.
const Mesh* groundQuad() { return meshById(MeshId::Quad); }

// Must be paired with popScreenOrtho and not nested, as OpenGL guarantees a projection stack only
// two deep. The texture matrix is reset without being pushed, so the pop does not bring its old
// value back.
void pushScreenOrtho() {
  glMatrixMode(GL_PROJECTION);
  glPushMatrix();
  glLoadIdentity();
  glOrtho(-GameGlobals::orthoHalfWidth, GameGlobals::orthoHalfWidth, -GameGlobals::orthoHalfHeight,
          GameGlobals::orthoHalfHeight, -1, 1);
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  glLoadIdentity();
  glMatrixMode(GL_TEXTURE);
  glLoadIdentity();
  glMatrixMode(GL_MODELVIEW);
}

void popScreenOrtho() {
  glMatrixMode(GL_PROJECTION);
  glPopMatrix();
  glMatrixMode(GL_MODELVIEW);
  glPopMatrix();
}

// The caller must have enabled the vertex and texture coordinate arrays and disabled the normal
// array. GL reads both arrays during the draw call, so they may be locals.
void drawFan(const f32 v[4][2], const f32 uv[4][2]) {
  glVertexPointer(2, GL_FLOAT, 0, v);
  glTexCoordPointer(2, GL_FLOAT, 0, uv);
  glDrawArrays(GL_TRIANGLE_FAN, 0, 4);
}

}  // namespace

void MenuBackground::release() {
  Actor::unlink(this);
  Node::release();
}

void MenuBackground::attachToScreen() { Node::addChild(GameGlobals::screenRoot, this, false, -1, true); }

// --- Bamboo ---

BackgroundBamboo::BackgroundBamboo() : Actor(Actor::kLinkAtBirth) {
  // Actor is a virtual base, so each concrete backdrop has to construct it itself, as above.
  placementZero(&placement);
  crtSrand(2);
  auto r = [] { return (u32)crtRand(); };
  // The order of the random draws is part of the picture: adding, removing or swapping one changes
  // the stalks that follow.
  for (int i = 0; i < kStalks; ++i) {
    BambooStalk& s = stalks[i];
    // Stalks stand 0.2 apart from -1.4 to 1.4, each shifted by up to about 0.033 either way. The
    // cast to i32 comes before the subtraction because an unsigned value below 128 would wrap.
    const f32 baseX = 0.2f * (f32)i - 1.4f + (f32)((i32)(r() & 255) - 128) / 3840;
    s.topX = baseX;
    s.bottomX = baseX;
    s.topPhase = (f32)(r() & 255) / 256 * kTwoPi;
    s.bottomPhase = (f32)(r() & 255) / 256 * kTwoPi;
    s.speed = ((f32)(r() & 255) / 256 + 1) * 0.025f;
    s.topAmplitude = ((f32)(r() & 255) / 256 + 1) * 0.075f;
    s.bottomAmplitude = ((f32)(r() & 255) / 256 + 1) * 0.02f;
    s.tile = r() & 7;
    // Ranges from 128 / 2048 = 0.0625 to 383 / 2048, about 0.19, so stalks shift by different
    // amounts in stereo and seem to stand at different depths.
    s.parallax = (f32)((r() & 255) + 128) / 2048;
    for (auto& c : s.corners) c[0] = c[1] = 0;
  }
}

void BackgroundBamboo::act() {
  for (BambooStalk& s : stalks) {
    // Both ends advance at the same speed, so the offset between their swings stays as the
    // constructor chose it.
    s.topPhase += s.speed;
    s.bottomPhase += s.speed;
  }
}

void BackgroundBamboo::draw() {
  const f32 ho = GameGlobals::orthoHalfHeight;
  const f32 eye = gRenderer->eyeOffset;
  pushScreenOrtho();
  glDisable(GL_CULL_FACE);
  glDisable(GL_LIGHTING);
  glDisable(GL_DEPTH_TEST);
  glEnable(GL_TEXTURE_2D);
  gRenderer->bindTextureClamped(TextureId::Bamboo);
  glColor4f(1, 1, 1, 1);
  glEnableClientState(GL_VERTEX_ARRAY);
  glEnableClientState(GL_TEXTURE_COORD_ARRAY);
  glDisableClientState(GL_NORMAL_ARRAY);
  glDisable(GL_BLEND);
  // A stalk is 0.35 half-heights wide but the spacing is only 0.2, so neighbours overlap and their
  // colours add up there.
  const f32 w = 0.35f * ho;
  for (int i = 0; i < kStalks; ++i) {
    BambooStalk& s = stalks[i];
    const f32 xTop = s.topX + s.topAmplitude * std::sin(s.topPhase) + eye * s.parallax;
    const f32 xBottom = s.bottomX + s.bottomAmplitude * std::sin(s.bottomPhase) + eye * s.parallax;
    // Corners run top right, bottom right, bottom left, top left, the order in which kBambooTiles
    // lists its coordinates.
    s.corners[0][0] = xTop * ho + w;
    s.corners[0][1] = ho;
    s.corners[1][0] = xBottom * ho + w;
    s.corners[1][1] = -ho;
    s.corners[2][0] = xBottom * ho;
    s.corners[2][1] = -ho;
    s.corners[3][0] = xTop * ho;
    s.corners[3][1] = ho;
    drawFan(s.corners, kBambooTiles[s.tile & 7]);
    if (i == 0) {
      // The first stalk is opaque; the others are added on top of it.
      glDepthMask(GL_FALSE);
      glEnable(GL_BLEND);
      glBlendFunc(GL_ONE, GL_ONE);
    }
  }
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glEnable(GL_LIGHTING);
  glEnable(GL_CULL_FACE);
  // Drawn after the stalks so that it tints their sum.
  const f32 veil[3] = {109 / 255.0f, 143 / 255.0f, 6 / 255.0f};
  gRenderer->drawFade(veil, 0.9f);
  popScreenOrtho();
}

// --- Freefall ---

BackgroundFreefall::BackgroundFreefall(const Placement* at) : Actor(Actor::kLinkAtBirth) {
  placement = *at;
}

// The zoom reaches exactly 60 after 80 ticks and falls back to 0 on the 81st.
void BackgroundFreefall::act() {
  swayPhase += 0.01f;
  zoom += 0.75f;
  if (zoom > 60) zoom = 0;
}

void BackgroundFreefall::draw() {
  const Mesh* quad = groundQuad();
  gRenderer->bindTextureClamped(TextureId::MenuGround);
  glDisable(GL_LIGHTING);
  // The sway grows with the scale: none at scale 1, up to about 11 degrees at the largest scale,
  // 1.02 to the power 60 or about 3.28.
  auto layer = [&](f32 scale, f32 lift) {
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glMultMatrixf(world.m);
    if (lift != 0) glTranslatef(0, lift, 0);
    if (GameGlobals::portrait) glRotatef(-90, 0, 1, 0);
    glRotatef(std::cos(swayPhase) * 5 * (scale - 1), 0, 1, 0);
    glScalef(3.6f * scale, 1, 2.4f * scale);
    meshDraw(quad);
    glPopMatrix();
  };
  // The first layer, opaque.
  glColor4f(1, 1, 1, 1);
  // A power makes the picture grow by the same ratio in each tick, about 1.5 percent, so the
  // approach looks steady.
  layer(std::pow(1.02f, zoom), 0);
  // The second runs half a cycle behind and covers the first one's jump.
  f32 z2 = zoom - 30;
  if (z2 < 0) z2 += 60;
  // At zoom 0 z2 is 30 and the second layer is fully opaque, hiding the first one's jump. At zoom
  // 30 z2 is 0 and its alpha is 0, so its own jump is unseen. At z2 = 45 the alpha is 0.5.
  const f32 fade = std::fabs(30 - z2) / 30;
  glDepthMask(GL_FALSE);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glDepthFunc(GL_LEQUAL);
  // The threshold of 0.33 put back below would cut the layer off while it is still fading.
  glAlphaFunc(GL_GREATER, 0);
  glColor4f(1, 1, 1, 1 - fade);
  // The lift of 0.2 puts this layer above the first, so the two do not compete for the same depth.
  layer(std::pow(1.02f, z2), 0.2f);
  glEnable(GL_LIGHTING);
  glColor4f(1, 1, 1, 1);
  glAlphaFunc(GL_GREATER, 0.33f);
  glDepthMask(GL_TRUE);
  glDepthFunc(GL_LESS);
  glDisable(GL_BLEND);
}

// --- Sky and sea ---

BackgroundSky::BackgroundSky(const Placement* at) : Actor(Actor::kLinkAtBirth) {
  placement = *at;
}

void BackgroundSky::act() { scroll -= 0.002f; }

void BackgroundSky::draw() {
  gRenderer->bindTexture(TextureId::SkyClouds, true);
  glDisable(GL_LIGHTING);
  glColor4f(1.0f, 1.0f, 0.8f, 1.0f);
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  glMultMatrixf(world.m);
  glScalef(8, 1, 8);
  glMatrixMode(GL_TEXTURE);
  // Pushed so that the scroll moves only this quad's texture.
  glPushMatrix();
  glTranslatef(scroll * 0.5f, scroll * 0.71f, 0);
  meshDraw(groundQuad());
  glMatrixMode(GL_TEXTURE);
  glPopMatrix();
  glMatrixMode(GL_MODELVIEW);
  glPopMatrix();
  glEnable(GL_LIGHTING);
  glColor4f(1, 1, 1, 1);
}

BackgroundSea::BackgroundSea(const Placement* at) : Actor(Actor::kLinkAtBirth) {
  placement = *at;
}

void BackgroundSea::act() { scroll -= 0.002f; }

void BackgroundSea::draw() {
  glDepthMask(GL_FALSE);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_LIGHTING);
  glEnable(GL_TEXTURE_2D);
  pushScreenOrtho();
  // Laid out for a portrait screen in both orientations.
  if (!GameGlobals::portrait) glRotatef(90, 0, 0, 1);
  glEnableClientState(GL_VERTEX_ARRAY);
  glEnableClientState(GL_TEXTURE_COORD_ARRAY);
  glDisableClientState(GL_NORMAL_ARRAY);
  static const f32 kQuad[4][2] = {{1, 1.5f}, {-1, 1.5f}, {-1, -1.5f}, {1, -1.5f}};

  // Each corner of a water layer circles at its own rate: the ripple.
  auto water = [](f32 s, const f32 base[4][2], f32 uv[4][2]) {
    // The signs alternate, so adjacent corners circle in opposite directions. For the first layer
    // s moves by 0.004 per tick, which turns corner 0 by 0.028 radians.
    const f32 rates[4] = {7, -13, 9, -11};
    for (int i = 0; i < 4; ++i) {
      uv[i][0] = base[i][0] + 0.1f * std::cos(rates[i] * s);
      uv[i][1] = base[i][1] + 0.1f * std::sin(rates[i] * s);
    }
  };
  f32 uv[4][2];
  gRenderer->bindTexture(TextureId::SeaWater, true);
  glColor4f(0.5f, 0.5f, 0.5f, 1);
  glDisable(GL_BLEND);
  static const f32 kWater1[4][2] = {{0.5f, 0.75f}, {-0.5f, 0.75f}, {-0.5f, -0.75f}, {0.5f, -0.75f}};
  water(2 * scroll, kWater1, uv);
  drawFan(kQuad, uv);

  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glDepthFunc(GL_LEQUAL);
  glAlphaFunc(GL_GREATER, 0);
  glColor4f(0.5f, 0.5f, 0.5f, 0.5f);
  // The same window size as kWater1 but turned by 180 degrees and centred on (0.5, 0.5), so the
  // two layers do not line up.
  static const f32 kWater2[4][2] = {{0, -0.25f}, {1, -0.25f}, {1, 1.25f}, {0, 1.25f}};
  water(1.7f * scroll, kWater2, uv);
  drawFan(kQuad, uv);

  // Cloud reflection: a small window of the sky drifting as the sky does.
  glBlendFunc(GL_SRC_ALPHA, GL_ONE);
  glColor4f(1, 1, 1, 0.2f);
  gRenderer->bindTexture(TextureId::SkyClouds, true);
  {
    const f32 s = 0.6f * scroll;
    const f32 u = 0.5f * s, v = 0.71f * s;
    const f32 cloud[4][2] = {{u + 0.1f, v + 0.15f}, {u - 0.1f, v + 0.15f}, {u - 0.1f, v - 0.15f}, {u + 0.1f, v - 0.15f}};
    drawFan(kQuad, cloud);
  }

  // Glints: regenerated from the fixed seed on every draw, nothing stored.
  gRenderer->bindTextureClamped(TextureId::Ripple);
  // A unit square of the texture turned by 45 degrees about its centre; its corners lie 0.707 from
  // 0.5, beyond the picture, where clamping repeats the edge.
  static const f32 kGlintUv[4][2] = {{-0.207f, 0.5f}, {0.5f, 1.207f}, {1.207f, 0.5f}, {0.5f, -0.207f}};
  RandomState glints{27};
  for (int i = 0; i < 200; ++i) {
    const u32 r1 = randNext(&glints);
    const u32 r2 = randNext(&glints);
    const u32 q = randStepSeed(&glints);
    const f32 a = (f32)r1 / 32767 * 3.6f - 1.8f;
    const f32 b = (f32)r2 / 32767 * 2.6f - 1.3f;
    // Each glint shows for 30 of every 256 ticks at its own offset: offset 160 at tick 100 gives
    // 260 & 255 = 4, so it is visible.
    const u32 blink = ((q >> 16) + GameGlobals::tick) & 255;
    // Skipping comes after all three random steps, so a hidden glint uses up as many numbers as a
    // visible one and the others keep their places.
    if (blink >= 30) continue;
    // A glint grows from nothing to a half-width of about 0.48 while its alpha falls from 0.5 to
    // about 0.02.
    const f32 h = (f32)blink / 30 * 0.5f;
    const f32 v[4][2] = {{-b + h, -a + h}, {-b - h, -a + h}, {-b - h, -a - h}, {-b + h, -a - h}};
    glColor4f(1, 1, 1, 0.5f - (f32)blink / 60);
    drawFan(v, kGlintUv);
  }

  glAlphaFunc(GL_GREATER, 0.33f);
  glColor4f(1, 1, 1, 1);
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
  glDepthFunc(GL_LESS);
  glEnable(GL_DEPTH_TEST);
  glEnable(GL_LIGHTING);
  popScreenOrtho();
}
