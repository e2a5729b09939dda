/*
 * Declares the chapter's missions, which differ in how they are won. A class with targetsLeft
 * fills it in its constructor and wins when the count is used up; a class without it wins on its
 * first target.
 */
#pragma once
// Chapter 1 (book indexes 1-6): set up from their rows, then driven only by
// the shared win rules.
#include "missions/mission2.h"

class Mission_the_bruno_embarrassment : public Mission2 {
public:
  Mission_the_bruno_embarrassment();
  void onTaggedDestroyed(i32 tag) override;
};

class Mission_a_day_in_court : public Mission2 {
public:
  // Holds 0 until the constructor body stores the count that setUpMission returns.
  i32 targetsLeft = 0;
  Mission_a_day_in_court();
  void onTaggedDestroyed(i32 tag) override;
};

class Mission_the_sullivan_show : public Mission2 {
public:
  Mission_the_sullivan_show();
  void onTaggedDestroyed(i32 tag) override;
};

class Mission_a_colombian_cruise : public Mission2 {
public:
  Mission_a_colombian_cruise();
  void onTaggedDestroyed(i32 tag) override;
};

class Mission_the_irish_gold : public Mission2 {
public:
  i32 targetsLeft = 0;
  Mission_the_irish_gold();
  void onTaggedDestroyed(i32 tag) override;
};

class Mission_the_puerto_rican_stampede : public Mission2 {
public:
  i32 targetsLeft = 0;
  Mission_the_puerto_rican_stampede();
  // The one mission of this chapter that accepts targets added after set-up, so its count can grow
  // during play.
  void addTargets(i32 count) override;
  void onTaggedDestroyed(i32 tag) override;
};

QD_POOLED(Mission_the_bruno_embarrassment);
QD_POOLED(Mission_a_day_in_court);
QD_POOLED(Mission_the_sullivan_show);
QD_POOLED(Mission_a_colombian_cruise);
QD_POOLED(Mission_the_irish_gold);
QD_POOLED(Mission_the_puerto_rican_stampede);
