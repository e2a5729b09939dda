// Every weapon fired for 2,000 ticks in a small arena: a flat ground, a
// solid box, a glass tower with a skylight, a pond and a hostile target.
// The sanitizer build is the judge: nothing may be used after its release,
// whatever order projectiles, decals, trails and blasts end in. At the end
// the budgets still hold.
#include "weapons_fixture.h"
#include "effects/effects.h"
#include "weapons/weapons.h"

#include <cmath>
#include <vector>

TEST_F(WeaponsTest, EveryWeaponFiredForTwoThousandTicksInTheArena) {
  attach<SolidBox>(GameGlobals::unitsLayer, 20.0f, 5.0f, 0.0f, 5.0f, 5.0f, 5.0f,
                   CollisionKind::Solid | CollisionKind::Splinter);
  attach<SolidBox>(GameGlobals::unitsLayer, -20.0f, 10.0f, 0.0f, 4.0f, 10.0f, 4.0f,
                   CollisionKind::Solid | CollisionKind::Glass | CollisionKind::Skylight);
  attach<SolidBox>(GameGlobals::unitsLayer, 0.0f, -0.5f, 30.0f, 10.0f, 0.6f, 10.0f,
                   CollisionKind::Solid | CollisionKind::Water | CollisionKind::NoDecal);
  auto* target = attach<RecordingTarget>(GameGlobals::unitsLayer, 0.0f, 3.0f, -20.0f, 3.0f);
  RandomState r{1234};
  Node* homing = target;
  for (int t = 0; t < 2000; t++) {
    // A launcher circling the arena.
    const f32 a = (f32)(t * 0.05);
    Placement p;
    placementAt(&p, 30 * std::cos(a), 15.0f, 30 * std::sin(a));
    Vec3 toCentre{-p.x, -p.y + 3, -p.z};
    normalize(&toCentre);
    Vec3 jitter;
    randVector(&jitter, &r);
    const int w = t % 40;
    if (w == 0 || w == 1 || w == 2) {
      Vec3 v;
      vecScaled(&v, &toCentre, 3.0f);
      vecAddTo(&v, &jitter);
      Node::addChild(GameGlobals::effectsLayer, poolNew<Bullet>(&p, &v, (u8)(t & 1), 4.0f, 0.25f, nullptr), false, -1,
                     true);
    } else if (w == 5 && homing) {
      Vec3 v, dv;
      vecScaled(&v, &toCentre, 0.0f);  // from a standing launcher
      vecScaled(&dv, &toCentre, 3.0f);
      Node::addChild(GameGlobals::unitsLayer, poolNew<Missile>(homing, &p, &v, &dv, 0.1f, nullptr, (u8)1), false, -1,
                     true);
    } else if (w == 10) {
      Vec3 v, dv;
      vecScaled(&v, &toCentre, 1.0f);
      vecScaled(&dv, &toCentre, 3.0f);
      Node::addChild(GameGlobals::unitsLayer, poolNew<Missile>(&p, &v, &dv, 0.05f, jitter.x * 20, 0.0f, jitter.z * 20),
                     false, -1, true);
    } else if (w == 15) {
      Vec3 acc, v;
      vecScaled(&acc, &toCentre, 0.1f);
      vecScaled(&v, &toCentre, 1.0f);
      Node::addChild(GameGlobals::unitsLayer, poolNew<Rocket>(&p, &acc, &v), false, -1, true);
    } else if (w == 20) {
      Vec3 v{jitter.x * 0.5f, 0, jitter.z * 0.5f};
      Node::addChild(GameGlobals::unitsLayer, poolNew<Bomb>(&p, &v), false, -1, true);
    } else if (w == 25) {
      Vec3 v{jitter.x * 0.3f, 0.2f, jitter.z * 0.3f};
      Node::addChild(GameGlobals::unitsLayer, poolNew<Mine>(&p, &v), false, -1, true);
    } else if (w == 30) {
      Vec3 v{toCentre.x, 0.3f, toCentre.z};
      Node::addChild(GameGlobals::debrisLayer, poolNew<GasBomb>(&p, &v), false, -1, true);
    } else if (w == 35) {
      Vec3 v{toCentre.x * 0.5f, 0.1f, toCentre.z * 0.5f};
      Node::addChild(GameGlobals::debrisLayer, poolNew<OilBomb>(&p, &v), false, -1, true);
    }
    // Halfway through, the homing target goes away under the missiles
    // following it.
    if (t == 1000) {
      target->release();
      homing = nullptr;
    }
    tick();
  }
  EXPECT_EQ(GameGlobals::bulletholeBudget.free, 0) << "the arena saw more than 50 holes";
  EXPECT_EQ(GameGlobals::stuckDebrisBudget.free, 0) << "and more than 25 stuck pieces";
  int holes = 0, pieces = 0;
  std::vector<Node*> stack{GameGlobals::worldRoot};
  while (!stack.empty()) {
    Node* n = stack.back();
    stack.pop_back();
    holes += dynamic_cast<Bullethole*>(n) != nullptr;
    pieces += dynamic_cast<StuckDebris*>(n) != nullptr;
    for (Node* c = n->firstChild; c; c = c->nextSibling) stack.push_back(c);
  }
  EXPECT_EQ(holes, 50);
  EXPECT_EQ(pieces, 25);
}
