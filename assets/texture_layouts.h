#pragma once
// Where things lie on the textures that drawing code (not models) addresses
// or that models sample outside the layouts of assets/model_uv_layout.h.
// Rectangles are in texels of the image, (x0, y0, x1, y1), row 0 = t 0 =
// the top; uv of a texel point: u = x / side, v = y / side.

struct TexRect {
  int x0, y0, x1, y1;
};

// 1, window layer that also skins the enemy gunship (which samples uv
// 0.02-0.05): the top band (rows 0-4) and the spandrel (rows 40-63) are
// solid, alpha 255.
constexpr TexRect kWall1SolidTop = {0, 0, 64, 4};
constexpr TexRect kWall1Spandrel = {0, 40, 64, 64};

// 10, rotor disc: the hub (radius 10 texels about the centre) is solid; the
// blade models sample its middle (uv 0.47-0.53) when the shadow is baked.
constexpr int kRotorHubRadius = 10;

// 39, lock bracket: an L whose corner lies at the top right of the picture
// (texel (31, 0)): arms along the top row and the right column. The HUD maps
// its quad corner (+1, +1) to uv (1, 0). Repeated, it draws bay lines along
// v = 0 and u = 1.
// 53, symbol sheet: the arrow points to the top right of its cell (uv (1, 0)
// of the cell), the same corner convention as 39.

// 87, brick tiles on a 16-texel grid, joints on texels 15 and 0 of each
// cell: weeds fill the joint rows 63-64 from x 49 to 62 (a pale coping
// texel, then soil, at both ends), inside one tile column. The second median piece samples across
// this run, at the line between the two rows, for its planted top.
constexpr TexRect kPavers87Weeds = {49, 63, 63, 65};

// 19, the maker's letters DRELL and MOSKY, one cell per letter (both L come
// from one cell), each 124 texels high; (x, y) is its top left. Cells may
// touch: every letter keeps clear texels along its cell's border. The logo
// screen's piece table draws them.
struct LetterCell {
  int x, y, w, h;
  char letter;
};
constexpr LetterCell kLetterD = {0, 1, 57, 124, 'D'};
constexpr LetterCell kLetterR = {57, 1, 55, 124, 'R'};
constexpr LetterCell kLetterL = {113, 1, 28, 124, 'L'};
constexpr LetterCell kLetterS = {142, 1, 62, 124, 'S'};
constexpr LetterCell kLetterE = {204, 1, 52, 124, 'E'};
constexpr LetterCell kLetterK = {6, 131, 56, 124, 'K'};
constexpr LetterCell kLetterM = {71, 131, 54, 124, 'M'};
constexpr LetterCell kLetterO = {132, 131, 57, 124, 'O'};
constexpr LetterCell kLetterY = {195, 131, 54, 124, 'Y'};
constexpr LetterCell kLetterCells[9] = {kLetterD, kLetterR, kLetterL, kLetterS, kLetterE,
                                        kLetterK, kLetterM, kLetterO, kLetterY};
