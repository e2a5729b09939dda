#pragma once
// The screen of class T under the screen root, or null (backdrops, lines and
// streaks hang there too). Apart from the harness so that a program on the
// real platform can use it.
#include "engine/globals.h"
#include "engine/node.h"

template <class T>
T* screenOf() {
  for (Node* c = GameGlobals::screenRoot->firstChild; c; c = c->nextSibling)
    if (T* s = dynamic_cast<T*>(c)) return s;
  return nullptr;
}
