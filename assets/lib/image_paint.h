#pragma once
// Shared palette and helpers of the texture painters (image_*.cpp).
#include "assets/lib/image_kit.h"
#include "assets/texture_layouts.h"

namespace pal {
// Walls and ground: sandstone, off-white, terracotta, concrete, asphalt.
const unsigned sand = 0xD9C4A0, offwhite = 0xEDE6D6, cream = 0xE9D8B4, terracotta = 0xC2623C,
               ochre = 0xD49A52, concrete = 0xBAB5AB, warmgrey = 0x8E8780, asphalt = 0x4C4C50,
               asphaltDark = 0x3A3A3E, marking = 0xEEEDE6, markYellow = 0xE9BF3E;
// Water, greens, sky.
const unsigned teal = 0x1F6F7A, deepTeal = 0x134E5C, grass = 0x5FA43F, darkGreen = 0x2F6A2B,
               sky = 0x9DCBEA, haze = 0xF2DEC2;
// Accents.
const unsigned neonPink = 0xFF3DA2, neonCyan = 0x36E2FF, glassBlue = 0x35536E, orange = 0xE8741E,
               navy = 0x22303F;
}  // namespace pal

// Plain fill of a whole image.
void fillAll(Img& im, Col c);
// Multiply colours by (1 + amount x (fbm - 0.5)) with a tileable fbm.
void mottle(Img& im, int period, int octaves, float amount, int seed);
// Soft vertical shading: colours x lerp(top, bottom, y / h).
void shadeRows(Img& im, float top, float bottom);
// Whole image alpha x k inside the rectangle.
void clearRect(Img& im, int x0, int y0, int x1, int y1);
// Bricks or stones in a running bond over rows [y0, y1): each course is
// offset half a unit from the one above; every unit gets its own shade of
// `base` (x vary) and a `gap` of mortar around it.
void runningBond(Img& im, float y0, float y1, float unitW, float unitH, float gap, Col base, float vary, int seed);
// Sub-image helpers for atlases: paint a function into a rect.
Img crop(const Img& im, int x0, int y0, int x1, int y1);
void paste(Img& dst, const Img& src, int x0, int y0);

// Painter declarations, by file.
// image_walls.cpp: window layers, reflection, ground, roofs, rims, metal.
Img paintWall0();
Img paintWall1();
Img paintWall2();
Img paintWall3();
Img paintWall4();
Img paintWall5();
Img paintWall6();
Img paintWall7();
Img paintWall8();
Img paintWall9();
Img paintReflection17();
Img paintBlueMetal23();
Img paintFan24();
Img paintMachine32();
Img paintPoolBasin33();
Img paintPaving40();
Img paintLaneAsphalt41();
Img paintCrossing42();
Img paintRivets57();
Img paintRoofTilesWhite58();
Img paintRoofTilesGrey59();
Img paintHelipad60();
Img paintChainLink61();
Img paintPlanks62();
Img paintStraw63();
Img paintHedge64();
Img paintSea65();
Img paintMedian69();
Img paintPier80();
Img paintPavingPale85();
Img paintConcrete86();
Img paintPavers87();
Img paintRim88();
Img paintRim89();
Img paintRim90();
Img paintGrass91();
Img paintEarth92();
// image_nature.cpp: trees, palms, birds, sky, effects and sprites.
Img paintRotorDisc10();
Img paintRotorSlow11();
Img paintRotorEnemy12();
Img paintSmoke20();
Img paintStreak21();
Img paintCockpitGlass22();
Img paintGlowDisc26();
Img paintFlareHalo27();
Img paintFlareStar28();
Img paintFlareBigHalo29();
Img paintPalm30();
Img paintTreeCrown31();
Img paintBirds43();
Img paintFlame44();
Img paintStarburst45();
Img paintFireball46();
Img paintSparks50();
Img paintOrangeGlow51();
Img paintSparkle52();
Img paintBulletHole56();
Img paintSky76();
Img paintSpray77();
Img paintSplash78();
Img paintDroplets79();
Img paintStreaks81();
Img paintSoftRing82();
Img paintRipple93();
Img paintSoftDot94();
// image_objects.cpp: vehicles, ships, props, crates, people.
Img paintHeli13();
Img paintProps25();
Img paintCarSmall34();
Img paintCarWhite35();
Img paintCarPolice36();
Img paintTank37();
Img paintTank38();
Img paintCrateRifle47();
Img paintCrateAmmo48();
Img paintCrateFuel49();
Img paintShipA66();
Img paintShipWar67();
Img paintShipB68();
Img paintContainer70();
Img paintAwnings71();
Img paintNeonText72();
Img paintNeonFrame73();
Img paintPeople74();
Img paintFarPeople75();
Img paintEndFigures83();
// image_screens.cpp: HUD, logos, menus, story pictures.
Img paintHudSheet16();
Img paintEmblem18();
Img paintLetters19();
Img paintLockBracket39();
Img paintHudSymbols53();
Img paintCornerButtons55();
Img paintHorizon84();
Img paintGroundMap95();
Img paintBamboo96();
Img paintPortraitA97();
Img paintPortraitB98();
Img paintStoryCity99();
Img paintStoryBlast100();
Img paintLinkButton101();
