/*
 * Declares six mission classes of one shape: a counter, a constructor that fills it and a hook
 * that reacts to tagged kills. One class also overrides addTargets, because its count can change
 * during play.
 */
#pragma once
// Chapter 3 (book indexes 13-18): set up from their rows; each counts its
// tagged kills down, The Heist also counting the officers who bail out.
#include "missions/mission2.h"

class Mission_grease_day : public Mission2 {
public:
  // The 0 lasts until the constructor stores setUpMission's result, which replaces the value
  // whole.
  i32 targetsLeft = 0;
  Mission_grease_day();
  void onTaggedDestroyed(i32 tag) override;
};

class Mission_sharks_out : public Mission2 {
public:
  i32 targetsLeft = 0;
  Mission_sharks_out();
  void onTaggedDestroyed(i32 tag) override;
};

class Mission_bad_birthday : public Mission2 {
public:
  i32 targetsLeft = 0;
  Mission_bad_birthday();
  void onTaggedDestroyed(i32 tag) override;
};

class Mission_roast_stallion : public Mission2 {
public:
  i32 targetsLeft = 0;
  Mission_roast_stallion();
  void onTaggedDestroyed(i32 tag) override;
};

class Mission_manila_bay : public Mission2 {
public:
  i32 targetsLeft = 0;
  Mission_manila_bay();
  void onTaggedDestroyed(i32 tag) override;
};

class Mission_the_heist : public Mission2 {
public:
  // Starts at 21: four parked police cars, two roaming ones and fifteen men.
  i32 targetsLeft = 0;
  Mission_the_heist();
  void addTargets(i32 count) override;
  void onTaggedDestroyed(i32 tag) override;
};

QD_POOLED(Mission_grease_day);
QD_POOLED(Mission_sharks_out);
QD_POOLED(Mission_bad_birthday);
QD_POOLED(Mission_roast_stallion);
QD_POOLED(Mission_manila_bay);
QD_POOLED(Mission_the_heist);
