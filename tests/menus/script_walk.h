/*
 * The constructor does all the work in one pass over the commands, and the public fields keep its
 * findings for a test to compare. It first seeds a table of slot kinds, then checks each command
 * against the table as the earlier commands left it; after the seeding, only the two sprite ops
 * change it. A fault is noted and the walk goes on, so one walk collects them all.
 */
#pragma once
// A script walked without running it: what each slot holds, every command a
// slot rule would skip, and the counts the script tables give.
#include <cstring>
#include <string>
#include <vector>

#include "menus/story.h"
#include "menus/story_command.h"

// Walks a script without running it, simulating what each slot holds, and
// reports every command that would find no item of the kind it needs.
struct ScriptWalk {
  std::vector<std::string> faults;
  int commands = 0, ticks = 1, lines = 0, longestText = 0;
  std::vector<int> skippable;
  std::vector<int> newSpriteTextures;
  bool ended = false;

  ScriptWalk(const StoryCommand* script, const std::vector<int>& sceneSlots) {
    enum Kind { Empty, Text, Sprite, Scene };
    Kind slot[Story::kSlots];
    for (int i = 0; i < Story::kSlots; ++i) slot[i] = i < Story::kLines ? Text : Empty;
    // These numbers index the table unchecked, so they must lie within 0 to kSlots - 1.
    for (int i : sceneSlots) slot[i] = Scene;
    // The cap ends the walk when no End turns up, which is then reported as a fault of its own.
    for (int n = 0; n < 5000 && !ended; ++n) {
      const StoryCommand& c = script[n];
      ++commands;
      auto fault = [&](const char* why) { faults.push_back("command " + std::to_string(n) + ": " + why); };
      auto used = [&](int s) { return s >= 0 && s < Story::kSlots && slot[s] != Empty; };
      switch (c.op) {
        case StoryOp::NewSprite:
        case StoryOp::NewSpriteAdditive:
          if (c.item < Story::kLines || c.item >= Story::kSlots) {
            fault("sprite outside slots 8-20");
          } else {
            slot[c.item] = Sprite;
            newSpriteTextures.push_back(c.arg);
          }
          break;
        case StoryOp::SetPos:
        case StoryOp::SetSize:
        case StoryOp::SetColour:
        case StoryOp::SetAlpha:
          // A negative item stands for slot -1 - item: -17 checks slot 16.
          if (!used(c.item >= 0 ? c.item : -1 - c.item)) fault("no item in the slot");
          break;
        case StoryOp::BeginTween:
        case StoryOp::SetAngle:
        case StoryOp::SetAnchor:
          if (!used(c.item)) fault("no item in the slot");
          break;
        case StoryOp::SetTexCorner0:
        case StoryOp::SetTexCorner1:
          if (c.item < 0 || c.item >= Story::kSlots || slot[c.item] != Sprite) fault("no sprite in the slot");
          break;
        case StoryOp::SetStyle:
          if (c.item < 0 || c.item >= Story::kLines) fault("style of a slot that is no line");
          break;
        case StoryOp::ShowLine:
          if (c.item >= Story::kLines) fault("line past 7");
          if (!c.text) {
            fault("line without a text");
          } else {
            const int len = (int)std::strlen(c.text);
            if (len > longestText) longestText = len;
          }
          ++lines;
          break;
        case StoryOp::SetBackdrop:
          if (c.arg > 3) fault("no such backdrop");
          break;
        case StoryOp::Wait:
          // The count starts at 1, so a first Wait of 59 adds 60 and puts the next command in tick
          // 61. A Wait of 0 adds nothing.
          if (c.arg > 0) ticks += c.arg + 1;
          if (c.item == 1) skippable.push_back(c.arg);
          break;
        case StoryOp::End:
          ended = true;
          break;
        default:
          // Valid ops without a slot rule land here too and pass.
          if (c.op < 0 || c.op >= StoryOp::Count) fault("not an op");
          break;
      }
      if (c.op != StoryOp::ShowLine && c.text) fault("text on a command that is no ShowLine");
    }
    if (!ended) faults.push_back("no End");
  }
};
