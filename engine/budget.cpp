/*
 * Keeps a doubly linked list, newest at the head, within a fixed number of places; adding to a
 * full list evicts the tail.
 */
#include "engine/budget.h"

bool BudgetList::contains(const BudgetList* list, const BudgetObject* obj) {
  // A sole member has no neighbours, so only the head test finds it.
  return obj->prev || obj->next || list->head == obj;
}

void BudgetList::add(BudgetList* list, BudgetObject* obj) {
  if (list->free == 0 && list->tail) {
    BudgetObject* victim = list->tail;
    list->tail = victim->prev;
    if (list->tail) {
      list->tail->next = nullptr;
    } else {
      list->head = nullptr;
    }
    victim->prev = nullptr;
    victim->next = nullptr;
    list->free += 1;
    // Links and count are settled before this call, so a remove made from evict finds a non-member
    // and does nothing.
    victim->evict();
  }
  obj->prev = nullptr;
  obj->next = list->head;
  if (list->head) {
    list->head->prev = obj;
  } else {
    list->tail = obj;
  }
  list->head = obj;
  list->free -= 1;
}

void BudgetList::remove(BudgetList* list, BudgetObject* obj) {
  if (!contains(list, obj)) return;
  if (obj->prev) {
    obj->prev->next = obj->next;
  } else {
    list->head = obj->next;
  }
  if (obj->next) {
    obj->next->prev = obj->prev;
  } else {
    list->tail = obj->prev;
  }
  obj->prev = nullptr;
  obj->next = nullptr;
  list->free += 1;
}
