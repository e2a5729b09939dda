#pragma once
// Shipping containers on quays, ships and car parks. They take hits double,
// burst like a vehicle without mass, drop their power-up and leave a crushed
// container under their own child id, so a destroyed one stays destroyed.
#include "base/math.h"
#include "base/types.h"
#include "engine/egg.h"
#include "engine/marker.h"
#include "engine/node.h"
#include "engine/pool.h"
#include "forces/destroyable_egg.h"

class Message;

// What a sleeping container keeps; copied whole.
struct ContainerState {
  RandomState seed{0};
  f32 maxHitPoints = 0.0f;
  f32 hitPoints = 0.0f;
  f32 armour = 0.8f;
  u8 colour = 0;
  i8 powerUpKind = -1;
  u8 missionTag = 0;
  u8 persistent = 0;
};

// Paint rows by colour: diffuse r, g, b, a then ambient (half, alpha 1).
extern const f32 containerColours[8][8];

class Container : public Node, public ContainerState, public Marker {
 public:
  u8 far = 1;  // 1: the camera is far, no projected shadow

  // colour < 0: drawn at random after the power-up choice.
  Container(RandomState seed, i32 colour, const Placement* placement);
  // Rebuilt from an egg; the hatch places it.
  explicit Container(const ContainerState* saved);

  void receive(Message* msg) override;
  void onMessage(Message* msg) override;
  void release() override;
  void onTransformed() override;
  void draw() override;
  void drawShadow() override;
  void collide(CollisionQuery* query) override;
  void getPosition(Vec3* out) override;

  static void explode(Container* container);
};
QD_POOLED(Container);

// Hits and blasts pass on to the node only while the object still stands
// (shared by containers and mesh targets).
void receiveWhileStanding(Node* node, f32 hitPoints, Message* msg);

// The burst both containers and mesh targets end in. Fragments go under
// fragmentHolder; every draw comes from seed.
struct DestroyableBurst {
  Node* node;
  Marker* marker;
  RandomState* seed;
  u8* missionTag;
  i8 powerUpKind;
  i32 fragments;
  Node* fragmentHolder;
};
void explodeDestroyable(const DestroyableBurst* burst);

class EggContainer : public DestroyableEgg<Container, ContainerState> {
 public:
  using DestroyableEgg::DestroyableEgg;
};
QD_POOLED(EggContainer);

// The spawner step for a container under parent's next child id: a kept
// container hatches; otherwise a fresh one is built (and a waiting modifier
// applied to it).
void placeContainerStep(Node* parent, RandomState seed, const Placement* placement, i32 colour);

// Fills the spawn table's container entry.
void registerContainers();
