#pragma once
// Where the models sample the shared pictures. The image generator paints
// these regions; the model generator maps faces onto them. u, v in 0..1 with
// v 0 at the first stored row (the top of the picture).
//
// Props atlas (texture 25, 64 x 64) and ship liveries (66, 67, 68, 64 x 64):
// a 4 x 4 grid of 16-texel colour chips, chip k at column k % 4, row k / 4.
// Flat faces sample the middle half of one chip, so each chip only needs to
// be a clean colour (or the small pattern named below) with a 2-texel margin.
//
// Vehicle pictures (34 small car, 35 white paint, 36 police, 37/38 tank):
//   top view    u 0..0.5,   v 0..1     nose (-z) at v 0, the vehicle's +x side at u 0.5
//   side view   u 0.5..1,   v 0..0.5   seen from +x: nose at u 1, roof at v 0
//   front view  u 0.5..0.75, v 0.5..0.625  seen from the front: the vehicle's +x side at u 0.5
//   back view   u 0.75..1,  v 0.5..0.625   seen from behind: the vehicle's -x side at u 0.75
//   flank band  u 0.5..1,   v 0.625..0.875 a band along both flanks of the large car over
//               its doors (its lettering), in two strips of 64 x 16: v 0.625..0.75 the half
//               on the viewer's left, v 0.75..0.875 the half on the right, each read tail
//               to nose; each flank maps them so that they read left to right, where the
//               side view would mirror them
//   chips       v 0.875..1, eight chips of 8 x 16 texels from u 0.5: paint, glass, tyre,
//               metal, red light, amber light, black, second paint
//   Each view spans the model's whole box, so paint the views to fill them.
//   The roof quad (the far model of every vehicle) shows the whole top view.
//
// Roof rims (88, 89, 90, 128 x 128; 89 also chimneys and stair housings):
//   u runs along the rim, one picture per 10 units.
//   v 0..0.25 parapet outer face (top edge at v 0), v 0.25..0.375 coping (top of the
//   parapet), v 0.375..0.5 parapet inner face, v 0.5..1 roof surface by the rim
//   (v 0.5 at the parapet, v 1 ten units in).
//
// Roof tiles (58, 59, 32 x 32, tinted): v 0..0.75 tiles; v 0.75..1 plain plaster
// for walls (houses, farmhouse, site huts).
//
// People (74: 4 x 2 cells of 16 x 32 texels): a person is mapped into cell 0
// (u 0..0.25, v 0..0.5) seen from the front, head at the top; the code moves
// the texture to the other looks. Front half of the cell: face and shirt front
// (u 0..0.125); back half (u 0.125..0.25): back of the head and the shirt's back.
// The end-scene figures (83, 256 x 256) use the same idea in four quarters:
// figures u 0..0.5 v 0..0.5 (front), bowing part u 0.5..1 v 0..0.5, head
// u 0..0.5 v 0.5..1, hat u 0.5..1 v 0.5..1.
//
// Helicopter body (13, 128 x 128): top view u 0..0.5 (nose at v 0), side view
// u 0.5..1 v 0..0.5 from +x (nose at u 1), chips v 0.5..1 u 0.5..1 as a 2 x 2 grid
// (paint, dark metal, glass, red).
#include "base/types.h"

struct UvChip {
  f32 u0, v0, u1, v1;
};

constexpr UvChip uvGrid4(int k) {
  return UvChip{(k % 4) * 0.25f, (k / 4) * 0.25f, (k % 4) * 0.25f + 0.25f, (k / 4) * 0.25f + 0.25f};
}

// Texture 25 chips.
enum class PropChip : u8 {
  White = 0,      // off-white paint
  LightGrey,      // light metal
  DarkGrey,       // dark metal
  Black,          // rubber, dark openings
  Terracotta,     // red-brown roofing
  Sandstone,      // warm stone
  Wood,           // brown boards
  Green,          // painted green / foliage
  StripeRed,      // red and white canvas stripes (vertical)
  StripeBlue,     // blue and white stripes
  StripeYellow,   // yellow and white stripes
  BarnRed,        // barn boards
  Yellow,         // warning yellow
  Olive,          // army olive
  Blue,           // bright blue paint
  Glass           // dark blue glass
};

// Textures 66, 67, 68 chips.
enum class ShipChip : u8 {
  Hull = 0,       // main hull paint (differs per livery)
  Boot,           // below the waterline (red)
  Deck,           // deck planks / grey deck
  Super,          // superstructure white
  Windows,        // white with a band of dark windows across the chip's middle
  FunnelBody,     // funnel colour
  FunnelBand,     // funnel band / logo colour
  DarkMetal,
  LightGrey,
  Glass,
  Black,
  Rust,
  Camo1,          // warship / gun / jet grey
  Camo2,          // darker grey
  Camo3,          // panel lines
  Red             // warning red
};

// Vehicle picture chips (textures 34-38), v 0.875..1.
enum class VehicleChip : u8 { Paint = 0, Glass, Tyre, Metal, RedLight, Amber, Black, Paint2 };
constexpr UvChip uvVehicleChip(VehicleChip c) {
  return UvChip{0.5f + 0.0625f * (int)c, 0.875f, 0.5625f + 0.0625f * (int)c, 1.0f};
}
// The large car's flank band (textures 35, 36): both strips, the tail end at
// u0, the top of each strip at its v0. Apart from its lettering the band is
// painted symmetric about its middle (the wheels sit symmetric about it), so
// its copy on the far flank matches the side view there.
constexpr UvChip kVehicleFlankBand = {0.5f, 0.625f, 1.0f, 0.875f};
// The strip holding half k (0 the viewer's left) of the band.
constexpr UvChip flankStrip(int k) {
  return UvChip{kVehicleFlankBand.u0, kVehicleFlankBand.v0 + 0.125f * k, kVehicleFlankBand.u1,
                kVehicleFlankBand.v0 + 0.125f * (k + 1)};
}
// The band's place on the large car's flanks (y and z in the model's frame):
// the body side from the sill to below the window line, as long as it stays
// under the bonnet and boot, centred on the door pillar (z -0.225).
constexpr f32 kFlankBandY0 = 0.32f, kFlankBandY1 = 0.86f, kFlankBandZ0 = -1.825f, kFlankBandZ1 = 1.375f;

// Helicopter body chips (texture 13), v 0.5..1, u 0.5..1.
enum class ChopperChip : u8 { Paint = 0, DarkMetal, Glass, Red };
constexpr UvChip uvChopperChip(ChopperChip c) {
  return UvChip{0.5f + 0.25f * ((int)c % 2), 0.5f + 0.25f * ((int)c / 2), 0.75f + 0.25f * ((int)c % 2),
                0.75f + 0.25f * ((int)c / 2)};
}

// Power-up crates (47 rifle crate, 48 cartridge crate and oil can, 49 fuel
// can; 64 x 64): 4 x 4 grids of 16-texel chips like the props atlas. Their
// pictures are cut into the models as faces of their own, so the edges stay
// sharp however close the camera comes. The ammunition crate's lid carries
// both pictures side by side, the rifle across its middle and a row of
// cartridges above and below it; each texture paints the other crate's
// picture in the lid's colour, so one model serves both.
enum class CrateChip : u8 {
  Board = 0,  // lid frame boards
  Side,       // crate walls
  Lid,        // lid panel
  Dark,       // joints, feet and drum hoops
  Stencil,    // the rifle (47; the lid colour on 48)
  Brass,      // cartridge cases and the oil can's ends (48; the lid colour on 47)
  Copper,     // cartridge tips (48; the lid colour on 47)
  Rim,        // cartridge bases (48; the lid colour on 47)
  Red,        // fuel can body (49)
  DarkRed,    // fuel can edges and handle (49)
  Yellow,     // fuel can labels and band (49)
  Black       // fuel can label mark (49)
};
constexpr UvChip uvCrateChip(CrateChip c) { return uvGrid4((int)c); }

// Helipad (60, 64 x 64): the deck's concrete is the 48 x 48 block u, v
// 0..0.75 (chips 0-2, 4-6, 8-10), projected once across the deck two texels
// in from its edges; the markings are faces of their own in flat colours,
// chip 3 white, chip 7 yellow, chip 11 the kerb's light concrete.
constexpr UvChip kHelipadConcrete = {0, 0, 0.75f, 0.75f};
enum class PadChip : u8 { White = 3, Yellow = 7, Kerb = 11 };
