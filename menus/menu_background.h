#pragma once
// The animated backdrops behind the front-end screens: a node under
// GameGlobals::screenRoot that animates in its act and draws in the opaque
// pass, before any 2-D item. Screens create them directly; story scripts
// choose one with SetBackdrop.
#include "engine/actor.h"
#include "base/math.h"
#include "engine/node.h"
#include "base/types.h"

class MenuBackground : public Node, public virtual Actor {
public:
  // Off the actor list, then the node's release.
  void release() override;
  // Hangs the backdrop under GameGlobals::screenRoot (no growth, last index).
  void attachToScreen();
};

struct BambooStalk {
  f32 parallax;  // share of the renderer's eye offset added to both ends
  f32 topX;
  f32 topPhase;
  f32 topAmplitude;
  f32 bottomX;
  f32 bottomPhase;
  f32 bottomAmplitude;
  f32 speed;            // phase advance per tick of both ends
  f32 corners[4][2];    // the quad of the last draw
  u32 tile;             // 0-7
};

// Swaying bamboo under a green veil (logo, credits, advertising page).
class BackgroundBamboo : public MenuBackground {
public:
  static constexpr int kStalks = 15;
  BambooStalk stalks[kStalks];

  // Reseeds the shared C-library generator with 2, so the stalks always
  // stand in the same places (and later users of it see a fixed sequence).
  BackgroundBamboo();
  void act() override;
  void draw() override;
};

// An endless zoom toward a ground picture below the camera (main menu).
class BackgroundFreefall : public MenuBackground {
public:
  f32 zoom = 0;       // 0 to 60
  f32 swayPhase = 0;

  explicit BackgroundFreefall(const Placement* at);
  void act() override;
  void draw() override;
};

// A slowly drifting cloud plane (guide).
class BackgroundSky : public MenuBackground {
public:
  f32 scroll = 0;

  explicit BackgroundSky(const Placement* at);
  void act() override;
  void draw() override;
};

// Rippling sea with cloud reflections and glints (mission book).
class BackgroundSea : public MenuBackground {
public:
  f32 scroll = 0;

  explicit BackgroundSea(const Placement* at);
  void act() override;
  void draw() override;
};

QD_POOLED(BackgroundBamboo);
QD_POOLED(BackgroundFreefall);
QD_POOLED(BackgroundSky);
QD_POOLED(BackgroundSea);
