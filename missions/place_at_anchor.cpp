#include "missions/place_at_anchor.h"

#include "city/road.h"
#include "engine/globals.h"
#include "engine/node.h"

namespace {

constexpr int kMaxPath = 32;

Node* childWithId(Node* parent, u16 id) {
  for (Node* c = parent->firstChild; c; c = c->nextSibling)
    if (c->childId == id) return c;
  return nullptr;
}

// A street that is detached, water-side or closed is no place for a record
// aimed at the street itself: Road::lay hands it the records waiting for its
// id. A path that goes on through a laid quay street leads to what stands on
// the quay, and waiting above the street there would hold the record until
// the whole area is built again.
bool counts(Node* child, bool last) {
  if (!child) return false;
  if (Road* road = dynamic_cast<Road*>(child)) {
    if (!road->parent) return false;
    if (last && (road->flags & (RoadFlags::WaterSide | RoadFlags::Closed))) return false;
  }
  return true;
}

} // namespace

Node* walkAnchorPath(const MissionAnchor* anchor, int* idsWalked) {
  u16 ids[kMaxPath];
  int n = anchorPathIds(anchor, ids, kMaxPath);
  if (n > kMaxPath) n = kMaxPath;
  Node* node = GameGlobals::cityRoot;
  int k = 0;
  while (node && k < n) {
    Node* child = childWithId(node, ids[k]);
    if (!counts(child, k == n - 1)) break;
    node = child;
    k++;
  }
  if (idsWalked) *idsWalked = k;
  return node;
}

void placeAtAnchor(const MissionAnchor* anchor, EggMod* egg) {
  if (!egg) return;
  egg->position = Vec3{anchor->position[0], anchor->position[1], anchor->position[2]};
  u16 ids[kMaxPath];
  int n = anchorPathIds(anchor, ids, kMaxPath);
  Node* node = GameGlobals::cityRoot;
  if (!node || n > kMaxPath) {
    // Nowhere to wait: the record could never be applied.
    egg->release();
    return;
  }
  int k = 0;
  for (; k < n; k++) {
    Node* child = childWithId(node, ids[k]);
    if (!counts(child, k == n - 1)) break;
    node = child;
  }
  if (k == n) {
    egg->apply(node);
    return;
  }
  if (k == n - 1) {
    egg->childId = ids[k];
    egg->nextEgg = node->eggs;
    node->eggs = egg;
    return;
  }
  Basket* basket = node->getOrAddBasket(ids[k]);
  for (int j = k + 1; j < n - 1; j++) basket = basket->getOrAddChildBasket(ids[j]);
  egg->childId = ids[n - 1];
  egg->nextEgg = basket->eggs;
  basket->eggs = egg;
}

void placeAtAnchor(int index, EggMod* egg) {
  if (index < 0 || index >= kMissionAnchorCount) {
    if (egg) egg->release();
    return;
  }
  placeAtAnchor(&missionAnchors[index], egg);
}
