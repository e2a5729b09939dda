// The story interpreter: timing of waits, the line ring, the item rule,
// sprites and backdrops in their slots, commands that name a slot they
// cannot use, and a walk over every script checking its slot use.
#include <cmath>
#include <initializer_list>
#include <vector>

#include "ui/app.h"
#include "menus/commercial_menu.h"
#include "menus/menu_background.h"
#include "menus/story.h"
#include "tests/menus/script_walk.h"
#include "tests/ui/ui_fixture.h"

namespace {

using namespace story;

class StoryTest : public MenusTest {
protected:
  void SetUp() override {
    MenusTest::SetUp();
    app = new App();
    app->hideStreaks();  // only the story's own nodes under the screen root
    baseActors = actorCount();
    baseChildren = screenChildren();
  }

  Story* start(const StoryCommand* script, u8 uniformLayout = 1) {
    Story* s = poolNew<Story>(script, app, &owner, uniformLayout, (u8)0, (u8)0, (u8)0);
    EXPECT_NE(s, nullptr);
    return s;
  }

  static int screenChildren() {
    int n = 0;
    for (Node* c = GameGlobals::screenRoot->firstChild; c; c = c->nextSibling) ++n;
    return n;
  }
  template <class T>
  static int countOf() {
    int n = 0;
    for (Node* c = GameGlobals::screenRoot->firstChild; c; c = c->nextSibling) n += dynamic_cast<T*>(c) != nullptr;
    return n;
  }
  template <class T>
  static T* findOf() {
    for (Node* c = GameGlobals::screenRoot->firstChild; c; c = c->nextSibling)
      if (T* t = dynamic_cast<T*>(c)) return t;
    return nullptr;
  }

  App* app = nullptr;
  ProbeItem owner;
  int baseActors = 0;
  int baseChildren = 0;
};

TEST_F(StoryTest, WaitZeroRunsOnWaitThirtyResumesThirtyOneTicksLater) {
  const StoryCommand script[] = {
      line("a", 0), waitFor(0), line("b", 1), waitFor(30), line("c", 2), waitFor(5), end(),
  };
  const u32 t0 = GameGlobals::tick;
  Story* s = start(script);
  tick();  // tick T
  EXPECT_STREQ(s->line(0)->text, "a");
  EXPECT_STREQ(s->line(1)->text, "b") << "a Wait of 0 lets the next command run in the same tick";
  EXPECT_EQ(s->line(2)->text, nullptr);
  EXPECT_EQ(s->waitTicks, 30);
  for (int i = 0; i < 30; ++i) tick();
  EXPECT_EQ(s->line(2)->text, nullptr) << "still waiting in tick T + 30";
  tick();
  EXPECT_STREQ(s->line(2)->text, "c") << "tick T + 31";
  for (int i = 0; i < 6; ++i) tick();
  EXPECT_EQ(owner.transitions, 1);
  EXPECT_EQ(owner.lastArg, 0);
  EXPECT_EQ(owner.transitionTick, t0 + 38) << "1 + (0) + 31 + 6 ticks";
  // The story released itself with its eight lines.
  EXPECT_EQ(actorCount(), baseActors);
  EXPECT_EQ(screenChildren(), baseChildren);
}

TEST_F(StoryTest, LinesWrapAndAnExplicitLineMovesTheNext) {
  const char* texts[9] = {"0", "1", "2", "3", "4", "5", "6", "7", "8"};
  std::vector<StoryCommand> script;
  for (const char* t : texts) script.push_back(line(t));
  script.push_back(waitFor(1));
  script.push_back(line("six", 6));
  script.push_back(line("after six"));
  script.push_back(line(""));  // an empty text still takes a line
  script.push_back(waitFor(1));
  script.push_back(end());
  Story* s = start(script.data());
  tick();
  EXPECT_STREQ(s->line(0)->text, "8") << "the ninth implicit line wraps to line 0";
  EXPECT_STREQ(s->line(7)->text, "7");
  EXPECT_EQ(s->nextLine, 1);
  for (int i = 0; i < 2; ++i) tick();
  EXPECT_STREQ(s->line(6)->text, "six");
  EXPECT_STREQ(s->line(7)->text, "after six");
  EXPECT_STREQ(s->line(0)->text, "");
  EXPECT_EQ(s->nextLine, 1);
}

TEST_F(StoryTest, LineFadeInOrAtOnce) {
  struct Case {
    f32 fadeSeconds;
    int ticksToFull;  // after the ShowLine's tick
  };
  for (const Case& c : {Case{0.0f, 0}, Case{2.0f, 60}}) {
    SCOPED_TRACE(c.fadeSeconds);
    const StoryCommand script[] = {line("fade", 3), waitFor(100), end()};
    Story* s = start(script);
    s->lineFadeSeconds = c.fadeSeconds;
    MenuItemText* l = s->line(3);
    l->colour[0] = 1.0f;
    l->colour[1] = 0.5f;
    l->colour[2] = 0.25f;
    tick();
    if (c.ticksToFull == 0) {
      EXPECT_EQ(l->current.a, 1.0f);
      EXPECT_EQ(l->current.g, 0.5f);
      EXPECT_EQ(l->tweenDuration, 0.0f) << "no tween started";
    } else {
      EXPECT_EQ(l->current.a, 0.0f) << "from transparent black";
      for (int i = 0; i < c.ticksToFull - 1; ++i) tick();
      EXPECT_LT(l->current.a, 0.99f);
      tick();
      EXPECT_NEAR(l->current.a, 1.0f, 1e-5f);
      EXPECT_NEAR(l->current.b, 0.25f, 1e-5f);
    }
    s->release();
  }
}

TEST_F(StoryTest, ItemRuleWritesCurrentOrTheNextTweensEnd) {
  const StoryCommand script[] = {
      cmd(StoryOp::NewSprite, 8, 18, 0.1f, 0.2f),
      cmd(StoryOp::NewSpriteAdditive, 17, 18, 0, 0),
      cmd(StoryOp::SetPos, -9, 0, 1, 2),       // slot 8 at once
      cmd(StoryOp::SetSize, -18, 0, 3, 4),     // slot 17 at once
      cmd(StoryOp::SetPos, 8, 0, 5, 6),        // slot 8's next end only
      cmd(StoryOp::SetColour, -9, 4096, 0.25f, 0.75f),
      waitFor(10),
      cmd(StoryOp::BeginTween, 8, 30, 0, 0),
      cmd(StoryOp::SetPos, 8, 0, -1, -2),
      cmd(StoryOp::SetAlpha, 8, 0, 0.5f, 0),
      cmd(StoryOp::SetAngle, 17, 0, 75, 0),
      cmd(StoryOp::SetAnchor, 17, 0, 1, -1),
      waitFor(40),
      end(),
  };
  Story* s = start(script);
  tick();
  MenuItem* a = s->items[8];
  MenuItem* b = s->items[17];
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(a->current.x, 1.0f);
  EXPECT_EQ(a->current.y, 2.0f);
  EXPECT_EQ(b->current.w, 3.0f);
  EXPECT_EQ(b->current.h, 4.0f);
  EXPECT_EQ(a->current.b, 0.5f) << "arg 4096 is blue 0.5";
  EXPECT_EQ(a->current.r, 0.25f);
  EXPECT_EQ(a->to.x, 5.0f);
  EXPECT_EQ(static_cast<MenuItemSprite*>(a)->additive, 0);
  EXPECT_EQ(static_cast<MenuItemSprite*>(b)->additive, 1);
  for (int i = 0; i < 10; ++i) tick();
  EXPECT_EQ(a->current.x, 1.0f) << "nothing moves without a BeginTween";
  tick();  // BeginTween: from and to become the shown values first
  EXPECT_EQ(a->to.x, -1.0f);
  EXPECT_EQ(b->anchorX, 1.0f);
  EXPECT_EQ(b->anchorY, -1.0f);
  EXPECT_EQ(b->to.angle, 75.0f);
  for (int i = 0; i < 31; ++i) tick();
  EXPECT_NEAR(a->current.x, -1.0f, 1e-5f);
  EXPECT_NEAR(a->current.y, -2.0f, 1e-5f);
  EXPECT_NEAR(a->current.a, 0.5f, 1e-5f);
  s->release();
  EXPECT_EQ(actorCount(), baseActors);
  EXPECT_EQ(screenChildren(), baseChildren);
}

TEST_F(StoryTest, NewSpriteReleasesTheSlotsOccupantAndTexCornersCutTheTexture) {
  const StoryCommand script[] = {
      cmd(StoryOp::NewSprite, 17, 16, 0, -0.5f),
      cmd(StoryOp::SetTexCorner0, 17, 0, 0.5f, 0.25f),
      cmd(StoryOp::SetTexCorner1, 17, 0, 1.0f, 0.375f),
      waitFor(1),
      end(),
  };
  Story* s = start(script);
  // A scene item the owner put into slot 17 before the first tick.
  MenuItemSprite* scene = poolNew<MenuItemSprite>(13u, (u8)0);
  scene->attachToScreen();
  s->items[17] = scene;
  // Its addresses as an actor and a node, taken while it exists: afterwards
  // they are only compared, its block is gone.
  const Actor* sceneActor = scene;
  const Node* sceneNode = scene;
  tick();
  EXPECT_FALSE(isListed(sceneActor));
  bool attached = false;
  for (Node* c = GameGlobals::screenRoot->firstChild; c; c = c->nextSibling) attached |= c == sceneNode;
  EXPECT_FALSE(attached) << "off the screen tree";
  auto* sprite = dynamic_cast<MenuItemSprite*>(s->items[17]);
  ASSERT_NE(sprite, nullptr);
  EXPECT_EQ(sprite->texture, 16u);
  EXPECT_EQ(sprite->current.y, -0.5f);
  const f32 want[4][2] = {{0.5f, 0.25f}, {0.5f, 0.375f}, {1.0f, 0.375f}, {1.0f, 0.25f}};
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(sprite->texCoords[i][0], want[i][0]);
    EXPECT_EQ(sprite->texCoords[i][1], want[i][1]);
  }
  tick();
  tick();
  EXPECT_EQ(owner.transitions, 1);
  EXPECT_EQ(actorCount(), baseActors);
}

TEST_F(StoryTest, BackdropsComeAndGoWithTheStory) {
  const StoryCommand script[] = {
      backdrop(1), waitFor(1), backdrop(2), waitFor(1), backdrop(3), waitFor(1), backdrop(0), waitFor(1), backdrop(2), waitFor(1), end(),
  };
  Story* s = start(script);
  tick();
  EXPECT_EQ(countOf<BackgroundBamboo>(), 1);
  EXPECT_NE(s->backdrop, nullptr);
  tick();
  tick();
  EXPECT_EQ(countOf<BackgroundBamboo>(), 0);
  ASSERT_EQ(countOf<BackgroundFreefall>(), 1);
  EXPECT_EQ(findOf<BackgroundFreefall>()->placement.y, -5.0f);
  tick();
  tick();
  EXPECT_EQ(countOf<BackgroundFreefall>(), 0);
  ASSERT_EQ(countOf<BackgroundSky>(), 1);
  EXPECT_EQ(findOf<BackgroundSky>()->placement.y, -20.0f);
  tick();
  tick();
  EXPECT_EQ(countOf<BackgroundSky>(), 0);
  EXPECT_EQ(s->backdrop, nullptr);
  tick();
  tick();
  EXPECT_EQ(countOf<BackgroundFreefall>(), 1);
  tick();
  tick();
  EXPECT_EQ(owner.transitions, 1);
  EXPECT_EQ(countOf<BackgroundFreefall>(), 0) << "the End releases the backdrop";
  EXPECT_EQ(actorCount(), baseActors);
  EXPECT_EQ(screenChildren(), baseChildren);
}

TEST_F(StoryTest, OpsOutsideTheTableAreSkipped) {
  for (i8 op : {(i8)23, (i8)99, (i8)-1, (i8)127}) {
    SCOPED_TRACE((int)op);
    const StoryCommand script[] = {cmd(op, 0, 0, 0, 0), line("next", 0), waitFor(1), end()};
    Story* s = start(script);
    tick();
    EXPECT_STREQ(s->line(0)->text, "next") << "the next command ran in the same tick";
    s->release();
  }
}

// A ShowLine's text sits in its own field: a 64-bit pointer would not fit the
// second number's four bytes.
TEST_F(StoryTest, ShowLineTextIsKeptBesideTheNumbers) {
  static const char kText[] = "kept whole";
  const StoryCommand script[] = {{StoryOp::ShowLine, 2, 0, 7.5f, -3.25f, kText}, waitFor(1), end()};
  EXPECT_EQ(script[0].b, -3.25f);
  Story* s = start(script);
  tick();
  EXPECT_EQ(s->line(2)->text, kText);
  s->release();
}

// Scripts are our own data: a command on a slot outside 0-20, an empty slot
// or an item of the wrong kind is skipped instead of trusted, and what the
// slots hold stays as it was.
TEST_F(StoryTest, CommandsOnMissingOrWrongSlotsAreSkipped) {
  const StoryCommand bad[] = {
      cmd(StoryOp::SetPos, 12, 0, 9, 9),          // empty slot, tween end
      cmd(StoryOp::SetPos, -13, 0, 9, 9),         // empty slot, at once
      cmd(StoryOp::SetSize, 21, 0, 9, 9),         // past the last slot
      cmd(StoryOp::SetSize, -22, 0, 9, 9),
      cmd(StoryOp::SetColour, 127, 0, 9, 9),
      cmd(StoryOp::SetAlpha, -128, 0, 9, 0),
      cmd(StoryOp::BeginTween, 12, 30, 0, 0),
      cmd(StoryOp::BeginTween, -1, 30, 0, 0),     // BeginTween takes item >= 0 only
      cmd(StoryOp::SetAngle, 30, 0, 9, 0),
      cmd(StoryOp::SetAnchor, 14, 0, 9, 9),
      {StoryOp::ShowLine, 8, 0, 0, 0, "on a sprite"},   // slot 8 holds a sprite
      {StoryOp::ShowLine, 20, 0, 0, 0, "past the lines"},
      cmd(StoryOp::SetStyle, 8, 0x71, 0, 0),      // style of a sprite
      cmd(StoryOp::SetStyle, 25, 0x71, 0, 0),
      cmd(StoryOp::SetTexCorner0, 0, 0, 9, 9),    // texture corners of a text line
      cmd(StoryOp::SetTexCorner1, 12, 0, 9, 9),   // of an empty slot
      cmd(StoryOp::NewSprite, 3, 18, 0, 0),       // a sprite into a text line's slot
      cmd(StoryOp::NewSpriteAdditive, 21, 18, 0, 0),
      cmd(StoryOp::NewSprite, -9, 18, 0, 0),
      cmd(StoryOp::SetBackdrop, 0, 4, 0, 0),      // only 0-3 are backdrops
      cmd(StoryOp::SetBackdrop, 0, 65535, 0, 0),
  };
  for (const StoryCommand& c : bad) {
    SCOPED_TRACE(testing::Message() << "op " << (int)c.op << " item " << (int)c.item << " arg " << c.arg);
    const StoryCommand script[] = {
        cmd(StoryOp::NewSprite, 8, 18, 0.5f, 0.5f), backdrop(1), line("before", 0), c, line("after", 1), waitFor(1), end(),
    };
    Story* s = start(script);
    s->lineFadeSeconds = 0;  // so that no line tween runs
    tick();
    EXPECT_STREQ(s->line(1)->text, "after") << "the script went on";
    EXPECT_STREQ(s->line(0)->text, "before");
    auto* sprite = dynamic_cast<MenuItemSprite*>(s->items[8]);
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->current.x, 0.5f);
    EXPECT_EQ(sprite->to.x, 0.0f) << "the default, untouched";
    EXPECT_EQ(sprite->tweenDuration, 0.0f);
    EXPECT_EQ(sprite->texCoords[0][0], 0.0f);
    for (int i = 0; i < Story::kLines; ++i) {
      EXPECT_NE(dynamic_cast<MenuItemText*>(s->items[i]), nullptr) << "line " << i;
      EXPECT_EQ(s->line(i)->flags, 9u);
      EXPECT_EQ(s->line(i)->tweenDuration, 0.0f);
    }
    for (int i = 9; i < Story::kSlots; ++i) EXPECT_EQ(s->items[i], nullptr) << "slot " << i;
    EXPECT_EQ(countOf<BackgroundBamboo>(), 1);
    EXPECT_EQ(s->nextLine, 2);
    tick();
    tick();
    EXPECT_EQ(actorCount(), baseActors);
    EXPECT_EQ(screenChildren(), baseChildren);
  }
}

// --- Every script, walked without running it ---

struct ScriptInfo {
  const char* name;
  const StoryCommand* script;
  std::initializer_list<int> sceneSlots;  // slots the screen fills before the first tick
  int commands;
  int ticks;
  int lines;
  int skippableWaits;
};


TEST(StoryScripts, EveryScriptUsesOnlySlotsItFillsAndMatchesItsTable) {
  const ScriptInfo scripts[] = {
      {"commercialScript", commercialScript, {}, 23, 688, 8, 0},
  };
  for (const ScriptInfo& info : scripts) {
    SCOPED_TRACE(info.name);
    ScriptWalk walk(info.script, info.sceneSlots);
    EXPECT_TRUE(walk.ended);
    for (const std::string& f : walk.faults) ADD_FAILURE() << f;
    EXPECT_EQ(walk.commands, info.commands);
    EXPECT_EQ(walk.ticks, info.ticks);
    EXPECT_EQ(walk.lines, info.lines);
    EXPECT_EQ((int)walk.skippable.size(), info.skippableWaits);
  }
  EXPECT_EQ(kCommercialScriptLength, 23);
}

// The walker itself finds what it is there to find.
TEST(StoryScripts, WalkerReportsSlotFaults) {
  const StoryCommand script[] = {
      cmd(StoryOp::SetPos, -9, 0, 0, 0),          // slot 8 empty yet
      cmd(StoryOp::NewSprite, 8, 18, 0, 0),
      cmd(StoryOp::SetPos, -9, 0, 0, 0),          // fine now
      cmd(StoryOp::SetTexCorner0, 17, 0, 0, 0),   // a scene item, not a sprite
      line("x", 8),
      cmd(StoryOp::SetBackdrop, 0, 5, 0, 0),
      cmd(40, 0, 0, 0, 0),
      end(),
  };
  ScriptWalk walk(script, {17});
  EXPECT_EQ(walk.faults.size(), 5u);
}

}  // namespace
