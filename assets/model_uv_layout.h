#pragma once
// Named spots on the shared pictures for the model generator, taken from the
// layouts the images follow (assets/texture_layouts.h). Each is a rectangle
// in u, v (0..1, v 0 at the top of the picture).
#include "assets/texture_layouts.h"
#include "engine/types.h"

struct UvChip {
  f32 u0, v0, u1, v1;
};

constexpr UvChip uvOf(TexRect r, int side) {
  return UvChip{(f32)r.x0 / side, (f32)r.y0 / side, (f32)r.x1 / side, (f32)r.y1 / side};
}

// Texture 25: 8 x 8 colour chips, value = row x 8 + column.
enum class PropChip : u8 {
  White = 0, LightGrey = 1, MidGrey = 2, DarkGrey = 3, Black = 4, Chrome = 5, LightWood = 6, Wood = 7,
  Red = 8, Orange = 9, Yellow = 10, Green = 11, Teal = 12, Blue = 13,
  Terracotta = 16, Sandstone = 17, Cream = 18, Olive = 19, Navy = 20, Brown = 21, Brass = 22,
  StripeRed = 24, StripeYellow = 25, StripeBlue = 26, StripeGreen = 27, StripeOrange = 28,
  Panel = 32, Vent = 33, Grille = 34, Glass = 35, WarmLamp = 36, WhiteLamp = 37, Tyre = 39,
  PaleStone = 40, Bronze = 41, Concrete = 45, Brick = 46, RoofTile = 47,
  ClothWhite = 48, ClothRed = 49, ClothBlue = 50,
  BarnRed = 8
};
constexpr UvChip uvProp(PropChip c) {
  return UvChip{((int)c % kPropsChip) / 8.f, ((int)c / kPropsChip) / 8.f, ((int)c % kPropsChip + 1) / 8.f,
                ((int)c / kPropsChip + 1) / 8.f};
}

// Textures 66-68 (and 67 for the gun emplacement and the jet), 64 texels.
enum class ShipChip : u8 { Hull, Boot, Deck, Super, Windows, FunnelBody, FunnelBand, Metal, Glass };
constexpr UvChip uvShip(ShipChip c) {
  constexpr TexRect r[] = {{0, 6, 64, 22},  {0, 25, 64, 31}, kShipDeck, {33, 32, 63, 35}, kShipCabin,
                           {1, 58, 31, 63}, {1, 52, 31, 57}, kShipMetal, {34, 36, 62, 41}};
  return uvOf(r[(int)c], 64);
}

// Textures 34-38 (128 texels): spots for models that are not box-projected.
enum class VehicleChip : u8 { Paint, Glass, Tyre, Dark, Paint2 };
constexpr UvChip uvVehicle(VehicleChip c) {
  constexpr TexRect r[] = {{24, 56, 40, 72}, {20, 34, 44, 42}, {72, 104, 88, 120}, {100, 100, 124, 116},
                           {70, 70, 90, 90}};
  return uvOf(r[(int)c], 128);
}

// Texture 83 (256 texels): 4 x 4 cells of 64.
enum class FigureChip : u8 {
  Skin, Face, Suit, Shirt, Tie, HatFelt, HatBand, Hair, Shoes, CreamSuit, Gold, Sunglasses, Pinstripe, Wood, Brass, Glove
};
constexpr UvChip uvFigure(FigureChip c) {
  return UvChip{((int)c % 4) * 0.25f, ((int)c / 4) * 0.25f, ((int)c % 4) * 0.25f + 0.25f, ((int)c / 4) * 0.25f + 0.25f};
}
