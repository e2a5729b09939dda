// Prints "grabbed" when another client holds the pointer grab (as a game
// does while it captures the mouse), else "free"; exit code 2 without a
// display.
#include <X11/Xlib.h>

#include <cstdio>

int main() {
  Display* d = XOpenDisplay(nullptr);
  if (!d) return 2;
  const int r = XGrabPointer(d, DefaultRootWindow(d), False, ButtonPressMask, GrabModeAsync, GrabModeAsync, None,
                             None, CurrentTime);
  if (r == GrabSuccess) XUngrabPointer(d, CurrentTime);
  std::puts(r == AlreadyGrabbed ? "grabbed" : "free");
  XCloseDisplay(d);
  return 0;
}
