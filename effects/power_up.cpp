/*
 * Carries a pickup through placing, settling, collection and return. The constructor sets a
 * PowerUp up from its kind, draw() spins it and lowers it onto the ground, and collide() exposes
 * it to queries that ask for pickups. It can end in two ways. pickUp() leaves a DelayedPowerUp
 * that later creates a new one, while release() may leave an EggPowerUp in the parent, whose
 * hatch() builds it again. Kind and respawn delay travel along both paths, and the radar marker
 * passes between power-up and egg.
 */
#include "effects/power_up.h"

#include <GL/gl.h>

#include <cmath>

#include "effects/effect_node.h"
#include "effects/explo.h"
#include "engine/gfx/mesh.h"
#include "engine/gfx/renderer.h"
#include "engine/globals.h"
#include "engine/mesh_data.h"
#include "engine/sound/sound.h"
#include "rules/mission.h"

bool (*powerUpWanted)(u8 kind) = nullptr;

namespace {

struct PowerUpLook {
  MeshId mesh;
  u16 texture;
  f32 scale;
  bool tumbles;
};

// Indexed by PowerUpKind, so the rows must stay in the order of its constants. A kind added
// without a row would be zero-filled and drawn at scale 0.
const PowerUpLook kLooks[PowerUpKind::Count] = {
    {MeshId::AmmoCrate, TextureId::RifleCrate, 1, false},
    {MeshId::AmmoCrate, TextureId::CartridgeCrate, 1, false},
    {MeshId::Missile, TextureId::PropsAtlas, 5, true},
    {MeshId::Rocket, TextureId::PropsAtlas, 6, true},
    {MeshId::Bomb, TextureId::RivetedMetal, 5, true},
    {MeshId::Mine, TextureId::RivetedMetal, 5, true},
    {MeshId::GasGrenade, TextureId::PropsAtlas, 6, true},
    {MeshId::OilCan, TextureId::CartridgeCrate, 4, true},
    {MeshId::FuelCan, TextureId::FuelCrate, 1, false},
    {MeshId::RepairKit, TextureId::PropsAtlas, 1, false},
};

// In the node's own units and the same for every kind; the look's scale enlarges only the drawn
// mesh.
const Box kPickupBox = {{-8, -5, -8}, {8, 5, 8}, 1};

u32 markerKindOf(u32 kind) {
  return kind == PowerUpKind::Fuel ? MarkerKind::Fuel : kind == PowerUpKind::Repair ? MarkerKind::Repair : MarkerKind::Ammo;
}

}  // namespace

PowerUp::PowerUp(const Placement* at, u8 k, u32 lifetimeTicks, u32 respawn) : Actor(Actor::kLinkAtBirth) {
  Marker::setKind(this, MarkerKind::Ammo);
  groundHit = CollisionHit{};
  groundFound = 0;
  kind = 0;
  notifyMission = 0;
  probeTimer = 0;
  scale = 1;
  // draw() eases this towards 1, so a new power-up swells into view.
  pulse = 0.1f;
  // Tumble rates are in degrees per tick.
  tumbleX = 1.1f;
  tumbleZ = 0.7f;
  // Only 0-9 exist; anything else would index past the table.
  kind = k < PowerUpKind::Count ? k : PowerUpKind::RifleAmmo;
  respawnTicks = respawn;
  const PowerUpLook& look = kLooks[kind];
  mesh = meshById(look.mesh);
  texture = look.texture;
  scale = look.scale;
  if (!look.tumbles) tumbleX = tumbleZ = 0;
  placement = *at;
  passFlags |= PassFlag::Collide;
  if (parent) Node::addSubtreeFlags(parent, PassFlag::Collide);
  if (kind == PowerUpKind::Fuel || kind == PowerUpKind::Repair) Marker::setKind(this, markerKindOf(kind));
  markerPosition = {world.m[12], world.m[13], world.m[14]};
  // With a lifetime of 300 at tick 1000 this is 1300, and act() releases it at tick 1301.
  expiryTick = lifetimeTicks ? GameGlobals::tick + lifetimeTicks : 0;
  // Without a lifetime it never acts: it leaves the list on its first turn
  // (the pool checks that every new actor was linked).
  Box b;
  meshBounds(&b, mesh);
  // The negated middle of the mesh bounds, so draw() can turn the mesh about its own centre.
  // Bounds from 0 to 4 on an axis give -2.
  centreOffset = {-(b.min[0] + b.max[0]) / 2, -(b.min[1] + b.max[1]) / 2, -(b.min[2] + b.max[2]) / 2};
  Vec3 size = {b.max[0] - b.min[0], b.max[1] - b.min[1], b.max[2] - b.min[2]};
  // About half the scaled box diagonal. draw() lifts the mesh by this much so that it can tumble
  // without dipping below the node's origin.
  radius = approxLength(&size) * 0.5f * scale;
}

void PowerUp::act() {
  if (expiryTick == 0) {
    Actor::unlink(this);
    return;
  }
  // The signed difference keeps working when the tick counter wraps: tick 5 against an expiry of
  // 0xFFFFFFFE gives 7, which is past.
  if ((i32)(GameGlobals::tick - expiryTick) > 0) release();
}

void PowerUp::release() {
  // Without a lifetime it sleeps as an egg until its area is built again.
  if (expiryTick == 0 && parent) {
    // The egg keeps the world position; its hatch brings it back into the parent's frame.
    Vec3 at;
    getPosition(&at);
    // If the pool has no room, no egg is left and the power-up simply goes.
    EggPowerUp* egg = poolNew<EggPowerUp>(&at, (u32)kind, respawnTicks, notifyMission);
    if (egg) {
      egg->childId = childId;
      egg->nextEgg = parent->eggs;
      parent->eggs = egg;
      // The egg's constructor picks a marker from the kind; this carries over the current one
      // instead, such as None. It has to run before the marker is cleared below.
      if (egg->Marker::kind != Marker::kind) Marker::setKind(egg, Marker::kind);
    }
  }
  if (Marker::kind != MarkerKind::None) Marker::setKind(this, MarkerKind::None);
  Actor::unlink(this);
  Node::release();
}

void PowerUp::onTransformed() {
  boxTransform(&kPickupBox, &box, &world);
  // A pickup high up gets a box that reaches down to height 20: an unrotated, unscaled one at 50
  // spans 20 to 55 instead of 45 to 55. The sphere is built afterwards so that it covers the
  // stretched box.
  if (box.min[1] > 20.0f) box.min[1] = 20.0f;
  sphereFromBox(&sphere, &box);
  markerPosition = {world.m[12], world.m[13], world.m[14]};
}

void PowerUp::getPosition(Vec3* out) { *out = markerPosition; }

void PowerUp::collide(CollisionQuery* query) {
  if (!(query->mask & CollisionKind::Pickup) || !powerUpWanted || !powerUpWanted(kind)) return;
  queryToLocal(query, &inverseWorld);
  collideQueryBox(query, &world, this, &kPickupBox, CollisionKind::Pickup);
}

// Runs inside the sweep that draw() starts with this object as callback; draw() reads the copy
// once collideTree() returns.
void PowerUp::onHit(const CollisionHit* hit) {
  groundHit = *hit;
  groundFound = 1;
}

void PowerUp::draw() {
  if (probeTimer == 0 && GameGlobals::worldRoot) {
    groundFound = 0;
    CollisionQuery q;
    makeSweepQuery(&q, {markerPosition.x, 200.0f, markerPosition.z}, {markerPosition.x, -10.0f, markerPosition.z},
                   {2, 2, 2}, this, CollisionKind::Solid);
    GameGlobals::worldRoot->collideTree(&q);
    // A miss leaves 1, which the decrement below turns into 0, so the next drawn frame probes
    // again.
    probeTimer = 1;
    if (groundFound) {
      Vec3 h = groundHit.point;
      // The hit is in world space, while placement is relative to the parent.
      if (parent) transformPoint(&h, &parent->inverseWorld, &h);
      probeTimer = 90;
      // Only ever lowers the power-up, so a surface found above it changes nothing. After a drop
      // it probes again 4 drawn frames later, otherwise after 90.
      if (placement.y > h.y) {
        placement.y = h.y;
        updateTransform(true);
        probeTimer = 4;
      }
    }
  }
  --probeTimer;
  // Closes 5% of the remaining gap per drawn frame: 0.1, 0.145, 0.188 and so on.
  pulse += (1.0f - pulse) * 0.05f;
  const f32 t = (f32)GameGlobals::tick;
  gRenderer->bindTextureClamped(texture);
  // glScalef below also scales the normals, which would upset the lighting unless GL renormalises
  // them.
  glEnable(GL_NORMALIZE);
  glPushMatrix();
  glMultMatrixf(world.m);
  // The transforms reach the mesh in reverse order: centre it, scale it, tumble, spin, then lift.
  // The spin of 2 degrees per tick makes a full turn in 180 ticks.
  glTranslatef(0, radius, 0);
  glRotatef(2.0f * t, 0, 1, 0);
  if (tumbleX > 0.1f) glRotatef(tumbleX * t, 1, 0, 0);
  if (tumbleZ > 0.1f) glRotatef(tumbleZ * t, 0, 0, 1);
  glScalef(scale * pulse, scale * pulse, scale * pulse);
  glTranslatef(centreOffset.x, centreOffset.y, centreOffset.z);
  meshDraw(mesh);
  glPopMatrix();
  glDisable(GL_NORMALIZE);
}

void PowerUp::drawTranslucent() {
  Vec3 p = {0, 0.5f, 0};
  transformPoint(&p, &world, &p);
  // Only queues the glow, keyed by the world height of a point half a unit above the origin;
  // drawSorted() draws it.
  gRenderer->pushSorted(this, p.y);
}

void PowerUp::drawSorted() {
  // Swings between 6 and 10 units, times pulse, about once every 38 ticks.
  const f32 s = (2.0f * std::sin((f32)GameGlobals::tick / 6.0f) + 8.0f) * pulse;
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE);
  glDisable(GL_LIGHTING);
  gRenderer->bindTextureClamped(TextureId::Sparkle);
  glPushMatrix();
  glMultMatrixf(world.m);
  glTranslatef(0, 0.25f, 0);
  glScalef(s, 1, s);
  meshDraw(unitQuad());
  glPopMatrix();
  glEnable(GL_LIGHTING);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

void PowerUp::pickUp() {
  Vec3 c = {0, 1, 0};
  transformPoint(&c, &world, &c);
  if (gSound) gSound->play(SoundId::Pickup, 1.0f, 1.0f);
  // A local generator seeded by the tick, so the sparkles draw nothing from a shared random
  // sequence.
  RandomState r{GameGlobals::tick};
  const Vec3 zero = {0, 0, 0};
  for (int i = 0; i < 10; ++i) {
    Vec3 v;
    randVector(&v, &r);
    const Vec3 at = {c.x + 4 * v.x, c.y, c.z + 4 * v.z};
    Explo* e = poolNew<Explo>(randNext(&r), &zero, &at, 20.0f, 0.04f, 0.4f, TextureId::Sparkle, 0.0f);
    if (e) Node::addChild(GameGlobals::effectsLayer, e, false, -1, true);
  }
  if (Explo* e = poolNew<Explo>(randNext(&r), &zero, &c, 15.0f, 0.06f, 0.8f, TextureId::Sparks, 0.0f))
    Node::addChild(GameGlobals::effectsLayer, e, false, -1, true);
  // The replacement gets position, delay and kind but not notifyMission, which its constructor
  // sets to 0.
  if (respawnTicks) {
    const Vec3 at = {world.m[12], world.m[13], world.m[14]};
    if (DelayedPowerUp* d = poolNew<DelayedPowerUp>(&at, respawnTicks, (u32)kind))
      Node::addChild(GameGlobals::worldRoot, d, false, -1, true);
  }
  Actor::unlink(this);
  if (Marker::kind != MarkerKind::None) Marker::setKind(this, MarkerKind::None);
  if (notifyMission && GameGlobals::mission) GameGlobals::mission->onPowerUpCollected(kind);
  // Calls the base release on purpose: PowerUp::release() would leave an egg for one without a
  // lifetime, and the collected item would return. It comes last because the steps above still
  // read members.
  Node::release();
}

DelayedPowerUp::DelayedPowerUp(const Vec3* at, u32 delayTicks, u32 k) : Actor(Actor::kLinkAtBirth) {
  placement = {at->x, at->y, at->z, 0, 0, 0};
  // The delay is kept beside the countdown so that the new power-up can respawn in its turn. It
  // must be at least 1, since act() decrements an unsigned value before testing it; pickUp() makes
  // no DelayedPowerUp for 0.
  countdown = respawnTicks = delayTicks;
  kind = k;
  clearPassFlags(PassFlag::Draw | PassFlag::Translucent | PassFlag::Collide);
}

void DelayedPowerUp::act() {
  --countdown;
  if (countdown > 0) return;
  // Without a player, a units layer or room in the pool nothing is created, and this node still
  // goes away.
  if (GameGlobals::player && GameGlobals::unitsLayer) {
    if (PowerUp* p = poolNew<PowerUp>(&placement, (u8)kind, 0u, respawnTicks)) {
      Node::addChild(GameGlobals::unitsLayer, p, false, -1, true);
      p->childId = 0;
    }
  }
  release();
}

void DelayedPowerUp::release() { releaseActorNode(this, this); }

EggPowerUp::EggPowerUp(const Vec3* at, u32 k, u32 respawn, u8 notify) {
  nextEgg = nullptr;
  position = *at;
  childId = 0;
  Marker::setKind(this, markerKindOf(k));
  kind = k;
  respawnTicks = respawn;
  notifyMission = notify;
}

// Turns the stored world position into the parent's frame and resets the rotation to zero. The egg
// frees itself even when the pool yields no power-up, so the caller must not touch it afterwards.
void EggPowerUp::hatch(Node* parent, int id) {
  Vec3 local;
  transformPoint(&local, &parent->inverseWorld, &position);
  const Placement at = {local.x, local.y, local.z, 0, 0, 0};
  // The new power-up's constructor chooses a marker by kind, so the egg's own is saved here and
  // put back after the node is attached.
  const u32 kept = Marker::kind;
  if (PowerUp* p = poolNew<PowerUp>(&at, (u8)kind, 0u, respawnTicks)) {
    p->notifyMission = notifyMission;
    Node::addChild(parent, p, false, id, true);
    if (p->Marker::kind != kept) Marker::setKind(p, kept);
  }
  if (Marker::kind != MarkerKind::None) Marker::setKind(this, MarkerKind::None);
  poolFree(this);
}

void EggPowerUp::release() { releaseMarkedEgg(this); }
