#pragma once
// Bounded decal lists: the oldest member is pushed out when no place is free.
#include "base/types.h"

class BudgetObject {
public:
  BudgetObject* prev = nullptr; // toward the newer members
  BudgetObject* next = nullptr; // toward the older members

  // Called after the budget has already taken the object out of its list: the
  // object leaves the scene and returns its block.
  virtual void evict() = 0;

protected:
  BudgetObject() = default;
  ~BudgetObject() = default;
};

class BudgetList {
public:
  BudgetObject* head = nullptr; // newest
  BudgetObject* tail = nullptr; // oldest
  u16 free;                     // places left

  constexpr explicit BudgetList(u16 places) : free(places) {}

  static void add(BudgetList* list, BudgetObject* obj);
  // A member that ends for another reason leaves its list: links mended, one
  // more free place. Does nothing for an object that is not in the list (an
  // evicted one), so an eviction is never counted twice.
  static void remove(BudgetList* list, BudgetObject* obj);
  static bool contains(const BudgetList* list, const BudgetObject* obj);
};
