#pragma once
// Any textured model a mission names as a target (a building part, a radar,
// a tank farm): it takes damage like a container but single and without
// armour, bursts like one and leaves its wreck model under its child id.
#include "base/math.h"
#include "base/types.h"
#include "engine/egg.h"
#include "engine/marker.h"
#include "engine/node.h"
#include "engine/pool.h"
#include "forces/destroyable_egg.h"

struct Mesh;
class Message;

// What a sleeping target keeps; copied whole.
struct GenMeshShadowTargetState {
  RandomState seed{0};
  f32 maxHitPoints = 0.0f;
  f32 hitPoints = 0.0f;
  f32 armour = 0.0f;
  const Mesh* mesh = nullptr;
  const Mesh* wreckMesh = nullptr;  // null: an invisible wreck that only holds the place
  u32 collisionKinds = 0;
  u16 textureId = 0;
  u16 wreckTextureId = 0;
  i8 powerUpKind = -1;
  u8 missionTag = 0;
  u8 persistent = 0;
  u8 textureRepeat = 0;
};

class GenMeshShadowTarget : public Node, public GenMeshShadowTargetState, public Marker {
 public:
  GenMeshShadowTarget(RandomState seed, const Mesh* mesh, const Mesh* wreckMesh, f32 hitPoints, u16 textureId,
                      u16 wreckTextureId, u8 textureRepeat, const Placement* placement, u32 collisionKinds);
  // Rebuilt from an egg; the hatch places it.
  explicit GenMeshShadowTarget(const GenMeshShadowTargetState* saved);

  void receive(Message* msg) override;
  void onMessage(Message* msg) override;
  void release() override;
  void onTransformed() override;
  void draw() override;
  void drawShadow() override;
  void collide(CollisionQuery* query) override;
  void getPosition(Vec3* out) override;

  static void explode(GenMeshShadowTarget* target);

 private:
  // Fresh and rebuilt targets alike take part in collisions only when solid.
  void enableCollideWhenSolid();
};
QD_POOLED(GenMeshShadowTarget);

class EggGenMeshShadowTarget : public DestroyableEgg<GenMeshShadowTarget, GenMeshShadowTargetState> {
 public:
  using DestroyableEgg::DestroyableEgg;
};
QD_POOLED(EggGenMeshShadowTarget);
