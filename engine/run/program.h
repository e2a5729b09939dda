#pragma once
// The program's shell: start-up, the window with its GL context, the message
// loop that alternates one event with one pass of the frame step, the window
// procedure that feeds the input model, resizes and the 2-D screen metrics.
#include "engine/types.h"

struct PlatformEvent;

// The whole program; returns the exit code (0 when the window was closed,
// and also after a creation failure, which has been shown).
int programMain();

bool createGLWindow();
void destroyGLWindow();
bool fatalError(const char* text);
bool initGL();
void onResize(i32 width, i32 height);
void applyPendingResize();
void startEngine();
void stopEngine();
bool appFrame();
void setScreenSize(i32 width, i32 height);

// The window procedure: what one platform event does to the game.
void windowProc(const PlatformEvent& e);

// One pass of the message loop; false once the pass that took the quit
// message has run.
bool messageLoopPass();
i32 programExitCode();

// Puts the shell's own state back to its start values (first-frame flag,
// quit request, focus, the creation phase of Platform), so that a test
// process can start the program more than once.
void resetProgramState();
