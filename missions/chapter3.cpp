/*
 * Runs six missions that share one flow: the constructor has setUpMission place the rows for its
 * number and keeps the returned target count, then each tagged kill goes to winOnCountDown, which
 * works on that count through a pointer. The number passed to setUpMission is what ties a class to
 * its rows.
 */
#include "missions/chapter3.h"

#include "missions/chapter_rows.h"
#include "missions/mission_frame.h"

Mission_grease_day::Mission_grease_day() { targetsLeft = chapter_rows::setUpMission(13); }
void Mission_grease_day::onTaggedDestroyed(i32 tag) { winOnCountDown(this, &targetsLeft, tag); }

Mission_sharks_out::Mission_sharks_out() { targetsLeft = chapter_rows::setUpMission(14); }
void Mission_sharks_out::onTaggedDestroyed(i32 tag) { winOnCountDown(this, &targetsLeft, tag); }

Mission_bad_birthday::Mission_bad_birthday() { targetsLeft = chapter_rows::setUpMission(15); }
void Mission_bad_birthday::onTaggedDestroyed(i32 tag) { winOnCountDown(this, &targetsLeft, tag); }

Mission_roast_stallion::Mission_roast_stallion() { targetsLeft = chapter_rows::setUpMission(16); }
void Mission_roast_stallion::onTaggedDestroyed(i32 tag) { winOnCountDown(this, &targetsLeft, tag); }

Mission_manila_bay::Mission_manila_bay() { targetsLeft = chapter_rows::setUpMission(17); }
void Mission_manila_bay::onTaggedDestroyed(i32 tag) { winOnCountDown(this, &targetsLeft, tag); }

Mission_the_heist::Mission_the_heist() { targetsLeft = chapter_rows::setUpMission(18); }
// Works on the same counter as the kills, so targets that turn up after set-up also have to be
// destroyed.
void Mission_the_heist::addTargets(i32 count) { countTargets(&targetsLeft, count); }
void Mission_the_heist::onTaggedDestroyed(i32 tag) { winOnCountDown(this, &targetsLeft, tag); }
