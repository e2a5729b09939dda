#pragma once
// The sleeping form of a destroyable target that was hit (containers, mesh
// targets): the target's state copied whole, its angles and the radar marker
// it had. Hatching rebuilds the target from the state where the egg lies.
#include "base/math.h"
#include "base/types.h"
#include "engine/egg.h"
#include "engine/marker.h"
#include "engine/node.h"
#include "engine/pool.h"

template <class Target, class State>
class DestroyableEgg : public Egg, public Marker {
 public:
  State state;
  f32 pitch = 0.0f, yaw = 0.0f, roll = 0.0f;
  u32 keptKind = 0;

  explicit DestroyableEgg(const Placement* p) {
    nextEgg = nullptr;
    position = Vec3{p->x, p->y, p->z};
    childId = 0;
    kind = MarkerKind::None;
    state.seed.seed = 0;
    pitch = p->pitch;
    yaw = p->yaw;
    roll = p->roll;
  }

  void hatch(Node* parent, int id) override {
    Target* t = poolNew<Target>(&state);
    Vec3 local;
    transformPoint(&local, &parent->inverseWorld, &position);
    t->placement = Placement{local.x, local.y, local.z, pitch, yaw, roll};
    Node::addChild(parent, t, true, id, true);
    const u32 kept = keptKind;
    if (kind != MarkerKind::None) Marker::setKind(this, MarkerKind::None);
    if (kept != MarkerKind::None) Marker::setKind(t, kept);
    poolFree(this);
  }
  void release() override { releaseMarkedEgg(this); }
  void getPosition(Vec3* out) override { *out = position; }
};

// The release of a destroyable target: one that was hit leaves an EggT under
// its child id (a sleeping target stays on the radar where it was); then its
// marker goes and the node is released.
template <class EggT, class Target>
void releaseDestroyable(Target* t) {
  if (t->persistent && t->parent) {
    EggT* egg = poolNew<EggT>(&t->placement);
    t->getPosition(&egg->position);
    egg->state = *static_cast<const decltype(egg->state)*>(t);
    egg->keptKind = t->kind;
    egg->childId = t->childId;
    egg->nextEgg = t->parent->eggs;
    t->parent->eggs = egg;
    Marker::setKind(egg, t->kind);
  }
  if (t->kind != MarkerKind::None) Marker::setKind(t, MarkerKind::None);
  t->Node::release();
}
