#pragma once
// Chapter 4 of the mission book (indexes 19-24).
#include "base/types.h"
#include "missions/mission2.h"

class Node;

class Mission_last_day_of_ruiz : public Mission2 {
public:
  Mission_last_day_of_ruiz();
  void onTaggedDestroyed(i32 tag) override;
  i32 pickPowerUp(u32* seed) override;  // rifle ammunition, one chance in 8
};

class Mission_villa_borghese : public Mission2 {
public:
  i32 targetsLeft = 0;
  Mission_villa_borghese();
  void addTargets(i32 count) override;
  void onTaggedDestroyed(i32 tag) override;
};

class Mission_carlos_the_tank : public Mission2 {
public:
  Mission_carlos_the_tank();
  void onTaggedDestroyed(i32 tag) override;
};

class Mission_dead_in_the_water : public Mission2 {
public:
  Mission_dead_in_the_water();
  void onTaggedDestroyed(i32 tag) override;
};

// Nothing is placed at anchors: the special site's towers get prisoners and
// its ground six police cars as the city builds it, each counted once.
class Mission_the_prison_riot : public Mission2 {
public:
  i32 targetsLeft = 0;
  Mission_the_prison_riot();
  void onSiteBuilding(u32 random15, Node* building, i32 ordinal) override;
  void onSiteArea(u32 random15, Node* node, i32 index) override;
  void addTargets(i32 count) override;
  void onTaggedDestroyed(i32 tag) override;
};

class Mission_dogfight : public Mission2 {
public:
  Mission_dogfight();
  void onTaggedDestroyed(i32 tag) override;
};

QD_POOLED(Mission_last_day_of_ruiz);
QD_POOLED(Mission_villa_borghese);
QD_POOLED(Mission_carlos_the_tank);
QD_POOLED(Mission_dead_in_the_water);
QD_POOLED(Mission_the_prison_riot);
QD_POOLED(Mission_dogfight);
