#pragma once
// Builds the mission of a book index. The classes come from two chapter
// tables, each defined in its own file (missions/mission_table_1_18.cpp and
// missions/mission_table_19_37.cpp) so that the chapters fill their rows
// without touching one shared line; index 0 is The Escape.
#include "base/types.h"
#include "engine/pool.h"
#include "rules/mission.h"

constexpr int kMissionCount = 38;

typedef Mission* (*MissionMaker)();

// A maker for a mission class: a pool block of the class's size, constructed.
template <class T>
Mission* makeMission() {
  return poolNew<T>();
}

// Rows 1-18 and 19-37; a null row builds nothing.
extern const MissionMaker kMissionMakers1to18[18];
extern const MissionMaker kMissionMakers19to37[19];

// The maker of an index, null outside 0-37 or for a row not filled yet.
MissionMaker missionMaker(i32 index);

// Null (and no mission set) for an index outside 0-37, an empty row or an
// empty pool.
Mission* createMission(i32 index);
