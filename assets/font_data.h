#pragma once
// Glyph tables of the three fonts, generated at build time with their pages
// (textures 14, 15 and 54) by gen_fonts.
#include "assets/formats/font_format.h"

extern const FontGlyph gFont1Glyphs[kLetterFontGlyphs];
extern const FontGlyph gFont2Glyphs[kLetterFontGlyphs];
extern const FontGlyph gIconFontGlyphs[kIconFontGlyphs];

// Font1, Font2, IconFont, in the order of the text code bytes 6, 7 and 8.
extern const FontTable gFontTables[3];
