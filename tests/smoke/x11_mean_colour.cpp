// Prints the mean colour of a window's client area as "r g b" (0-255), read
// back from the X server: how the smoke test tells which screen is up
// without any hook inside the game.
//   x11_mean_colour <window id>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <window id>\n", argv[0]);
    return 2;
  }
  Display* d = XOpenDisplay(nullptr);
  if (!d) {
    std::fprintf(stderr, "no X display\n");
    return 2;
  }
  const Window w = (Window)std::strtoul(argv[1], nullptr, 0);
  XWindowAttributes a;
  if (!XGetWindowAttributes(d, w, &a) || a.width <= 0 || a.height <= 0) {
    std::fprintf(stderr, "no such window\n");
    return 2;
  }
  XImage* img = XGetImage(d, w, 0, 0, (unsigned)a.width, (unsigned)a.height, AllPlanes, ZPixmap);
  if (!img) {
    std::fprintf(stderr, "window not readable\n");
    return 2;
  }
  double sum[3] = {0, 0, 0};
  // Every fourth pixel each way is plenty for a mean.
  long n = 0;
  for (int y = 0; y < a.height; y += 4)
    for (int x = 0; x < a.width; x += 4) {
      const unsigned long p = XGetPixel(img, x, y);
      sum[0] += (double)((p & img->red_mask) >> __builtin_ctzl(img->red_mask));
      sum[1] += (double)((p & img->green_mask) >> __builtin_ctzl(img->green_mask));
      sum[2] += (double)((p & img->blue_mask) >> __builtin_ctzl(img->blue_mask));
      ++n;
    }
  std::printf("%d %d %d\n", (int)(sum[0] / n), (int)(sum[1] / n), (int)(sum[2] / n));
  XDestroyImage(img);
  XCloseDisplay(d);
  return 0;
}
