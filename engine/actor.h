#pragma once
// Something that acts once per tick. Usually a virtual base of the object.
#include "engine/types.h"

class Actor {
public:
  Actor** prev = nullptr; // address of the link that points at this actor; null while unlinked
  Actor* next = nullptr;

  virtual void act() = 0;

  // Links at the head of GameGlobals::actors, so a new actor first acts in the
  // next tick. Linking a linked actor does nothing.
  static void link(Actor* a);
  // Moves GameGlobals::actorCursor past a first, so the tick's walk survives an
  // actor removing itself or its neighbour. Unlinking an unlinked actor does nothing.
  static void unlink(Actor* a);
  bool isLinked() const { return prev != nullptr; }

protected:
  Actor() = default;
  ~Actor() = default;
};

// One pass of the actor walk of a tick.
void runActors();
