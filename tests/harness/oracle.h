#pragma once
// The oracle driver: plays a running mission to its outcome through the
// world's own interfaces, not the controls. It lifts the helicopter off,
// puts it near the radar markers so the city builds what they point at,
// drops it through power-ups, sends strong blasts at every tagged object
// and sets it down on marked pads, until the governor decides the mission.
// Random traffic is not repeatable, so callers check outcomes only.
#include "base/types.h"
#include "base/math.h"

class Harness;
class Node;

struct OracleResult {
  bool completed = false;
  bool failed = false;
  u32 ticks = 0;       // ticks run until the decision (or the limit)
  u32 blasts = 0;      // tagged objects blasted
  u32 pickups = 0;     // drops through a power-up
  u32 landings = 0;    // set-downs on a marked pad
  u32 slowLandings = 0; // set-downs that missed the pad and came down onto it slowly
};

class OracleDriver {
public:
  explicit OracleDriver(Harness& h) : h_(h) {}

  // Runs until the governor reports an outcome or maxTicks have run.
  OracleResult play(u32 maxTicks);

  // Moves the helicopter to p at rest (placement and last position, no speed).
  static void placePlayer(const Vec3& p);
  // The world position of a node (translation of its world matrix).
  static Vec3 worldPosition(const Node* node);
  // Every node under the world root whose mission-tag byte is set.
  static void collectTagged(Node* node, Node** out, u32* count, u32 capacity);

private:
  bool decided() const;
  void step(OracleResult* r);

  Harness& h_;
  u32 pickupTries_ = 0;
};
