// The factory rows of chapters 1-3 (book indexes 1-18, in order).
#include "missions/mission_factory.h"

const MissionMaker kMissionMakers1to18[18] = {};
