// The main menu: the title tap, the pages and where their items lead, the
// options with their saving, and the cheat code with its chime.
#include <cstring>

#include "engine/delayed.h"
#include "menus/book_menu.h"
#include "menus/main_menu.h"
#include "ui/screens.h"
#include "menus_screen_support.h"
#include "platform/platform.h"

namespace {

// Centres of the items on a 900 x 600 screen (2-D units).
constexpr f32 kGame[2] = {0.48f, 0.75f}, kOptions[2] = {0.17f, 0.25f};
constexpr f32 kGuide[2] = {-0.14f, -0.25f}, kCredits[2] = {-0.45f, -0.75f};
constexpr f32 kOptionY[5] = {0.8f, 0.4f, 0.0f, -0.4f, -0.8f};  // OptionItem order
constexpr int kSlide = 16;  // ticks of a 0.5 s slide, and one more

class MainMenuTest : public ScreenTest {
protected:
  MainMenu* open(u8 showMain) {
    baseChildren = screenChildren();
    MainMenu* m = poolNew<MainMenu>(app, showMain);
    m->attachToScreen();
    screen = m;
    return m;
  }
  MainMenu* openOptions() {
    MainMenu* m = open(1);
    ticks(kSlide);
    tapAt(kOptions[0], kOptions[1]);
    ticks(kSlide);
    EXPECT_EQ(m->page, MainMenuPage::Options);
    return m;
  }
  static void tapOption(u8 option) {
    tapAt(0, kOptionY[option]);
    tick();
  }
  int baseChildren = 0;  // the streaks

  static bool ticked(const MenuItemText* item) { return std::strstr(item->text, "\x08!") != nullptr; }
};

TEST_F(MainMenuTest, TitleTapBuildsThePagesAndOneTapPerTickCounts) {
  MainMenu* m = open(0);
  EXPECT_EQ(m->page, MainMenuPage::Title);
  EXPECT_EQ(m->items[0], nullptr);
  tapAt(0, 0);
  tapAt(kGame[0], kGame[1]);
  tick();
  EXPECT_EQ(m->page, MainMenuPage::Main);
  for (MenuItemText* item : m->items) EXPECT_NE(item, nullptr);
  // The second tap of the tick was dropped, not kept for later.
  EXPECT_EQ(gInput->tapRingRead, gInput->tapRingWrite);
  ticks(kSlide);
  EXPECT_EQ(m->page, MainMenuPage::Main);
  EXPECT_FLOAT_EQ(m->items[0]->current.x, -1.02f);
  EXPECT_FLOAT_EQ(m->badge->current.a, 1.0f);
}

TEST_F(MainMenuTest, MainPageItemsLeadToTheirPagesAndScreens) {
  struct Case {
    const char* name;
    const f32* at;
    i32 page;
    i32 next;  // -1: stays on this screen
  } cases[] = {
      {"GAME", kGame, MainMenuPage::Difficulty, -1},
      {"OPTIONS", kOptions, MainMenuPage::Options, -1},
      {"GUIDE", kGuide, MainMenuPage::Leaving, ScreenId::Guide},
      {"CREDITS", kCredits, MainMenuPage::Leaving, ScreenId::Credits},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MainMenu* m = open(1);
    const Actor* actor = m;  // taken while the menu lives (a virtual base)
    EXPECT_EQ(m->page, MainMenuPage::Main);
    ticks(kSlide);
    tapAt(c.at[0], c.at[1] - 0.25f);  // between two items: nothing
    tick();
    EXPECT_EQ(m->page, MainMenuPage::Main);
    tapAt(c.at[0], c.at[1]);
    tick();
    EXPECT_EQ(m->page, c.page);
    EXPECT_FALSE(m->items[0]->clickable);
    if (c.next < 0) {
      m->release();
      screen = nullptr;
      continue;
    }
    EXPECT_EQ(m->nextScreen, c.next);
    EXPECT_EQ(app->musicFadeTicks, 15);
    tapAt(0, 0);  // taken and ignored while leaving
    tick();
    EXPECT_EQ(m->page, MainMenuPage::Leaving);
    // The 0.5 s fade-out hands over and the menu goes with its parts.
    ticks(kSlide);
    EXPECT_FALSE(isListed(actor));
    EXPECT_EQ(app->musicTrack, -1);
    EXPECT_EQ(screenChildren(), baseChildren);
    screen = nullptr;
  }
}

TEST_F(MainMenuTest, DifficultyItemsSetTheDifficultyAndLeaveForTheBook) {
  const f32 y[3] = {0.5f, 0.0f, -0.5f};
  for (u8 d = 0; d < 3; ++d) {
    SCOPED_TRACE(kDifficultyNames[d]);
    GameGlobals::difficulty = 9;
    MainMenu* m = open(1);
    const Actor* actor = m;
    ticks(kSlide);
    tapAt(kGame[0], kGame[1]);
    ticks(kSlide);
    tapAt(0, y[d]);
    tick();
    EXPECT_EQ(GameGlobals::difficulty, d);
    EXPECT_EQ(m->page, MainMenuPage::Leaving);
    EXPECT_EQ(m->nextScreen, ScreenId::Book);
    ticks(kSlide);
    EXPECT_FALSE(isListed(actor));
    screen = nullptr;
    // The book the switcher built goes before the next round.
    for (Node* c = GameGlobals::screenRoot->firstChild; c; c = c->nextSibling)
      if (BookMenu* book = dynamic_cast<BookMenu*>(c)) {
        book->release();
        break;
      }
    EXPECT_EQ(screenChildren(), baseChildren);
  }
}

TEST_F(MainMenuTest, EachOptionFlipsItsBitAndLabel) {
  struct Case {
    u8 option;
    u32 bit;
    bool tickedWhenSet;
  } cases[] = {
      {OptionItem::Music, Config::musicOff, false},
      {OptionItem::Stereo3D, Config::stereo3D, true},
      {OptionItem::CameraTilt, Config::cameraTiltOff, false},
      {OptionItem::VisibleSticks, Config::visibleSticks, true},
  };
  MainMenu* m = openOptions();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bit);
    MenuItemText* item = m->items[MainMenu::kFirstOption + c.option];
    for (int round = 0; round < 2; ++round) {
      const bool before = GameGlobals::config.bit(c.bit);
      EXPECT_EQ(ticked(item), before == c.tickedWhenSet);
      GameGlobals::config.dirty = 0;
      tapOption(c.option);
      EXPECT_EQ(GameGlobals::config.bit(c.bit), !before);
      EXPECT_EQ(GameGlobals::config.dirty, 1);
      EXPECT_EQ(ticked(item), !before == c.tickedWhenSet);
      // No other setting moved.
      for (const Case& other : cases) {
        if (other.bit != c.bit) {
          EXPECT_FALSE(GameGlobals::config.bit(other.bit));
        }
      }
    }
  }
  EXPECT_EQ(m->page, MainMenuPage::Options);
}

TEST_F(MainMenuTest, MusicOptionStopsAndRestartsTheTitleMusic) {
  openOptions();
  ASSERT_NE(app->musicVoice, 0u);
  tapOption(OptionItem::Music);
  EXPECT_EQ(app->musicVoice, 0u);
  EXPECT_EQ(app->musicTrack, SoundId::MusicMenu);
  tapOption(OptionItem::Music);
  EXPECT_NE(app->musicVoice, 0u);
}

TEST_F(MainMenuTest, BackWritesTheSettingsOnceAndNeverWithoutAChange) {
  ASSERT_TRUE(platformWriteSettings(GameGlobals::config.bits, Config::kBytes));
  const ino_t start = settingsFileId();
  ASSERT_NE(start, 0u);

  MainMenu* m = openOptions();
  tapOption(OptionItem::Back);
  EXPECT_EQ(settingsFileId(), start);
  ticks(kSlide);
  EXPECT_EQ(m->page, MainMenuPage::Main);

  tapAt(kOptions[0], kOptions[1]);
  ticks(kSlide);
  tapOption(OptionItem::CameraTilt);
  tapOption(OptionItem::VisibleSticks);
  EXPECT_EQ(settingsFileId(), start);  // changes are saved by BACK only
  tapOption(OptionItem::Back);
  const ino_t saved = settingsFileId();
  EXPECT_NE(saved, start);
  EXPECT_EQ(GameGlobals::config.dirty, 0);
  u8 file[Config::kBytes] = {};
  size_t length = 0;
  ASSERT_EQ(platformReadSettings(file, sizeof file, &length), SettingsRead::Read);
  EXPECT_EQ(length, Config::kBytes);
  EXPECT_EQ(std::memcmp(file, GameGlobals::config.bits, Config::kBytes), 0);

  ticks(kSlide);
  tapAt(kOptions[0], kOptions[1]);
  ticks(kSlide);
  tapOption(OptionItem::Back);
  EXPECT_EQ(settingsFileId(), saved);
}

TEST_F(MainMenuTest, CheatCodeTogglesCheatModeWithAChimeAndRestoresTheSettings) {
  GameGlobals::config.setBit(missionProgressBit(0, 0), true);
  GameGlobals::config.setBit(Config::visibleSticks, true);
  GameGlobals::config.dirty = 0;
  ASSERT_TRUE(platformWriteSettings(GameGlobals::config.bits, Config::kBytes));
  const Config original = GameGlobals::config;
  const ino_t start = settingsFileId();
  ASSERT_NE(start, 0u);

  openOptions();
  const u16 chime = starts(2);
  for (int i = 0; i < 12; ++i) {
    EXPECT_EQ(GameGlobals::cheatMode, 0) << "after tap " << i;
    tapOption(kCheatSequence[i]);
  }
  EXPECT_EQ(GameGlobals::cheatMode, 1);
  for (u32 d = 0; d < 3; ++d)
    for (u32 mission = 0; mission < 38; ++mission)
      EXPECT_TRUE(GameGlobals::config.bit(missionProgressBit(d, mission)));
  // Every option was tapped an even number of times.
  for (u32 bit : {Config::musicOff, Config::stereo3D, Config::cameraTiltOff, Config::visibleSticks})
    EXPECT_EQ(GameGlobals::config.bit(bit), original.bit(bit));

  // The chime: the first note at once, the two delayed ones half a second
  // apart, although no helicopter exists.
  ASSERT_EQ(GameGlobals::player, nullptr);
  EXPECT_EQ((u16)(starts(2) - chime), 1);
  ticks(20);
  EXPECT_EQ((u16)(starts(2) - chime), 2);
  ticks(20);
  EXPECT_EQ((u16)(starts(2) - chime), 3);
  // Any other delayed sound still needs a helicopter.
  playDelayed(0.1f, 2, 1.0f, 1.0f);
  ticks(10);
  EXPECT_EQ((u16)(starts(2) - chime), 3);

  // Nothing is saved in cheat mode, even with a changed setting.
  tapOption(OptionItem::CameraTilt);
  tapOption(OptionItem::CameraTilt);
  tapOption(OptionItem::Back);
  EXPECT_EQ(settingsFileId(), start);

  ticks(kSlide);
  tapAt(kOptions[0], kOptions[1]);
  ticks(kSlide);
  for (int i = 0; i < 12; ++i) tapOption(kCheatSequence[i]);
  EXPECT_EQ(GameGlobals::cheatMode, 0);
  EXPECT_EQ(std::memcmp(GameGlobals::config.bits, original.bits, Config::kBytes), 0);
  EXPECT_FALSE(GameGlobals::config.bit(missionProgressBit(0, 1)));
  EXPECT_EQ(settingsFileId(), start);
  ticks(40);
  EXPECT_EQ((u16)(starts(2) - chime), 6);
}

}  // namespace
