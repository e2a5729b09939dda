#pragma once
// Trees, palms and sunshades that the rotor wind pushes about: while drawn
// they wake (join the actor list), watch the player's helicopter and wobble
// away from it when it comes close, springing back over the next ticks.
// Out of view they sleep at once, off the actor list.
#include "base/math.h"
#include "engine/actor.h"
#include "engine/node.h"

struct Mesh;

// The trees' wobble chances: visual variation only, kept apart from the
// city's own generators. The game lets it run on; tests put it back.
struct TreeChances {
  static inline RandomState random = {1};

  // The seed back to 1.
  static void resetToStart();
};

// The wobble of five vertex groups (centre first, then four corners).
struct Sway5 {
  u32 timer = 0;  // ticks to the next distance check, or left of a wobble
  u32 lastDrawFrame = 0;
  u8 active = 0;
  u8 awake = 1;
  f32 displacement[5][3] = {};
  f32 velocity[5][3] = {};
};

class Tree : public Node, public virtual Actor {
public:
  RandomState seed;
  f32 scale;
  Sway5 sway;

  Tree(RandomState seed, f32 scale, const Placement* placement);  // placement y: the crown's height
  void onTransformed() override;
  void draw() override;
  void collide(CollisionQuery* query) override;
  void release() override;
  void act() override;
};

class Palm : public Node, public virtual Actor {
public:
  RandomState seed;  // also draws the wobble chances
  f32 scale;
  Sway5 sway;

  Palm(RandomState seed, f32 scale, const Placement* placement);  // placement y: the foot
  void onTransformed() override;
  void draw() override;
  void collide(CollisionQuery* query) override;
  void release() override;
  void act() override;
};

// A sunshade: one of three models by its seed; never hit by anything.
class Parasol : public Node, public virtual Actor {
public:
  RandomState seed;
  u32 timer = 0;
  u32 lastDrawFrame = 0;
  u8 active = 0;
  u8 awake = 1;
  const Mesh* mesh;
  f32 displacement[3] = {0.0f, 0.0f, 0.0f};
  f32 velocity[3] = {0.0f, 0.0f, 0.0f};

  Parasol(const Placement* placement, RandomState seed);
  void onTransformed() override;
  void draw() override;
  void drawShadow() override;
  void release() override;
  void act() override;
};

// The palm model's vertices moved by a wobble (17 positions), as drawn.
void palmWobbledPositions(const Sway5* sway, f32 scale, f32 out[17 * 3]);

QD_POOLED(Tree);
QD_POOLED(Palm);
QD_POOLED(Parasol);
