/*
 * Turns a camera position into a window of 10-unit cells and restreams the area tree only when
 * that window differs from the current one.
 */
#include "city/stream_window.h"

StreamWindow StreamWindow::around(f32 cameraX, f32 cameraZ) {
  StreamWindow w;
  w.rect.x = (i32)((f64)cameraX / 10.0) - 15;
  w.rect.z = (i32)((f64)cameraZ / 10.0) - 15;
  w.rect.w = kSize;
  w.rect.h = kSize;
  return w;
}

bool streamCity(Area* root, StreamWindow* current, const StreamWindow& next) {
  if (current->rect == next.rect) return false;
  root->expand(&current->rect, &next.rect);
  root->prune(&next.rect);
  current->rect = next.rect;
  return true;
}
