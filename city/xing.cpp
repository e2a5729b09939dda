/*
 * Edits straight chains of crossings, each link being two opposite roads: slot k leads to lower
 * coordinates and slot 2 + k to higher, with k 0 for x and 1 for z.
 */
#include "city/xing.h"

#include "city/road.h"

static i32 along(const Xing* c, int k) { return k == 0 ? c->x : c->z; }

void Xing::connect(Xing* from, Xing* to, bool alongX) {
  from->roads[alongX ? 2 : 3] = poolNew<Road>(from, to);
  to->roads[alongX ? 0 : 1] = poolNew<Road>(to, from);
}

Xing* Xing::findOrInsert(Xing* first, i32 x, i32 z, Xing* last, bool alongX) {
  int k = alongX ? 0 : 1;
  i32 t = alongX ? x : z;
  Xing* left = first;
  while (along(left->roads[2 + k]->to, k) <= t) left = left->roads[2 + k]->to;
  // The walks close in on t from both sides and meet on one crossing only when it sits at t.
  Xing* right = last;
  while (along(right->roads[k]->to, k) >= t) right = right->roads[k]->to;
  if (left == right) {
    left->refCount += 1;
    return left;
  }
  Xing* c = poolNew<Xing>(x, z, 1u);
  i32 lt = along(left, k), rt = along(right, k);
  // Ten length units per cell: a crossing at 4 between 2 and 7 gives 20 and 30 here, swapped for
  // the way back.
  c->roads[2 + k] = Road::splitAt(left->roads[2 + k], c, (u16)(10 * (t - lt)), (u16)(10 * (rt - t)));
  c->roads[k] = Road::splitAt(right->roads[k], c, (u16)(10 * (rt - t)), (u16)(10 * (t - lt)));
  return c;
}

void Xing::remove(Xing* c, bool alongX) {
  int k = alongX ? 0 : 1;
  Road* plus = c->roads[2 + k];
  Road* minus = c->roads[k];
  Xing* next = plus->to;
  Xing* prev = minus->to;
  Road* nextBack = next->roads[k];  // next -> c becomes next -> prev
  nextBack->to = prev;
  nextBack->length = (u16)(nextBack->length + minus->length);
  minus->release();
  Road* prevOn = prev->roads[2 + k];  // prev -> c becomes prev -> next
  prevOn->to = next;
  prevOn->length = (u16)(prevOn->length + plus->length);
  plus->release();
  poolFree(c);
}
