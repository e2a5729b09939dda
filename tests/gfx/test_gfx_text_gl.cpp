// drawText on Mesa with the game's font pages: every style flag, every
// control byte, alignment and the debug channels.
#include <cmath>

#include "assets/font_data.h"
#include "tests/gfx/gfx_scene.h"

using namespace gfxtest;

namespace {

// 2-D units to pixels on the 900 x 600 window (x -1.5..1.5, y -1..1).
constexpr double kPixelsPerUnit = 300.0;
double toPixelX(f32 x) { return (x + 1.5) * kPixelsPerUnit; }
double toPixelY(f32 y) { return (1.0 - y) * kPixelsPerUnit; }

bool lit(Rgb c) { return c.r + c.g + c.b > 90; }

class TextTest : public GlScene {
protected:
  // Draws one text on a cleared background and reads it back.
  Frame draw(f32 x, f32 y, f32 size, u32 flags, const char* text, f32 r = 1, f32 g = 1, f32 b = 1,
             f32 grey = 0) {
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glClearColor(grey, grey, grey, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    drawText(x, y, size, flags, r, g, b, 1, text);
    return capture();
  }
  static f32 unitOf(int font, f32 size) { return size / gFontTables[font].height; }
};

TEST_F(TextTest, GlyphsLandInTheirBoxesAndRightAlignmentEndsAtX) {
  const f32 size = 0.4f;
  Frame left = draw(-1.0f, 0.5f, size, 0, "AB");
  left.save("gfx_text_left");
  const Region l = findRegion(left, lit);
  ASSERT_FALSE(l.empty());
  const f32 width = measureTextLine("AB", size, 0, false);
  EXPECT_GE(l.minX, toPixelX(-1.0f) - 2);
  EXPECT_LE(l.maxX, toPixelX(-1.0f + width) + 2);
  EXPECT_GE(l.minY, toPixelY(0.5f) - 2);
  EXPECT_LE(l.maxY, toPixelY(0.5f - size) + 2);

  Frame right = draw(1.0f, 0.5f, size, 2, "AB");
  const Region r = findRegion(right, lit);
  EXPECT_NEAR(r.minX - toPixelX(1.0f - width), l.minX - toPixelX(-1.0f), 1.5);
  EXPECT_LE(r.maxX, toPixelX(1.0f) + 1);
  Frame right3 = draw(1.0f, 0.5f, size, 3, "AB");
  EXPECT_EQ(findRegion(right3, lit).minX, r.minX);

  Frame centred = draw(0.0f, 0.5f, size, 1, "AB");
  EXPECT_NEAR(findRegion(centred, lit).minX - toPixelX(-width / 2), l.minX - toPixelX(-1.0f), 1.5);
}

TEST_F(TextTest, CentredLinesAreMeasuredSeparately) {
  const f32 size = 0.3f;
  Frame f = draw(0.0f, 0.6f, size, 1, "WWWWWW\nI");
  f.save("gfx_text_centred_lines");
  const Region first = findRegion(f, lit, 0, 0, kWidth, (int)toPixelY(0.6f - size));
  const Region second = findRegion(f, lit, 0, (int)toPixelY(0.6f - size) + 1, kWidth, kHeight);
  ASSERT_FALSE(first.empty());
  ASSERT_FALSE(second.empty());
  EXPECT_NEAR(first.cx(), kWidth / 2.0, 12);
  EXPECT_NEAR(second.cx(), kWidth / 2.0, 12);
  EXPECT_GE(second.minY, toPixelY(0.6f - size) - 1);  // second line's top at y - size
}

TEST_F(TextTest, ColourCodesScaleTheCallColour) {
  Frame f = draw(-1.2f, 0.5f, 0.3f, 0, "\x05" "c900Blood!\x05" "c999", 1, 1, 1);
  f.save("gfx_text_colour");
  // Every lit pixel is red: the codes draw nothing.
  EXPECT_FALSE(findRegion(f, [](Rgb c) { return c.r > 200 && c.g < 10 && c.b < 10; }).empty());
  EXPECT_TRUE(findRegion(f, [](Rgb c) { return c.g > 10 || c.b > 10; }).empty());
  // Digits scale the call's colour by digit / 9: "c090" full green, "c050" 5/9 of it.
  Frame g = draw(-1.2f, 0.5f, 0.3f, 0, "\x05" "c090II\x05" "c050II", 0, 1, 0);
  const int split = (int)toPixelX(-1.2f + measureTextLine("II", 0.3f, 0, false));
  int brightest[2] = {0, 0};
  for (int y = 0; y < kHeight; y++)
    for (int x = 0; x < kWidth; x++) {
      const Rgb c = g.at(x, y);
      int& m = brightest[x < split ? 0 : 1];
      if (c.g > m) m = c.g;
      EXPECT_EQ(c.r, 0);
    }
  EXPECT_GT(brightest[0], 245);
  EXPECT_NEAR(brightest[1], 255 * 5 / 9, 8);
}

TEST_F(TextTest, StylesRimDropShadowHighlightItalic) {
  // Edges are compared at half coverage: a glyph on black is lit above 128,
  // a black copy on white is dark below 128 (the glyph drawn over it adds
  // its own coverage back, so the dark ring is what lies outside the glyph).
  const f32 size = 0.8f;
  const f32 unit = unitOf(0, size);
  const double unitPx = unit * kPixelsPerUnit;
  auto covered = [](Rgb c) { return c.r > 128; };
  auto dark = [](Rgb c) { return c.r < 128; };
  Frame plain = draw(-0.5f, 0.5f, size, 0, "I");
  plain.save("gfx_text_plain");
  const Region glyph = findRegion(plain, covered);
  ASSERT_FALSE(glyph.empty());
  EXPECT_TRUE(findRegion(draw(-0.5f, 0.5f, size, 0, "I", 1, 1, 1, 1.0f), dark).empty());

  // Rim: black one unit out on all four sides.
  Frame rim = draw(-0.5f, 0.5f, size, TextFlags::Shadow, "I", 1, 1, 1, 1.0f);
  rim.save("gfx_text_rim");
  const Region r = findRegion(rim, dark);
  ASSERT_FALSE(r.empty());
  EXPECT_NEAR(glyph.minX - r.minX, unitPx, 1.5);
  EXPECT_NEAR(r.maxX - glyph.maxX, unitPx, 1.5);
  EXPECT_NEAR(glyph.minY - r.minY, unitPx, 1.5);
  EXPECT_NEAR(r.maxY - glyph.maxY, unitPx, 1.5);
  // Two units left and right while highlighted; the glyph's own copies at
  // +1 and +2 units cover the right one.
  const Region rb = findRegion(draw(-0.5f, 0.5f, size, TextFlags::Shadow | TextFlags::Highlight, "I", 1, 1, 1, 1.0f), dark);
  EXPECT_NEAR(glyph.minX - rb.minX, 2 * unitPx, 1.5);
  EXPECT_LE(rb.maxX, glyph.maxX + 2 * unitPx + 1);
  EXPECT_NEAR(glyph.minY - rb.minY, unitPx, 1.5);

  // Drop shadow: black three units right and two down only.
  Frame drop = draw(-0.5f, 0.5f, size, TextFlags::DropShadow, "I", 1, 1, 1, 1.0f);
  drop.save("gfx_text_drop");
  const Region d = findRegion(drop, dark);
  ASSERT_FALSE(d.empty());
  EXPECT_NEAR(d.maxX - glyph.maxX, 3 * unitPx, 1.5);
  EXPECT_NEAR(d.maxY - glyph.maxY, 2 * unitPx, 1.5);
  EXPECT_GE(d.minX, glyph.minX);
  EXPECT_GE(d.minY, glyph.minY);

  // Codes 3 and 4 toggle the same styles mid-string.
  EXPECT_EQ(findRegion(draw(-0.5f, 0.5f, size, 0, "\x03I", 1, 1, 1, 1.0f), dark).count, r.count);
  EXPECT_EQ(findRegion(draw(-0.5f, 0.5f, size, 0, "\x04I", 1, 1, 1, 1.0f), dark).count, d.count);
  EXPECT_TRUE(findRegion(draw(-0.5f, 0.5f, size, TextFlags::DropShadow, "\x04I", 1, 1, 1, 1.0f), dark).empty());

  // Highlight: two units wider; code 1 toggles it.
  Frame bold = draw(-0.5f, 0.5f, size, TextFlags::Highlight, "I");
  bold.save("gfx_text_highlight");
  const Region b = findRegion(bold, covered);
  EXPECT_EQ(b.minX, glyph.minX);
  EXPECT_NEAR(b.width() - glyph.width(), 2 * unitPx, 1.5);
  EXPECT_EQ(findRegion(draw(-0.5f, 0.5f, size, 0, "\x01I"), covered).width(), b.width());

  // Italic: the top row leans right of the bottom row by eight units.
  Frame italic = draw(-0.5f, 0.5f, size, TextFlags::Italic, "I");
  italic.save("gfx_text_italic");
  const int topY = glyph.minY + 2, bottomY = glyph.maxY - 2;
  const Region top = findRegion(italic, lit, 0, topY, kWidth, topY + 1);
  const Region bottom = findRegion(italic, lit, 0, bottomY, kWidth, bottomY + 1);
  const Region plainTop = findRegion(plain, lit, 0, topY, kWidth, topY + 1);
  ASSERT_FALSE(top.empty());
  ASSERT_FALSE(bottom.empty());
  ASSERT_FALSE(plainTop.empty());
  const double shear = top.cx() - bottom.cx();
  EXPECT_NEAR(shear, 8 * unit * kPixelsPerUnit * (bottomY - topY) / (size * kPixelsPerUnit), 3);
  Frame italic2 = draw(-0.5f, 0.5f, size, TextFlags::Italic, "\x02I");
  EXPECT_NEAR(findRegion(italic2, lit, 0, topY, kWidth, topY + 1).cx(), plainTop.cx(), 1.5);
}

TEST_F(TextTest, FontsSpacesAndNewlines) {
  const f32 size = 0.3f;
  // Font2 and the icon font draw their own glyphs, by flag or by code.
  Frame f1 = draw(-1.0f, 0.5f, size, 0, "A");
  Frame f2 = draw(-1.0f, 0.5f, size, TextFlags::Font2, "A");
  Frame f2code = draw(-1.0f, 0.5f, size, 0, "\x07" "A");
  Frame icon = draw(-1.0f, 0.5f, size, TextFlags::IconFont, "!");
  Frame iconCode = draw(-1.0f, 0.5f, size, 0, "\x08!");
  Frame bothFlags = draw(-1.0f, 0.5f, size, TextFlags::Font2 | TextFlags::IconFont, "A");
  icon.save("gfx_text_icon");
  f2.save("gfx_text_font2");
  EXPECT_NE(findRegion(f1, lit).count, findRegion(f2, lit).count);
  EXPECT_EQ(findRegion(f2, lit).count, findRegion(f2code, lit).count);
  EXPECT_EQ(findRegion(icon, lit).count, findRegion(iconCode, lit).count);
  EXPECT_EQ(findRegion(bothFlags, lit).count, findRegion(f2, lit).count);  // Font2 wins
  EXPECT_FALSE(findRegion(icon, lit).empty());

  // Code 6 returns to Font1.
  Frame back = draw(-1.0f, 0.5f, size, TextFlags::Font2, "\x06" "A");
  EXPECT_EQ(findRegion(back, lit).count, findRegion(f1, lit).count);

  // Wide space: 3 x size; narrow spaces (a blank, byte 200): size / 8 each.
  const Region a = findRegion(draw(-1.0f, 0.5f, size, 0, "II"), lit);
  const Region wide = findRegion(draw(-1.0f, 0.5f, size, 0, "I\x09I"), lit);
  const Region narrow = findRegion(draw(-1.0f, 0.5f, size, 0, "I \xC8I"), lit);
  EXPECT_NEAR(wide.maxX - a.maxX, 3 * size * kPixelsPerUnit, 1.5);
  EXPECT_NEAR(narrow.maxX - a.maxX, 2 * size / 8 * kPixelsPerUnit, 1.5);

  // Newline: back to x, one size lower.
  Frame lines = draw(-1.0f, 0.7f, size, 0, "I\nI");
  const Region line1 = findRegion(lines, lit, 0, 0, kWidth, (int)toPixelY(0.7f - size));
  const Region line2 = findRegion(lines, lit, 0, (int)toPixelY(0.7f - size), kWidth, kHeight);
  EXPECT_EQ(line1.minX, line2.minX);
  EXPECT_NEAR(line2.minY - line1.minY, size * kPixelsPerUnit, 1.5);

  // An empty string draws nothing.
  EXPECT_TRUE(findRegion(draw(-1.0f, 0.5f, size, 0, ""), lit).empty());
}

TEST_F(TextTest, CutCodesAndGlyphsOutsideTheTableStaySafe) {
  const f32 size = 0.3f;
  // A colour code cut by the end of the string: the text ends there.
  const char cut[] = {'I', 5, 'c', '9', 0, 'I', 'I', 0};
  const Region one = findRegion(draw(-1.0f, 0.5f, size, 0, "I"), lit);
  const Region c = findRegion(draw(-1.0f, 0.5f, size, 0, cut), lit);
  EXPECT_EQ(c.count, one.count);
  // Icon font codes past its four glyphs are narrow spaces.
  const Region icons = findRegion(draw(-1.0f, 0.5f, size, 0, "\x08!zz!"), lit);
  const Region iconPair = findRegion(draw(-1.0f, 0.5f, size, 0, "\x08!!"), lit);
  EXPECT_NEAR(icons.count, iconPair.count, iconPair.count / 50);  // the same glyphs, shifted
  EXPECT_NEAR(icons.maxX - iconPair.maxX, 2 * size / 8 * kPixelsPerUnit, 1.5);
}

TEST_F(TextTest, TextBufferAndDebugOverlayDraw) {
  snprintf(gTextBuffer->text, TextBuffer::kSize, "DEBUG");
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  drawTextBuffer();
  Frame f = capture();
  f.save("gfx_text_buffer");
  const Region yellow = findRegion(f, [](Rgb c) { return c.r > 150 && c.g > 150 && c.b < 40; });
  ASSERT_FALSE(yellow.empty());
  EXPECT_LT(yellow.minX, 15);  // top left corner, 0.2 high
  EXPECT_LT(yellow.minY, 30);
  EXPECT_LT(yellow.maxY, 60);
  gTextBuffer->text[0] = 0;

  // One magenta line across the overlay's space (-1.5..1.5 by -1..1, turned).
  gDebugOverlay->lineCount = 1;
  gDebugOverlay->lineVertices[0][0] = -1.0f;
  gDebugOverlay->lineVertices[0][1] = 0.0f;
  gDebugOverlay->lineVertices[1][0] = 1.0f;
  gDebugOverlay->lineVertices[1][1] = 0.0f;
  for (int v = 0; v < 2; v++) {
    const u8 magenta[4] = {255, 0, 255, 255};
    for (int i = 0; i < 4; i++) gDebugOverlay->lineColours[v][i] = magenta[i];
  }
  glClear(GL_COLOR_BUFFER_BIT);
  drawDebugOverlay();
  Frame o = capture();
  o.save("gfx_debug_overlay");
  gDebugOverlay->lineCount = 0;
  const Region m = findRegion(o, [](Rgb c) { return c.r > 200 && c.b > 200 && c.g < 40; });
  ASSERT_FALSE(m.empty());
  // Turned by 90 degrees: the overlay's x runs up the screen.
  EXPECT_GT(m.height(), 5 * m.width());
}

}  // namespace
