#pragma once
// The shape every mission constructor shares (helicopter, load-out, the
// mission seed, modifier records, scattered power-ups, opening message) and
// the shared win rules the missions hook into onTaggedDestroyed/addTargets.
#include "base/math.h"
#include "base/types.h"
#include "missions/mission2.h"

class Chopper;
class PowerUp;

// The constructor's seed: index x 12389 + 3215, stepped once before each use.
class MissionSeed {
public:
  u32 s;
  explicit MissionSeed(u32 missionIndex) : s(missionIndex * 12389u + 3215u) {}
  // One step, then its 15-bit output (a launch modifier's seed, a power-up's
  // point, an aircraft's seed).
  u32 next15() {
    s = nextSeed(s);
    return seedOutput(s);
  }
  // One step for a random occupant look (0-3), taken before the seed.
  i8 nextLook() { return (i8)((next15() * 4) >> 15); }
};

// The world position and the street-level point of missionAnchors[index].
Vec3 anchorPosition(int index);
Vec3 anchorGroundPoint(int index);

// The helicopter at (x, y, z) with angles 0, stored in GameGlobals::player
// and attached under the world root. Null when the pool gives nothing.
Chopper* startChopper(const Vec3* at, u8 landed);
// On the home pad: anchor 0's x and z at height 73.0486, landed.
Chopper* startOnHomePad(Vec3* startPoint);
// In the air over an anchor: its x and z at the given height, not landed.
Chopper* startInAir(int anchorIndex, Vec3* startPoint, f32 height = 100.0f);

// One mission power-up: steps the seed, scatters it between a and b (150
// units), never expires, comes back skillFactor x 50 x 30 ticks after pickup;
// an anonymous child of the units layer.
PowerUp* scatterPowerUp(MissionSeed* seed, u8 kind, const Vec3* a, const Vec3* b);

// A pickPowerUp hook's one step of the caller's seed: kind when the low three
// bits of the new output are all 0 (one chance in 8), else -1.
i32 pickOneInEight(u32* seed, u8 kind);

// Through the governor when one is running.
void showMissionMessage(const char* text, f32 seconds);

// Tags 120-122 free their kind for the traffic and end the report there (true).
bool freeRandomAircraft(Mission2* mission, i32 tag);
// The target voice, 0.2 s later.
void playTargetVoice();

// The four shared hook bodies.
void winOnFirstTarget(Mission2* mission, i32 tag);
void winOnCountDown(Mission2* mission, i32* targetsLeft, i32 tag);
void winOnCountToZero(Mission2* mission, i32* targetsLeft, i32 tag);
inline void countTargets(i32* targetsLeft, i32 count) { *targetsLeft += count; }
