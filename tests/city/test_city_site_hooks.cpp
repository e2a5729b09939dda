// The building site's hooks in the whole streamed city, as a mission sees
// them: flying onto the site at cell (-123, -191) reports the site's area
// once and its buildings with ordinals 0, 1, ...; flying away and back
// rebuilds it and reports the same values again, with everything built.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "city/city_view.h"
#include "city/city_world.h"
#include "tests/city/recording_mission.h"
#include "tests/city/stand_in_units.h"

namespace {

using Hook = RecordingMission::Hook;

std::vector<RecordingMission::Call> siteCalls(const RecordingMission& m) {
  std::vector<RecordingMission::Call> out;
  for (const auto& c : m.calls)
    if (c.hook == Hook::SiteArea || c.hook == Hook::SiteBuilding) out.push_back(c);
  return out;
}

TEST(CitySiteHooks, OncePerBuildWithOrdinalsAndTheSameValuesOnARebuild) {
  CityWorld::ensureWorld();
  spawnTableUseStandIns();
  Mission* kept = GameGlobals::mission;
  RecordingMission mission;
  GameGlobals::mission = &mission;
  CityWorld city;
  city.create();

  const f32 x = -1230.0f, z = -1910.0f;
  std::vector<RecordingMission::Call> first;
  for (int visit = 0; visit < 3; ++visit) {
    SCOPED_TRACE("visit " + std::to_string(visit));
    mission.clear();
    city.streamTo(x, z);
    city.forceLazyBuilds();
    std::vector<RecordingMission::Call> calls = siteCalls(mission);
    int areas = 0;
    i32 next = 0;
    for (const auto& c : calls) {
      if (c.hook == Hook::SiteArea) {
        ++areas;
        EXPECT_EQ(next, 0) << "the area comes before its buildings";
      } else {
        EXPECT_EQ(c.index, next) << "ordinals count up from 0";
        ++next;
      }
      EXPECT_LT(c.value, 32768u);
    }
    EXPECT_EQ(areas, 1);
    EXPECT_GT(next, 0);
    if (visit == 0) {
      first = calls;
    } else {
      ASSERT_EQ(calls.size(), first.size());
      for (size_t i = 0; i < calls.size(); ++i) {
        EXPECT_EQ(calls[i].hook, first[i].hook);
        EXPECT_EQ(calls[i].value, first[i].value);
        EXPECT_EQ(calls[i].index, first[i].index);
      }
    }
    // Staying put builds nothing again.
    mission.clear();
    city.streamTo(x + 5.0f, z);
    city.forceLazyBuilds();
    EXPECT_TRUE(siteCalls(mission).empty());
    // Away until the site leaves the window; the next visit flies back.
    flyCells(city, x, z, 0, 60);
  }
  city.destroy();
  GameGlobals::mission = kept;
}

}  // namespace
