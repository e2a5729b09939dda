#pragma once
// The 128 embedded models. A MeshId is the position of a record in the
// constant data; the records lie in this order in kMeshRecords.
#include "assets/formats/mesh_format.h"

enum class MeshId : u16 {
  SmallQuad = 0,         // the unit quad: x, z -1..1 at y 0
  ExplosionDome,         // radius 1, height 1, base at y 0
  ShockRing,             // flat ring, radius 0.73..1
  Shard,                 // glass shard / splinter plate
  DebrisChunk,
  BulletHole,            // 2 x 2 in x-y, front toward -z
  OilSheen,              // disc of radius 0.94
  VentilatorBox,
  VentilatorDisc,
  AntennaModel,
  PoleModel,             // warning light at y 10.3
  RoofMachine,
  ParasolA,
  ParasolB,
  ParasolC,
  PalmModel,             // 17 vertices in wobble groups
  SunchairModel,
  PoolBasin,
  PoolWater,
  Quad,                  // 10 x 10 flat quad, the Roof model
  RoofEdge,
  RoofEdge_Lo,
  RoofCorner,
  RoofCornerFlat,
  SkylightRidge,
  TreeCrown,
  SignpostModel,
  WallsBlock,
  WallsSetback,
  WallsStep,
  WallsDoubleSetback,
  WallsCrossSetback,
  WallsTerraces,
  WallsTwinTerraces,
  NeonPanel,
  CarExitModel,
  RoofExitModel,
  WaterTankModel,
  Chimney,
  SkylightPyramid,
  PersonStand,           // people look along +z, feet at y 0
  PersonWalk1,
  PersonWalk2,
  PersonWalk3,
  PersonAim,
  PersonDead,
  Occupant,
  Rider,
  ParkingBays,
  CornerTile,
  Missile,               // projectiles: nose toward -z
  Rocket,
  Bomb,
  Mine,
  GasGrenade,
  OilCan,
  FactoryChimney,
  Barn,
  BarnWreck,
  Shed,
  Silo,
  AmmoCrate,
  HayStack,
  SiteBlock,
  Farmhouse,
  HouseSquare,
  Helipad,
  TurbineTower,          // origin at the hub
  TurbineRotor,
  Fence,
  GardenItem,
  Tractor,
  Combine,
  RoadEdge,
  HullBow,
  HullMid,
  HullStern,
  Bridge,
  Funnel,
  FuelCan,
  BridgeTop,
  Mast,
  RadarBar,
  RepairKit,
  RoadMid,
  QuayWall,
  QuayRail,
  RoadMid2,
  StreetLamp,
  AwningModel,
  SmallCar,              // vehicles: front toward -z
  LargeCar,
  CarRoof,               // far model of every car
  BurntCar,
  TankHull,
  TankTurret,
  TankBarrel,
  BurntTank,
  Motorcycle,            // faces +z
  Truck,
  BurntTruck,
  Speedboat,
  SpeedboatOverlay,
  ControlStick,
  CraneModel,
  Container,
  CrushedContainer,
  Pier,
  GunBody,
  GunBarrel,
  FountainBasin,
  FountainWater,
  Statue,
  ChopperBody,           // also the end-scene helicopter body
  ChopperLightBody,
  CockpitGlass,
  RotorBlade,
  JetBody,
  JetCanopy,
  ApacheBody,
  CayuseBody,
  CayuseCanopy,
  ProductLogo,
  EndRotorBlade,
  EndFigures,
  EndBowingPart,
  EndHead,
  EndHat,
  Count
};

constexpr int kMeshCount = 128;
static_assert(static_cast<int>(MeshId::Count) == kMeshCount, "exactly 128 models");

// Defined by the generated data.
extern const Mesh kMeshRecords[kMeshCount];

// Indices other code depends on.
#define QD_MESH_AT(name, index) static_assert(static_cast<int>(MeshId::name) == index, #name)
QD_MESH_AT(VentilatorBox, 7); QD_MESH_AT(PalmModel, 15); QD_MESH_AT(PoolWater, 18);
QD_MESH_AT(Quad, 19); QD_MESH_AT(RoofEdge_Lo, 21); QD_MESH_AT(TreeCrown, 25);
QD_MESH_AT(WallsBlock, 27); QD_MESH_AT(WallsTwinTerraces, 33); QD_MESH_AT(NeonPanel, 34);
QD_MESH_AT(SkylightPyramid, 39); QD_MESH_AT(ParkingBays, 48); QD_MESH_AT(CornerTile, 49);
QD_MESH_AT(Barn, 57); QD_MESH_AT(Shed, 59); QD_MESH_AT(HayStack, 62); QD_MESH_AT(Helipad, 66);
QD_MESH_AT(Fence, 69); QD_MESH_AT(Combine, 72); QD_MESH_AT(RoadEdge, 73);
QD_MESH_AT(HullBow, 74); QD_MESH_AT(BridgeTop, 80); QD_MESH_AT(RadarBar, 82);
QD_MESH_AT(RoadMid, 84); QD_MESH_AT(QuayWall, 85); QD_MESH_AT(RoadMid2, 87);
QD_MESH_AT(AwningModel, 89); QD_MESH_AT(SmallCar, 90); QD_MESH_AT(ControlStick, 103);
QD_MESH_AT(CraneModel, 104); QD_MESH_AT(Pier, 107); QD_MESH_AT(FountainBasin, 110);
QD_MESH_AT(Statue, 112); QD_MESH_AT(ChopperBody, 113); QD_MESH_AT(EndHat, 127);
#undef QD_MESH_AT
