#pragma once
// Stored format of the glyph tables of the three bitmap fonts. Each glyph is a
// box on its font page in units of 1/256 of the page side, y measured from the
// first stored row; entry i is character code firstCode + i.
#include "base/types.h"

struct FontGlyph {
  u8 x, y, w, h;
};
static_assert(sizeof(FontGlyph) == 4, "a glyph is 4 bytes");

struct FontTable {
  const FontGlyph* glyphs;
  i32 count;      // entries; codes at or past firstCode + count have no glyph
  i32 firstCode;  // 33 for every font
  i32 height;     // every glyph's h: the line height in glyph units
  i32 textureId;  // the font page
};

// Fixed by the font layout: line heights and the rows the glyphs sit on.
constexpr int kFont1Height = 48;
constexpr int kFont2Height = 41;
constexpr int kIconFontHeight = 127;
constexpr int kFont1Rows[5] = {1, 52, 103, 154, 205};
constexpr int kFont2Rows[6] = {1, 43, 85, 127, 169, 211};
constexpr int kLetterFontGlyphs = 95;  // codes 33-127
constexpr int kIconFontGlyphs = 4;     // codes 33-36
