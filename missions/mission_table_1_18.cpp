// The factory rows of chapters 1-3 (book indexes 1-18, in order).
#include "missions/chapter1.h"
#include "missions/chapter2.h"
#include "missions/chapter3.h"
#include "missions/mission_factory.h"

// Serves indexes 1 to 18 from rows 0 to 17, so inserting a row in the middle would shift the
// missions after it by one index. The entries are only function addresses: filling the table
// constructs no mission, and a pool block is taken when a maker is called.
const MissionMaker kMissionMakers1to18[18] = {
    &makeMission<Mission_the_bruno_embarrassment>,
    &makeMission<Mission_a_day_in_court>,
    &makeMission<Mission_the_sullivan_show>,
    &makeMission<Mission_a_colombian_cruise>,
    &makeMission<Mission_the_irish_gold>,
    &makeMission<Mission_the_puerto_rican_stampede>,
    &makeMission<Mission_the_sicilian_way>,
    &makeMission<Mission_a_tragic_accident>,
    &makeMission<Mission_rocking_the_boat>,
    &makeMission<Mission_the_barbecue>,
    &makeMission<Mission_boxing_night>,
    &makeMission<Mission_dirty_business>,
    &makeMission<Mission_grease_day>,
    &makeMission<Mission_sharks_out>,
    &makeMission<Mission_bad_birthday>,
    &makeMission<Mission_roast_stallion>,
    &makeMission<Mission_manila_bay>,
    &makeMission<Mission_the_heist>,
};
