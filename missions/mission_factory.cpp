/*
 * Turns a book index into a pooled mission: missionMaker picks the maker by range, index 19 giving
 * row 0 of the second table.
 */
#include "missions/mission_factory.h"

#include "missions/mission_escape.h"

MissionMaker missionMaker(i32 index) {
  if (index == 0) return &makeMission<Mission_the_escape>;
  if (index >= 1 && index <= 18) return kMissionMakers1to18[index - 1];
  if (index >= 19 && index <= 37) return kMissionMakers19to37[index - 19];
  return nullptr;
}

Mission* createMission(i32 index) {
  MissionMaker make = missionMaker(index);
  return make ? make() : nullptr;
}
