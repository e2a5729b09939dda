/*
 * Gives the truck and the motorcycle their figures, their drawing and the motorcycle's thrown
 * rider. Truck drawing sits in free functions so that another vehicle class can use it without the
 * distance test. Painting changes the global GL material, so each body restores it before the
 * sheen. On the motorcycle, act() watches the dying countdown and calls throwRider() once; the
 * flag set there also stops draw() from showing the rider.
 */
#include "forces/truck.h"

#include <GL/gl.h>

#include "city/road.h"
#include "engine/delayed.h"
#include "engine/gfx/mesh.h"
#include "engine/gfx/renderer.h"
#include "engine/globals.h"
#include "engine/mesh_data.h"
#include "engine/sound/sound.h"
#include "forces/car_wreck.h"
#include "forces/vehicle.h"
#include "forces/people.h"
#include "rules/governor.h"

static_assert(sizeof(Truck) <= 2048, "Truck must fit the largest pool class");
static_assert(sizeof(MC) <= 2048, "MC must fit the largest pool class");

namespace {

const f32 kWhite[4] = {1.0f, 1.0f, 1.0f, 1.0f};
const f32 kHalfGrey[4] = {0.5f, 0.5f, 0.5f, 1.0f};

// The material is global GL state; without this the last paint would tint whatever is drawn next.
void restoreMaterial() {
  glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, kHalfGrey);
  glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, kWhite);
}

}  // namespace

u8 drawLoadColour(RandomState* seed, u8 bodyColour) {
  u8 c;
  do {
    // Scales a 15-bit random number to 1-6: 20000 * 6 >> 15 is 3, giving colour 4. A match with
    // the body draws again, so the number of steps the seed takes varies.
    c = static_cast<u8>(1u + ((randNext(seed) * 6u) >> 15));
  } while (c == bodyColour);
  return c;
}

void drawTruckBody(MovingCar* t, bool testFar) {
  if (!gRenderer) return;
  gRenderer->bindTextureClamped(TextureId::WhitePaint);
  glPushMatrix();
  glMultMatrixf(t->world.m);
  // Each truck tests its distance on one frame in 16, picked by its colour, which spreads the work
  // over frames. The limit is 240 units with height counted fourfold, so 60 units up weighs as
  // much as 240 along the ground.
  if (testFar && (GameGlobals::frame & 15u) == t->colour) {
    Vec3 e;
    transformPoint(&e, &t->inverseWorld, &gRenderer->eyePosition);
    t->far = (e.x * e.x + (4.0f * e.y) * (4.0f * e.y) + e.z * e.z > 57600.0f) ? 1 : 0;
  }
  // Without the distance test the stored flag is ignored and the truck gets full detail.
  const bool far = testFar && t->far;
  const f32* paint = vehicleColours[t->colour & 7];
  glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, paint);
  // A paint row holds four diffuse values followed by four ambient ones. A far truck takes white
  // ambient instead and goes without the sheen.
  glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, far ? kWhite : paint + 4);
  meshDraw(meshById(MeshId::Truck));
  // The load.
  gRenderer->bindTextureClamped(TextureId::Container);
  glTranslatef(0.0f, 0.5f, 1.0f);
  glRotatef(90.0f, 0.0f, 1.0f, 0.0f);
  const f32* load = vehicleColours[t->colour2 & 7];
  glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, load);
  glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, load + 4);
  meshDraw(meshById(MeshId::Container));
  restoreMaterial();
  glPopMatrix();
  if (!far) drawSheen(t, meshById(MeshId::Truck), 0.6f);
}

void drawTruckShadow(Car* t) {
  if (t->far) return;
  meshDrawProjectedAt(&t->world, meshById(MeshId::Truck));
}

// ---- truck ----

Truck::Truck(RandomState s, Road* r, u8 direction, f32 distance)
    : Actor(Actor::kLinkAtBirth), DrivingCar(VehicleType::Truck, s, r, direction, distance) {
  width = 4.0f;
  speedFactor = 0.2f + 0.2f * randUnit(&this->CarState::seed);
  mass = 5000.0f;
  hitPoints = maxHitPoints = scaledHitPoints(10.0f);
  armour = 0.3f;
  // Needs the body colour already set by the base constructor, because the load must differ from
  // it.
  colour2 = drawLoadColour(&this->CarState::seed, colour);
}

Truck::Truck(Road* r, const CarState* state) : Actor(Actor::kLinkAtBirth), DrivingCar(r, state) {}

void Truck::draw() {
  noteDrawn();
  drawTruckBody(this, true);
}

void Truck::drawShadow() { drawTruckShadow(this); }

// ---- motorcycle ----

MC::MC(RandomState s, Road* r, u8 direction)
    : Actor(Actor::kLinkAtBirth), DrivingCar(VehicleType::Motorcycle, s, r, direction, 0.0f) {
  colour2 = static_cast<u8>(randNext(&this->CarState::seed) & 3u);  // the rider's look
  width = 1.0f;
  speedFactor = 0.5f + 0.2f * randUnit(&this->CarState::seed);
  hitPoints = maxHitPoints = scaledHitPoints(3.0f);
  mass = 500.0f;
}

MC::MC(Road* r, const CarState* state) : Actor(Actor::kLinkAtBirth), DrivingCar(r, state) {}

void MC::throwRider() {
  // Set first, so that act() can't throw a second rider and draw() leaves the seat empty.
  riderThrown = 1;
  const u32 manSeed = randNext(&this->CarState::seed);
  const Box area = MovingCar::bailOutBox(this, 10.0f);
  const Vec3 lo{area.min[0], area.min[1], area.min[2]}, hi{area.max[0], area.max[1], area.max[2]};
  ManRoaming* man = poolNew<ManRoaming>(RandomState{manSeed}, &lo, &hi, colour2, 2.0f);
  // The man joins the machine's own parent, so its placement can be copied without changing
  // frames.
  man->placement.x = placement.x;
  man->placement.y = placement.y;
  man->placement.z = placement.z;
  man->health += 2.0f * GameGlobals::skillFactor;
  if (parent)
    Node::addChild(parent, man, false, 0, true);
  man->setSpeed(man->speed + 3.0f);
  man->alarmed = 1;
  man->missionTag = missionTag;
  if (missionTag != 0) {
    Governor* g = GameGlobals::governor;
    // The warning is held back once the mission is decided, but the tag passes to the man either
    // way.
    if (!(g && (g->completed || g->failed))) playDelayed(1.5f, SoundId::TargetEscaping, 1.0f, 1.0f);
    // The rider carries the mission role on; the wreck reports nothing.
    missionTag = 0;
  }
  // A marked machine passes its marker kind to the man and makes him persistent.
  if (kind != MarkerKind::None) {
    man->persistent = 1;
    Marker::setKind(man, kind);
  }
  Vec3 at;
  getPosition(&at);
  const f32 pitch = 0.8f + 0.4f * randUnit(&this->CarState::seed);
  if (gSound) gSound->play3D(&at, nullptr, SoundId::HurtCry, 2.5f, pitch, 50.0f);
  // With no parent to hold him, the man is released, after the last use of his pointer.
  if (!parent) man->release();
}

void MC::act() {
  if (dyingCountdown > 0 && !riderThrown) {
    // The throw is certain at a count of 10 and has one chance in eight on other dying ticks, so
    // riders don't all leave at the same moment.
    if (dyingCountdown == 10 || (randNext(&this->CarState::seed) & 7u) == 0) throwRider();
  }
  DrivingCar::act();
}

void MC::draw() {
  noteDrawn();
  // Lean into the sideways movement, gradually.
  const Vec3 d{pathTarget.x - placement.x, pathTarget.y - placement.y, pathTarget.z - placement.z};
  const Vec3 dir = road ? road->dir : Vec3{0.0f, 0.0f, 1.0f};
  // The sideways part of the way to the path target, measured across the road. On a road along +z,
  // a target 0.5 to the side gives 30 degrees, and the clamp is reached at 1 unit.
  const f32 lateral = d.z * dir.x - dir.z * d.x;
  f32 target = 60.0f * lateral;
  if (target < -60.0f) target = -60.0f;
  if (target > 60.0f) target = 60.0f;
  // Closes a tenth of the gap per draw: from 0 toward 60 it goes 6, then 11.4. It stands before
  // the renderer check, so the lean advances even when nothing can be drawn.
  lean = lean * 0.9f + target * 0.1f;
  if (!gRenderer) return;
  // Drawing only: the node's own matrix comes back at the end.
  const Mat4 kept = world;
  glPushMatrix();
  glLoadMatrixf(kept.m);
  glRotatef(180.0f, 0.0f, 1.0f, 0.0f);  // the model faces +z
  glRotatef(-lean, 0.0f, 0.0f, 1.0f);
  // The GL stack serves as a calculator: the turned matrix is read back into world, which the mesh
  // and sheen calls below work from. Modelview must be the current matrix mode.
  glGetFloatv(GL_MODELVIEW_MATRIX, world.m);
  glPopMatrix();
  const f32* paint = vehicleColours[colour & 7];
  gRenderer->bindTextureClamped(TextureId(static_cast<i32>(textureId)));
  glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, paint);
  glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, paint + 4);
  meshDrawAt(&world, meshById(MeshId::Motorcycle));
  restoreMaterial();
  drawSheen(this, meshById(MeshId::Motorcycle), 0.5f);
  if (!riderThrown) {
    gRenderer->bindTextureClamped(TextureId::PeopleAtlas);
    glMatrixMode(GL_TEXTURE);
    glPushMatrix();
    // Shifts the texture to the rider's look in the atlas: look 2 moves it half the width, and bit
    // 4 selects the other half in height. The matrix mode must return to modelview afterwards.
    glTranslatef(0.25f * static_cast<f32>(colour2 & 3), (colour2 & 4) ? 0.5f : 0.0f, 0.0f);
    glMatrixMode(GL_MODELVIEW);
    meshDrawAt(&world, meshById(MeshId::Rider));
    glMatrixMode(GL_TEXTURE);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
  }
  world = kept;
}

// No part in the projected-shadow pass: the default leaves it.
void MC::drawShadow() { Node::drawShadow(); }
