#pragma once
// Control of the scripted platform, for tests and tools: the clock only moves
// when told, events are injected, links and dialogs are recorded instead of
// shown. The GL context is real (an offscreen surface), so drawing runs.
#include "platform/platform.h"

#include <string>
#include <vector>

// Counter ticks per second of the fake clock (one per microsecond).
constexpr u64 kScriptedFrequency = 1000000;

void scriptedSetClock(u64 counter);
u64 scriptedClock();
void scriptedAdvanceMs(u32 ms);

void scriptedPushEvent(const PlatformEvent& e);
size_t scriptedPendingEvents();

// The client size the next window gets (default 900 x 600).
void scriptedSetClientSize(i32 width, i32 height);
// Make the next platformCreateWindow fail at this step (None: succeed).
void scriptedFailWindowAt(WindowFailure step);
// platformGetProcAddress reports this GL entry point missing (null: none).
void scriptedHideGlEntryPoint(const char* name);

struct ScriptedMessageBox {
  std::string text, caption;
};
const std::vector<std::string>& scriptedOpenedLinks();
const std::vector<ScriptedMessageBox>& scriptedMessageBoxes();
void scriptedClearRecords();

// What the game asked of the platform.
u32 scriptedSwapCount();
u32 scriptedWaitCount();          // calls of platformWaitUntil that had to sleep
u32 scriptedEventWaitCount();     // calls of platformWaitEvent (minimised)
u64 scriptedLastWaitTarget();     // counter value the last wait aimed at
bool scriptedMouseCaptured();
bool scriptedCursorShown();
bool scriptedWindowOpen();
