#pragma once
// The only interface between the game and the operating system. Two
// implementations exist: platform/sdl (the shipped program) and
// platform/scripted (tests: fake clock, injected events, recorded links,
// no dialogs). Exactly one is linked into a program.
//
// The window procedure's logic (which event does what to the input model
// and the screen metrics) is the engine's, not the platform's: the platform
// only delivers events in the shape below, one per poll.
#include "base/types.h"

enum class PlatformEventKind : u8 {
  None,
  Close,         // the user closed the window
  Activate,      // a = 1 when restored/active, 0 when minimised
  Size,          // a = client width, b = client height (pixels)
  KeyDown,       // a = virtual-key number (W 87, A 65, S 83, D 68, Shift 16, Escape 27)
  KeyUp,         // a = virtual-key number
  MouseMove,     // a, b = client position (pixels, y down); c = 1 while the left button is held
  LeftDown,
  LeftUp,
  RightDown,
  RightUp,
  Wheel,         // a = signed delta, 120 per notch
  FocusLost,     // capture released, held keys to be cleared
  FocusGained
};

struct PlatformEvent {
  PlatformEventKind kind = PlatformEventKind::None;
  i32 a = 0, b = 0, c = 0;
  // MouseMove only: motion since the previous reported move. While the mouse
  // is captured the cursor stands still, so only these carry the motion.
  i32 dx = 0, dy = 0;
};

// Why the last platformCreateWindow failed; the game shows the matching text.
enum class WindowFailure : u8 {
  None,
  RegisterClass,      // the windowing system could not be started
  CreateWindow,
  DeviceContext,
  ChoosePixelFormat,
  SetPixelFormat,
  CreateContext,
  MakeCurrent,
  NoDisplay           // no display to show a window on; already reported
};

// Window and GL context (compatibility profile, depth 16, stencil 1, double
// buffered), shown, raised and focused. False after a failure: nothing is
// reported, platformWindowFailure() says which step failed and whatever was
// built stays in place for platformReleaseContext/platformDestroyWindow.
bool platformCreateWindow(const char* title, i32 clientWidth, i32 clientHeight);
WindowFailure platformWindowFailure();
void platformGetClientSize(i32* width, i32* height);
// Detaches and deletes the GL context; false when detaching failed (the
// context is deleted either way). Nothing to do returns true.
bool platformReleaseContext();
// Destroys the window and shuts the windowing system down.
void platformDestroyWindow();
bool platformHasExtension(const char* name);
void platformMakeCurrent();
void platformSwapBuffers();
void* platformGetProcAddress(const char* name);   // null when missing

// Events: take one if any (queued mouse motion is coalesced into one move).
bool platformPollEvent(PlatformEvent* out);
// Block until an event arrives (used while minimised).
void platformWaitEvent();
// Sleep until roughly the given counter value, waking early for an event.
// Never spins: the loop calls it whenever no tick is due yet.
void platformWaitUntil(u64 counterValue);

// Clock.
u64 platformCounter();
u64 platformCounterFrequency();

// Mouse capture while a mission runs unpaused: relative motion, hidden cursor.
// The loop keeps it in step with Platform::mouseCaptured and the focus.
// Starting it drops the motion not yet taken (made while the pointer was
// free, or the warp to the centre the capture itself makes), so that only
// motion made while captured is reported as captured motion.
void platformSetMouseCapture(bool captured);
void platformShowCursor(bool shown);

// A fatal message: stderr, then a modal box (never in tests).
void platformMessageBox(const char* text, const char* caption);

// Opens a web page in the user's browser. Only called with the game's own
// fixed https:// addresses.
bool platformOpenUrl(const char* url);

// The persisted settings record. Read fills at most `capacity` bytes and
// stores the file's full length in *length (so a short or over-long file can
// be told apart). Absent: no file, or no settings folder. Unreadable:
// something is there that can't be read as the record (no permission, a read
// error, a folder, a FIFO or a device; never opened when it isn't a plain
// file, so nothing blocks).
enum class SettingsRead : u8 { Read, Absent, Unreadable };
SettingsRead platformReadSettings(u8* buffer, size_t capacity, size_t* length);
// Replaces the record atomically; false when it could not be stored. Never
// replaces an unreadable one: what it holds may be a player's progress.
bool platformWriteSettings(const u8* data, size_t length);
// Removes the temporary files of writes that were killed before their
// rename. Called once at start, before the record is read.
void platformRemoveStaleSettingsFiles();
