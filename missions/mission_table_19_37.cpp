// The factory rows of chapters 4-6 and the epilogue (book indexes 19-37, in order).
#include "missions/mission_factory.h"

const MissionMaker kMissionMakers19to37[19] = {};
