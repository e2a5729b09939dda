// Two looks at the game's window from outside, for the game-screen smoke:
//   x11_game_probe grab               "grabbed" while another client holds
//                                     the pointer grab (a captured mouse),
//                                     else "free"
//   x11_game_probe shot <window> <out.ppm>   the client area as a PPM
// Exit code 2 without a display or window.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

int grab(Display* d) {
  const int r = XGrabPointer(d, DefaultRootWindow(d), False, ButtonPressMask, GrabModeAsync, GrabModeAsync, None,
                             None, CurrentTime);
  if (r == GrabSuccess) XUngrabPointer(d, CurrentTime);
  XSync(d, False);
  std::puts(r == AlreadyGrabbed ? "grabbed" : "free");
  return 0;
}

int shot(Display* d, Window w, const char* path) {
  XWindowAttributes a;
  if (!XGetWindowAttributes(d, w, &a) || a.width <= 0 || a.height <= 0) return 2;
  XImage* img = XGetImage(d, w, 0, 0, (unsigned)a.width, (unsigned)a.height, AllPlanes, ZPixmap);
  if (!img) return 2;
  FILE* f = std::fopen(path, "wb");
  if (!f) {
    XDestroyImage(img);
    return 2;
  }
  std::fprintf(f, "P6\n%d %d\n255\n", a.width, a.height);
  for (int y = 0; y < a.height; ++y)
    for (int x = 0; x < a.width; ++x) {
      const unsigned long p = XGetPixel(img, x, y);
      const unsigned char rgb[3] = {(unsigned char)((p & img->red_mask) >> __builtin_ctzl(img->red_mask)),
                                    (unsigned char)((p & img->green_mask) >> __builtin_ctzl(img->green_mask)),
                                    (unsigned char)((p & img->blue_mask) >> __builtin_ctzl(img->blue_mask))};
      std::fwrite(rgb, 1, 3, f);
    }
  std::fclose(f);
  XDestroyImage(img);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  Display* d = XOpenDisplay(nullptr);
  if (!d) return 2;
  int rc = 2;
  if (argc == 2 && std::strcmp(argv[1], "grab") == 0) rc = grab(d);
  else if (argc == 4 && std::strcmp(argv[1], "shot") == 0)
    rc = shot(d, (Window)std::strtoul(argv[2], nullptr, 0), argv[3]);
  XCloseDisplay(d);
  return rc;
}
