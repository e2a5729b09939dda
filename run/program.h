#pragma once
// The program's shell: start-up, the window with its GL context, the message
// loop that alternates one event with one pass of the frame step, the window
// procedure that feeds the input model, and resizes. program.cpp holds the
// loop, window.cpp the window, engine_start.cpp the singletons and
// window_proc.cpp the window procedure.
#include "base/types.h"

struct PlatformEvent;

// The whole program; returns the exit code (0 when the window was closed,
// and also after a creation failure, which has been shown).
int programMain();

bool createGLWindow();
void destroyGLWindow();
bool fatalError(const char* text);
void onResize(i32 width, i32 height);
void applyPendingResize();
void startEngine();
void stopEngine();
bool appFrame();

// The window procedure: what one platform event does to the game.
void windowProc(const PlatformEvent& e);

// One pass of the message loop; false once the pass that took the quit
// message has run.
bool messageLoopPass();
i32 programExitCode();

// Puts the shell's own state back to its start values (first-frame flag,
// quit request, focus), the platform state and the GL entry points, so that
// a test process can start the program more than once.
void resetProgramState();
