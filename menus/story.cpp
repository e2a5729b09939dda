/*
 * Interprets a story script: each act call either counts down a wait or runs commands until one
 * starts a wait or ends the script. The constructor fills the eight text slots, and the commands
 * then add sprites, set current or tween-end values, show lines, change the backdrop and drive
 * sound and fades. The owner raises skipRequested during a wait, and the story passes it on as
 * app->forceStep. At End the owner is told first, and then the story releases its backdrop, its
 * slots and itself.
 */
#include "menus/story.h"

#include "engine/globals.h"
#include "engine/pool.h"
#include "engine/sound/sound.h"
#include "ui/app.h"
#include "ui/fader.h"
#include "menus/menu_background.h"

namespace {

// Scripts are our own data, so a command that names a slot outside 0-20, an
// empty slot or an item of the wrong kind is skipped rather than trusted.
bool inSlots(int slot) { return slot >= 0 && slot < Story::kSlots; }

}  // namespace

Story::Story(const StoryCommand* script, App* app, MenuItem* owner, u8 uniformLayout, u8 itemYScaled,
             u8 itemSizeScaled, u8 scaleNewSprites)
    : Actor(Actor::kLinkAtBirth),
      app(app),
      itemYScaled(itemYScaled),
      itemSizeScaled(itemSizeScaled),
      scaleNewSprites(scaleNewSprites),
      script(script),
      owner(owner) {
  for (int i = 0; i < kLines; ++i) {
    u32 flags;
    f32 anchor;
    if (uniformLayout) {
      flags = 9;  // centred, italic
      anchor = 0;
    } else if (i < 4) {
      flags = 8;  // left-aligned at the left edge: the upper speaker
      anchor = -1;
    } else {
      flags = 10;  // right-aligned at the right edge: the lower speaker
      anchor = 1;
    }
    MenuItemText* t = poolNew<MenuItemText>(0.0f, 0.875f - 0.25f * (f32)i, 0.2f, 0.2f, nullptr, 0.0f, 0.0f,
                                            0.0f, flags);
    // The slot stays null when the pool gives nothing, which is why the commands test a slot
    // before using it.
    if (!t) continue;
    t->current.a = 1;
    t->anchorX = anchor;
    t->yScaled = itemYScaled;
    t->sizeScaled = itemSizeScaled;
    t->attachToScreen();
    items[i] = t;
  }
}

// No range check: i must be 0-7. The cast relies on NewSprite refusing those slots, so they hold a
// text line or null.
MenuItemText* Story::line(int i) const { return static_cast<MenuItemText*>(items[i]); }

// Pointers are cleared as their items go. The node itself comes last, because the steps before it
// still read the story's members.
void Story::release() {
  if (backdrop) {
    backdrop->release();
    backdrop = nullptr;
  }
  for (MenuItem*& item : items) {
    if (!item) continue;
    item->release();
    item = nullptr;
  }
  releaseActorNode(this, this);
}

// A wait of 3 uses three calls to count down; the fourth clears the skip state and runs the next
// commands. Those all run within one call until a command sets waitTicks above zero.
void Story::act() {
  if (waitTicks > 0) {
    app->forceStep = skipRequested;
    --waitTicks;
    return;
  }
  skipRequested = 0;
  waitSkippable = 0;
  while (waitTicks == 0) {
    // The pointer moves on before the command runs, so after a Wait the next act starts at the
    // command behind it.
    const StoryCommand& c = *script++;
    // After End the story has been released, so this must return without touching a member again.
    if (!execute(c)) return;
  }
}

bool Story::execute(const StoryCommand& c) {
  // The item rule of the Set* ops: item >= 0 writes the end of the next
  // tween, item < 0 names slot -1 - item and takes effect at once.
  auto tweenTarget = [&](TweenState** state) -> MenuItem* {
    // Item 8 and item -9 both mean slot 8: -1 - (-9) = 8. The first writes the slot's tween end,
    // the second its current values.
    const int slot = c.item >= 0 ? c.item : -1 - c.item;
    if (!inSlots(slot) || !items[slot]) return nullptr;
    *state = c.item >= 0 ? &items[slot]->to : &items[slot]->current;
    return items[slot];
  };
  auto slotItem = [&]() -> MenuItem* { return inSlots(c.item) ? items[c.item] : nullptr; };
  auto textLine = [&](int slot) -> MenuItemText* {
    return slot >= 0 && slot < kLines ? dynamic_cast<MenuItemText*>(items[slot]) : nullptr;
  };
  TweenState* s = nullptr;

  switch (c.op) {
    case StoryOp::NewSpriteAdditive:
    case StoryOp::NewSprite: {
      // Keeping sprites out of slots 0-7 is what lets line() cast without a check.
      if (c.item < kLines || c.item >= kSlots) break;  // sprites never take a text line's slot
      MenuItemSprite* sprite = poolNew<MenuItemSprite>((u32)c.arg, (u8)(c.op == StoryOp::NewSpriteAdditive));
      if (!sprite) break;  // the old occupant stays
      // The old item goes only once the new sprite exists, so a full pool leaves the slot as it
      // was.
      if (items[c.item]) items[c.item]->release();
      if (scaleNewSprites) {
        sprite->yScaled = itemYScaled;
        sprite->sizeScaled = itemSizeScaled;
      }
      sprite->current.x = c.a;
      sprite->current.y = c.b;
      sprite->attachToScreen();
      items[c.item] = sprite;
      break;
    }
    case StoryOp::BeginTween:
      // The length is given in thirtieths of a second: an arg of 45 makes a tween of 1.5 seconds.
      if (MenuItem* m = slotItem()) m->startTween((f32)c.arg / 30);
      break;
    case StoryOp::SetPos:
      if (tweenTarget(&s)) {
        s->x = c.a;
        s->y = c.b;
      }
      break;
    case StoryOp::SetSize:
      if (tweenTarget(&s)) {
        s->w = c.a;
        s->h = c.b;
      }
      break;
    case StoryOp::SetColour:
      if (tweenTarget(&s)) {
        s->r = c.a;
        s->g = c.b;
        // A command has just two floats, so the third colour part travels in the integer arg, with
        // 8192 standing for 1.0 and 4096 for 0.5.
        s->b = (f32)c.arg / 8192;
      }
      break;
    case StoryOp::SetAlpha:
      if (tweenTarget(&s)) s->a = c.a;
      break;
    case StoryOp::PlaySound:
      // At a timeScale of 1 both factors are 1. At 0.5 the first number is multiplied by 1.0625
      // and the second by 0.5.
      if (gSound) gSound->play(c.arg, c.a * (1.125f - 0.125f * app->timeScale), c.b * app->timeScale);
      break;
    case StoryOp::PlayMusic:
      app->startMusic((i32)c.arg, c.a, (f32)c.item, c.b);
      break;
    case StoryOp::FadeMusic:
      app->fadeOutMusic(c.a);
      break;
    case StoryOp::ShowLine: {
      const int index = c.item >= 0 ? c.item : nextLine;
      MenuItemText* t = textLine(index);
      if (!t) break;
      nextLine = (index + 1) % kLines;
      t->text = c.text;
      if (lineFadeSeconds > 0) {
        t->current.r = t->current.g = t->current.b = t->current.a = 0;
        t->startTween(lineFadeSeconds);
        t->to.r = t->colour[0];
        t->to.g = t->colour[1];
        t->to.b = t->colour[2];
        t->to.a = 1;
      } else {
        t->current.r = t->colour[0];
        t->current.g = t->colour[1];
        t->current.b = t->colour[2];
        t->current.a = 1;
      }
      break;
    }
    case StoryOp::ClearLines:
      for (int i = 0; i < kLines; ++i) {
        MenuItem* t = items[i];
        if (!t) continue;
        t->current.r = t->current.g = t->current.b = t->current.a = 0;
        // Start, end and current values are made equal, so a fade that was still running cannot
        // bring the old text back.
        t->from = t->current;
        t->to = t->current;
        t->tweenTime = 0;
        t->tweenDuration = 0.7f;
      }
      nextLine = 0;
      break;
    case StoryOp::Wait:
      // A Wait of 0 ticks does not pause: the loop in act tests waitTicks and carries on with the
      // next command.
      waitTicks = c.arg;
      waitSkippable = c.item == 1;
      break;
    case StoryOp::End:
      // The owner is called while the story is still alive, and the release follows. The owner may
      // drop its pointer here but must not release the story itself.
      if (owner) owner->onTransitionDone(0);
      release();
      return false;
    case StoryOp::FadeIn:
      fadeIn(c.a);
      break;
    case StoryOp::FadeOut:
      fadeOut(c.a, nullptr, 0);
      break;
    case StoryOp::AllowFastForward:
      app->fastForwardAllowed = c.arg == 1;
      break;
    case StoryOp::SetBackdrop: {
      // Kinds above 3 are ignored. Kind 0 builds nothing and so removes the present backdrop.
      if (c.arg > 3) break;
      MenuBackground* next = nullptr;
      if (c.arg == 1) {
        next = poolNew<BackgroundBamboo>();
      } else if (c.arg == 2) {
        Placement p{0, -5, 0, 0, 0, 0};
        next = poolNew<BackgroundFreefall>(&p);
      } else if (c.arg == 3) {
        Placement p{0, -20, 0, 0, 0, 0};
        next = poolNew<BackgroundSky>(&p);
      }
      if (c.arg != 0 && !next) break;  // the pool gave nothing: keep what is shown
      if (backdrop) backdrop->release();
      backdrop = next;
      if (next) next->attachToScreen();
      break;
    }
    case StoryOp::SetStyle:
      if (MenuItemText* t = textLine(c.item)) t->flags = c.arg;
      break;
    case StoryOp::SetTexCorner0:
      if (auto* sp = dynamic_cast<MenuItemSprite*>(slotItem())) {
        // Corners run (u0,v0), (u0,v1), (u1,v1), (u1,v0), so each op writes the two u and two v
        // values its corner shares. Corner0 (0, 0) followed by Corner1 (0.5, 0.5) gives (0,0),
        // (0,0.5), (0.5,0.5), (0.5,0).
        sp->texCoords[0][0] = c.a;
        sp->texCoords[0][1] = c.b;
        sp->texCoords[1][0] = c.a;
        sp->texCoords[3][1] = c.b;
      }
      break;
    case StoryOp::SetTexCorner1:
      if (auto* sp = dynamic_cast<MenuItemSprite*>(slotItem())) {
        sp->texCoords[2][0] = c.a;
        sp->texCoords[2][1] = c.b;
        sp->texCoords[1][1] = c.b;
        sp->texCoords[3][0] = c.a;
      }
      break;
    case StoryOp::SetAngle:
      // Only the tween's end is written. A negative item is not decoded as an immediate change
      // here; slotItem rejects it and the command is skipped.
      if (MenuItem* m = slotItem()) m->to.angle = c.a;
      break;
    case StoryOp::SetAnchor:
      if (MenuItem* m = slotItem()) {
        m->anchorX = c.a;
        m->anchorY = c.b;
      }
      break;
    default:
      break;  // not an op
  }
  return true;
}
