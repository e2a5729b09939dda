/*
 * Places, animates, hit-tests and draws the 2-D items. Each act moves current along the tween, and
 * screenRect turns current and the anchors into the one rectangle that taps, quads, text and
 * sparkles share, so an item is tappable where it is drawn. The sprite and text items hand
 * themselves to the renderer's sorted list in drawTranslucent; their drawSorted does the GL work
 * and ends with MenuItem::drawSorted, which lays the sparkle on top. Every begin2D needs its
 * end2D, or the matrix stacks grow.
 */
#include "ui/menu_item.h"

#include <GL/gl.h>
#include <cmath>
#include <cstdlib>

#include "base/math.h"
#include "base/ticks.h"
#include "engine/gfx/renderer.h"
#include "engine/gfx/text.h"
#include "engine/globals.h"

namespace {


// The 2-D state shared by the sprite quad and the sparkle: an orthographic
// box over the drawing space, depth test and lighting off.
void begin2D() {
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_LIGHTING);
  glEnable(GL_TEXTURE_2D);
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  glLoadIdentity();
  glMatrixMode(GL_TEXTURE);
  // The texture matrix is reset without being saved, so it is still identity after end2D.
  glLoadIdentity();
  glMatrixMode(GL_PROJECTION);
  glPushMatrix();
  glLoadIdentity();
  glOrtho(-GameGlobals::orthoHalfWidth, GameGlobals::orthoHalfWidth, -GameGlobals::orthoHalfHeight,
          GameGlobals::orthoHalfHeight, -1, 1);
  glEnableClientState(GL_VERTEX_ARRAY);
  glEnableClientState(GL_TEXTURE_COORD_ARRAY);
  glDisableClientState(GL_NORMAL_ARRAY);
}

// Turns depth test and lighting on whatever they were before begin2D, and leaves the modelview
// matrix current. Blending stays as the caller set it.
void end2D() {
  glEnable(GL_DEPTH_TEST);
  glEnable(GL_LIGHTING);
  glMatrixMode(GL_PROJECTION);
  glPopMatrix();
  glMatrixMode(GL_MODELVIEW);
  glPopMatrix();
}

// Corners run counter-clockwise from the top left (y points up), and uv must list them in the same
// order. The local array is enough because glDrawArrays reads it before returning.
void drawQuad(f32 left, f32 top, f32 right, f32 bottom, const f32 uv[4][2]) {
  const f32 v[8] = {left, top, left, bottom, right, bottom, right, top};
  glVertexPointer(2, GL_FLOAT, 0, v);
  glTexCoordPointer(2, GL_FLOAT, 0, uv);
  glDrawArrays(GL_TRIANGLE_FAN, 0, 4);
}

const f32 kWholeTexture[4][2] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};

}  // namespace

// The most-derived class links the Actor: MenuItem itself never does.
MenuItem::MenuItem() {}

void MenuItem::release() { releaseActorNode(this, this); }

// Ignored by default; a screen that waits for a fade overrides it.
void MenuItem::onTransitionDone(i32 arg) {}

// With no tween, or a finished one, current is left alone, so it can be written directly and a
// zero duration is never divided by. Clamping the time makes f exactly 1 on the last step, which
// lands on the end values. Halfway from x = 0 to x = 2, f is 0.5 and x is 1.
void MenuItem::act() {
  if (!(tweenDuration > tweenTime)) return;
  tweenTime += kTickSeconds;
  if (tweenTime > tweenDuration) tweenTime = tweenDuration;
  const f32 f = tweenTime / tweenDuration;
  f32* cur = current.values();
  const f32* a = from.values();
  const f32* b = to.values();
  for (int i = 0; i < TweenState::count; ++i) cur[i] = a[i] * (1 - f) + b[i] * f;
}

// Values the caller does not change in to hold still, and a tween restarted midway goes on without
// a jump. With zero seconds act does nothing, so current never reaches to.
void MenuItem::startTween(f32 seconds) {
  tweenDuration = seconds;
  tweenTime = 0;
  from = current;
  to = current;
}

void MenuItem::startSparkle() {
  sparkleSeed = (u32)crtRand();
  sparklePhase = 0;
}

// With anchorY 1, half height 1 and y -0.2 the centre lies at 0.8. Both sizes scale by the half
// width so that the proportions hold: at a half width of 1.8, w 0.3 becomes 0.36.
MenuRect MenuItem::screenRect() const {
  const f32 wo = GameGlobals::orthoHalfWidth;
  const f32 ho = GameGlobals::orthoHalfHeight;
  MenuRect r;
  r.cx = current.x + anchorX * wo;
  r.cy = (yScaled ? current.y * ho : current.y) + anchorY * ho;
  r.w = current.w;
  r.h = current.h;
  if (sizeScaled) {
    r.w *= wo / 1.5f;
    r.h *= wo / 1.5f;
  }
  return r;
}

bool MenuItem::hitTest(f32 x, f32 y) {
  if (!clickable) return false;
  const MenuRect r = screenRect();
  return r.cx - r.w / 2 <= x && x <= r.cx + r.w / 2 && r.cy - r.h / 2 <= y && y <= r.cy + r.h / 2;
}

void MenuItem::attachToScreen() { Node::addChild(GameGlobals::screenRoot, this, false, -1, true); }

void MenuItem::drawSorted() {
  if (sparkleSeed == 0) return;
  const MenuRect r = screenRect();
  begin2D();
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE);
  gRenderer->bindTextureClamped(TextureId::Sparkle);
  // A copy of the seed: the same 20 positions every frame.
  RandomState rs{sparkleSeed};
  for (int i = 0; i < 20; ++i) {
    const f32 px = r.cx - r.w / 2 + randUnit(&rs) * r.w;
    const f32 py = r.cy - r.h / 2 + randUnit(&rs) * r.h;
    const f32 start = randUnit(&rs) * 0.15f;
    // A star is brightest when the phase equals its start and fades over 0.15 s on either side:
    // start 0.1 at phase 0.175 gives brightness 0.5 and a half size of 0.125. All three random
    // values are drawn before a dark star is skipped, so the others keep their places.
    const f32 brightness = 1 - std::fabs(sparklePhase - start) / 0.15f;
    if (brightness < 0) continue;
    const f32 half = 0.25f * brightness;
    glColor4f(1, 1, 1, brightness);
    drawQuad(px - half, py + half, px + half, py - half, kWholeTexture);
  }
  end2D();
  // Advances per draw, not per act: drawing an item twice in a frame would run its sparkle twice
  // as fast.
  sparklePhase += kTickSeconds;
}

MenuItemSprite::MenuItemSprite(u32 texture, u8 additive)
    : Actor(kLinkAtBirth), texture(texture), additive(additive) {
  for (int i = 0; i < 4; ++i) {
    texCoords[i][0] = kWholeTexture[i][0];
    texCoords[i][1] = kWholeTexture[i][1];
  }
}

void MenuItemSprite::drawTranslucent() { gRenderer->pushSorted(this, 0); }

void MenuItemSprite::drawSorted() {
  const MenuRect r = screenRect();
  gRenderer->bindTextureClamped((TextureId)texture);
  begin2D();
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, additive ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
  glColor4f(current.r, current.g, current.b, current.a);
  drawQuad(r.cx - r.w / 2, r.cy + r.h / 2, r.cx + r.w / 2, r.cy - r.h / 2, texCoords);
  end2D();
  MenuItem::drawSorted();
}

MenuItemText::MenuItemText(f32 x, f32 y, f32 w, f32 h, const char* text, f32 r, f32 g, f32 b, u32 flags)
    : Actor(kLinkAtBirth), text(text), flags(flags), colour{1, 1, 1} {
  current.x = x;
  current.y = y;
  current.w = w;
  current.h = h;
  current.r = r;
  current.g = g;
  current.b = b;
  current.a = 1;
}

void MenuItemText::drawTranslucent() { gRenderer->pushSorted(this, 0); }

// The string hangs from the rectangle's top edge. Its width is not passed on; it only matters to
// hitTest and the sparkle.
void MenuItemText::drawSorted() {
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  glMatrixMode(GL_PROJECTION);
  glPushMatrix();
  if (text) {
    const MenuRect r = screenRect();
    gRenderer->boundTexture = -1;
    drawText(r.cx, r.cy + r.h / 2, r.h, flags, current.r, current.g, current.b, current.a, text);
  }
  glMatrixMode(GL_PROJECTION);
  glPopMatrix();
  glMatrixMode(GL_MODELVIEW);
  glPopMatrix();
  glEnable(GL_BLEND);
  MenuItem::drawSorted();
}
