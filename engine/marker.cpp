/*
 * Keeps radar markers on an intrusive list, where prev addresses the pointer that leads to a
 * marker, so unlinking needs no search.
 */
#include "engine/marker.h"

#include "engine/globals.h"

void Marker::setKind(Marker* m, u32 kind) {
  if (m->kind == 0 && kind != 0) {
    m->next = GameGlobals::markers;
    if (m->next) m->next->prev = &m->next;
    GameGlobals::markers = m;
    m->prev = &GameGlobals::markers;
  } else if (m->kind != 0 && kind == 0 && m->prev) {
    *m->prev = m->next;
    if (m->next) m->next->prev = m->prev;
    m->prev = nullptr;
    m->next = nullptr;
  }
  m->kind = kind;
}
