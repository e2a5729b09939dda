/*
 * Leaves marks where things hit: smoking chunks, bullet holes, smoke emitters, blood and oil.
 * Chunks, holes and emitters are built at a world position, then attachTo sends them through
 * placeDecal, which moves them into the target's frame and turns them to the given direction.
 * Chunks and holes also sit in budget lists, which release leaves and evict does not touch. Smoke
 * trails are separate nodes in the effects layer, so their owners must let go of them before they
 * are freed.
 */
#include "effects/decals.h"

#include <GL/gl.h>

#include "effects/explo.h"
#include "effects/line3d.h"
#include "effects/projectile.h"
#include "effects/smoke.h"
#include "engine/gfx/mesh.h"
#include "engine/gfx/renderer.h"
#include "engine/globals.h"
#include "engine/message.h"

namespace {

// The base drift of the smoke lines; placeDecal adds a thirtieth of the decal's direction.
constexpr f64 kDriftX = 0.0666667, kDriftY = 0.1, kDriftZ = 0.05;

void setStandardDrift(Line3D* line) {
  line->drifting = 1;
  line->drift = Vec3{(f32)kDriftX, (f32)kDriftY, (f32)kDriftZ};
}

// Steps 1-4 of attaching a decal; d comes back in the parent's frame.
void placeDecal(Node* decal, Node* target, Vec3* d, Line3D* line, RandomState* rollSeed) {
  Vec3 p{decal->placement.x, decal->placement.y, decal->placement.z};
  Node* parent = target ? target : GameGlobals::debrisLayer;
  // A child's placement is relative to its parent, so position and direction both go into the
  // target's frame. Without a target the world values are used under the debris layer.
  if (target) {
    Vec3 local;
    transformPoint(&local, &target->inverseWorld, &p);
    p = local;
    Vec3 ld;
    rotateVector(&ld, &target->inverseWorld, d);
    *d = ld;
  }
  if (line) {
    line->drifting = 1;
    line->drift = Vec3{(f32)(d->x / 30.0 + kDriftX), (f32)(d->y / 30.0 + kDriftY), (f32)(d->z / 30.0 + kDriftZ)};
  }
  decal->placement.x = p.x;
  decal->placement.y = p.y;
  decal->placement.z = p.z;
  decal->placement.yaw = fastAtan2Deg(-d->x, -d->z);
  // Pitch comes from the rise against the level distance: a direction of (0, 1, 0) gives 90
  // degrees.
  decal->placement.pitch = fastAtan2Deg(d->y, floatSqrt(d->x * d->x + d->z * d->z));
  // The roll runs from 0 to 511 degrees, so the angles from 0 to 151 come up twice. Callers
  // without a seed keep the roll they had.
  if (rollSeed) decal->placement.roll = (f32)((randStepSeed(rollSeed) >> 16) & 0x1FFu);
  Node::addChild(parent, decal, false, 0, true);
}

// Reads node->parent, so it must run before the node is unlinked.
void tellParent(Node* node, u8 type) {
  if (!node->parent) return;
  Message m(type, node, 0);
  node->parent->receive(&m);
}

void letGoLine(Line3D** slot) {
  if (*slot) (*slot)->letGo();
  *slot = nullptr;
}

void leaveBudget(BudgetList* list, BudgetObject* o) { BudgetList::remove(list, o); }

}  // namespace

// ---- stuck debris ----

StuckDebris::StuckDebris(const Vec3* position, u32 seed_, f32 size_)
    : Actor(Actor::kLinkAtBirth), smoke(nullptr), seed(seed_), lastDrawnFrame(GameGlobals::frame), size(size_) {
  placementAt(&placement, position->x, position->y, position->z);
  // Widened first: a 1.4 piece smokes 419 ticks, not 420.
  life = (u32)((f64)(i32)((f64)size * 10 * 30) * GameGlobals::effectDensity);
  BudgetList::add(&GameGlobals::stuckDebrisBudget, this);
  smoke = poolNew<Line3D>(&smoke, 6u, stuckDebrisSmokeGradient, 0.2f, (f32)(2.9 * size), 0.01f, (f32)(3 * size),
                          (u8)1, (f32)(4.3 * size), size);
  if (smoke) {
    setStandardDrift(smoke);
    Node::addChild(GameGlobals::effectsLayer, smoke, false, -1, true);
  }
}

// The random state is written back, so later draws in act do not repeat the one used for the roll.
void StuckDebris::attachTo(Node* target, f32 dx, f32 dy, f32 dz) {
  Vec3 d{dx, dy, dz};
  RandomState r{seed};
  placeDecal(this, target, &d, smoke, &r);
  seed = r.seed;
  if (target) {
    Message m(MessageType::ChildAttached, this, 0);
    target->receive(&m);
  }
}

// Feeds the trail for the whole life, but makes fire and puffs only while the chunk is being
// drawn. At life 0 it stops acting and stays as a plain chunk until released or evicted.
void StuckDebris::act() {
  life -= 1;
  const Vec3 p{world.m[12], (f32)(world.m[13] + 0.5), world.m[14]};
  // Bigger chunks lay points further apart: size 1.4 gives 4, a point every fourth tick. The zero
  // test guards the modulo.
  const u32 spacing = (u32)(i32)(size + 3);
  if (spacing && life % spacing == 0 && smoke) smoke->addPoint(&p);
  // draw stamps the frame, so a chunk out of view for four frames spends nothing on effects and
  // its seed stands still.
  if (GameGlobals::frame - lastDrawnFrame < 4) {
    RandomState r{seed};
    if ((randStepSeed(&r) & 0x10000u) == 0) {
      Vec3 v;
      randVector(&v, &r);
      const Vec3 at{(f32)(p.x + 0.5 * v.x), (f32)(p.y + 0.5 * v.y), (f32)(p.z + 0.5 * v.z)};
      const Vec3 still{0.0f, 0.0f, 0.0f};
      attachEffect(GameGlobals::effectsLayer,
                   poolNew<Explo>(randNext(&r), &still, &at, 2.0f, 0.2f, 0.5f, TextureId::Fire, 0.0f));
    }
    if (((randStepSeed(&r) >> 16) & 7u) == 0) {
      Vec3 v{0.0f, 0.0f, 0.0f};
      // The puffs move along with the trail at 2.5 times its drift, or stay still when there is no
      // line.
      if (smoke) vecScaled(&v, &smoke->drift, 2.5f);
      attachEffect(GameGlobals::effectsLayer,
                   poolNew<Smoke>(randNext(&r), &v, &p, 1.0f, 0.35f, 1.5f, 0.4f, 0.3f, 0.2f, 0.95f));
    }
    seed = r.seed;
  }
  if (life == 0) {
    letGoLine(&smoke);
    // Only the actor link ends here; the node stays in the scene.
    Actor::unlink(this);
  }
}

void StuckDebris::draw() {
  lastDrawnFrame = GameGlobals::frame;
  gRenderer->bindTextureClamped(TextureId::PalmLeaves);
  glPushMatrix();
  glMultMatrixf(world.m);
  glScalef(size, size, size);
  glDisable(GL_LIGHTING);
  glColor4f(0.3f, 0.3f, 0.5f, 1.0f);
  meshDraw(meshById(MeshId::DebrisChunk));
  glColor4f(1, 1, 1, 1);
  glEnable(GL_LIGHTING);
  glPopMatrix();
}

void StuckDebris::release() {
  tellParent(this, MessageType::ChildRemoved);
  // With life at 0, act has already let go of the line and left the actor list, so neither is done
  // twice.
  if (life != 0) {
    letGoLine(&smoke);
    Actor::unlink(this);
  }
  leaveBudget(&GameGlobals::stuckDebrisBudget, this);
  Node::release();
}

// Like release, but frees the object directly and leaves the budget list to the caller.
void StuckDebris::evict() {
  if (life != 0) {
    letGoLine(&smoke);
    Actor::unlink(this);
  }
  // Must precede the unlink, which would leave no parent to tell.
  tellParent(this, MessageType::ChildRemoved);
  Node::unlink();
  poolFree(this);
}

// ---- bullet holes ----

Bullethole::Bullethole(const Vec3* position, f32 size_) : size(size_) {
  placementAt(&placement, position->x, position->y, position->z);
  BudgetList::add(&GameGlobals::bulletholeBudget, this);
}

// No smoke line and no random roll, and unlike a chunk the hole sends its target no message.
void Bullethole::attachTo(Node* target, f32 dx, f32 dy, f32 dz) {
  Vec3 d{dx, dy, dz};
  placeDecal(this, target, &d, nullptr, nullptr);
}

void Bullethole::draw() {
  gRenderer->bindTextureClamped(TextureId::BulletHole);
  glPushMatrix();
  glMultMatrixf(world.m);
  glScalef(size, size, size);
  meshDraw(meshById(MeshId::BulletHole));
  glPopMatrix();
}

void Bullethole::release() {
  leaveBudget(&GameGlobals::bulletholeBudget, this);
  Node::release();
}

void Bullethole::evict() {
  unlink();
  poolFree(this);
}

// ---- smoke emitters ----

SmokeEmitter::SmokeEmitter(const Vec3* position, u32 seed_)
    : Actor(Actor::kLinkAtBirth), sparkRate(0.0f), column(nullptr), seed(seed_), skipTicks(0) {
  placementAt(&placement, position->x, position->y, position->z);
  // White with alpha 0 until setColour gives the column a visible colour.
  for (auto& c : colours) {
    c[0] = c[1] = c[2] = 255;
    c[3] = 0;
  }
  column = poolNew<Line3D>(&column, 2u, &colours[0][0], 0.2f, 4.0f, 0.01f, 3.5f, (u8)1, 6.0f, 2.0f);
  if (column) {
    setStandardDrift(column);
    Node::addChild(GameGlobals::effectsLayer, column, false, -1, true);
  }
}

void SmokeEmitter::attachTo(Node* target, f32 dx, f32 dy, f32 dz) {
  Vec3 d{dx, dy, dz};
  RandomState r{seed};
  placeDecal(this, target, &d, column, &r);
  seed = r.seed;
  if (target) {
    Message m(MessageType::ChildAttached, this, 0);
    target->receive(&m);
  }
}

void SmokeEmitter::setColour(u8 r, u8 g, u8 b, u8 alpha) {
  // The second entry repeats the colour with alpha 0, so the column fades to nothing.
  const u8 c[2][4] = {{r, g, b, alpha}, {r, g, b, 0}};
  for (int i = 0; i < 2; i++)
    for (int k = 0; k < 4; k++) colours[i][k] = c[i][k];
}

void SmokeEmitter::act() {
  const Vec3 at{world.m[12], world.m[13], world.m[14]};
  // Comes before the skip below, so a distant emitter still grows its column.
  if ((GameGlobals::tick & 3u) == 0 && column) column->addPoint(&at);
  if (skipTicks > 0) {
    skipTicks -= 1;
    return;
  }
  if (const Node* player = playerNode()) {
    Vec3 d{at.x - player->placement.x, at.y - player->placement.y, at.z - player->placement.z};
    const f32 e = (f32)(approxLength(&d) - 100.0);
    if (e > 0) {
      // Beyond 100 units sparks are tried less often: at 250 the next 30 ticks are skipped, and
      // from 400 on it is 60.
      const i32 s = (i32)(e / 5.0);
      skipTicks = (u32)(s < 60 ? s : 60);
    }
  }
  RandomState r{seed};
  // A draw from 0 to 2, so a sparkRate of 0.5 sparks on about a quarter of the tries and a rate of
  // 0 never does.
  const f32 x = (f32)(2.0 * randNext(&r) / 32767.0);
  if (sparkRate > x) {
    Vec3 v;
    randVector(&v, &r);
    const Vec3 p{(f32)(at.x + 0.5 * v.x), (f32)(at.y + 0.5 * v.y), (f32)(at.z + 0.5 * v.z)};
    const Vec3 still{0.0f, 0.0f, 0.0f};
    attachEffect(GameGlobals::effectsLayer, poolNew<Explo>(randNext(&r), &still, &p, 2.0f, 0.2f, 0.5f, TextureId::Fire, 0.0f));
  }
  seed = r.seed;
}

void SmokeEmitter::release() {
  tellParent(this, MessageType::ChildRemoved);
  // Unlike a chunk's trail, the column is released along with its emitter. The member is cleared
  // first, so it never points at a released line.
  if (Line3D* line = column) {
    line->letGo();
    column = nullptr;
    line->release();
  }
  Actor::unlink(this);
  Node::release();
}

// ---- blood ----

BloodPool::BloodPool(const Vec3* position, f32 r, f32 g, f32 b, i8 spread, f32 size_)
    : colour{r, g, b}, spreadSeconds(spread), size(size_), birthTick(GameGlobals::tick) {
  placementAt(&placement, position->x, position->y, position->z);
}

void BloodPool::draw() {
  gRenderer->bindTextureClamped(TextureId::SplashShape);
  const u32 age = GameGlobals::tick - birthTick;
  const i32 spreadTicks = spreadSeconds * 30;
  // Grows linearly: 2 seconds are 60 ticks, so at age 15 the pool has a quarter of its size. A
  // spread of 0 fails the test and takes the full size without dividing by zero.
  const f32 s = ((i64)age < spreadTicks) ? (f32)(size * (f32)age / (f32)spreadTicks) : size;
  glPushMatrix();
  glMultMatrixf(world.m);
  glScalef(s, 1, s);
  glDisable(GL_LIGHTING);
  glColor4f(colour[0], colour[1], colour[2], 1);
  meshDraw(unitQuad());
  glColor4f(1, 1, 1, 1);
  glEnable(GL_LIGHTING);
  glPopMatrix();
}

BloodSplatter::BloodSplatter(u32 seed, const Vec3* position, const Vec3* from) {
  RandomState r{seed};
  placementAt(&placement, position->x, position->y, position->z);
  // Maps a draw of 0 to 32767 onto whole degrees from 0 to 360.
  placement.yaw = (f32)((randNext(&r) * 361u) >> 15);
  birthTick = GameGlobals::tick;
  offset = Vec3{from->x - position->x, from->y - position->y, from->z - position->z};
  passFlags = PassFlag::Draw;
  scaleX = (f32)(randNext(&r) / 32767.0 + 0.5);
  scaleZ = (f32)(randNext(&r) / 32767.0 + 0.5);
}

void BloodSplatter::draw() {
  gRenderer->bindTextureClamped(TextureId::Droplets);
  const u32 age = GameGlobals::tick - birthTick;
  glPushMatrix();
  glMultMatrixf(world.m);
  // The drop flies in over ten ticks: full offset and a tenth of the size at age 0, 5/9 of the
  // offset and half size at age 4. At age 9 it has no offset and full size, so the switch to the
  // other branch does not jump.
  if (age <= 9) {
    const f32 k = (f32)(9 - age) / 9.0f;
    glTranslatef(offset.x * k, offset.y * k, offset.z * k);
    const f32 g = (f32)(age + 1) / 10.0f;
    glScalef(scaleX * g, 1, scaleZ * g);
  } else {
    glScalef(scaleX, 1, scaleZ);
  }
  glDisable(GL_LIGHTING);
  glColor4f(0.6f, 0, 0, 1);
  meshDraw(unitQuad());
  glColor4f(1, 1, 1, 1);
  glEnable(GL_LIGHTING);
  glPopMatrix();
}

// ---- oil slicks ----

OilPool::OilPool(const Vec3* position, u32 seed_, f32 r, f32 g, f32 b, f32 radius_)
    : Actor(Actor::kLinkAtBirth), colour{r, g, b}, spreadSeconds(2), radius(radius_), alpha(0.8f) {
  placementAt(&placement, position->x, position->y, position->z);
  RandomState s{seed_};
  spin = (f32)(360.0 * randNext(&s) / 32767.0);
  birthTick = GameGlobals::tick;
  seed = s.seed;
}

// Reaches full radius after 60 ticks; at age 30 it is half.
f32 OilPool::grownRadius() const {
  const u32 age = GameGlobals::tick - birthTick;
  return age < 60 ? (f32)(radius * (f32)age / 60.0f) : radius;
}

// Alpha falls from 0.8 by 1/1500 a tick, so a slick lasts about 1200 ticks. It announces its oil
// only above 0.2, about the first 900, and on roughly one tick in sixteen.
void OilPool::act() {
  if (alpha > 0.2) {
    RandomState r{seed};
    if (((randStepSeed(&r) >> 16) & 15u) == 0) {
      // A slick that has barely spread still reports a reach of 3 units.
      const f32 h = grownRadius() > 3.0f ? grownRadius() : 3.0f;
      Vec3 c;
      const Vec3 p{placement.x, placement.y, placement.z};
      // The message needs world coordinates, while the placement is relative to the parent.
      if (parent)
        transformPoint(&c, &parent->world, &p);
      else
        c = p;
      MessageOil m(this);
      m.area = Box{{c.x - h, c.y, c.z - h}, {c.x + h, c.y, c.z + h}, 1};
      if (GameGlobals::worldRoot) GameGlobals::worldRoot->receive(&m);
    }
    seed = r.seed;
  }
  alpha = (f32)(alpha - 1.0 / 1500.0);
  // Stays last, because the slick must not be touched after its release.
  if (alpha <= 0) release();
}

void OilPool::release() { releaseActorNode(this, this); }

void OilPool::drawTranslucent() { queueByHeight(this); }

void OilPool::drawSorted() {
  const f32 cur = grownRadius();
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  gRenderer->bindTextureClamped(TextureId::SplashShape);
  glPushMatrix();
  glMultMatrixf(world.m);
  glScalef(cur, 1, cur);
  glRotatef(spin, 0, 1, 0);
  glDisable(GL_LIGHTING);
  glColor4f(colour[0], colour[1], colour[2], alpha);
  meshDraw(unitQuad());
  glColor4f(1, 1, 1, 1);
  glEnable(GL_LIGHTING);
  // Lets the sheen pass the depth test where it lies at the same depth as the slick just drawn.
  glDepthFunc(GL_LEQUAL);
  glRotatef(-90, 0, 1, 0);
  gRenderer->bindTextureClamped(TextureId::Reflection);
  // Tied to the slick's alpha, so both layers fade out together.
  glColor4f(0.8f, 0.6f, 1.0f, (f32)(0.7 * alpha));
  gRenderer->drawMeshReflective(this, meshById(MeshId::OilSheen));
  glPopMatrix();
  glColor4f(1, 1, 1, 1);
}
