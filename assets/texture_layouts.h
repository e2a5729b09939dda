#pragma once
// Where things lie on the textures whose layout is ours to choose but that
// models and drawing code must hit with their texture coordinates. Rectangles
// are in texels of the image, (x0, y0, x1, y1), row 0 = t 0 = the top.
// Uv of a texel point: u = x / side, v = y / side.

struct TexRect {
  int x0, y0, x1, y1;
};

// 13, player's helicopter (128): fuselage side with the orange stripe band in
// rows 20-30; top (engine deck, intake grilles); belly; dark metal (hub,
// skids); orange accent; black (exhaust, window frames).
constexpr TexRect kHeliSide = {0, 0, 128, 48};
constexpr TexRect kHeliTop = {0, 48, 64, 96};
constexpr TexRect kHeliBelly = {64, 48, 128, 96};
constexpr TexRect kHeliMetal = {0, 96, 64, 128};
constexpr TexRect kHeliAccent = {64, 96, 96, 128};
constexpr TexRect kHeliBlack = {96, 96, 128, 128};

// 34-38, vehicles (128), one layout for the five so that the roof quad, the
// burnt car and the tank parts fit every one: top view with the front at the
// top (row 0); side view with the front at the left; front; rear; tyre;
// dark underside; a transparent block that no model samples. In 37 the
// underside block is the Cayuse's dark paint.
constexpr TexRect kCarTop = {0, 0, 64, 128};
constexpr TexRect kCarSide = {64, 0, 128, 64};
constexpr TexRect kCarFront = {64, 64, 96, 96};
constexpr TexRect kCarRear = {96, 64, 128, 96};
constexpr TexRect kCarTyre = {64, 96, 96, 128};
constexpr TexRect kCarUnder = {96, 96, 128, 120};
constexpr TexRect kCarCutout = {96, 120, 128, 128};

// 25, props atlas (64): an 8 x 8 grid of 8 x 8 chips; chip (row, col) has its
// centre at uv ((col + 0.5) / 8, (row + 0.5) / 8).
//  row 0: white, light grey, mid grey, dark grey, near black, chrome, light wood, dark wood
//  row 1: red, orange, yellow, green, teal, blue, purple, pink
//  row 2: terracotta, sandstone, cream, olive, navy, brown, brass, copper
//  row 3: stripes (across u): red/white, yellow/black, blue/white, green/white,
//         orange/white, teal/white, grey/white, black/white
//  row 4: riveted panel, vent grille, dark grille, window glass, warm lamp,
//         white lamp, teal screen, tyre rubber
//  row 5: pale stone, bronze, water, grass, earth, concrete, brick, roof tile
//  row 6: parasol cloth: white, red, blue, yellow, green, orange, teal, pink
//  row 7: cols 0-3 transparent; cols 4-5 railing (bars with holes); cols 6-7 grating
constexpr int kPropsChip = 8;

// 66-68, ship liveries (64): hull side (rows 0-32: sheer stripe 0-4, hull
// 4-24, boot-top red 24-32), deck, superstructure with a row of windows,
// funnel with its band, grey metal (bridge top, mast, radar).
constexpr TexRect kShipHull = {0, 0, 64, 32};
constexpr TexRect kShipDeck = {0, 32, 32, 48};
constexpr TexRect kShipCabin = {32, 32, 64, 48};
constexpr TexRect kShipFunnel = {0, 48, 32, 64};
constexpr TexRect kShipMetal = {32, 48, 64, 64};

// 70, container (64): corrugated side, door end, roof.
constexpr TexRect kContainerSide = {0, 0, 64, 40};
constexpr TexRect kContainerDoor = {0, 40, 64, 56};
constexpr TexRect kContainerRoof = {0, 56, 64, 64};

// 74, people (64): 4 x 2 cells of 16 x 32 (look L: column L & 3, row L >> 2).
// Within a cell: hair rows 0-3, face 3-8, shirt and arms 8-18, legs 18-28,
// shoes 28-32. Looks: 0-3 citizens, 4 swimmer, 5 dark suit, 6 navy crew,
// 7 olive crew.
constexpr int kPeopleHairRow = 0, kPeopleFaceRow = 3, kPeopleShirtRow = 8, kPeopleLegsRow = 18,
              kPeopleShoesRow = 28;

// 75, far people (256): 8 x 8 cells of 32; row = look (colours as in 74),
// column = pose (0 stand, 1-3 walk, 4 aim, 5 dead; 6-7 empty). Seen from
// above, the figure faces the top of its cell.

// 83, end-scene figures (256): a 4 x 4 grid of 64 x 64 cells, cell = row x 4 + col:
//  0 skin, 1 face (eyes, brows, mouth; looking out of the picture), 2 charcoal
//  suit, 3 white shirt, 4 red tie, 5 hat felt, 6 hat band, 7 black hair,
//  8 shoes, 9 cream suit, 10 gold, 11 sunglasses, 12 pinstripe suit,
//  13 wood, 14 brass, 15 white glove.

// 88-90, roof rims (128): parapet coping on top, the outer face, the inner
// face, then the roof surface beside the rim. In 90 the outer face is a
// railing (alpha 0 between the bars). The block kRimCutout is transparent in
// all three and sampled by nothing.
constexpr TexRect kRimCoping = {0, 0, 128, 24};
constexpr TexRect kRimOuter = {0, 24, 128, 72};
constexpr TexRect kRimInner = {0, 72, 128, 80};
constexpr TexRect kRimRoof = {0, 80, 128, 120};
constexpr TexRect kRimCutout = {120, 120, 128, 128};

// 1, window layer that also skins the enemy gunship: rows 40-63 are a solid
// spandrel panel (alpha 255 everywhere), for the gunship's texture coordinates.
constexpr TexRect kWall1Solid = {0, 40, 64, 64};

// 10, rotor disc: the hub (radius 10 texels about the centre) is solid, for
// the blade silhouettes baked with it bound.
constexpr int kRotorHubRadius = 10;

// 39, lock bracket: an L whose corner lies at the top right of the picture
// (texel (31, 0)): arms along the top row and the right column. The HUD maps
// its quad corner (+1, +1) to uv (1, 0). Repeated, it draws bay lines along
// v = 0 and u = 1.
// 53, symbol sheet: the arrow points to the top right of its cell (uv (1, 0)
// of the cell), the same corner convention as 39.
