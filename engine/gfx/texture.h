#pragma once
// The texture bank: the 102 embedded images uploaded once at start-up, their
// GL names kept by TextureId. Drawing code binds through the renderer's bind
// cache (or directly, for text) by id.
#include <cstdio>

#include "assets/formats/texture_format.h"
#include "base/types.h"

// An index 0-101 into the bank, each image named by its role (82 and 94 are
// unreferenced); an image with two roles has a name for each.
struct TextureId {
  i32 value;
  constexpr TextureId(i32 v = 0) : value(v) {}
  constexpr operator i32() const { return value; }

  static constexpr i32 Windows0 = 0;
  static constexpr i32 Windows1 = 1;
  static constexpr i32 ApacheBody = 1;
  static constexpr i32 Windows2 = 2;
  static constexpr i32 SkylightPanes = 2;
  static constexpr i32 Windows3 = 3;
  static constexpr i32 Windows4 = 4;
  static constexpr i32 Windows5 = 5;
  static constexpr i32 Windows6 = 6;
  static constexpr i32 Windows7 = 7;
  static constexpr i32 Windows8 = 8;
  static constexpr i32 Windows9 = 9;
  static constexpr i32 RotorDisc = 10;
  static constexpr i32 SlowRotor = 11;
  static constexpr i32 EnemyRotorDisc = 12;
  static constexpr i32 ChopperBody = 13;
  static constexpr i32 Font1 = 14;
  static constexpr i32 Font2 = 15;
  static constexpr i32 HudSheet = 16;
  static constexpr i32 Reflection = 17;
  static constexpr i32 Glow = 17;  // the reflection overlay, as the aircraft use it
  static constexpr i32 MakerEmblem = 18;
  static constexpr i32 MakerLetters = 19;
  static constexpr i32 SmokePuff = 20;
  static constexpr i32 Streak = 21;
  static constexpr i32 CockpitGlass = 22;
  static constexpr i32 PaleMetal = 23;
  static constexpr i32 FanDisc = 24;
  static constexpr i32 PropsAtlas = 25;
  static constexpr i32 PoliceLight = 26;  // also the soft glow disc of lamps and mines
  static constexpr i32 FlareHalo = 27;
  static constexpr i32 FlareStar = 28;
  static constexpr i32 FlareLargeHalo = 29;
  static constexpr i32 PalmLeaves = 30;
  static constexpr i32 TreeCrown = 31;
  static constexpr i32 Machinery = 32;
  static constexpr i32 PoolBasin = 33;
  static constexpr i32 SmallCar = 34;
  static constexpr i32 WhitePaint = 35;
  static constexpr i32 PoliceCar = 36;
  static constexpr i32 Tank0 = 37;
  static constexpr i32 CayuseBody = 37;
  static constexpr i32 Tank1 = 38;
  static constexpr i32 LockBracket = 39;
  static constexpr i32 ParkingBays = 39;  // the same image, repeated as bay lines
  static constexpr i32 KerbRoad = 40;
  static constexpr i32 AsphaltLanes = 41;
  static constexpr i32 AsphaltCrossing = 42;
  static constexpr i32 BirdFlock = 43;
  static constexpr i32 Flame = 44;
  static constexpr i32 Starburst = 45;
  static constexpr i32 Fire = 46;
  static constexpr i32 ShockRing = 46;  // the same image, as the shock ring uses it
  static constexpr i32 RifleCrate = 47;
  static constexpr i32 CartridgeCrate = 48;
  static constexpr i32 FuelCrate = 49;
  static constexpr i32 Sparks = 50;
  static constexpr i32 SmallGlow = 51;
  static constexpr i32 Sparkle = 52;
  static constexpr i32 HudSymbols = 53;
  static constexpr i32 IconFont = 54;
  static constexpr i32 CornerButtons = 55;
  static constexpr i32 BulletHole = 56;
  static constexpr i32 RivetedMetal = 57;
  static constexpr i32 WhiteRoofTiles = 58;
  static constexpr i32 GreyRoofTiles = 59;
  static constexpr i32 HelipadSurface = 60;
  static constexpr i32 ChainLink = 61;
  static constexpr i32 FencePlanks = 62;
  static constexpr i32 Straw = 63;
  static constexpr i32 Hedge = 64;
  static constexpr i32 SeaWater = 65;
  static constexpr i32 ShipLiveryA = 66;
  static constexpr i32 WarshipLivery = 67;
  static constexpr i32 ShipLiveryB = 68;
  static constexpr i32 Median = 69;
  static constexpr i32 Container = 70;
  static constexpr i32 Awnings = 71;
  static constexpr i32 NeonText = 72;
  static constexpr i32 NeonFrame = 73;
  static constexpr i32 PeopleAtlas = 74;
  static constexpr i32 FarPeople = 75;
  static constexpr i32 SkyClouds = 76;
  static constexpr i32 WaterSpray = 77;
  static constexpr i32 SplashShape = 78;
  static constexpr i32 Droplets = 79;
  static constexpr i32 PierWall = 80;
  static constexpr i32 GreyStreaks = 81;
  static constexpr i32 EndFigures = 83;
  static constexpr i32 Horizon = 84;
  static constexpr i32 Paving0 = 85;
  static constexpr i32 Paving1 = 86;
  static constexpr i32 Paving2 = 87;
  static constexpr i32 RoofRim0 = 88;
  static constexpr i32 RoofRim1 = 89;
  static constexpr i32 RoofRim2 = 90;
  static constexpr i32 Grass = 91;
  static constexpr i32 Earth = 92;
  static constexpr i32 Ripple = 93;
  static constexpr i32 MenuGround = 95;
  static constexpr i32 Bamboo = 96;
  static constexpr i32 PortraitA = 97;
  static constexpr i32 PortraitB = 98;
  static constexpr i32 OpeningPicture = 99;
  static constexpr i32 OpeningAfter = 100;
  static constexpr i32 LinkButton = 101;
  static constexpr i32 Count = kTextureCount;
};

// What the loader reads from a stored image.
struct TextureImageInfo {
  i32 width;
  i32 height;
  i32 bytesPerTexel;  // always 4
  u8 translucent;     // some texel's alpha is not 255
  const u8* pixels;
};

void readTextureImage(const TextureImage* image, TextureImageInfo* out);

// Uploads one image (gluBuild2DMipmaps, linear filters) and returns its name.
u32 uploadTexture(const TextureImageInfo* info);

// The internal-format ladder of uploadTexture, apart from GL so it can be
// tested: translucent images take GL_RGBA once; opaque ones try GL_RGB5,
// GL_RGB5_A1 and GL_RGB, stopping at the first that attempt() accepts, and
// last GL_RGBA without a check. Returns the format of the last attempt.
typedef bool (*TextureFormatAttempt)(i32 internalFormat, void* context);
i32 uploadWithFormatLadder(bool translucent, TextureFormatAttempt attempt, void* context);

class TextureBank {
 public:
  TextureBank();   // uploads ids 0-101 in order; needs a current GL context
  ~TextureBank();  // deletes every name that is not 0
  TextureBank(const TextureBank&) = delete;
  TextureBank& operator=(const TextureBank&) = delete;

  u32 names[kTextureCount];  // GL name per TextureId, 0 = none
};

extern TextureBank* gTextureBank;

// One line per image: "texture <id> <side> <translucent|opaque>".
void printTextureManifest(FILE* out);
