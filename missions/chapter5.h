#pragma once
// Chapter 5 of the mission book (indexes 25-30).
#include "base/types.h"
#include "missions/mission2.h"

class Mission_enter_national_guard : public Mission2 {
public:
  i32 targetsLeft = 0;
  Mission_enter_national_guard();
  void onTaggedDestroyed(i32 tag) override;
};

class Mission_show_night : public Mission2 {
public:
  i32 targetsLeft = 0;
  Mission_show_night();
  void addTargets(i32 count) override;
  void onTaggedDestroyed(i32 tag) override;
};

class Mission_the_police_network : public Mission2 {
public:
  i32 targetsLeft = 0;
  Mission_the_police_network();
  void onTaggedDestroyed(i32 tag) override;
};

class Mission_snow_white : public Mission2 {
public:
  i32 targetsLeft = 0;
  Mission_snow_white();
  void onTaggedDestroyed(i32 tag) override;
};

class Mission_flying_mad_dog : public Mission2 {
public:
  Mission_flying_mad_dog();
  void onTaggedDestroyed(i32 tag) override;
};

// Operation Falcon: three groups of men on three roofs, counted apart; a
// cleared group opens its roof's pad, and three landings win.
class Mission_mission_falcon : public Mission2 {
public:
  u32 seed;          // the mission seed, kept after construction for the landings
  i32 landingsLeft;
  i32 groupLeft[3];  // men alive in groups 1-3
  Mission_mission_falcon();
  void onMustLandLanding() override;
  void onTaggedDestroyed(i32 tag) override;
};

extern const char* const kFalconAreaCleared;

QD_POOLED(Mission_enter_national_guard);
QD_POOLED(Mission_show_night);
QD_POOLED(Mission_the_police_network);
QD_POOLED(Mission_snow_white);
QD_POOLED(Mission_flying_mad_dog);
QD_POOLED(Mission_mission_falcon);
