#pragma once
// Chapter 6 of the mission book (indexes 31-36) and the epilogue (37).
#include "base/types.h"
#include "missions/mission2.h"

class Mission_fall_of_the_irish_regime : public Mission2 {
public:
  Mission_fall_of_the_irish_regime();
  void onTaggedDestroyed(i32 tag) override;
};

class Mission_frail_wings_of_icarus : public Mission2 {
public:
  Mission_frail_wings_of_icarus();
  void onTaggedDestroyed(i32 tag) override;
};

class Mission_the_final_curtain : public Mission2 {
public:
  Mission_the_final_curtain();
  void onTaggedDestroyed(i32 tag) override;
};

// Two waves: two tanks and two aircraft, then three armed cars.
class Mission_the_fall_from_power : public Mission2 {
public:
  i32 targetsLeft = 0;
  u8 phase;  // 0 first wave, 1 second
  u32 seed;  // the mission seed, kept for the second wave
  Mission_the_fall_from_power();
  void addTargets(i32 count) override;
  void onTaggedDestroyed(i32 tag) override;
};

class Mission_dismantling_the_cartel : public Mission2 {
public:
  i32 targetsLeft = 0;
  Mission_dismantling_the_cartel();
  void addTargets(i32 count) override;
  void onTaggedDestroyed(i32 tag) override;
};

class Mission_sweet_dreams : public Mission2 {
public:
  i32 targetsLeft = 0;
  Mission_sweet_dreams();
  void addTargets(i32 count) override;
  void onTaggedDestroyed(i32 tag) override;
};

// The last mission: 36 men, then a forced landing that ends the story.
class Mission_a_walk_in_the_park : public Mission2 {
public:
  i32 targetsLeft = 0;
  Mission_a_walk_in_the_park();
  void onMustLandLanding() override;
  void addTargets(i32 count) override;
  void onTaggedDestroyed(i32 tag) override;
};

extern const char* const kWalkInTheParkLand;

QD_POOLED(Mission_fall_of_the_irish_regime);
QD_POOLED(Mission_frail_wings_of_icarus);
QD_POOLED(Mission_the_final_curtain);
QD_POOLED(Mission_the_fall_from_power);
QD_POOLED(Mission_dismantling_the_cartel);
QD_POOLED(Mission_sweet_dreams);
QD_POOLED(Mission_a_walk_in_the_park);
