#pragma once
// Bitmap-font text in the 2-D drawing space (x +-orthoHalfWidth, y
// +-orthoHalfHeight, y up), with a style word and control bytes inside the
// string; and the two debug channels drawn every frame.
#include "base/types.h"

// Style word of drawText.
struct TextFlags {
  enum : u32 {
    AlignMask = 0x03,   // 0 left, 1 centred, 2 or 3 right-aligned (per line)
    Highlight = 0x04,   // bold: three copies one glyph unit apart
    Italic = 0x08,
    Shadow = 0x10,      // dark rim: four black copies around the glyph
    DropShadow = 0x20,  // one black copy right and down
    Font2 = 0x40,
    IconFont = 0x80,    // only when Font2 is clear
  };
};

// Control bytes inside a string.
struct TextCode {
  enum : u8 {
    End = 0,
    Highlight = 1,
    Italic = 2,
    Shadow = 3,
    DropShadow = 4,
    Colour = 5,      // then one skipped byte ("c") and three digits r, g, b (0-9)
    Font1 = 6,
    Font2 = 7,
    IconFont = 8,
    WideSpace = 9,   // advance 3 x size
    NewLine = 10,
  };
};

// Fonts by index: 0 Font1, 1 Font2, 2 IconFont (the glyph tables of
// assets/font_data.h).

// Width of one line from text up to the next newline or end, drawn at size
// with the given starting font and highlight (exactly what drawText advances).
// The control codes 1-8 measure zero wide, as they draw: counting them as
// glyphs would push right-aligned and centred lines off their place.
f32 measureTextLine(const char* text, f32 size, int font, bool highlight);

void drawText(f32 x, f32 y, f32 size, u32 flags, f32 r, f32 g, f32 b, f32 alpha, const char* text);

class TextBuffer {
public:
  static constexpr int kSize = 4096;
  char text[kSize];
  TextBuffer() { text[0] = 0; }
};

class DebugOverlay {
public:
  static constexpr int kMaxLines = 500;
  static constexpr int kMaxPoints = 200;
  u32 lineCount = 0;
  u32 pointCount = 0;
  f32 lineVertices[kMaxLines * 2][2];
  u8 lineColours[kMaxLines * 2][4];
  f32 points[kMaxPoints][2];
  u8 pointColours[kMaxPoints][4];
};

extern TextBuffer* gTextBuffer;
extern DebugOverlay* gDebugOverlay;

void drawTextBuffer();
void drawDebugOverlay();
