// The window procedure: what one platform event does to the game.
#include "engine/input.h"
#include "engine/platform_state.h"
#include "platform/platform.h"
#include "run/program.h"
#include "run/shell_state.h"

namespace {

void onMouseMove(const PlatformEvent& e) {
  // While captured the cursor stands still at the centre and only the
  // motion counts: the new position is the centre moved by it, which is
  // what re-centring after every move gives.
  //
  // Only captured motion reaches the sticks. A free pointer (paused, in the
  // menus, or with the focus elsewhere while a mission runs) only points:
  // counted, the way to a pause word or across the window from another one
  // turned the helicopter after the resume, and so did the first free move,
  // a jump from the held centre to wherever the cursor really is.
  i32 x = e.a, y = e.b;
  if (ShellState::captureApplied) {
    x = Platform::pointerX + e.dx;
    y = Platform::pointerY + e.dy;
  }
  i32 oldX = Platform::pointerX, oldY = Platform::pointerY;
  Platform::pointerX = x;
  Platform::pointerY = y;
  if (e.c) onPointerDrag();
  if (gInput && ShellState::captureApplied) {
    gInput->mouseDelta[0] += static_cast<f32>(x - oldX);
    gInput->mouseDelta[1] += static_cast<f32>(oldY - y);  // y up
  }
  if (ShellState::captureApplied) {
    // The cursor is held at the centre; the next move is measured from it.
    Platform::pointerX += Platform::centreX - x;
    Platform::pointerY += Platform::centreY - y;
  }
}

void onFocusLost() {
  ShellState::focused = false;
  syncMouseCapture();
  // Key and button releases that happen elsewhere never reach us.
  if (gInput) {
    for (int i = 0; i < 7; ++i) gInput->keys[i] = 0;
  }
}

}  // namespace

void syncMouseCapture() {
  bool want = Platform::mouseCaptured && ShellState::focused;
  if (want != ShellState::captureApplied) {
    platformSetMouseCapture(want);
    ShellState::captureApplied = want;
    // A captured cursor stands at the centre. Without this the position of
    // the last free move (a menu click in the top right corner, say) stays
    // until the mouse moves, and a press there would land on the pause
    // corner.
    if (want) {
      Platform::pointerX = Platform::centreX;
      Platform::pointerY = Platform::centreY;
    }
  }
}

void windowProc(const PlatformEvent& e) {
  switch (e.kind) {
    case PlatformEventKind::Close:
      ShellState::quitPosted = true;
      ShellState::quitCode = 0;
      break;
    case PlatformEventKind::Activate:
      Platform::active = e.a ? 1 : 0;
      break;
    case PlatformEventKind::Size:
      onResize(e.a, e.b);
      break;
    case PlatformEventKind::KeyDown:
      onKey(1, static_cast<u32>(e.a));
      break;
    case PlatformEventKind::KeyUp:
      onKey(0, static_cast<u32>(e.a));
      break;
    case PlatformEventKind::MouseMove:
      onMouseMove(e);
      break;
    // The buttons' key bytes go through onKey (left 0, right 1), which keeps
    // a press latched until the next tick takes it. The position is the
    // last move's, not the button event's.
    case PlatformEventKind::LeftDown:
      if (gInput) {
        onPointerDown(static_cast<i16>(Platform::pointerX), static_cast<i16>(Platform::pointerY));
        onKey(1, 0);
      }
      break;
    case PlatformEventKind::LeftUp:
      if (gInput) {
        onPointerUp(static_cast<i16>(Platform::pointerX), static_cast<i16>(Platform::pointerY));
        onKey(0, 0);
      }
      break;
    case PlatformEventKind::RightDown:
      onKey(1, 1);
      break;
    case PlatformEventKind::RightUp:
      onKey(0, 1);
      break;
    case PlatformEventKind::Wheel:
      if (gInput) gInput->wheel += e.a;
      break;
    case PlatformEventKind::FocusLost:
      onFocusLost();
      break;
    case PlatformEventKind::FocusGained:
      ShellState::focused = true;
      syncMouseCapture();
      break;
    case PlatformEventKind::None:
      break;
  }
}
