// The factory rows of chapters 4-6 and the epilogue (book indexes 19-37, in order).
#include "missions/chapter4.h"
#include "missions/chapter5.h"
#include "missions/chapter6.h"
#include "missions/mission_factory.h"

// Row n holds the maker for index n + 19, so index 19 reads row 0 and index 37 reads row 18.
// Position is the only link between a mission and its index. The fixed size rejects an extra row
// when compiling, but a missing one becomes null and createMission then returns null.
const MissionMaker kMissionMakers19to37[19] = {
    makeMission<Mission_last_day_of_ruiz>,      makeMission<Mission_villa_borghese>,
    makeMission<Mission_carlos_the_tank>,       makeMission<Mission_dead_in_the_water>,
    makeMission<Mission_the_prison_riot>,       makeMission<Mission_dogfight>,
    makeMission<Mission_enter_national_guard>,  makeMission<Mission_show_night>,
    makeMission<Mission_the_police_network>,    makeMission<Mission_snow_white>,
    makeMission<Mission_flying_mad_dog>,        makeMission<Mission_mission_falcon>,
    makeMission<Mission_fall_of_the_irish_regime>, makeMission<Mission_frail_wings_of_icarus>,
    makeMission<Mission_the_final_curtain>,     makeMission<Mission_the_fall_from_power>,
    makeMission<Mission_dismantling_the_cartel>, makeMission<Mission_sweet_dreams>,
    makeMission<Mission_a_walk_in_the_park>,
};
