// The end scene through the real program: switchScreen(13), the scene in
// three moments, the credits after it and the title after them, with the
// camera values put back.
#include <gtest/gtest.h>

#include "engine/globals.h"
#include "engine/gfx/renderer.h"
#include "engine/node.h"
#include "ui/app.h"
#include "menus/credits_menu.h"
#include "menus/end_scene_menu.h"
#include "menus/main_menu.h"
#include "ui/screens.h"
#include "tests/harness/harness.h"
#include "tests/harness/screen_of.h"

namespace {

template <class T>
u32 ticksUntil(Harness& h, u32 limit) {
  for (u32 n = 1; n <= limit; ++n) {
    h.ticks(1);
    if (screenOf<T>()) return n;
  }
  return 0;
}

TEST(EndSceneGl, EndSceneThenCreditsThenTitleWithTheCameraPutBack) {
  HarnessOptions o;
  o.firstPass = false;
  Harness h(o);
  ASSERT_TRUE(h.started());
  ScreenSwitcher::registerBuilder(ScreenId::Logo, nullptr);
  h.pass();
  gApp->hideStreaks();  // as a mission leaves them
  switchScreen(ScreenId::EndScene, gApp, 0);
  ASSERT_NE(screenOf<EndSceneMenu>(), nullptr);
  EXPECT_NE(gApp->streaks[0]->prevSiblingLink, nullptr) << "the streaks are back";
  EXPECT_FLOAT_EQ(gRenderer->focalLength, 2.5f);
  EXPECT_FLOAT_EQ(gRenderer->projectionScale, 0.5f);
  EXPECT_FLOAT_EQ(gRenderer->eyeSeparation, 0.13125f);

  h.ticks(400);  // the first subtitles, the rotor at speed
  EXPECT_FALSE(h.screenshot("end_scene_1_talk").empty());
  h.ticks(1500);  // tick 1900: the camera has sunk and looks up
  EXPECT_FALSE(h.screenshot("end_scene_2_camera").empty());
  h.ticks(370);  // tick 2270: the hat and the head in the air
  EXPECT_FALSE(h.screenshot("end_scene_3_shot").empty());
  ASSERT_NE(screenOf<EndSceneMenu>(), nullptr);

  const u32 left = ticksUntil<CreditsMenu>(h, 200);
  EXPECT_EQ(400 + 1500 + 370 + left, 2321u) << "End in tick 2321";
  EXPECT_EQ(screenOf<EndSceneMenu>(), nullptr);
  EXPECT_FLOAT_EQ(gRenderer->focalLength, 1.5f);
  EXPECT_FLOAT_EQ(gRenderer->projectionScale, 1.0f);
  EXPECT_FLOAT_EQ(gRenderer->eyeSeparation, 0.525f);

  h.ticks(400);
  EXPECT_FALSE(h.screenshot("credits_roll").empty());
  h.ticks(500);  // the closing picture rising
  EXPECT_FALSE(h.screenshot("credits_picture").empty());
  const u32 rest = ticksUntil<MainMenu>(h, 400);
  EXPECT_EQ(400 + 500 + rest, 1202u) << "the credits end in their tick 1202";
  EXPECT_EQ(screenOf<CreditsMenu>(), nullptr);
}

}  // namespace
