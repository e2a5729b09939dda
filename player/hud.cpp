/*
 * Draws the flat display over the 3D scene with fixed-function OpenGL: weapon, ammunition, health,
 * fuel, markers, lock and reticle, then the optional stick model and the red hit flash. drawHud
 * builds one HudFrame and hands it down a fixed sequence, in which later steps rely on the
 * texture, alpha limit and matrices left by earlier ones. World points pass through cameraAxes and
 * projectDelta into the HUD frame, where x runs up the window and y runs to the left. Flash
 * counters and the button slide advance with the drawing itself, so a second call in one frame
 * would run them twice as fast.
 */
#include "player/hud.h"

#include <GL/gl.h>

#include <cmath>
#include <cstdint>

#include "engine/gfx/mesh.h"
#include "engine/gfx/renderer.h"
#include "engine/globals.h"
#include "engine/input.h"
#include "engine/marker.h"
#include "engine/mesh_data.h"
#include "player/chopper.h"
#include "player/player_globals.h"
#include "rules/governor.h"

namespace {

// The pause button is the icon font's lower right quarter.
constexpr TextureId kPauseButton = TextureId::IconFont;

const u8 kReticleCell[WeaponSlot::Count] = {1, 5, 7, 2, 10, 6, 4, 11};
// Left and top texel of the icon in a 256-texel sheet, by weapon; drawWeaponIcon takes 128 by 32
// texels from there.
const u16 kIconCell[WeaponSlot::Count][2] = {{0, 32},  {0, 64},   {0, 96},   {0, 128},
                                             {0, 160}, {0, 192}, {128, 32}, {128, 64}};

// Colour and symbol cell by marker kind. Users map a kind of 7 or more to entry 0, so a new kind
// needs both a row and a raised bound.
struct MarkerLook {
  f32 r, g, b;
  u8 cell;
};
const MarkerLook kMarkerLook[7] = {
    {1, 1, 1, 0}, {1, 1, 0, 8}, {1, 1, 0, 9}, {1, 1, 0, 12}, {1, 0, 0, 13}, {0, 1, 0, 14}, {1, 0.5f, 0, 15}};

// One textured quad over x [x0, x1], y [y0, y1] of the HUD frame; u0/v0 is
// the texel corner shown at the top left of the window.
void quad(f32 x0, f32 x1, f32 y0, f32 y1, f32 u0, f32 u1, f32 v0, f32 v1) {
  // Counter-clockwise in the HUD frame, so culling keeps it.
  const f32 verts[8] = {x0, y0, x1, y0, x1, y1, x0, y1};
  // The frame is turned a quarter, so u grows as y falls and v grows as x falls; (x1, y1) is the
  // window's top left and gets u0, v0.
  const f32 uvs[8] = {u1, v1, u1, v0, u0, v0, u0, v1};
  glVertexPointer(2, GL_FLOAT, 0, verts);
  glTexCoordPointer(2, GL_FLOAT, 0, uvs);
  glDrawArrays(GL_TRIANGLE_FAN, 0, 4);
}

void symbolQuad(f32 half, u8 cell) {
  const f32 u0 = (f32)(cell % 4) / 4.0f, v0 = (f32)(cell / 4) / 4.0f;
  // Cell 6 starts at u 0.5, v 0.25. The span stops 1/128 short of a full quarter, which keeps the
  // neighbouring cell out of the quad's edge.
  const f32 span = 31.0f / 128.0f;
  quad(-half, half, -half, half, u0, u0 + span, v0, v0 + span);
}

void hudColour() {
  if (GameGlobals::config.bit(Config::stereo3D))
    glColor4f(1, 1, 1, 1);
  else
    glColor4f(1, 0, 0, 1);
}

// k scales the colour and alpha is passed separately; the blending is premultiplied, so a fading
// symbol needs the same factor in both. In stereo a channel moves halfway to white: 0 becomes 0.5,
// 1 stays 1.
void markerColour(u32 kind, f32 k, f32 alpha) {
  const MarkerLook& m = kMarkerLook[kind < 7 ? kind : 0];
  f32 c[3] = {m.r, m.g, m.b};
  if (GameGlobals::config.bit(Config::stereo3D))
    for (f32& x : c) x = 0.5f + 0.5f * x;
  glColor4f(c[0] * k, c[1] * k, c[2] * k, alpha);
}

void cameraAxes(Vec3* a, Vec3* b, Vec3* c) {
  const Mat3 view = gRenderer->viewRotationMatrix();
  const Mat3* rot = &view;
  const Vec3 x = {1, 0, 0}, y = {0, 1, 0}, z = {0, 0, 1};
  mat3TransformVector(a, rot, &x);
  mat3TransformVector(b, rot, &y);
  mat3TransformVector(c, rot, &z);
}


void projectDelta(const Vec3& d, f32* x, f32* y) {
  Vec3 a, b, c;
  cameraAxes(&a, &b, &c);
  f32 w = -dot(d, c) / gRenderer->focalLength;
  // Depth is measured along -c. Holding w at 1 or more avoids a division by zero and keeps a point
  // behind the eye from being mirrored to the opposite side.
  if (w < 1.0f) w = 1.0f;
  *x = dot(d, a) / w;
  *y = dot(d, b) / w;
}

// The phase staggering a marker's pulse: one generator step of its address.
u32 markerPhase(const Marker* m) {
  // A local generator leaves the game's random sequences alone, and the phase stays the same from
  // frame to frame while the marker keeps its address.
  RandomState r = {(u32)(uintptr_t)m};
  return randNext(&r);
}

// The fill grows upward over 96 pixels and takes 0.375 of the sheet's height, also 96 of 256
// texels, so the picture is cut off and not squeezed: value 0.5 draws 48 pixels from v 0.8125. The
// frame goes on top and stays visible while the fill blinks.
void drawBar(f32 value, u8* flash, f32 yFrom, f32 yTo, f32 frameU0, f32 H, f32 p, u32 tick) {
  if (*flash > 0) --*flash;
  const f32 x0 = H - 144.0f * p;
  if (hudBarFilled(value, tick, *flash))
    quad(x0, x0 + 96.0f * p * value, yFrom, yTo, 184.0f / 256.0f, 208.0f / 256.0f, 1.0f - 0.375f * value, 1.0f);
  quad(x0, H - 48.0f * p, yFrom, yTo, frameU0, frameU0 + 24.0f / 256.0f, 160.0f / 256.0f, 1.0f);
}

void drawEdgeArrow(Marker* m, f32 p) {
  Vec3 q;
  m->getPosition(&q);
  const u32 phase = markerPhase(m);
  const EdgeArrow e = placeEdgeArrow(m->kind, &q, phase, p);
  if (!e.drawn) return;
  const u32 tick = GameGlobals::tick;
  const f32 half = 0.75f * e.size;
  glPushMatrix();
  glTranslatef(e.x, e.y, 0);
  // The inner push saves the matrix before the turn, so the kind's symbol below is drawn upright
  // at the same place. Its pop hangs on the same fade test; the two must change together or the
  // matrix stack loses its balance.
  if (e.fade > 0) glPushMatrix();
  glRotatef(fastAtan2Deg(e.y, e.x) - 45.0f, 0, 0, 1);
  if (e.moved) {
    markerColour(m->kind, e.fade, e.fade);
    symbolQuad(half, 0);
  } else if (((tick + phase) & 31u) < 4) {
    markerColour(m->kind, 1.0f, 1.0f);
    symbolQuad(half, 3);
  }
  if (e.fade > 0) {
    glPopMatrix();
    glColor4f(e.fade, e.fade, e.fade, e.fade);
    symbolQuad(half, kMarkerLook[m->kind < 7 ? m->kind : 0].cell);
  }
  glPopMatrix();
}

void drawStick(f32 W, f32 H) {
  const InputState* in = gInput;
  gRenderer->bindTextureClamped(TextureId::PropsAtlas);  // the stick model's skin
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glOrtho(-W, W, -H, H, -10, 1000);
  glRotatef(90, 0, 0, 1);
  glEnable(GL_LIGHTING);
  glEnable(GL_DEPTH_TEST);
  glMatrixMode(GL_TEXTURE);
  glLoadIdentity();
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  const f32 diffuse[4] = {1, 1, 1, 0.2f};
  glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, diffuse);
  glEnable(GL_NORMALIZE);
  glEnable(GL_BLEND);
  // Ordinary source-alpha blending replaces the premultiplied mode here, so the material's alpha
  // of 0.2 lets the scene show through.
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  const f32 lx = in->stickCentre[0], ly = in->stickCentre[1], rx = in->stickCentre[2], ry = in->stickCentre[3];
  const f32 sw = GameGlobals::screenWidth, sh = GameGlobals::screenHeight;
  // Places the model between the two stick centres: sums equal to the screen's width and height
  // put it at the middle of the window.
  glTranslatef(-H * (1.0f - (ly + ry) / sh), -W * (lx + rx - sw) / sh, 0);
  glRotatef(90, 1, 0, 0);
  glRotatef(35.0f * in->sticks[2], 1, 0, 0);
  glRotatef(-45.0f * in->sticks[1], 0, 0, 1);
  glRotatef(270.0f - 15.0f * in->sticks[0], 0, 1, 0);
  f32& stickScale = PlayerGlobals::stickScale;
  // Covers 8 percent of the remaining distance per drawn frame. With sticks[3] at 0 the goal is
  // 3/21, about 0.14; the value lives in PlayerGlobals so the easing carries over between frames.
  stickScale += ((in->sticks[3] + 3.0f) / 21.0f - stickScale) * 0.08f;
  glScalef(stickScale, stickScale, stickScale);
  meshDraw(meshById(MeshId::ControlStick));
  gRenderer->resetMaterial();
  glColor4f(1, 1, 1, 1);
  glEnable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
  glMatrixMode(GL_TEXTURE);
  glLoadIdentity();
  glMatrixMode(GL_MODELVIEW);
  glEnable(GL_LIGHTING);
}

}  // namespace

// The result is not limited to the window. gRenderer must exist; drawHud checks it before any
// drawing.
void hudProject(const Vec3* q, f32* x, f32* y) {
  const Vec3 eye = gRenderer->eyePosition;
  projectDelta({q->x - eye.x, q->y - eye.y, q->z - eye.z}, x, y);
}

// Projects the marker, then pulls it inside a border with slanted sides and a roof-shaped top. The
// limits apply one after another, each to the result of the last, and scale both coordinates by
// one factor so the arrow keeps its direction from the centre.
EdgeArrow placeEdgeArrow(u32 kind, const Vec3* position, u32 phase, f32 p) {
  const f32 W = GameGlobals::orthoHalfWidth, H = GameGlobals::orthoHalfHeight;
  const Vec3 eye = gRenderer->eyePosition;
  Vec3 d = {position->x - eye.x, position->y - eye.y, position->z - eye.z};
  if (d.y > -5.0f) d.y = -5.0f;
  f32 X, Y;
  projectDelta(d, &X, &Y);
  // The radius falls from 24 pixels at the centre toward 12 far out; at X * X + Y * Y = 200 it is
  // 18.
  const f32 r = 12.0f * p * (1.0f + 1.0f / (1.0f + (X * X + Y * Y) / 200.0f));
  f32 e = 0;
  bool moved = false;
  // Keeps the largest overshoot, not the sum. It later becomes the fade, full from 1.0 up, so an
  // arrow appears gradually as its marker leaves the border.
  auto over = [&](f32 by) {
    if (by > e) e = by;
    moved = true;
  };
  if (X > H - r) {
    over(X - (H - r));
    Y = Y * (H - r) / X;
    X = H - r;
  }
  if (X < r - H) {
    over((r - H) - X);
    Y = Y * (r - H) / X;
    X = r - H;
  }
  // The side limits lean inward toward the top. If H were 1, the left limit would be W - r at the
  // bottom and W - 24p - r at the top.
  const f32 F = W - 12.0f * p;
  if (Y > F - 12.0f * p * X - r) {
    over(Y - (F - 12.0f * p * X - r));
    const f32 t = (F - r) / (Y + 12.0f * p * X);
    X *= t;
    Y *= t;
  }
  if (Y < r + 12.0f * p * X - F) {
    over((r + 12.0f * p * X - F) - Y);
    const f32 t = (r - F) / (Y - 12.0f * p * X);
    X *= t;
    Y *= t;
  }
  // The top limit falls away from the middle, clear of the corners with the weapon icon and the
  // counter. With W = 2 it crosses H at Y = 1 and is 32 pixels lower at the window's side, before
  // r is taken off.
  const f32 q2 = 64.0f * p / W;
  const f32 L = W > 1.0f ? H + q2 * (W - 1.0f) : H;
  if (X > L - q2 * Y - r) {
    over(X - (L - q2 * Y - r));
    const f32 t = (L - r) / (X + q2 * Y);
    X *= t;
    Y *= t;
  }
  if (X > L + q2 * Y - r) {
    over(X - (L + q2 * Y - r));
    const f32 t = (L - r) / (X - q2 * Y);
    X *= t;
    Y *= t;
  }
  EdgeArrow out = {X, Y, r, e < 1.0f ? e : 1.0f, (u8)moved, 0, 0};
  if ((kind == MarkerKind::Target || kind == MarkerKind::LandingPad || kind == MarkerKind::Hostile) &&
      out.fade < 0.1f) {
    // These kinds also show inside the border, briefly: ph 0 to 4 and 252 to 255 give full fade,
    // ph 8 gives 0.5, and 12 to 244 give none. The phase keeps markers from pulsing together.
    const i32 ph = (i32)((GameGlobals::tick + phase) & 255u);
    f32 fade = ((f32)std::abs(128 - ph) - 116.0f) / 8.0f;
    out.fade = fade < 0 ? 0 : fade > 1 ? 1 : fade;
    out.pulsing = 1;
  }
  out.drawn = out.moved || out.pulsing;
  return out;
}

// A low bar loses its fill for 8 ticks out of 16; a running flash hides it whenever bit 1 of the
// counter is set, as at 3 and 2 but not at 1.
bool hudBarFilled(f32 value, u32 tick, u8 flash) {
  // The bound is the double 0.33: a float 0.33 lies just above it.
  const bool low = (f64)value <= 0.33 && (tick & 8u);
  return !(low || (flash & 2u));
}

WeaponRoll hudWeaponRoll(Chopper* c, u32 tick, f32 H, f32 p) {
  if (c->hudWeapon != c->weapon) {
    c->hudPreviousWeapon = c->hudWeapon;
    c->hudWeapon = c->weapon;
    c->hudWeaponTick = tick;
  }
  // For ages 0 to 7 the split moves from 3 to 31 pixels below the top: the new icon grows above it
  // while the old one shrinks below. A previous weapon of 255 means there is none to roll out.
  const u32 a = tick - c->hudWeaponTick;
  WeaponRoll w = {0, 0, 0, H - 32.0f * p, H};
  if (a <= 7 && c->hudPreviousWeapon != 255) {
    const f32 split = H - (3.0f + 4.0f * (f32)a) * p;
    w = {1, H - 32.0f * p, split, split, H};
  }
  return w;
}

// Counts above 999 lose their higher digits: 1234 gives 2, 3, 4, and 7 gives 0, 0, 7.
void hudDigits(u32 count, u8 out[3]) {
  out[0] = (u8)(count / 100 % 10);
  out[1] = (u8)(count / 10 % 10);
  out[2] = (u8)(count % 10);
}

namespace {

// The HUD frame of one drawn frame: the half extents, one pixel and the tick.
struct HudFrame {
  f32 W, H, p;
  u32 tick;
};

void setUpHudState(const HudFrame& f) {
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glMatrixMode(GL_TEXTURE);
  glLoadIdentity();
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glOrtho(-f.W, f.W, -f.H, f.H, -1, 1);
  // The turn sits in the projection, leaving the modelview matrix free for the elements' own moves
  // and turns.
  glRotatef(90, 0, 0, 1);
  glMatrixMode(GL_MODELVIEW);
  glEnableClientState(GL_VERTEX_ARRAY);
  glEnableClientState(GL_TEXTURE_COORD_ARRAY);
  // quad supplies only positions and texture coordinates; arrays left enabled would be read
  // through pointers set by other drawing.
  glDisableClientState(GL_COLOR_ARRAY);
  glDisableClientState(GL_NORMAL_ARRAY);
  glDisable(GL_DEPTH_TEST);
  glEnable(GL_TEXTURE_2D);
  glDisable(GL_LIGHTING);
  glEnable(GL_BLEND);
  glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);  // premultiplied sheets
  glEnable(GL_ALPHA_TEST);
  glAlphaFunc(GL_GREATER, 0.2f);
  glColor4f(1, 1, 1, 1);
}

// Slides out while the pointer is held; returns the slide, which the
// ammunition counter follows.
f32 drawPauseButton(const HudFrame& f) {
  i32& slide = PlayerGlobals::hudSlide;
  const bool held = gInput && gInput->pointerDown;
  if (held) {
    if (slide > 0) --slide;
  } else if (slide < 45) {
    ++slide;
  }
  if (slide <= 0) return 0;
  // At the full 45 steps k is 32 pixels and the button lies wholly inside the right edge; at 0 it
  // is outside and skipped.
  const f32 k = (f32)slide / 45.0f * 32.0f * f.p;
  gRenderer->bindTextureClamped(kPauseButton);
  quad(f.H - 32.0f * f.p, f.H, k - f.W - 32.0f * f.p, k - f.W, 0.5f, 1.0f, 0.5f, 1.0f);
  return k;
}

void drawWeaponIcon(Chopper* c, const HudFrame& f) {
  // The ammunition counter and both bars draw from this binding without one of their own, so this
  // step must come before them.
  gRenderer->bindTextureClamped(TextureId::HudSheet);
  // Must run before hudPreviousWeapon is read below, since it records a weapon change.
  const WeaponRoll roll = hudWeaponRoll(c, f.tick, f.H, f.p);
  auto icon = [&](u8 weapon, f32 x0, f32 x1) {
    if (weapon >= WeaponSlot::Count) return;
    const f32 u0 = kIconCell[weapon][0] / 256.0f, v0 = kIconCell[weapon][1] / 256.0f;
    quad(x0, x1, f.W - 128.0f * f.p, f.W, u0, u0 + 0.5f, v0, v0 + 0.125f);
  };
  if (roll.rolling) icon(c->hudPreviousWeapon, roll.previousFrom, roll.previousTo);
  icon(c->weapon, roll.currentFrom, roll.currentTo);
}

void drawAmmoCounter(Chopper* c, const HudFrame& f, f32 slide) {
  if (c->ammoFlash > 0) --c->ammoFlash;
  if ((c->ammoFlash & 2u) || c->weapon >= WeaponSlot::Count) return;
  u8 digit[3];
  hudDigits(c->ammo[c->weapon], digit);
  hudColour();
  for (int i = 0; i < 3; ++i) {
    // y grows to the left, so the hundreds take the largest offset and the units end at the right
    // edge, moved in by the slide to make room for the pause button.
    const f32 y0 = slide - f.W + (f32)(40 - 20 * i) * f.p;
    const f32 u0 = digit[i] * 20.0f / 256.0f;
    quad(f.H - 32.0f * f.p, f.H, y0, y0 + 20.0f * f.p, u0, u0 + 20.0f / 256.0f, 0.0f, 0.125f);
  }
  glColor4f(1, 1, 1, 1);
}

void drawHealthAndFuel(Chopper* c, const HudFrame& f) {
  const f32 W = f.W, p = f.p;
  drawBar(c->health, &c->repairFlash, W - 24.0f * p, W, 208.0f / 256.0f, f.H, p, f.tick);
  drawBar(c->fuel, &c->fuelFlash, -W, -W + 24.0f * p, 232.0f / 256.0f, f.H, p, f.tick);
}

void drawEdgeArrows(const HudFrame& f) {
  // A lower limit than the 0.2 of the set-up lets fading arrows show longer. It stays in force for
  // the lock frame and the reticle.
  glAlphaFunc(GL_GREATER, 0.1f);
  gRenderer->bindTexture(TextureId::HudSymbols, true);
  for (Marker* m = GameGlobals::markers; m; m = m->next) drawEdgeArrow(m, f.p);
  glColor4f(1, 1, 1, 1);
}

// Blinking while the lock builds, closing in as it counts down.
void drawLockFrame(const Chopper* c, const HudFrame& f) {
  // Steady at 0, when the lock is complete; 4 ticks on and 4 off while counting; nothing for
  // negative values.
  if (!(c->lockCountdown == 0 || (c->lockCountdown > 0 && (f.tick & 4u) == 0))) return;
  gRenderer->bindTextureClamped(TextureId::LockBracket);
  hudColour();
  f32 x, y;
  hudProject(&c->targetPosition, &x, &y);
  glPushMatrix();
  glTranslatef(x, y, 0);
  glScalef(6.4f * f.p, 6.4f * f.p, 1);
  // Goes from 5 at a count of 60 through 3.25 at 30 to 1.5 at 0. The offset (d, d) is itself
  // diagonal, so the 45 degree turns put the four pieces above, below, left and right of the
  // target.
  const f32 d = 1.5f + 3.5f * (f32)c->lockCountdown / 60.0f;
  for (f32 angle : {45.0f, 135.0f, 225.0f, 315.0f}) {
    glPushMatrix();
    glRotatef(angle, 0, 0, 1);
    glTranslatef(d, d, 0);
    quad(-1, 1, -1, 1, 0, 1, 0, 1);
    glPopMatrix();
  }
  glColor4f(1, 1, 1, 1);
  glPopMatrix();
}

// Tilted toward the surface under it; its size is taken on the first frame.
void drawReticle(Chopper* c, const HudFrame& f) {
  if (!PlayerGlobals::reticleSet) {
    PlayerGlobals::reticleHalfSize = 24.0f * f.p;
    PlayerGlobals::reticleSet = true;
  }
  hudColour();
  f32 x, y;
  hudProject(&c->aimPoint, &x, &y);
  glPushMatrix();
  glTranslatef(x, y, 0);
  gRenderer->bindTexture(TextureId::HudSymbols, true);
  if (c->weapon != WeaponSlot::HomingMissile) {
    Vec3 a, b, cz;
    cameraAxes(&a, &b, &cz);
    // aimNormal is a running blend of surface normals and so not of unit length; it is normalised
    // before the dot products set the tilt, at most 70 degrees about either axis.
    const f32 s = invLength(&c->aimNormal);
    const Vec3 n = {c->aimNormal.x * s, c->aimNormal.y * s, c->aimNormal.z * s};
    glRotatef(70.0f * dot(n, a), 0, 1, 0);
    glRotatef(-70.0f * dot(n, b), 1, 0, 0);
  }
  symbolQuad(PlayerGlobals::reticleHalfSize, c->weapon < WeaponSlot::Count ? kReticleCell[c->weapon] : 1);
  glColor4f(1, 1, 1, 1);
  glPopMatrix();
}

// State back for the rest of the frame.
void restoreFrameState() {
  glAlphaFunc(GL_GREATER, 0.33f);
  glEnable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
  glEnable(GL_LIGHTING);
  // The stick model follows with an alpha of 0.2, which a test at 0.33 would reject.
  glDisable(GL_ALPHA_TEST);
}

void drawSticksWhenShown(const Chopper* c, const HudFrame& f) {
  const bool paused = GameGlobals::governor && GameGlobals::governor->isPaused();
  // The gInput test also guards drawStick, which reads it unchecked.
  if (!paused && !c->frozen && gInput && GameGlobals::config.bit(Config::visibleSticks)) drawStick(f.W, f.H);
}

void drawDamageFlash(const Chopper* c) {
  if (c->hitShake != 0) {
    const f32 red[3] = {1, 0, 0};
    gRenderer->drawFade(red, c->hitShake);
  }
}

}  // namespace

void drawHud(Chopper* c) {
  if (!c || !gRenderer) return;
  const f32 W = GameGlobals::orthoHalfWidth, H = GameGlobals::orthoHalfHeight;
  const HudFrame f = {W, H, 2.0f * W / (f32)GameGlobals::screenWidth, GameGlobals::tick};
  setUpHudState(f);
  const f32 slide = drawPauseButton(f);
  drawWeaponIcon(c, f);
  drawAmmoCounter(c, f, slide);
  drawHealthAndFuel(c, f);
  drawEdgeArrows(f);
  drawLockFrame(c, f);
  drawReticle(c, f);
  restoreFrameState();
  drawSticksWhenShown(c, f);
  // Last, so the red covers the finished display as well as the scene.
  drawDamageFlash(c);
}
