/*
 * Draws bitmap-font strings as textured quads through GL client arrays, and separately a debug
 * layer of coloured lines and points. drawText walks the bytes once: control bytes change the
 * running style, font, colour or cursor, and other bytes become a quad or a gap. advanceOf
 * supplies the step to both drawText and measureTextLine, so aligned lines are placed by the same
 * widths they are drawn with. gTextureBank must be filled before text is drawn, and gTextBuffer
 * and gDebugOverlay must be set before their draw functions run.
 */
#include "engine/gfx/text.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include "assets/font_data.h"
#include "engine/gfx/renderer.h"
#include "engine/gfx/texture.h"
#include "engine/globals.h"

TextBuffer* gTextBuffer = nullptr;
DebugOverlay* gDebugOverlay = nullptr;

namespace {

// Keep this order in step with gFontTables and with the codes Font1 to IconFont, because a control
// byte becomes an index by subtraction: 8 - 6 = 2 is kIconFont.
enum { kFont1 = 0, kFont2 = 1, kIconFont = 2 };

const FontTable* const kFonts = gFontTables;

int fontFromFlags(u32 flags) {
  if (flags & TextFlags::Font2) return kFont2;
  if (flags & TextFlags::IconFont) return kIconFont;
  return kFont1;
}

// The glyph box of byte c in font, or null when the font has none for it
// (such bytes advance like a narrow space).
const FontGlyph* glyphOf(const FontTable& font, u8 c) {
  // Signed, so a byte below firstCode comes out negative and is rejected instead of reading before
  // the table.
  const int index = (int)c - font.firstCode;
  if (c < 33 || c > 127 || index < 0 || index >= font.count) return nullptr;
  return &font.glyphs[index];
}

void bindFontPage(int font) {
  glBindTexture(GL_TEXTURE_2D, gTextureBank->names[kFonts[font].textureId]);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

// One glyph quad: base corners, drawn at an offset.
struct GlyphQuad {
  // Four x, y pairs in fan order: top right, top left, bottom left, bottom right; texCoords
  // follows the same order. GL reads vertices, which draw() rewrites from corners for each copy,
  // so offsets never accumulate.
  f32 corners[8];
  f32 vertices[8];
  f32 texCoords[8];

  void draw(f32 dx, f32 dy) {
    for (int i = 0; i < 4; i++) {
      vertices[2 * i] = corners[2 * i] + dx;
      vertices[2 * i + 1] = corners[2 * i + 1] + dy;
    }
    glDrawArrays(GL_TRIANGLE_FAN, 0, 4);
  }
};

// A colour code is five bytes; true when all four after the code are there
// (a string that ends inside the code ends at its terminator).
bool colourCodeComplete(const u8* p) { return p[1] != 0 && p[2] != 0 && p[3] != 0 && p[4] != 0; }

// Advance of a byte that moves the cursor (a glyph, a wide or narrow
// space) in the current font; *glyph is its box, or null for a space.
f32 advanceOf(u8 c, const FontTable& font, f32 size, bool highlight, const FontGlyph** glyph) {
  *glyph = nullptr;
  if (c == TextCode::WideSpace) return 3 * size;
  const FontGlyph* g = glyphOf(font, c);
  if (!g) return size / 8;  // also glyphs the font's table lacks
  *glyph = g;
  // One font pixel at this size. The step is the glyph width plus one pixel of gap, plus two for
  // the extra highlight copies: height 16, size 0.32 and w 10 give 0.2 + 0.02 = 0.22, or 0.26
  // highlighted.
  const f32 unit = size / font.height;
  return g->w * size / font.height + unit + (highlight ? 2 * unit : 0);
}

}  // namespace

// font and highlight are copies, so codes met while measuring do not disturb the caller's running
// state.
f32 measureTextLine(const char* text, f32 size, int font, bool highlight) {
  f32 width = 0;
  for (const u8* p = reinterpret_cast<const u8*>(text); *p != 0 && *p != TextCode::NewLine; p++) {
    const u8 c = *p;
    if (c >= TextCode::Highlight && c <= TextCode::IconFont) {
      if (c == TextCode::Highlight) highlight = !highlight;
      if (c == TextCode::Colour) {
        if (!colourCodeComplete(p)) break;
        // With the loop's own increment this passes all five bytes of the code.
        p += 4;
      }
      if (c >= TextCode::Font1) font = c - TextCode::Font1;
      continue;
    }
    const FontGlyph* glyph;
    width += advanceOf(c, kFonts[font], size, highlight, &glyph);
  }
  return width;
}

// y is the top edge of the first line, since quads reach from the cursor down by size; x is the
// left edge, centre or right edge of each line, by alignment. Styles, font and colour changed by
// control bytes carry over into following lines.
void drawText(f32 x, f32 y, f32 size, u32 flags, f32 r, f32 g, f32 b, f32 alpha, const char* text) {
  bool highlight = (flags & TextFlags::Highlight) != 0;
  bool italic = (flags & TextFlags::Italic) != 0;
  bool rim = (flags & TextFlags::Shadow) != 0;
  bool dropShadow = (flags & TextFlags::DropShadow) != 0;
  int font = fontFromFlags(flags);
  const u32 alignment = flags & TextFlags::AlignMask;
  f32 colour[3] = {r, g, b};

  bindFontPage(font);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glMatrixMode(GL_TEXTURE);
  glLoadIdentity();
  loadScreenProjection(false);  // the matrix mode stays on the projection

  GlyphQuad quad;
  glEnableClientState(GL_VERTEX_ARRAY);
  glEnableClientState(GL_TEXTURE_COORD_ARRAY);
  glDisableClientState(GL_NORMAL_ARRAY);
  glVertexPointer(2, GL_FLOAT, 0, quad.vertices);
  glTexCoordPointer(2, GL_FLOAT, 0, quad.texCoords);
  glDisable(GL_DEPTH_TEST);
  glEnable(GL_TEXTURE_2D);
  glDisable(GL_LIGHTING);
  glEnable(GL_BLEND);
  // Additive: black texels leave the screen as it is, and alpha does not weigh the colour.
  glBlendFunc(GL_ONE, GL_ONE);
  glColor4f(r, g, b, alpha);

  f32 cursorX = x, cursorY = y;
  bool lineStart = true;
  for (const u8* p = reinterpret_cast<const u8*>(text); *p != 0; p++) {
    if (lineStart) {
      lineStart = false;
      if (alignment != 0) {
        // Measured from the line's first byte with the state carried in from the line before;
        // codes at the start of the line are handled by the measurement itself.
        const f32 width = measureTextLine(reinterpret_cast<const char*>(p), size, font, highlight);
        cursorX -= alignment == 1 ? width / 2 : width;
      }
    }
    const u8 c = *p;
    if (c >= TextCode::Highlight && c <= TextCode::NewLine && c != TextCode::WideSpace) {
      if (c == TextCode::Highlight) highlight = !highlight;
      if (c == TextCode::Italic) italic = !italic;
      if (c == TextCode::Shadow) rim = !rim;
      if (c == TextCode::DropShadow) dropShadow = !dropShadow;
      if (c == TextCode::Colour) {
        // The code, one skipped byte, three digits.
        if (!colourCodeComplete(p)) break;
        // Digits scale the caller's colour, not the current one, so codes do not compound: digit 6
        // with r = 0.5 gives 6 / 9 * 0.5 = 0.33, and 999 brings the original colour back.
        for (int i = 0; i < 3; i++) colour[i] = (p[2 + i] - '0') / 9.0f * (i == 0 ? r : i == 1 ? g : b);
        glColor4f(colour[0], colour[1], colour[2], alpha);
        p += 4;
      }
      if (c >= TextCode::Font1 && c <= TextCode::IconFont) {
        font = c - TextCode::Font1;
        bindFontPage(font);
      }
      if (c == TextCode::NewLine) {
        cursorX = x;
        cursorY -= size;
        lineStart = true;
      }
      continue;
    }
    const FontTable& f = kFonts[font];
    const FontGlyph* glyph;
    const f32 step = advanceOf(c, f, size, highlight, &glyph);
    if (!glyph) {
      cursorX += step;
      continue;
    }
    const f32 gx = glyph->x, gy = glyph->y, gw = glyph->w, gh = (f32)f.height;
    const f32 unit = size / gh;
    const f32 advance = gw * size / gh;
    // The top edge moves right and the bottom edge left by this much, a slant of eight font pixels
    // in all; the cursor step stays the same.
    const f32 shear = italic ? 4 * unit : 0;
    const f32 corners[8] = {cursorX + advance + shear, cursorY,        cursorX + shear, cursorY,
                            cursorX - shear,           cursorY - size, cursorX + advance - shear,
                            cursorY - size};
    // The quarter-texel inset limits how much linear filtering picks up from neighbouring glyphs.
    // On the 256-texel page, gx 10 and gw 8 give 10.25 / 256 to 17.75 / 256.
    const f32 u0 = (gx + 0.25f) / 256, u1 = (gx + gw - 0.25f) / 256;
    const f32 v0 = (gy + 0.25f) / 256, v1 = (gy + gh - 0.25f) / 256;
    const f32 texCoords[8] = {u1, v0, u0, v0, u0, v1, u1, v1};
    for (int i = 0; i < 8; i++) {
      quad.corners[i] = corners[i];
      quad.texCoords[i] = texCoords[i];
    }

    if (rim || dropShadow) {
      // Adding black would change nothing, so the dark copies need alpha blending. They go first
      // to lie under the coloured glyph, and the running colour, not the caller's, is put back
      // afterwards.
      glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
      glColor4f(0, 0, 0, 1);
      if (rim) {
        const f32 d = highlight ? 2 * unit : unit;
        quad.draw(-d, 0);
        quad.draw(0, unit);
        quad.draw(d, 0);
        quad.draw(0, -unit);
      }
      if (dropShadow) quad.draw(3 * unit, -2 * unit);
      glColor4f(colour[0], colour[1], colour[2], alpha);
      glBlendFunc(GL_ONE, GL_ONE);
    }
    quad.draw(0, 0);
    if (highlight) {
      quad.draw(unit, 0);
      quad.draw(2 * unit, 0);
    }
    cursorX += step;
  }
  // These are fixed values, not the state found on entry: depth test and lighting end up on and
  // blending off.
  glEnable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
  glEnable(GL_LIGHTING);
}

void drawTextBuffer() {
  // Starts at the top left corner; with the start half height of 1.5, the 3 units of height hold
  // 15 lines of 0.2.
  drawText(-GameGlobals::orthoHalfWidth, GameGlobals::orthoHalfHeight, 0.2f, 0, 1, 1, 0, 1,
           gTextBuffer->text);
}

void drawDebugOverlay() {
  const DebugOverlay* overlay = gDebugOverlay;
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glOrtho(-1.5, 1.5, -1, 1, -1, 1);
  // The rotation applies to vertices before the projection, so (x, y) becomes (-y, x): overlay
  // point (1, 1.5) lands at (-1.5, 1), the top left corner. Overlay coordinates therefore span 1
  // either way in x and 1.5 in y.
  glRotatef(90, 0, 0, 1);  // the portrait layout turned onto the landscape screen
  glMatrixMode(GL_MODELVIEW);

  glEnableClientState(GL_VERTEX_ARRAY);
  glEnableClientState(GL_COLOR_ARRAY);
  glDisableClientState(GL_TEXTURE_COORD_ARRAY);
  glDisableClientState(GL_NORMAL_ARRAY);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_TEXTURE_2D);
  glDisable(GL_LIGHTING);
  glDisable(GL_BLEND);

  // The counts are clamped here so that drawing stays inside the arrays even when a counter has
  // passed their size.
  u32 lines = overlay->lineCount;
  if (lines > (u32)DebugOverlay::kMaxLines) lines = DebugOverlay::kMaxLines;
  u32 points = overlay->pointCount;
  if (points > (u32)DebugOverlay::kMaxPoints) points = DebugOverlay::kMaxPoints;

  glLineWidth(1);
  glVertexPointer(2, GL_FLOAT, 0, overlay->lineVertices);
  glColorPointer(4, GL_UNSIGNED_BYTE, 0, overlay->lineColours);
  // lineCount counts segments, each with two vertices and two colours, so the full 500 draw 1000
  // vertices.
  if (lines) glDrawArrays(GL_LINES, 0, (GLsizei)(2 * lines));
  glPointSize(3);
  glVertexPointer(2, GL_FLOAT, 0, overlay->points);
  glColorPointer(4, GL_UNSIGNED_BYTE, 0, overlay->pointColours);
  if (points) glDrawArrays(GL_POINTS, 0, (GLsizei)points);

  glEnable(GL_DEPTH_TEST);
  glEnable(GL_BLEND);
  glEnable(GL_LIGHTING);
  glEnable(GL_TEXTURE_2D);
  // drawText sets colour with glColor4f and does not switch this array off; left on, it would
  // override the text colour.
  glDisableClientState(GL_COLOR_ARRAY);
  glEnableClientState(GL_TEXTURE_COORD_ARRAY);
}
