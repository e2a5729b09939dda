/*
 * Connects the six missions of the chapter to their set-up rows and to a shared win rule. Each
 * constructor runs setUpMission with its own index, and each destroyed tagged object is then
 * passed to the rule. Missions 2, 5 and 6 keep the returned target count and hand its address to
 * the rule; the others end on the first target and drop the count.
 */
#include "missions/chapter1.h"

#include "missions/chapter_rows.h"
#include "missions/mission_frame.h"

Mission_the_bruno_embarrassment::Mission_the_bruno_embarrassment() { chapter_rows::setUpMission(1); }
void Mission_the_bruno_embarrassment::onTaggedDestroyed(i32 tag) { winOnFirstTarget(this, tag); }

Mission_a_day_in_court::Mission_a_day_in_court() { targetsLeft = chapter_rows::setUpMission(2); }
void Mission_a_day_in_court::onTaggedDestroyed(i32 tag) { winOnCountToZero(this, &targetsLeft, tag); }

Mission_the_sullivan_show::Mission_the_sullivan_show() { chapter_rows::setUpMission(3); }
void Mission_the_sullivan_show::onTaggedDestroyed(i32 tag) { winOnFirstTarget(this, tag); }

Mission_a_colombian_cruise::Mission_a_colombian_cruise() { chapter_rows::setUpMission(4); }
void Mission_a_colombian_cruise::onTaggedDestroyed(i32 tag) { winOnFirstTarget(this, tag); }

Mission_the_irish_gold::Mission_the_irish_gold() { targetsLeft = chapter_rows::setUpMission(5); }
void Mission_the_irish_gold::onTaggedDestroyed(i32 tag) { winOnCountToZero(this, &targetsLeft, tag); }

Mission_the_puerto_rican_stampede::Mission_the_puerto_rican_stampede() { targetsLeft = chapter_rows::setUpMission(6); }
// Targets that join during the mission raise the same counter the win rule works on.
void Mission_the_puerto_rican_stampede::addTargets(i32 count) { countTargets(&targetsLeft, count); }
void Mission_the_puerto_rican_stampede::onTaggedDestroyed(i32 tag) { winOnCountToZero(this, &targetsLeft, tag); }
