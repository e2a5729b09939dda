#pragma once
// A mission that does nothing but write down the hooks the city calls, in
// order, so tests can check when and with what the city reports.
#include <string>
#include <vector>

#include "rules/mission.h"

class RecordingMission : public Mission {
public:
  enum class Hook { SiteBuilding, SiteArea, TakeOff, MustLandLanding, PowerUpCollected, AddTargets, TaggedDestroyed, PopulateRoad };

  struct Call {
    Hook hook;
    u32 value;     // random15, kind, count or tag
    Node* node;    // building or site node
    i32 index;     // ordinal or site index
    Road* road = nullptr;
  };

  std::vector<Call> calls;

  void onSiteBuilding(u32 random15, Node* building, i32 ordinal) override {
    calls.push_back({Hook::SiteBuilding, random15, building, ordinal});
  }
  void onSiteArea(u32 random15, Node* node, i32 index) override {
    calls.push_back({Hook::SiteArea, random15, node, index});
  }
  void onTakeOff() override { calls.push_back({Hook::TakeOff, 0, nullptr, 0}); }
  void onMustLandLanding() override { calls.push_back({Hook::MustLandLanding, 0, nullptr, 0}); }
  void onPowerUpCollected(i32 kind) override {
    calls.push_back({Hook::PowerUpCollected, static_cast<u32>(kind), nullptr, 0});
  }
  void addTargets(i32 count) override { calls.push_back({Hook::AddTargets, static_cast<u32>(count), nullptr, 0}); }
  void onTaggedDestroyed(i32 tag) override {
    calls.push_back({Hook::TaggedDestroyed, static_cast<u32>(tag), nullptr, 0});
  }
  void populateRoad(Road* road) override {
    calls.push_back({Hook::PopulateRoad, 0, nullptr, 0, road});
  }

  std::vector<Call> callsOf(Hook hook) const {
    std::vector<Call> out;
    for (const Call& c : calls)
      if (c.hook == hook) out.push_back(c);
    return out;
  }
  void clear() { calls.clear(); }
};
