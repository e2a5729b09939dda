// Which painter draws each texture id (the font pages 14, 15 and 54 are
// drawn by gen_fonts).
#include "assets/lib/image_paint.h"

// Turns a texture id into the painter that draws it, by direct index into a constant table, and
// calls no painter itself. The caller gets the painter back and runs it to obtain the image, so a
// lookup costs no drawing. A null result means there is nothing here to run for that id, and
// callers must test for it before the call.
TexturePainter texturePainter(int id) {
  // Position alone ties a painter to its id, so an entry added or dropped in the middle shifts
  // every later texture. The number ending each painter's name equals its index, which gives a
  // quick check: paintHeli13 sits at 13, and the nullptr entries hold places 14, 15 and 54 so that
  // paintHudSheet16 and paintCornerButtons55 still land on theirs. Surplus entries beyond
  // kTextureCount fail to compile, but missing ones at the end silently become null.
  static const TexturePainter painters[kTextureCount] = {
      paintWall0,           paintWall1,          paintWall2,          paintWall3,         // 0-3
      paintWall4,           paintWall5,          paintWall6,          paintWall7,         // 4-7
      paintWall8,           paintWall9,          paintRotorDisc10,    paintRotorSlow11,   // 8-11
      paintRotorEnemy12,    paintHeli13,         nullptr,             nullptr,            // 12-15
      paintHudSheet16,      paintReflection17,   paintEmblem18,       paintLetters19,     // 16-19
      paintSmoke20,         paintStreak21,       paintCockpitGlass22, paintBlueMetal23,   // 20-23
      paintFan24,           paintProps25,        paintGlowDisc26,     paintFlareHalo27,   // 24-27
      paintFlareStar28,     paintFlareBigHalo29, paintPalm30,         paintTreeCrown31,   // 28-31
      paintMachine32,       paintPoolBasin33,    paintCarSmall34,     paintCarWhite35,    // 32-35
      paintCarPolice36,     paintTank37,         paintTank38,         paintLockBracket39, // 36-39
      paintPaving40,        paintLaneAsphalt41,  paintCrossing42,     paintBirds43,       // 40-43
      paintFlame44,         paintStarburst45,    paintFireball46,     paintCrateRifle47,  // 44-47
      paintCrateAmmo48,     paintCrateFuel49,    paintSparks50,       paintOrangeGlow51,  // 48-51
      paintSparkle52,       paintHudSymbols53,   nullptr,             paintCornerButtons55, // 52-55
      paintBulletHole56,    paintRivets57,       paintRoofTilesWhite58, paintRoofTilesGrey59, // 56-59
      paintHelipad60,       paintChainLink61,    paintPlanks62,       paintStraw63,       // 60-63
      paintHedge64,         paintSea65,          paintShipA66,        paintShipWar67,     // 64-67
      paintShipB68,         paintMedian69,       paintContainer70,    paintAwnings71,     // 68-71
      paintNeonText72,      paintNeonFrame73,    paintPeople74,       paintFarPeople75,   // 72-75
      paintSky76,           paintSpray77,        paintSplash78,       paintDroplets79,    // 76-79
      paintPier80,          paintStreaks81,      paintSoftRing82,     paintEndFigures83,  // 80-83
      paintHorizon84,       paintPavingPale85,   paintConcrete86,     paintPavers87,      // 84-87
      paintRim88,           paintRim89,          paintRim90,          paintGrass91,       // 88-91
      paintEarth92,         paintRipple93,       paintSoftDot94,      paintGroundMap95,   // 92-95
      paintBamboo96,        paintPortraitA97,    paintPortraitB98,    paintStoryCity99,   // 96-99
      paintStoryBlast100,   paintLinkButton101,                                           // 100-101
  };
  // The range test comes first, so a negative id or one equal to kTextureCount never indexes the
  // table. Id 54 passes the test and still yields nullptr from its slot, so the result doesn't
  // tell a reserved id from an invalid one.
  return id >= 0 && id < kTextureCount ? painters[id] : nullptr;
}
