#pragma once
// The base of every 2-D element and of every screen: a node under
// GameGlobals::screenRoot that acts once per tick (its tween), places itself
// by anchor fractions, answers taps and can flash a sparkle.
#include "base/types.h"
#include "engine/actor.h"
#include "engine/node.h"

// The nine animated values, in this order.
struct TweenState {
  f32 x = 0, y = 0;      // centre before anchoring
  f32 w = 1, h = 1;
  f32 angle = 0;         // degrees; only items that show a 3-D model use it
  f32 r = 1, g = 1, b = 1, a = 1;

  static constexpr int count = 9;
  f32* values() { return &x; }
  const f32* values() const { return &x; }
};
static_assert(sizeof(TweenState) == TweenState::count * sizeof(f32), "TweenState is nine packed floats");

// An item's rectangle on the 2-D drawing space.
struct MenuRect {
  f32 cx, cy, w, h;
};

class MenuItem : public Node, public virtual Actor {
public:
  TweenState current;
  TweenState from;
  TweenState to;          // callers write the wanted end values after startTween
  f32 tweenTime = 0;
  f32 tweenDuration = 0;  // 0: no tween
  f32 anchorX = 0;        // fraction of orthoHalfWidth added to x
  f32 anchorY = 0;        // fraction of orthoHalfHeight added to y
  u8 clickable = 1;
  u8 yScaled = 0;         // y is a fraction of orthoHalfHeight
  u8 sizeScaled = 0;      // w, h scaled by orthoHalfWidth / 1.5
  u32 sparkleSeed = 0;    // 0: no sparkle
  f32 sparklePhase = 0;   // seconds of sparkle drawn so far

  MenuItem();

  void release() override;
  void drawSorted() override;

  // The two operations that follow the ten of Node, in this order.
  // Called when a fade-out targeting this item ends, or when a story script
  // it owns reaches its end.
  virtual void onTransitionDone(i32 arg);
  // x, y in 2-D drawing units; all four edges count as inside.
  virtual bool hitTest(f32 x, f32 y);

  // Declared after them: an overrider of the Actor base also takes a slot
  // in this class's own table, which must not come between Node's and ours.
  void act() override;

  // Starts a linear tween from the values shown now; from and to become
  // copies of current.
  void startTween(f32 seconds);
  void startSparkle();
  MenuRect screenRect() const;

  // Hangs the item under GameGlobals::screenRoot as every 2-D item does.
  void attachToScreen();
};

// One textured quad over the item's rectangle.
class MenuItemSprite : public MenuItem {
public:
  u32 texture;
  u8 additive;        // 1: additive blending, 0: alpha blending
  f32 texCoords[4][2];  // corners: top left, bottom left, bottom right, top right

  MenuItemSprite(u32 texture, u8 additive);
  void drawTranslucent() override;
  void drawSorted() override;
};

// One string through drawText; the line height is the item's height.
class MenuItemText : public MenuItem {
public:
  const char* text;   // not owned; null draws nothing
  u32 flags;          // TextFlags
  f32 colour[3];      // the colour a story line fades in to

  MenuItemText(f32 x, f32 y, f32 w, f32 h, const char* text, f32 r, f32 g, f32 b, u32 flags);
  void drawTranslucent() override;
  void drawSorted() override;
};
