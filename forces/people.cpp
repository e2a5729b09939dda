/*
 * Moves, draws and hurts the people on foot. currentPosition() gives a man's point on his path,
 * while placement is what is shown; ManMoving::draw() joins the two when he comes into view and
 * turns him along the gap between them. The seen flag links frames to ticks: draw() sets it, and
 * act() clears it once a frame has passed without him. Messages go through receive() to
 * onMessage(), which takes health and may end in die(). From then on the pose stays Dead, and a
 * persistent roaming man leaves an egg on release.
 */
#include "forces/people.h"

#include <GL/gl.h>

#include <cmath>

#include "effects/effects.h"
#include "engine/collision.h"
#include "engine/gfx/mesh.h"
#include "engine/gfx/renderer.h"
#include "engine/globals.h"
#include "engine/mesh_data.h"
#include "engine/message.h"
#include "engine/sound/sound.h"
#include "forces/unit_eggs.h"
#include "rules/mission.h"
#include "weapons/weapons.h"

static_assert(sizeof(ManWalking) <= 2048, "ManWalking must fit the largest pool class");
static_assert(sizeof(ManDummySquare) <= 2048, "ManDummySquare must fit the largest pool class");
static_assert(sizeof(ManRoaming) <= 2048, "ManRoaming must fit the largest pool class");

const TurretParams& Man::turretParams = kManTurretParams;

namespace {

constexpr f32 kFarSpriteLift = 1.8f;  // the far sprite above the feet

void play(const Vec3* at, u16 id, f32 volume, f32 pitch) {
  if (gSound) gSound->play3D(at, nullptr, id, volume, pitch, 50.0f);
}

// The six walking poses share three meshes: Walk4 to Walk6 reuse those of Walk1 to Walk3, and
// Man::draw() flips them left to right. A value outside the enum falls back to the standing mesh.
const Mesh* poseMesh(u8 pose) {
  switch (static_cast<ManPose>(pose)) {
    case ManPose::Walk1: case ManPose::Walk4: return meshById(MeshId::PersonWalk1);
    case ManPose::Walk2: case ManPose::Walk5: return meshById(MeshId::PersonWalk2);
    case ManPose::Walk3: case ManPose::Walk6: return meshById(MeshId::PersonWalk3);
    case ManPose::Aim: return meshById(MeshId::PersonAim);
    case ManPose::Dead: return meshById(MeshId::PersonDead);
    default: return meshById(MeshId::PersonStand);
  }
}

// Relies on the enum's order: Walk4 to Walk6 are 6 to 8, behind Aim (4) and Dead (5). A pose
// appended to the enum would be drawn mirrored as well.
bool mirrored(u8 pose) { return pose >= static_cast<u8>(ManPose::Walk4); }

}  // namespace

// --- Man ---

Man::Man(RandomState s, const Placement* p, u8 lookIndex)
    : Node(p), ManState{}, Turret(s.seed, &kManTurretParams), nextDistanceCheck(GameGlobals::tick + 30) {
  ManState::seed = s;
  look = lookIndex;
  pose = static_cast<u8>(ManPose::Stand);
}

Man::Man(const ManState* state, const Placement* p)
    : Node(p), ManState(*state), Turret(state->seed.seed, &kManTurretParams),
      nextDistanceCheck(GameGlobals::tick + 30) {}

void Man::currentPosition(Vec3* out) { *out = Vec3{placement.x, placement.y, placement.z}; }

void Man::worldOf(Vec3* out, const Vec3* local) const {
  if (parent) {
    transformPoint(out, &parent->world, local);
  } else {
    *out = *local;
  }
}

// Measures the distance to the eye once in 30 ticks and answers from the stored flag in between.
// The signed difference keeps the test right when the tick counter wraps. Because far starts at 1
// and the first check lies 30 ticks ahead, a new man is a sprite at first, however near he stands.
bool Man::isFar() {
  if (static_cast<i32>(GameGlobals::tick - nextDistanceCheck) >= 0) {
    nextDistanceCheck = GameGlobals::tick + 30;
    Vec3 pos, wp;
    currentPosition(&pos);
    worldOf(&wp, &pos);
    const Vec3 d{wp.x - gRenderer->eyePosition.x, wp.y - gRenderer->eyePosition.y, wp.z - gRenderer->eyePosition.z};
    far = approxLength(&d) > 40.0f ? 1 : 0;
  }
  return far != 0;
}

void Man::draw() {
  const bool aiming = pose == static_cast<u8>(ManPose::Aim);
  if (isFar()) {
    gRenderer->bindTexture(TextureId::FarPeople, true);
    glPushMatrix();
    glMultMatrixf(world.m);
    // Turret yaw 0 points along -z, as the shot in ManRoaming::fire() does, but the figure faces
    // +z at yaw 0; hence the half turn.
    if (aiming) glRotatef(yaw + 180.0f, 0.0f, 1.0f, 0.0f);
    // The sprite lies at head height, where the near model's top is: a
    // swimmer stands 1.2 below the rim of a raised roof pool, and one unit
    // above his feet would put him under the roof and the basin floor.
    glTranslatef(0.0f, kFarSpriteLift, 0.0f);
    glMatrixMode(GL_TEXTURE);
    glPushMatrix();
    glLoadIdentity();
    // The sheet is an 8 by 8 grid with the pose as column and the look as row. For u from 0 to 1,
    // pose 2 gives -(u + 5) / 8, which texture repeat brings back into column 2, flipped. Walk4 to
    // Walk6 take the other branch, and pose 6 gives (u + 1) / 8: column 1 again, unflipped. So the
    // far sprite alternates its legs just as the near mesh does.
    if (pose <= static_cast<u8>(ManPose::Dead)) {
      glScalef(-1.0f / 8.0f, 1.0f / 8.0f, 1.0f);
      glTranslatef(7.0f - pose, look, 0.0f);
    } else {
      glScalef(1.0f / 8.0f, 1.0f / 8.0f, 1.0f);
      glTranslatef(pose - 5.0f, look, 0.0f);
    }
    glDisable(GL_LIGHTING);
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    meshDraw(meshById(MeshId::SmallQuad));
    glEnable(GL_LIGHTING);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    return;
  }
  gRenderer->bindTexture(TextureId::PeopleAtlas, false);
  glPushMatrix();
  glMultMatrixf(world.m);
  const bool mirror = mirrored(pose);
  if (mirror) {
    // A negative scale reverses the winding of the triangles, so the other side has to be culled,
    // or the figure would show its inside. The state goes back to GL_BACK at the end for whatever
    // is drawn next.
    glCullFace(GL_FRONT);
    glScalef(-1.0f, 1.0f, 1.0f);
  }
  if (aiming) glRotatef(yaw + 180.0f, 0.0f, 1.0f, 0.0f);
  glMatrixMode(GL_TEXTURE);
  glPushMatrix();
  glLoadIdentity();
  // The near atlas holds four looks across and two down: look 6 shifts by 0.5 in both directions.
  glTranslatef((look & 3) * 0.25f, (look & 4) ? 0.5f : 0.0f, 0.0f);
  meshDraw(poseMesh(pose));
  glPopMatrix();
  glMatrixMode(GL_MODELVIEW);
  glPopMatrix();
  if (mirror) glCullFace(GL_BACK);
}

// Queues the ground shadow at the height at which drawSorted() will lay it. A man lying dead gets
// none.
void Man::drawTranslucent() {
  if (pose != static_cast<u8>(ManPose::Dead)) gRenderer->pushSorted(this, world.m[13] + 0.2f);
}

void Man::drawSorted() {
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  gRenderer->bindTexture(TextureId::SmokePuff, true);
  glDisable(GL_LIGHTING);
  glColor4f(0.0f, 0.0f, 0.0f, 0.3f);
  // The shadow takes only its position from the man's world matrix. Its own turn of -67.5 degrees
  // and its stretch are in world axes, so it keeps pointing the same way whichever way he turns.
  Mat4 m;
  matrixRotationY(&m, static_cast<f32>(-3.0 / 8.0 * 3.14159265358979));
  const Vec3 s{0.4f, 1.0f, 1.5f};
  scaleAxes(&m, &s);
  m.m[12] = world.m[12] - 0.7f;
  m.m[13] = world.m[13] + 0.2f;
  m.m[14] = world.m[14] - 0.35f;
  glPushMatrix();
  glMultMatrixf(m.m);
  meshDraw(meshById(MeshId::SmallQuad));
  glPopMatrix();
  glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
  glEnable(GL_LIGHTING);
}

// --- ManMoving ---

ManMoving::ManMoving(RandomState s, const Placement* p, u8 lookIndex, f32 walkSpeed)
    : Man(s, p, lookIndex), lastDrawnFrame(GameGlobals::frame - 2) {
  speed = walkSpeed;
  health = 2.0f;
  // With lastDrawnFrame two frames back and seen at 0, a new man counts as out of view until his
  // first draw().
  seen = 0;
  enableCollide();
  sphere = Sphere{{0.0f, 1.0f, 0.0f}, 2.0f, 1};
}

ManMoving::ManMoving(const ManState* state, const Placement* p)
    : Man(state, p), lastDrawnFrame(GameGlobals::frame - 2) {
  seen = 0;
  enableCollide();
  sphere = Sphere{{0.0f, 1.0f, 0.0f}, 2.0f, 1};
}

void ManMoving::onTransformed() {
  sphere.centre[0] = world.m[12];
  sphere.centre[1] = world.m[13];
  sphere.centre[2] = world.m[14];
}

// Lets through the four kinds that onMessage() handles, and those only while health is not
// negative. Exactly 0 still counts as alive, matching the test for death there; past it nothing
// arrives, so die() cannot run twice through messages.
void ManMoving::receive(Message* msg) {
  const u8 t = msg->type;
  if (t != MessageType::Impact && t != MessageType::Blast && t != MessageType::Gas && t != MessageType::Hostile) return;
  if (health >= 0.0f) Node::receive(msg);
}

// A body still stops solid queries but is no longer found as a unit. The mask is tested before the
// query is changed to local coordinates, which spares that work for queries that want none of
// these kinds.
void ManMoving::collide(CollisionQuery* query) {
  u32 kinds = CollisionKind::Solid | CollisionKind::NoDecal;
  if (pose != static_cast<u8>(ManPose::Dead)) kinds |= CollisionKind::Unit;
  if ((query->mask & kinds) == 0) return;
  queryToLocal(query, &inverseWorld);
  static const Box local{{-2.0f, 0.0f, -2.0f}, {2.0f, 2.5f, 2.0f}, 1};
  collideQueryBox(query, &world, this, &local, kinds);
}

void ManMoving::release() {
  Actor::unlink(this);
  Node::release();
}

void ManMoving::act() {
  if (pose != static_cast<u8>(ManPose::Dead) && seen && GameGlobals::frame - lastDrawnFrame > 1) seen = 0;
}

void ManMoving::draw() {
  Vec3 p;
  currentPosition(&p);
  // Taken before the snap below, which would otherwise make the gap zero in the first frame in
  // view and leave him facing his old way.
  const Vec3 d{p.x - placement.x, p.y - placement.y, p.z - placement.z};
  if (!seen) {
    placement.x = p.x;
    placement.y = p.y;
    placement.z = p.z;
    updateTransform(true);
    seen = 1;
  }
  lastDrawnFrame = GameGlobals::frame;
  // The gap between path and shown position gives the direction to face. Below a thousandth of a
  // unit it has no usable direction, so a man at rest keeps his last yaw.
  if (approxLength(&d) > 0.001f && pose != static_cast<u8>(ManPose::Dead)) placement.yaw = fastAtan2Deg(d.x, d.z);
  if (pose != static_cast<u8>(ManPose::Aim) && pose != static_cast<u8>(ManPose::Dead)) {
    if (isMoving()) {
      pose = walkPose(GameGlobals::tick);
    } else {
      pose = static_cast<u8>(ManPose::Stand);
    }
  }
  Man::draw();
}

// Scales the low five bits of the tick to a step from 0 to 5, then jumps over Aim and Dead: tick 6
// gives step 1 and pose 2, tick 16 gives step 3 and pose 6.
u8 ManMoving::walkPose(u32 tick) {
  const u32 k = ((tick & 31u) * 6u) / 32u;
  return static_cast<u8>(k < 3 ? k + 1 : k + 3);
}

// The one passage from living to dead. halt() has to come before the pose is set: a walker halts
// through walkTo(), which refuses a dead man, and he would glide on as a corpse.
void ManMoving::die(f32 yawSpread, const Vec3* wp, bool bleed) {
  halt();
  placement.yaw += randLerp(&this->ManState::seed, -yawSpread, yawSpread);
  pose = static_cast<u8>(ManPose::Dead);
  // The tag is cleared once reported, so the mission hears of this death a single time.
  if (missionTag != 0) {
    if (GameGlobals::mission) GameGlobals::mission->onTaggedDestroyed(missionTag);
    missionTag = 0;
  }
  // Makes release() of a roaming man keep the body as an egg, so that it is there again when the
  // place wakes.
  persistent = 1;
  if (bleed) {
    Vec3 pos;
    currentPosition(&pos);
    // The pool lies in the parent's frame, just above the ground, and hangs on the parent rather
    // than on the man, so it does not turn with him.
    const Vec3 at{pos.x, pos.y + 0.12f, pos.z};
    BloodPool* pool = poolNew<BloodPool>(&at, 0.6f, 0.0f, 0.0f, i8(10), 0.7f);
    if (pool && parent) Node::addChild(parent, pool, false, -1, true);
  }
  play(wp, SoundId::DeathCry, bleed ? 1.0f : 0.8f, randLerp(&this->ManState::seed, 0.8f, 1.2f));
  clearPassFlags(PassFlag::Collide);
}

// Works out the hit in world coordinates, because the centres in the messages are in that frame,
// and keeps the local position for things hung on the parent. Gas and Hostile return early: gas
// hurts without alarming him, and a hostile act nearby alarms without hurting.
void ManMoving::onMessage(Message* msg) {
  Vec3 pos, wp;
  currentPosition(&pos);
  worldOf(&wp, &pos);
  const bool dead = pose == static_cast<u8>(ManPose::Dead);

  if (msg->type == MessageType::Hostile) {
    const MessageHostile* m = static_cast<const MessageHostile*>(msg);
    const Vec3 d{wp.x - m->centre.x, wp.y - m->centre.y, wp.z - m->centre.z};
    if (approxLength(&d) <= m->radius) alarmed = 1;
    return;
  }
  if (msg->type == MessageType::Gas) {
    Vec3 c;
    boxCentre(&c, &msg->area);
    const Vec3 d{c.x - wp.x, c.y - wp.y, c.z - wp.z};
    // Strength falls in a straight line from 1.875 at the centre to 0 at 15 units. At 7 units it
    // is 1, so one message costs 0.5 to 1.1 health, and a man with the starting 2.0 dies after two
    // to five of them.
    const f64 k = (15.0 - approxLength(&d)) * 0.125;
    if (k <= 0.0) return;
    health = static_cast<f32>(health - randLerp(&this->ManState::seed, 0.5f, 1.1f) * k);
    const Vec3 still{0.0f, 0.0f, 0.0f};
    const Vec3 mouth{wp.x, wp.y + 1.0f, wp.z};
    attachEffect(GameGlobals::effectsLayer,
                 poolNew<Explo>(randNext(&this->ManState::seed), &still, &mouth, static_cast<f32>(2.0 * k), 0.1f, 0.3f,
                                TextureId::PoliceLight, 0.0f));
    if (health < 0.0f && !dead) {
      die(50.0f, &wp, false);
    } else {
      play(&wp, SoundId::HurtCry, static_cast<f32>(0.4 + 0.4 * k), randLerp(&this->ManState::seed, 0.8f, 1.2f));
    }
    return;
  }
  if (msg->type != MessageType::Impact && msg->type != MessageType::Blast) return;

  Vec3 P;
  f32 damage;
  if (msg->type == MessageType::Impact) {
    const MessageImpact* m = static_cast<const MessageImpact*>(msg);
    P = Vec3{static_cast<f32>(m->direction.x * m->impulse / 100.0), 0.0f,
             static_cast<f32>(m->direction.z * m->impulse / 100.0)};
    damage = m->damage;
  } else {
    const MessageBlast* m = static_cast<const MessageBlast*>(msg);
    const Vec3 v{wp.x - m->centre.x, wp.y - m->centre.y, wp.z - m->centre.z};
    f32 dist = approxLength(&v);
    if (dist > m->radius) return;
    // Keeps the division by dist below from blowing up when he stands at the very centre.
    if (dist < 1.0f) dist = 1.0f;
    // Push falls off linearly with distance and damage with its square: a blast of damage 4 and
    // radius 10 does 4 * 0.5 * 0.5 = 1 at 5 units.
    const f64 f = 1.0 - static_cast<f64>(dist) / m->radius;
    const f64 g = m->force * f / 3.0;
    P = Vec3{static_cast<f32>(v.x / dist * g), 0.0f, static_cast<f32>(v.z / dist * g)};
    damage = static_cast<f32>(m->damage * f * f);
  }
  alarmed = 1;
  // Fright brings him halfway to 5 units per second with each hit: 2 becomes 3.5, then 4.25. It
  // goes through setSpeed() because a walker's arrival time has to be worked out again.
  if (speed < 5.0) setSpeed(static_cast<f32>(speed + (5.0 - speed) * 0.5));
  health -= damage;

  const f32 twice = 2.0f * damage;
  // Two splatters for each point of damage, at most six: 1.7 gives 3, 0.4 gives none. The limit is
  // tested before the cast, since a float too large for an int must not be converted.
  const int n = twice >= 6.0f ? 6 : (twice > 0.0f ? static_cast<int>(twice) : 0);
  for (int i = 0; i < n; ++i) {
    const f32 u1 = randUnit(&this->ManState::seed), u2 = randUnit(&this->ManState::seed), u3 = randUnit(&this->ManState::seed);
    Vec3 Pl = P;
    // The push is in world axes but the splatters become the parent's children, so it is turned
    // into the parent's frame first.
    if (parent) rotateVector(&Pl, &parent->inverseWorld, &P);
    const u32 r = randNext(&this->ManState::seed);
    const Vec3 at{pos.x + u2 + Pl.x * u3, static_cast<f32>(pos.y + Pl.y * u3 + 0.08), pos.z + u1 + Pl.z * u3};
    const Vec3 from{pos.x, pos.y + 2.0f, pos.z};
    BloodSplatter* s = poolNew<BloodSplatter>(r, &at, &from);
    if (s && parent) Node::addChild(parent, s, false, -1, true);
  }
  updateTransform(true);
  if (health < 0.0f && pose != static_cast<u8>(ManPose::Dead)) {
    Vec3 posWorld;
    worldOf(&posWorld, &pos);
    die(100.0f, &posWorld, true);
  } else if (damage >= 1.0f) {
    play(&wp, SoundId::HurtCry, 1.0f, randLerp(&this->ManState::seed, 0.8f, 1.2f));
  }
}

// --- ManWalking ---

ManWalking::ManWalking(RandomState s, const Placement* p, u8 lookIndex, f32 walkSpeed)
    : Actor(Actor::kLinkAtBirth), ManMoving(s, p, lookIndex, walkSpeed),
      start{p->x, p->y, p->z}, target{p->x, p->y, p->z},
      startTick(GameGlobals::tick), arrivalTick(GameGlobals::tick) {}

// The position is computed afresh from the start and the ticks gone by, so no error builds up over
// a long walk. From the arrival tick on it is the target itself, which hides the fraction of a
// tick cut off in walkTo().
void ManWalking::currentPosition(Vec3* out) {
  if (isMoving()) {
    const f32 t = static_cast<f32>(GameGlobals::tick - startTick);
    *out = Vec3{start.x + velocity.x * t, start.y + velocity.y * t, start.z + velocity.z * t};
  } else {
    *out = target;
  }
}

// The signed difference stays right across a wrap of the tick counter, as long as a walk is
// shorter than half its range.
bool ManWalking::isMoving() { return static_cast<i32>(GameGlobals::tick - arrivalTick) < 0; }

// Starts a straight walk from wherever he is now, even in mid-walk. The present position must be
// read before start, target or the ticks change, since currentPosition() depends on all of them.
// With 10 units to go at speed 2 the walk takes 10 / 2 * 30 = 150 ticks.
void ManWalking::walkTo(const Vec3* to) {
  if (pose == static_cast<u8>(ManPose::Dead)) return;
  Vec3 from;
  currentPosition(&from);
  start = from;
  target = *to;
  startTick = GameGlobals::tick;
  const f64 dx = to->x - from.x, dy = to->y - from.y, dz = to->z - from.z;
  const f64 L = std::sqrt(dx * dx + dy * dy + dz * dz);
  // Ticks in double: a float start tick loses whole ticks late in a long game.
  // Without speed there is no walk: he stands where he is.
  f64 t = speed > 0.0f ? L / speed * 30.0 : 0.0;
  if (speed <= 0.0f) {
    target = from;
    velocity = Vec3{0.0f, 0.0f, 0.0f};
    arrivalTick = startTick;
  } else {
    // A walk of no length, as halt() asks for, lasts one tick, so that the velocity below is 0 and
    // not 0 / 0.
    if (t == 0.0) t = 1.0;
    arrivalTick = static_cast<u32>(startTick + t);
    velocity = Vec3{static_cast<f32>(dx / t), static_cast<f32>(dy / t), static_cast<f32>(dz / t)};
  }
  updateTransform(true);
  if (parent) {
    rotateVector(&worldVelocity, &parent->world, &velocity);
  } else {
    worldVelocity = velocity;
  }
}

void ManWalking::halt() {
  Vec3 here;
  currentPosition(&here);
  walkTo(&here);
}

// Plans the rest of the walk anew at the new speed. A speed of 0 makes the present place the
// target, so the old destination is gone and a later setSpeed() does not take it up again.
void ManWalking::setSpeed(f32 s) {
  speed = s;
  const Vec3 to = target;
  walkTo(&to);
}

void ManWalking::act() {
  if (pose == static_cast<u8>(ManPose::Dead)) return;
  if (seen && GameGlobals::frame - lastDrawnFrame > 1) seen = 0;
  // Out of view he costs almost nothing: the bounding sphere slides along in world axes, and
  // placement and matrices stay as they are until draw() fetches him to his path point.
  if (!seen) {
    if (isMoving()) {
      sphere.centre[0] += worldVelocity.x;
      sphere.centre[1] += worldVelocity.y;
      sphere.centre[2] += worldVelocity.z;
    }
    return;
  }
  Vec3 p;
  currentPosition(&p);
  // The shown position closes a tenth of the gap per tick, which rounds off corners. At 2 units
  // per second the lag settles near 0.6 units, and draw() takes his facing from it.
  placement.x = static_cast<f32>(placement.x + (p.x - placement.x) * 0.1);
  placement.y = static_cast<f32>(placement.y + (p.y - placement.y) * 0.1);
  placement.z = static_cast<f32>(placement.z + (p.z - placement.z) * 0.1);
  updateTransform(true);
}

// --- ManDummySquare ---

namespace {
// Looks ahead on a copy of the seed, so his own generator is not advanced. The result is a look
// from 0 to 3.
u8 lookFromSeed(RandomState s) { return static_cast<u8>(seedOutput(nextSeed(s.seed)) & 3u); }
Placement at(const Vec3* p) {
  Placement pl;
  placementAtPoint(&pl, p);
  return pl;
}
}  // namespace

ManDummySquare::ManDummySquare(RandomState s, const Vec3* a, const Vec3* b, f32 margin)
    : Actor(Actor::kLinkAtBirth), ManWalking(s, &(const Placement&)at(a), lookFromSeed(s), 2.0f), cornerA(*a),
      cornerB(*b) {
  // Three random bits choose both the corner he heads for and the way round. The margin widens the
  // square only if cornerA is the low corner in x and z.
  step = static_cast<u8>(randNext(&this->ManState::seed) & 7u);
  cornerA.x -= margin;
  cornerA.z -= margin;
  cornerB.x += margin;
  cornerB.z += margin;
  const int cur = step & 3;
  // The corner he would have come from. With step 6 he goes round downwards, from corner 3 to
  // corner 2; with step 1 upwards, from 0 to 1. He starts between 10 and 90 percent along that
  // side, which spreads a crowd out.
  const int prev = (step & 4) ? ((step + 1) & 3) : ((step - 1) & 3);
  const f32 u = static_cast<f32>(randUnit(&this->ManState::seed) * 0.8 + 0.1);
  Vec3 c, p;
  corner(&c, cur);
  corner(&p, prev);
  const Vec3 startAt{c.x * u + p.x * (1.0f - u), c.y * u + p.y * (1.0f - u), c.z * u + p.z * (1.0f - u)};
  placement.x = startAt.x;
  placement.y = startAt.y;
  placement.z = startAt.z;
  // The base class set these to corner a. Equal start and arrival ticks mean he is not walking, so
  // the first act() sends him off.
  start = target = startAt;
  startTick = arrivalTick = GameGlobals::tick;
}

// Numbers the corners round the edge, so neighbouring numbers share a side. The height goes with
// x: corners 0 and 3 take it from A, 1 and 2 from B.
void ManDummySquare::corner(Vec3* out, int i) const {
  switch (i & 3) {
    case 0: *out = Vec3{cornerA.x, cornerA.y, cornerA.z}; break;
    case 1: *out = Vec3{cornerB.x, cornerB.y, cornerA.z}; break;
    case 2: *out = Vec3{cornerB.x, cornerB.y, cornerB.z}; break;
    default: *out = Vec3{cornerA.x, cornerA.y, cornerB.z}; break;
  }
}

void ManDummySquare::act() {
  if (pose == static_cast<u8>(ManPose::Dead)) return;
  if (!isMoving()) {
    Vec3 c;
    corner(&c, step & 3);
    walkTo(&c);
    // Moved on right after the walk begins, so during a walk step already names the corner after
    // the one he is heading for.
    step = (step & 4) ? static_cast<u8>(((step - 1) & 3) | 4) : static_cast<u8>((step + 1) & 3);
  }
  ManWalking::act();
}

// --- ManRoaming ---

namespace {
// Draws into named variables because the order in which function arguments are evaluated is not
// fixed; this way a seed gives the same point with each compiler.
Placement roamStart(RandomState s, const Vec3* lo, const Vec3* hi) {
  const f32 u1 = randUnit(&s), u2 = randUnit(&s), u3 = randUnit(&s);
  Placement p;
  placementAt(&p, lo->x + (hi->x - lo->x) * u3, lo->y + (hi->y - lo->y) * u2, lo->z + (hi->z - lo->z) * u1);
  return p;
}
// The standing model's half diagonal.
f32 standingRadius() {
  Box b;
  meshBounds(&b, meshById(MeshId::PersonStand));
  const Vec3 d{b.max[0] - b.min[0], b.max[1] - b.min[1], b.max[2] - b.min[2]};
  return static_cast<f32>(0.5 * approxLength(&d));
}
}  // namespace

ManRoaming::ManRoaming(RandomState s, const Vec3* lo, const Vec3* hi, u8 lookIndex, f32 walkSpeed)
    : Actor(Actor::kLinkAtBirth), ManMoving(s, &(const Placement&)roamStart(s, lo, hi), lookIndex, walkSpeed) {
  // The start point was drawn from a copy: his own generator starts at the
  // given seed, as every person's does.
  areaMin = *lo;
  areaMax = *hi;
  persistent = 0;
  randVector(&heading, &this->ManState::seed);
  heading.y = 0.0f;
  normalize(&heading);
  nextPosition = Vec3{placement.x + heading.x, placement.y + heading.y, placement.z + heading.z};
  placement.x = nextPosition.x - 0.05f * heading.x;
  placement.y = nextPosition.y - 0.05f * heading.y;
  placement.z = nextPosition.z - 0.05f * heading.z;
  radius = standingRadius();
  steer = Vec3{0.0f, 0.0f, 0.0f};
  // An area that is a single point means a man who stands still there.
  if (lo->x == hi->x && lo->y == hi->y && lo->z == hi->z) speed = 0.0f;
}

ManRoaming::ManRoaming(const ManState* state, const Placement* p) : Actor(Actor::kLinkAtBirth), ManMoving(state, p) {
  randVector(&heading, &this->ManState::seed);
  heading.y = 0.0f;
  normalize(&heading);
  if (pose == static_cast<u8>(ManPose::Dead)) {
    // Without a heading, currentPosition() equals placement and the shift below does nothing, so
    // the body lies where it was kept. The pool hangs on the man here, so its position is relative
    // to his feet.
    heading = Vec3{0.0f, 0.0f, 0.0f};
    const Vec3 at{0.0f, 0.12f, 0.0f};
    // Full size at once: he bled before he slept.
    if (BloodPool* pool = poolNew<BloodPool>(&at, 0.6f, 0.0f, 0.0f, i8(0), 0.7f))
      Node::addChild(this, pool, false, -1, true);
  }
  nextPosition = Vec3{placement.x + heading.x, placement.y + heading.y, placement.z + heading.z};
  placement.x = nextPosition.x - 0.05f * heading.x;
  placement.y = nextPosition.y - 0.05f * heading.y;
  placement.z = nextPosition.z - 0.05f * heading.z;
  // Spreads a 15-bit draw over the whole degrees 0 to 360: 16384 gives 180.
  placement.yaw = static_cast<f32>((randNext(&this->ManState::seed) * 361u) >> 15);
  placement.pitch = 0.0f;
  placement.roll = 0.0f;
  radius = standingRadius();
  steer = Vec3{0.0f, 0.0f, 0.0f};
  if (areaMin.x == areaMax.x && areaMin.y == areaMax.y && areaMin.z == areaMax.z) speed = 0.0f;
}

// Leaves an egg if he is to persist, with his state, child id and world position. This comes
// before the base release, while parent is still at hand. The marker kind is handed to the egg
// before his own is cleared, since clearing it first would leave nothing to hand over.
void ManRoaming::release() {
  if (persistent && parent) {
    Vec3 at;
    getPosition(&at);
    if (EggMan* egg = poolNew<EggMan>(&at)) {
      egg->state = *static_cast<ManState*>(this);
      keepEgg(parent, egg, childId);
      Marker::setKind(egg, kind);
    }
  }
  if (kind != MarkerKind::None) Marker::setKind(this, MarkerKind::None);
  ManMoving::release();
}

// The path point runs one heading length ahead of placement, so ManMoving::draw() finds the
// heading itself as the gap and faces him along it.
void ManRoaming::currentPosition(Vec3* out) {
  *out = Vec3{placement.x + heading.x, placement.y + heading.y, placement.z + heading.z};
}
void ManRoaming::halt() { speed = 0.0f; }
bool ManRoaming::isMoving() { return speed > 0.0f; }
void ManRoaming::setSpeed(f32 s) { speed = s; }

void ManRoaming::getPosition(Vec3* out) {
  if (seen) {
    *out = Vec3{world.m[12], world.m[13], world.m[14]};
    return;
  }
  Vec3 p;
  currentPosition(&p);
  worldOf(out, &p);
}

// Shoots along the turret's yaw and pitch, taken relative to his body, from 2 units above his feet
// and 2 units ahead. The bullet is told who fired it and lives in the effects layer, in world
// coordinates.
void ManRoaming::fire() {
  Mat4 m = world;
  const Vec3 up{0.0f, 2.0f, 0.0f}, ahead{0.0f, 0.0f, -1.0f};
  Vec3 gun;
  transformPoint(&gun, &m, &up);
  rotateY(&m, static_cast<f32>(yaw * kDegToRad));
  rotateX(&m, static_cast<f32>(pitch * kDegToRad));
  Vec3 dir;
  rotateVector(&dir, &m, &ahead);
  Placement p;
  p.x = gun.x + 2.0f * dir.x;
  p.y = gun.y + 2.0f * dir.y;
  p.z = gun.z + 2.0f * dir.z;
  p.pitch = fastAtan2Deg(dir.y, std::sqrt(dir.x * dir.x + dir.z * dir.z));
  // The signs are turned because yaw 0 looks along -z: a direction of (0, 0, -1) gives 0 degrees.
  p.yaw = fastAtan2Deg(-dir.x, -dir.z);
  p.roll = 0.0f;
  const Vec3 here{world.m[12], world.m[13], world.m[14]};
  play(&here, SoundId::Gunshot, 0.5f, 1.0f);
  Vec3 r;
  // Scatter is added after the placement is set, so it bends the flight but not the drawn angle of
  // the bullet.
  randVector(&r, &this->ManState::seed);
  dir.x += r.x * 0.05f;
  dir.y += r.y * 0.05f;
  dir.z += r.z * 0.05f;
  Vec3 v;
  vecScaled(&v, &dir, 3.0f);
  Bullet* b = poolNew<Bullet>(&p, &v, u8(1), 4.0f, 0.25f, static_cast<Node*>(this));
  if (b) Node::addChild(GameGlobals::effectsLayer, b, false, -1, true);
}

// Steers away from the sibling nearest to the point he will reach in one second. Siblings share
// his frame, so placements compare directly. Those without the Collide flag on themselves or below
// are passed over, as a body is after die().
void ManRoaming::separate(const Vec3* pos) {
  if (!parent) return;
  const Vec3 ahead{pos->x + heading.x * speed, pos->y + heading.y * speed, pos->z + heading.z * speed};
  Node* nearest = nullptr;
  f32 best = 10.0f;
  for (Node* c = parent->firstChild; c; c = c->nextSibling) {
    if (c == this || ((c->passFlags | c->subtreePassFlags) & PassFlag::Collide) == 0) continue;
    const Vec3 d{c->placement.x - ahead.x, c->placement.y - ahead.y, c->placement.z - ahead.z};
    const f32 dist = approxLength(&d) - c->sphere.radius;
    if (dist < best) {
      best = dist;
      nearest = c;
    }
  }
  if (!nearest) return;
  Vec3 v{pos->x - nearest->placement.x, 0.0f, pos->z - nearest->placement.z};
  normalize(&v);
  // The push weakens with the free distance: 0.1 / 4 = 0.025 when touching, about 0.011 at the
  // limit of 10 units.
  const f64 k = 0.1 / (0.5 * (best > 0.0f ? best : 0.0f) + 4.0);
  steer.x = static_cast<f32>(steer.x + v.x * k);
  steer.z = static_cast<f32>(steer.z + v.z * k);
}

// A tick is either aiming or walking. While the turret turns or fires he stands still; otherwise
// he wanders, with steer bending the heading and the area's edges turning him back.
void ManRoaming::act() {
  if (pose == static_cast<u8>(ManPose::Dead)) {
    alarmed = 0;
    if (kind != MarkerKind::None) Marker::setKind(this, MarkerKind::None);
    return;
  }
  // Reset on each tick, so that Aim ends with the turret's work; draw() turns Stand into a walking
  // pose if he has speed.
  pose = static_cast<u8>(ManPose::Stand);
  if (alarmed && seen) {
    update();
    if (state == TurretState::TurnYaw || state == TurretState::TurnPitch || state == TurretState::TurnBoth ||
        state == TurretState::Burst) {
      pose = static_cast<u8>(ManPose::Aim);
      return;
    }
  }
  Vec3 pos{placement.x, placement.y, placement.z};
  // Passes about once in 16 ticks, and about one pass in eight also picks a new random drift. Men
  // out of view skip the draws and the search through their siblings.
  if (seen && (GameGlobals::tick & 3u) == 0 && (randNext(&this->ManState::seed) & 3u) == 0) {
    if ((randNext(&this->ManState::seed) & 7u) == 0) {
      randVector(&steer, &this->ManState::seed);
      vecScaled(&steer, &steer, 0.2f);
      steer.y = 0.0f;
    }
    separate(&pos);
  }
  const f32 r = radius;
  // The drift fades by 1 percent per tick, to half after about 69 ticks, so a single push does not
  // turn him in circles for good.
  vecScaled(&steer, &steer, 0.99f);
  const f32 len = static_cast<f32>(speed / 30.0);
  const f32 q = len / r;
  vecAddTo(&heading, &steer);
  const Vec3 next{pos.x + heading.x * len, pos.y, pos.z + heading.z * len};
  // Within two radii of an edge the heading bends inwards, more strongly the deeper he is. With r
  // = 1 and speed 3, q is 0.1, so half a unit inside that band adds 0.05. Normalizing afterwards
  // keeps his speed unchanged.
  const f32 a = (areaMin.x + 2.0f * r) - next.x;
  if (a > 0.0f) heading.x += a * q;
  const f32 b = next.x - (areaMax.x - 2.0f * r);
  if (b > 0.0f) heading.x -= b * q;
  const f32 c = (areaMin.z + 2.0f * r) - next.z;
  if (c > 0.0f) heading.z += c * q;
  const f32 e = next.z - (areaMax.z - 2.0f * r);
  if (e > 0.0f) heading.z -= e * q;
  normalize(&heading);
  pos.x += heading.x * len;
  pos.y += heading.y * len;
  pos.z += heading.z * len;
  // A hard stop one radius from the edge, for when the bending was not enough. In an area narrower
  // than the radius the inner test holds him at the far edge: from 0 to 1 with r = 2, he is set to
  // 2 and then back to 1.
  if (pos.x < areaMin.x + r) {
    pos.x = areaMin.x + r;
    if (pos.x > areaMax.x) pos.x = areaMax.x;
  } else if (pos.x > areaMax.x - r) {
    pos.x = areaMax.x - r;
    if (pos.x < areaMin.x) pos.x = areaMin.x;
  }
  if (pos.z < areaMin.z + r) {
    pos.z = areaMin.z + r;
    if (pos.z > areaMax.z) pos.z = areaMax.z;
  } else if (pos.z > areaMax.z - r) {
    pos.z = areaMax.z - r;
    if (pos.z < areaMin.z) pos.z = areaMin.z;
  }
  placement.x = pos.x;
  placement.y = pos.y;
  placement.z = pos.z;
  updateTransform(true);
  // Out of view only once he has walked this tick: an aim under way ends
  // before this, so a man who leaves the view mid-aim finishes it and fires.
  if (seen && GameGlobals::frame - lastDrawnFrame > 1) seen = 0;
}
