// The 42 story scripts against their tables: commands, the tick of End,
// ShowLine count, the skippable waits, the briefings' portraits, the inline
// text codes of their lines, a walk that checks every command finds an item
// of the right kind in its slot, and each script run through a real Story to
// its End, every story line inside the screen.
#include <cctype>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "engine/gfx/text.h"
#include "ui/app.h"
#include "menus/commercial_menu.h"
#include "menus/story.h"
#include "menus/story_scripts.h"
#include "tests/menus/script_walk.h"
#include "tests/ui/ui_fixture.h"

namespace {

using namespace story;

struct ScriptTable {
  const char* name;
  const StoryCommand* script;
  std::vector<int> sceneSlots;  // filled by the screen before the first tick
  int commands, ticks, lines;
  std::vector<int> skippable;
  int portrait;  // briefings: 97 or 98; 0 for the others
  u8 uniformLayout;
};

const std::vector<ScriptTable>& tables() {
  static const std::vector<ScriptTable> t = {
      {"story 0", storyScripts[0], {}, 303, 6534, 79, {570, 480, 720, 660, 810, 570, 540, 660, 570, 570}, 0, 0},
      {"story 1", storyScripts[1], {}, 47, 1586, 15, {900, 600}, 98, 1},
      {"story 2", storyScripts[2], {}, 45, 1275, 14, {600, 600}, 97, 1},
      {"story 3", storyScripts[3], {}, 45, 1270, 14, {600, 600}, 98, 1},
      {"story 4", storyScripts[4], {}, 31, 672, 8, {600}, 97, 1},
      {"story 5", storyScripts[5], {}, 31, 662, 8, {600}, 98, 1},
      {"story 6", storyScripts[6], {}, 31, 662, 8, {600}, 97, 1},
      {"story 7", storyScripts[7], {}, 43, 1273, 13, {600, 600}, 98, 1},
      {"story 8", storyScripts[8], {}, 39, 1270, 11, {600, 600}, 97, 1},
      {"story 9", storyScripts[9], {}, 31, 666, 8, {600}, 98, 1},
      {"story 10", storyScripts[10], {}, 41, 1266, 12, {600, 600}, 97, 1},
      {"story 11", storyScripts[11], {}, 31, 975, 8, {900}, 98, 1},
      {"story 12", storyScripts[12], {}, 43, 1278, 13, {600, 600}, 97, 1},
      {"story 13", storyScripts[13], {}, 57, 1567, 19, {450, 450, 600}, 98, 1},
      {"story 14", storyScripts[14], {}, 47, 1274, 15, {600, 600}, 97, 1},
      {"story 15", storyScripts[15], {}, 59, 1879, 20, {600, 600, 600}, 98, 1},
      {"story 16", storyScripts[16], {}, 49, 1274, 16, {600, 600}, 97, 1},
      {"story 17", storyScripts[17], {}, 49, 1275, 16, {600, 600}, 98, 1},
      {"story 18", storyScripts[18], {}, 49, 1275, 16, {600, 600}, 97, 1},
      {"story 19", storyScripts[19], {}, 57, 1576, 19, {600, 600, 300}, 98, 1},
      {"story 20", storyScripts[20], {}, 49, 1276, 16, {600, 600}, 98, 1},
      {"story 21", storyScripts[21], {}, 45, 1267, 14, {600, 600}, 98, 1},
      {"story 22", storyScripts[22], {}, 59, 1423, 20, {300, 450, 600}, 97, 1},
      {"story 23", storyScripts[23], {}, 43, 1107, 13, {600, 450}, 98, 1},
      {"story 24", storyScripts[24], {}, 47, 1119, 15, {450, 600}, 97, 1},
      {"story 25", storyScripts[25], {}, 49, 1276, 16, {600, 600}, 98, 1},
      {"story 26", storyScripts[26], {}, 59, 1573, 20, {600, 450, 450}, 97, 1},
      {"story 27", storyScripts[27], {}, 47, 1276, 15, {600, 600}, 98, 1},
      {"story 28", storyScripts[28], {}, 47, 1272, 15, {600, 600}, 97, 1},
      {"story 29", storyScripts[29], {}, 45, 1269, 14, {600, 600}, 98, 1},
      {"story 30", storyScripts[30], {}, 63, 1731, 22, {450, 600, 600}, 97, 1},
      {"story 31", storyScripts[31], {}, 61, 1731, 21, {450, 600, 600}, 98, 1},
      {"story 32", storyScripts[32], {}, 45, 970, 14, {600, 300}, 97, 1},
      {"story 33", storyScripts[33], {}, 31, 660, 8, {600}, 98, 1},
      {"story 34", storyScripts[34], {}, 59, 1575, 20, {450, 600, 450}, 97, 1},
      {"story 35", storyScripts[35], {}, 47, 1278, 15, {450, 750}, 98, 1},
      {"story 36", storyScripts[36], {}, 47, 1274, 15, {450, 750}, 98, 1},
      {"story 37", storyScripts[37], {}, 77, 2434, 28, {600, 600, 450, 600}, 97, 1},
      {"endSceneScript", endSceneScript, {14, 15, 16, 17}, 85, 2321, 18, {}, 0, 1},
      {"creditsScript", creditsScript, {}, 326, 1202, 30, {}, 0, 1},
      {"guideScript", guideScript, {17}, 409, 4700, 51, {}, 0, 1},
      {"commercialScript", commercialScript, {}, 23, 688, 8, {}, 0, 1},
  };
  return t;
}


TEST(StoryScriptTables, EveryScriptMatchesItsTableAndFindsItsSlots) {
  ASSERT_EQ(tables().size(), 42u);
  int commands = 0, lines = 0;
  for (const ScriptTable& t : tables()) {
    SCOPED_TRACE(t.name);
    ScriptWalk walk(t.script, t.sceneSlots);
    EXPECT_TRUE(walk.ended);
    for (const std::string& f : walk.faults) ADD_FAILURE() << f;
    EXPECT_EQ(walk.commands, t.commands);
    EXPECT_EQ(walk.ticks, t.ticks);
    EXPECT_EQ(walk.lines, t.lines);
    EXPECT_EQ(walk.skippable, t.skippable);
    EXPECT_LE(walk.longestText, 83);
    commands += walk.commands;
    lines += walk.lines;
  }
  EXPECT_EQ(commands, 2891);
  EXPECT_EQ(lines, 740);
  EXPECT_EQ(storyScripts[0], openingScript);
}

// The inline codes in a script's lines, and every line that misuses one.
struct InlineCodes {
  int highlights = 0, italics = 0, outlines = 0, wideSpaces = 0, emptyLines = 0, colourEnds = 0;
  std::map<std::string, int> passages;  // colour code that opens one -> uses
  std::vector<std::string> faults;

  explicit InlineCodes(const StoryCommand* script) {
    for (int n = 0; script[n].op != StoryOp::End; ++n) {
      const char* text = script[n].text;
      if (script[n].op != StoryOp::ShowLine || !text) continue;
      const std::string where = "command " + std::to_string(n) + " \"" + text + "\": ";
      if (!*text) ++emptyLines;
      int toggles = 0;
      bool open = false;
      for (const char* p = text; *p; ++p) {
        switch (*p) {
          case TextCode::Highlight: ++toggles; break;
          case TextCode::Italic: ++italics; break;
          case TextCode::DropShadow: ++outlines; break;
          case TextCode::WideSpace:
            ++wideSpaces;
            // A wide gap parts a line, never two words of one sentence.
            if (p == text || !std::strchr(".!?", p[-1])) faults.push_back(where + "wide space inside a sentence");
            break;
          case TextCode::Colour: {
            if (p[1] != 'c' || !std::isdigit((u8)p[2]) || !std::isdigit((u8)p[3]) || !std::isdigit((u8)p[4])) {
              faults.push_back(where + "colour code is not c and three digits");
              p += std::strlen(p) - 1;
              break;
            }
            const std::string code(p + 1, 4);
            if (code == "c999") {
              if (!open) faults.push_back(where + "c999 with no passage open");
              ++colourEnds;
              open = false;
            } else {
              if (open) faults.push_back(where + "passage opened inside a passage");
              ++passages[code];
              open = true;
            }
            p += 4;
            break;
          }
          default: break;
        }
      }
      highlights += toggles;
      if (toggles % 2) faults.push_back(where + "highlight left on at the line's end");
      if (open) faults.push_back(where + "passage not ended by c999");
    }
  }
};

// Highlights for names and key words, coloured passages for a target's
// colour or a danger, each ended by c999 in its own line, one wide space (in
// the opening story), italic and outline only on the advertising page, and
// empty lines that keep a slot blank.
TEST(StoryScriptTables, InlineCodesOfTheTexts) {
  int highlights = 0, emptyLines = 0, wideSpaces = 0, colourEnds = 0;
  std::map<std::string, int> passages;
  for (const ScriptTable& t : tables()) {
    SCOPED_TRACE(t.name);
    InlineCodes codes(t.script);
    for (const std::string& f : codes.faults) ADD_FAILURE() << f;
    const bool advert = t.script == commercialScript;
    EXPECT_EQ(codes.italics, advert ? 2 : 0);
    EXPECT_EQ(codes.outlines, advert ? 2 : 0);
    EXPECT_EQ(codes.wideSpaces, t.script == openingScript ? 1 : 0);
    highlights += codes.highlights;
    emptyLines += codes.emptyLines;
    wideSpaces += codes.wideSpaces;
    colourEnds += codes.colourEnds;
    for (const auto& [code, uses] : codes.passages) passages[code] += uses;
  }
  EXPECT_EQ(highlights, 178);
  EXPECT_EQ(emptyLines, 100);
  EXPECT_EQ(wideSpaces, 1);
  // 20 colour codes in all: ten passages, each closed by c999.
  int opened = 0;
  for (const auto& [code, uses] : passages) opened += uses;
  EXPECT_EQ(opened, 10);
  EXPECT_EQ(colourEnds, 10);
  const std::map<std::string, int> byColour = {{"c900", 4}, {"c990", 2}, {"c960", 2}, {"c357", 2}};
  EXPECT_EQ(passages, byColour) << "red, yellow, orange and blue";
}

// Every briefing follows one pattern: the story music, a one-second fade
// in, the speaker's portrait shrinking and brightening behind the text, and
// the same closing commands.
TEST(StoryScriptTables, BriefingsOpenWithTheirPortraitAndCloseAlike) {
  for (const ScriptTable& t : tables()) {
    if (!t.portrait) continue;
    SCOPED_TRACE(t.name);
    const StoryCommand* c = t.script;
    const bool tall = t.portrait == 98;
    const f32 y = tall ? -0.4f : -0.6f;
    EXPECT_EQ(c[0].op, StoryOp::PlayMusic);
    EXPECT_EQ(c[0].arg, SoundId::MusicStory);
    EXPECT_EQ(c[0].item, 6) << "fade-in seconds";
    EXPECT_FLOAT_EQ(c[0].a, 0.6f);
    EXPECT_EQ(c[1].op, StoryOp::FadeIn);
    EXPECT_EQ(c[2].op, StoryOp::NewSpriteAdditive);
    EXPECT_EQ(c[2].item, 8);
    EXPECT_EQ(c[2].arg, t.portrait);
    EXPECT_FLOAT_EQ(c[2].b, y);
    EXPECT_EQ(c[3].op, StoryOp::SetSize);
    EXPECT_EQ(c[3].item, -9) << "at once";
    EXPECT_FLOAT_EQ(c[3].a, 8);
    EXPECT_EQ(c[4].op, StoryOp::SetAlpha);
    EXPECT_FLOAT_EQ(c[4].a, 0);
    EXPECT_EQ(c[5].op, StoryOp::BeginTween);
    EXPECT_EQ(c[5].arg, 600);
    EXPECT_EQ(c[6].op, StoryOp::SetPos);
    EXPECT_FLOAT_EQ(c[6].b, y);
    EXPECT_EQ(c[7].op, StoryOp::SetSize);
    EXPECT_FLOAT_EQ(c[7].a, 4);
    EXPECT_EQ(c[8].op, StoryOp::SetAlpha);
    EXPECT_EQ(c[8].item, 8) << "the tween's end";
    EXPECT_FLOAT_EQ(c[8].a, tall ? 0.3f : 0.5f);

    const StoryCommand* tail = c + t.commands - 5;
    EXPECT_EQ(tail[0].op, StoryOp::ClearLines);
    EXPECT_EQ(tail[1].op, StoryOp::FadeMusic);
    EXPECT_EQ(tail[2].op, StoryOp::FadeOut);
    EXPECT_EQ(tail[3].op, StoryOp::Wait);
    EXPECT_EQ(tail[3].arg, 37);
    EXPECT_EQ(tail[4].op, StoryOp::End);

    // Lines take the next line slot and each is followed by a short wait
    // (0-9 ticks; 45 twice in the last briefing); pages after the first
    // begin with ClearLines.
    int longWaits = 0;
    for (int i = 9; i < t.commands - 5; ++i) {
      if (c[i].op != StoryOp::ShowLine) continue;
      EXPECT_EQ(c[i].item, -1) << "command " << i;
      ASSERT_EQ(c[i + 1].op, StoryOp::Wait) << "command " << i + 1;
      EXPECT_EQ(c[i + 1].item, 0);
      if (c[i + 1].arg == 45) ++longWaits;
      else EXPECT_LE(c[i + 1].arg, 9) << "command " << i + 1;
      if (c[i - 1].op == StoryOp::Wait && c[i - 1].item == 1) ADD_FAILURE() << "page without ClearLines at " << i;
    }
    EXPECT_EQ(longWaits, t.name == std::string("story 37") ? 2 : 0);
  }
}

// The first briefing command by command where its table fixes the numbers:
// the waits after each line and which lines are empty.
TEST(StoryScriptTables, FirstBriefingWaitsAndEmptyLines) {
  const StoryCommand* c = storyScripts[1];
  const int lineWaits[15] = {4, 1, 1, 3, 6, 3, 6, 0, 1, 4, 0, 1, 4, 0, 0};
  const int lineAt[15] = {9, 11, 13, 15, 17, 19, 21, 23, 27, 29, 31, 33, 35, 37, 39};
  for (int i = 0; i < 15; ++i) {
    SCOPED_TRACE(i);
    ASSERT_EQ(c[lineAt[i]].op, StoryOp::ShowLine);
    EXPECT_EQ(c[lineAt[i] + 1].arg, lineWaits[i]);
    const bool empty = lineAt[i] == 31 || lineAt[i] == 37;
    EXPECT_EQ(c[lineAt[i]].text[0] == 0, empty);
  }
  EXPECT_EQ(c[25].op, StoryOp::Wait);
  EXPECT_EQ(c[25].arg, 900);
  EXPECT_EQ(c[26].op, StoryOp::ClearLines);
}

// Sprites the other scripts make: the opening's pictures and explosion, the
// credits' closing picture, the guide's weapon and power-up cells.
TEST(StoryScriptTables, SpritesOfTheOtherScripts) {
  struct Case {
    const char* name;
    const StoryCommand* script;
    std::vector<int> slots;
    std::vector<int> textures;
  };
  const Case cases[] = {
      {"opening", openingScript, {}, {99, 97, 98, 45, 46, 20, 20, 20, 100}},
      {"credits", creditsScript, {}, {18}},
      {"guide", guideScript, {17}, {16, 53, 53, 53, 53, 53, 53}},
      {"end scene", endSceneScript, {14, 15, 16, 17}, {}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    ScriptWalk walk(k.script, k.slots);
    EXPECT_EQ(walk.newSpriteTextures, k.textures);
  }
}

// --- each script run in a real Story ---

class ScriptRunTest : public MenusTest {
protected:
  void SetUp() override {
    MenusTest::SetUp();
    app = new App();
    app->hideStreaks();
  }
  void TearDown() override {
    app->stopMusic();
    delete app;
  }
  App* app = nullptr;
};

// Runs a script to its End the way its screen starts it, with plain items in
// the slots the screen fills; the tick of the End, or 0 when it never came.
u32 runToEnd(App* app, const ScriptTable& t, bool skipEveryWait, std::vector<u32>* pageStarts = nullptr) {
  ProbeItem owner;
  Story* s = poolNew<Story>(t.script, app, &owner, t.uniformLayout, (u8)0, (u8)1, (u8)0);
  if (!s) return 0;
  for (int slot : t.sceneSlots) {
    MenuItem* m = poolNew<ProbeItem>();
    m->attachToScreen();
    s->items[slot] = m;
  }
  const u32 t0 = GameGlobals::tick;
  for (u32 n = 1; n <= 20000 && owner.transitions == 0; ++n) {
    ++GameGlobals::tick;
    runActors();
    if (owner.transitions) break;
    if (s->waitSkippable && !s->skipRequested) {
      if (pageStarts) pageStarts->push_back(GameGlobals::tick - t0);
      if (skipEveryWait) s->skipRequested = 1;
    }
  }
  Actor::unlink(&owner);  // it lives on this stack frame only
  if (owner.transitions == 0) s->release();
  return owner.transitions == 1 ? owner.transitionTick - t0 : 0;
}

TEST_F(ScriptRunTest, EveryScriptEndsInItsTick) {
  for (const ScriptTable& t : tables()) {
    SCOPED_TRACE(t.name);
    const int actors = actorCount();
    EXPECT_EQ(runToEnd(app, t, false), (u32)t.ticks);
    EXPECT_EQ(actorCount(), actors) << "the story released what it made";
  }
}

// A skip does not save ticks: the rest of the wait runs within one frame
// step instead (the frame step is not part of this fixture).
TEST_F(ScriptRunTest, FirstBriefingWithEveryWaitSkippedEndsInTick1586) {
  std::vector<u32> waits;
  EXPECT_EQ(runToEnd(app, tables()[1], true, &waits), 1586u);
  ASSERT_EQ(waits.size(), 2u);
  EXPECT_EQ(waits[0], 1u + 31) << "the first page's lines take 31 ticks";
  EXPECT_EQ(waits[1], 1u + 31 + 901 + 14);
}

// Every line of the stories, laid out as the story screen lays it out (the
// opening's two sides at the screen edges, the briefings centred, sizes
// scaled with the width), lies inside the screen once its page stands: at
// the last tick of each page's skippable wait.
TEST_F(ScriptRunTest, EveryStoryLineFitsTheScreenWidth) {
  GameGlobals::screenWidth = 800;
  GameGlobals::screenHeight = 600;
  GameGlobals::orthoHalfWidth = 800.0f / 600.0f;
  GameGlobals::orthoHalfHeight = 1.0f;
  const f32 wo = GameGlobals::orthoHalfWidth;
  for (int m = 0; m < kStoryScriptCount; ++m) {
    SCOPED_TRACE("story " + std::to_string(m));
    ProbeItem owner;
    Story* s = poolNew<Story>(storyScripts[m], app, &owner, (u8)(m != 0), (u8)0, (u8)1, (u8)0);
    ASSERT_NE(s, nullptr);
    int checked = 0;
    for (int n = 0; n < 8000 && owner.transitions == 0; ++n) {
      ++GameGlobals::tick;
      runActors();
      if (owner.transitions || !s->waitSkippable || s->waitTicks != 1) continue;
      for (int i = 0; i < Story::kLines; ++i) {
        const MenuItemText* l = s->line(i);
        if (!l->text || !*l->text) continue;
        const MenuRect r = l->screenRect();
        const int font = (l->flags & TextFlags::Font2) ? 1 : (l->flags & TextFlags::IconFont) ? 2 : 0;
        const f32 w = measureTextLine(l->text, r.h, font, (l->flags & TextFlags::Highlight) != 0);
        const u32 align = l->flags & TextFlags::AlignMask;
        const f32 left = align == 0 ? r.cx : align == 1 ? r.cx - w / 2 : r.cx - w;
        EXPECT_GE(left, -wo) << "\"" << l->text << "\"";
        EXPECT_LE(left + w, wo) << "\"" << l->text << "\"";
        ++checked;
      }
    }
    Actor::unlink(&owner);
    if (owner.transitions == 0) s->release();
    EXPECT_EQ(owner.transitions, 1);
    EXPECT_GT(checked, 0);
  }
}

// The guide, the end scene and the advertising page show their lines at
// once (their screens set lineFadeSeconds 0). A line shown while an earlier
// tween of that line still runs (ClearLines starts one of 0.7 s, a fade-out
// one of its own) would be drawn over by that tween and never appear; every
// line of these scripts must still be fully shown in the tick after its
// ShowLine.
TEST_F(ScriptRunTest, LinesShownAtOnceAreNotHiddenByARunningTween) {
  for (const ScriptTable& t : tables()) {
    const std::string name = t.name;
    if (name != "guideScript" && name != "endSceneScript" && name != "commercialScript") continue;
    SCOPED_TRACE(name);
    ProbeItem owner;
    Story* s = poolNew<Story>(t.script, app, &owner, (u8)1, (u8)0, (u8)0, (u8)0);
    ASSERT_NE(s, nullptr);
    s->lineFadeSeconds = 0;
    for (int slot : t.sceneSlots) {
      MenuItem* m = poolNew<ProbeItem>();
      m->attachToScreen();
      s->items[slot] = m;
    }
    const char* shown[Story::kLines] = {};
    int checked = 0;
    for (int n = 0; n < 6000 && owner.transitions == 0; ++n) {
      const char* before[Story::kLines];
      for (int i = 0; i < Story::kLines; ++i) before[i] = s->line(i)->text;
      ++GameGlobals::tick;
      runActors();
      if (owner.transitions) break;
      for (int i = 0; i < Story::kLines; ++i) {
        if (shown[i]) {
          EXPECT_EQ(s->line(i)->current.a, 1.0f) << "line " << i << " \"" << shown[i] << "\" hidden";
          ++checked;
          shown[i] = nullptr;
        }
        if (s->line(i)->text != before[i] && s->line(i)->text && *s->line(i)->text) shown[i] = s->line(i)->text;
      }
    }
    Actor::unlink(&owner);
    EXPECT_EQ(owner.transitions, 1);
    EXPECT_GT(checked, 0);
  }
}

}  // namespace
