#pragma once
// What the program shell remembers between passes of the message loop: the
// first frame, the quit request, the focus and whether the mouse capture is
// applied. Shared by the loop and the window procedure.
#include "base/types.h"

struct ShellState {
  static inline bool firstFrameDone = false;
  static inline bool quitPosted = false;  // Close was seen: the quit message is queued
  static inline i32 quitCode = 0;
  static inline bool quitTaken = false;   // the loop ends after this pass
  static inline bool focused = true;
  static inline bool captureApplied = false;

  static void resetToStart() {
    firstFrameDone = false;
    quitPosted = false;
    quitCode = 0;
    quitTaken = false;
    focused = true;
    captureApplied = false;
  }
};

// Capture follows the game screen's request, but only while we have the
// focus: losing it hands the mouse back to the desktop.
void syncMouseCapture();
