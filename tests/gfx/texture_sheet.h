#pragma once
// A texture read back from the GL as it is drawn, so a picture test can find
// where a cell's picture lies, or which cell a patch of the screen shows,
// whatever the sheet's artwork: a texel shows when its alpha passes the
// 0.2 alpha test of the HUD and the countdown digits.
#include <GL/gl.h>

#include <algorithm>
#include <vector>

#include "engine/gfx/renderer.h"
#include "engine/gfx/texture.h"

struct SheetRect {
  int x0, y0, x1, y1;  // columns x0..x1 - 1, rows y0..y1 - 1
};

class TextureSheet {
public:
  explicit TextureSheet(TextureId id) {
    glBindTexture(GL_TEXTURE_2D, gTextureBank->names[id]);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &side_);
    rgba_.resize((size_t)side_ * side_ * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba_.data());
    gRenderer->boundTexture = -1;  // the bind cache no longer knows what is bound
  }
  int side() const { return side_; }

  // Whether the texel at (u, v) of a 256-texel page shows; with `bright`,
  // only when it is light too (a light core inside a dark rim).
  bool shows(int u, int v, bool bright = false) const {
    const double s = side_ / 256.0;
    const unsigned char* t = &rgba_[4 * ((size_t)(int)(v * s) * side_ + (int)(u * s))];
    return t[3] > 51 && (!bright || t[0] > 127);
  }

  // The cell (u, v, w, h in texels of a 256 page) drawn one texel a pixel
  // with its top-left texel at (x, y): the box its picture covers.
  SheetRect pictureOf(int u, int v, int w, int h, int x, int y) const {
    SheetRect r{1 << 20, 1 << 20, -1, -1};
    for (int j = 0; j < h; ++j)
      for (int i = 0; i < w; ++i) {
        if (!shows(u + i, v + j)) continue;
        r.x0 = std::min(r.x0, x + i);
        r.y0 = std::min(r.y0, y + j);
        r.x1 = std::max(r.x1, x + i + 1);
        r.y1 = std::max(r.y1, y + j + 1);
      }
    return r;
  }

private:
  int side_ = 0;
  std::vector<unsigned char> rgba_;
};
