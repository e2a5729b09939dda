#pragma once
// One command of a story script. Scripts are constant arrays of these that
// end with an End command; a Story item runs them one tick at a time.
#include "base/types.h"

// The 23 operations. A struct of constants rather than an enum so that the
// op field stays one signed byte and numbers outside 0-22 can be stored
// (the interpreter skips them).
struct StoryOp {
  enum : i8 {
    NewSpriteAdditive = 0,
    NewSprite = 1,
    BeginTween = 2,
    SetPos = 3,
    SetSize = 4,
    SetColour = 5,
    SetAlpha = 6,
    PlaySound = 7,
    PlayMusic = 8,
    FadeMusic = 9,
    ShowLine = 10,
    ClearLines = 11,
    Wait = 12,
    End = 13,
    FadeIn = 14,
    FadeOut = 15,
    AllowFastForward = 16,
    SetBackdrop = 17,
    SetStyle = 18,
    SetTexCorner0 = 19,
    SetTexCorner1 = 20,
    SetAngle = 21,
    SetAnchor = 22,
    Count = 23,
  };
};

// The text of ShowLine has its own field: a pointer does not fit the f32 of
// the second number on a 64-bit build, so the record is wider than the
// twelve bytes of a pure number record.
struct StoryCommand {
  i8 op;
  i8 item;   // slot addressed, or a small parameter of the op
  u16 arg;
  f32 a;
  f32 b;
  const char* text;  // ShowLine only; null elsewhere
};

// Builders for script tables, so the data reads as the commands it holds.
namespace story {
constexpr StoryCommand cmd(i8 op, i8 item, u16 arg, f32 a, f32 b) { return {op, item, arg, a, b, nullptr}; }
constexpr StoryCommand line(const char* text, i8 item = -1) { return {StoryOp::ShowLine, item, 0, 0, 0, text}; }
constexpr StoryCommand waitFor(u16 ticks, bool skippable = false) {
  return {StoryOp::Wait, (i8)(skippable ? 1 : 0), ticks, 0, 0, nullptr};
}
constexpr StoryCommand fadeIn(f32 seconds) { return {StoryOp::FadeIn, 0, 0, seconds, 0, nullptr}; }
constexpr StoryCommand fadeOut(f32 seconds) { return {StoryOp::FadeOut, 0, 0, seconds, 0, nullptr}; }
constexpr StoryCommand backdrop(u16 kind) { return {StoryOp::SetBackdrop, 0, kind, 0, 0, nullptr}; }
constexpr StoryCommand clearLines() { return {StoryOp::ClearLines, 0, 0, 0, 0, nullptr}; }
constexpr StoryCommand end() { return {StoryOp::End, 0, 0, 0, 0, nullptr}; }
}  // namespace story
