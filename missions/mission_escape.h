#pragma once
// Mission 0, the prologue: take off from the landed start, collect ammunition
// and fuel from the special site's towers (guards and police about), fly home
// and land on the home pad.
#include "missions/mission2.h"

class Mission_the_escape : public Mission2 {
public:
  u8 ammoPlaced = 0;
  u8 repairPlaced = 0;
  u8 fuelPlaced = 0;
  u8 tookOff = 0;
  u32 pickups = 0; // notifying power-ups collected

  Mission_the_escape();

  void onSiteBuilding(u32 random15, Node* building, i32 ordinal) override;
  void onSiteArea(u32 random15, Node* node, i32 index) override;
  void onTakeOff() override;
  void onMustLandLanding() override;
  void onPowerUpCollected(i32 kind) override;
};

// Where the helicopter stands at the start.
extern const Vec3 kEscapeStart;

extern const char* const kEscapeMessageTakeOff;
extern const char* const kEscapeMessageFind;
extern const char* const kEscapeMessageHome;

QD_POOLED(Mission_the_escape);
