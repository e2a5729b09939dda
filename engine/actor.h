#pragma once
// Something that acts once per tick. Usually a virtual base of the object.
//
// Order rule. An actor joins GameGlobals::actors through its Actor base:
// the most-derived constructor names `Actor(Actor::kLinkAtBirth)` in its
// initialiser list. Actor is a virtual base (or the first base that does
// anything), and C++ builds virtual bases before every other base, so the
// object is at the head of the list before any base part exists. Actors
// that a base constructor creates link ahead of it afterwards and so act
// before it within a tick; linking in the constructor body instead would
// put it ahead of them. Only the most-derived class's initialiser counts for
// a virtual base: a class derived from one that links names it again. A
// pooled actor that was never linked fails a debug check in poolNew.
#include "base/types.h"

class Node;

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

  struct LinkAtBirth {};
  static constexpr LinkAtBirth kLinkAtBirth{};

protected:
  // Unlinked; for intermediate classes and actors that start asleep.
  Actor() = default;
  explicit Actor(LinkAtBirth) { link(this); }
  ~Actor() = default;
};

// One pass of the actor walk of a tick.
void runActors();

// The release of every node that also acts (menu items, effect nodes):
// off the actor list first (the tick's cursor moves past it), then the
// node's own release with its children.
void releaseActorNode(Node* node, Actor* actor);
