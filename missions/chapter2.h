#pragma once
// Chapter 2 (book indexes 7-12). The Sicilian Way and A Tragic Accident keep
// the mission seed after construction: their second phase draws on from
// where the constructor stopped.
#include "missions/mission2.h"
#include "missions/mission_frame.h"

class Mission_the_sicilian_way : public Mission2 {
public:
  i32 targetsLeft = 0;
  u8 phase = 0;  // 1 once the four riders are down and the armed car is out
  MissionSeed seed;
  Mission_the_sicilian_way();
  void onTaggedDestroyed(i32 tag) override;
};

class Mission_a_tragic_accident : public Mission2 {
public:
  i32 targetsLeft = 0;
  u8 phase = 0;  // 1 once the car is destroyed and the witnesses alarmed
  MissionSeed seed;
  Mission_a_tragic_accident();
  void addTargets(i32 count) override;
  void onTaggedDestroyed(i32 tag) override;
  i32 pickPowerUp(u32* seed) override;
};

class Mission_rocking_the_boat : public Mission2 {
public:
  i32 targetsLeft = 0;
  Mission_rocking_the_boat();
  void onTaggedDestroyed(i32 tag) override;
};

class Mission_the_barbecue : public Mission2 {
public:
  Mission_the_barbecue();
  void onTaggedDestroyed(i32 tag) override;
  i32 pickPowerUp(u32* seed) override;
};

class Mission_boxing_night : public Mission2 {
public:
  Mission_boxing_night();
  void onTaggedDestroyed(i32 tag) override;
  i32 pickPowerUp(u32* seed) override;
};

class Mission_dirty_business : public Mission2 {
public:
  i32 targetsLeft = 0;
  Mission_dirty_business();
  void onTaggedDestroyed(i32 tag) override;
};

// Mission 8's message when the witnesses are out.
extern const char* const kTragicWitnessMessage;

QD_POOLED(Mission_the_sicilian_way);
QD_POOLED(Mission_a_tragic_accident);
QD_POOLED(Mission_rocking_the_boat);
QD_POOLED(Mission_the_barbecue);
QD_POOLED(Mission_boxing_night);
QD_POOLED(Mission_dirty_business);
