// Menu items: tween lengths, hit-test rectangle, release.
#include "tests/ui/ui_fixture.h"

namespace {

// Screens and items are told apart by their slots: the item's two
// operations follow the ten of Node (Object's empty slot first), with
// nothing of the Actor base between them.
TEST(MenusItemSlots, TransitionAndHitTestFollowTheTenOfNode) {
  EXPECT_EQ(slotOf(&Object::objectSlot0), 0);
  EXPECT_EQ(slotOf(&Node::receive), 1);
  EXPECT_EQ(slotOf(&Node::release), 3);
  EXPECT_EQ(slotOf(&Node::drawSorted), 8);
  EXPECT_EQ(slotOf(&Node::collide), 9);
  EXPECT_EQ(slotOf(&MenuItem::onTransitionDone), 10);
  EXPECT_EQ(slotOf(&MenuItem::hitTest), 11);
  EXPECT_EQ(slotOf(&MenuItemSprite::hitTest), 11);
  EXPECT_EQ(slotOf(&MenuItemText::onTransitionDone), 10);
}

struct TweenCase {
  f32 seconds;
  int ticks;
};

class MenuTweenTest : public MenusTest, public ::testing::WithParamInterface<TweenCase> {};

// The elapsed time is summed in f32 steps of 1/30, so long tweens take a
// tick more than seconds x 30; each ends exactly on the target values.
TEST_P(MenuTweenTest, LastsItsTicksAndEndsOnTarget) {
  const TweenCase c = GetParam();
  ProbeItem* item = poolNew<ProbeItem>();
  item->current.x = -0.7f;
  item->current.a = 0.1f;
  item->startTween(c.seconds);
  item->to.x = 0.9f;
  item->to.y = -1.3f;
  item->to.w = 0.37f;
  item->to.a = 1.0f;
  item->to.angle = 33.0f;

  int ticks = 0;
  f32 lastX = item->current.x;
  while (ticks < 400) {
    tick();
    if (item->current.x == lastX) break;  // no further change: it ended the tick before
    lastX = item->current.x;
    ++ticks;
  }
  EXPECT_EQ(ticks, c.ticks);
  EXPECT_EQ(item->current.x, 0.9f);
  EXPECT_EQ(item->current.y, -1.3f);
  EXPECT_EQ(item->current.w, 0.37f);
  EXPECT_EQ(item->current.a, 1.0f);
  EXPECT_EQ(item->current.angle, 33.0f);
  EXPECT_EQ(item->current.h, 1.0f);  // never written: stays
  EXPECT_EQ(item->tweenTime, item->tweenDuration);
  item->release();
}

INSTANTIATE_TEST_SUITE_P(Lengths, MenuTweenTest,
                         ::testing::Values(TweenCase{0.5f, 15}, TweenCase{1.0f, 30}, TweenCase{2.0f, 61},
                                           TweenCase{5.0f, 151}));

TEST_F(MenusTest, TweenMovesLinearlyFromTheValuesShownAtItsStart) {
  ProbeItem* item = poolNew<ProbeItem>();
  item->current.x = 1.0f;
  item->startTween(1.0f);
  item->to.x = 4.0f;
  for (int i = 0; i < 10; ++i) tick();
  EXPECT_NEAR(item->current.x, 2.0f, 1e-5f);
  // A restart begins where the item is now, not where the old tween began.
  item->startTween(0.5f);
  EXPECT_NEAR(item->from.x, 2.0f, 1e-5f);
  item->to.x = 0.0f;
  for (int i = 0; i < 15; ++i) tick();
  EXPECT_EQ(item->current.x, 0.0f);
  item->release();
}

TEST_F(MenusTest, WithoutARunningTweenEndValuesAreNeverApplied) {
  ProbeItem* item = poolNew<ProbeItem>();
  item->to.x = 5.0f;  // no tween started
  tick();
  EXPECT_EQ(item->current.x, 0.0f);

  item->current.y = 0.25f;
  item->startTween(0);  // freezes the item where it is
  item->to.y = 3.0f;
  for (int i = 0; i < 40; ++i) tick();
  EXPECT_EQ(item->current.y, 0.25f);
  item->release();
}

struct HitCase {
  const char* what;
  f32 ortho;       // orthoHalfWidth (orthoHalfHeight = 1.5 x it)
  u8 yScaled;
  u8 sizeScaled;
  f32 anchorX, anchorY;
  f32 px, py;
  bool hit;
};

class MenuHitTest : public MenusTest, public ::testing::WithParamInterface<HitCase> {};

// Item: centre (0.25, 0.125), 0.5 wide, 0.25 high.
TEST_P(MenuHitTest, Rectangle) {
  const HitCase c = GetParam();
  GameGlobals::orthoHalfWidth = c.ortho;
  GameGlobals::orthoHalfHeight = 1.5f * c.ortho;
  ProbeItem* item = poolNew<ProbeItem>();
  item->current.x = 0.25f;
  item->current.y = 0.125f;
  item->current.w = 0.5f;
  item->current.h = 0.25f;
  item->yScaled = c.yScaled;
  item->sizeScaled = c.sizeScaled;
  item->anchorX = c.anchorX;
  item->anchorY = c.anchorY;
  EXPECT_EQ(item->hitTest(c.px, c.py), c.hit) << c.what;
  item->release();
}

// Values are powers of two so that the edges are exact in f32.
INSTANTIATE_TEST_SUITE_P(
    Edges, MenuHitTest,
    ::testing::Values(
        HitCase{"centre", 1.0f, 0, 0, 0, 0, 0.25f, 0.125f, true},
        HitCase{"left edge", 1.0f, 0, 0, 0, 0, 0.0f, 0.125f, true},
        HitCase{"right edge", 1.0f, 0, 0, 0, 0, 0.5f, 0.125f, true},
        HitCase{"top edge", 1.0f, 0, 0, 0, 0, 0.25f, 0.25f, true},
        HitCase{"bottom edge", 1.0f, 0, 0, 0, 0, 0.25f, 0.0f, true},
        HitCase{"corner", 1.0f, 0, 0, 0, 0, 0.5f, 0.25f, true},
        HitCase{"just left", 1.0f, 0, 0, 0, 0, -0.001f, 0.125f, false},
        HitCase{"just above", 1.0f, 0, 0, 0, 0, 0.25f, 0.251f, false},
        // orthoHalfWidth 1.5: sizeScaled leaves the size alone.
        HitCase{"sizeScaled at 1.5, edge", 1.5f, 0, 1, 0, 0, 0.5f, 0.125f, true},
        // orthoHalfWidth 1.0: two thirds of 0.5 wide, so 1/6 either side.
        HitCase{"sizeScaled at 1.0, inside", 1.0f, 0, 1, 0, 0, 0.25f + 0.16f, 0.125f, true},
        HitCase{"sizeScaled at 1.0, old edge", 1.0f, 0, 1, 0, 0, 0.5f, 0.125f, false},
        // yScaled: y is a fraction of orthoHalfHeight (1.5): centre 0.1875.
        HitCase{"yScaled centre", 1.0f, 1, 0, 0, 0, 0.25f, 0.1875f + 0.124f, true},
        HitCase{"yScaled, unscaled top is off", 1.0f, 1, 0, 0, 0, 0.25f, 0.0625f - 0.001f, false},
        // x is never scaled, even with both switches on.
        HitCase{"x unscaled", 2.0f, 1, 1, 0, 0, -0.07f, 0.375f, true},
        // Anchors: right edge (+orthoHalfWidth) and bottom edge (-orthoHalfHeight).
        HitCase{"anchored right", 1.0f, 0, 0, 1, 0, 1.25f, 0.125f, true},
        HitCase{"anchored right, old place", 1.0f, 0, 0, 1, 0, 0.25f, 0.125f, false},
        HitCase{"anchored bottom", 1.0f, 0, 0, 0, -1, 0.25f, 0.125f - 1.5f, true}));

TEST_F(MenusTest, NonClickableItemNeverHits) {
  ProbeItem* item = poolNew<ProbeItem>();
  item->clickable = 0;
  EXPECT_FALSE(item->hitTest(0, 0));
  item->clickable = 1;
  EXPECT_TRUE(item->hitTest(0, 0));
  item->release();
}

TEST_F(MenusTest, TextItemTakesItsArgumentsAndSpriteItsDefaults) {
  MenuItemText* text = poolNew<MenuItemText>(0.5f, -0.5f, 2.0f, 0.25f, "HELLO", 0.25f, 0.5f, 0.75f, 0x31u);
  EXPECT_EQ(text->current.x, 0.5f);
  EXPECT_EQ(text->current.y, -0.5f);
  EXPECT_EQ(text->current.w, 2.0f);
  EXPECT_EQ(text->current.h, 0.25f);
  EXPECT_EQ(text->current.g, 0.5f);
  EXPECT_EQ(text->current.a, 1.0f);
  EXPECT_EQ(text->colour[0], 1.0f);
  EXPECT_EQ(text->flags, 0x31u);
  EXPECT_TRUE(isListed(text));

  MenuItemSprite* sprite = poolNew<MenuItemSprite>(52u, (u8)1);
  EXPECT_EQ(sprite->texCoords[1][1], 1.0f);  // bottom left is (0, 1)
  EXPECT_EQ(sprite->texCoords[3][0], 1.0f);  // top right is (1, 0)
  EXPECT_EQ(sprite->current.w, 1.0f);
  EXPECT_TRUE(isListed(sprite));
  text->release();
  sprite->release();
  EXPECT_EQ(actorCount(), 0);
}

// An item may release another during its act (the tick's cursor moves on).
class ReleasingItem : public MenuItem {
public:
  MenuItem* victim = nullptr;
  int acts = 0;
  ReleasingItem() : Actor(kLinkAtBirth) {}
  void act() override {
    MenuItem::act();
    ++acts;
    if (victim) {
      victim->release();
      victim = nullptr;
    }
  }
};

TEST_F(MenusTest, ReleasingTheNextActorDuringATickIsSafe) {
  Node* root = GameGlobals::screenRoot;
  ProbeItem* older = poolNew<ProbeItem>();
  older->attachToScreen();
  ReleasingItem* newer = poolNew<ReleasingItem>();  // head of the list: acts first
  newer->attachToScreen();
  newer->victim = older;
  tick();
  tick();
  EXPECT_EQ(newer->acts, 2);
  EXPECT_EQ(actorCount(), 1);
  EXPECT_EQ(root->firstChild, newer);
  EXPECT_EQ(newer->nextSibling, nullptr);
  newer->release();
  EXPECT_EQ(root->firstChild, nullptr);
  EXPECT_EQ(actorCount(), 0);
}

}  // namespace
