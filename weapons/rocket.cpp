/*
 * Flies an unguided projectile whose motion is the sum of a launch velocity and a thrust velocity
 * that grows by acceleration every tick. Each act advances it through the shared shell helpers,
 * adds smoke, a trail point and sound, and then sweeps, looking several ticks ahead to save sweeps
 * while the path is clear. A hit or the end of its life leads to explode, which removes the
 * rocket. Smoke, flame flicker and blast all draw from the one seed.
 */
#include "weapons/rocket.h"

#include <GL/gl.h>

#include "effects/line3d.h"
#include "engine/gfx/mesh.h"
#include "engine/gfx/placement_gl.h"
#include "engine/gfx/renderer.h"
#include "engine/globals.h"
#include "engine/sound/sound.h"
#include "weapons/shell_flight.h"

Rocket::Rocket(const Placement* p, const Vec3* a, const Vec3* launch)
    : Actor(Actor::kLinkAtBirth),
      Node(p),
      trail(nullptr),
      nextSoundTick(GameGlobals::tick),
      seed{GameGlobals::frame},
      launchVelocity(*launch),
      thrustVelocity{0.0f, 0.0f, 0.0f},
      previousPosition{p->x, p->y, p->z},
      acceleration(*a),
      life(150),
      lookAhead(0) {
  trail = poolNew<Line3D>(&trail, 3u, rocketTrailGradient, 0.1f, 1.0f, 0.03f, 1.0f, (u8)1, 4.0f, 4.0f);
  attachEffect(GameGlobals::effectsLayer, trail);
}

void Rocket::act() {
  life -= 1;
  const Vec3 pos{placement.x, placement.y, placement.z};
  if (life == 0) {
    // With no surface to take a normal from, the blast is directed along the thrust.
    Vec3 n = thrustVelocity;
    normalize(&n);
    explode(this, &pos, &n, 0, 0, 0, 0, 0.25f);
    return;
  }
  advanceShell(&placement, &previousPosition, &launchVelocity, thrustVelocity, (f32)0.98);
  // Added after the move, so the first tick flies on the launch velocity alone and thrust starts
  // to count in the second.
  vecAddTo(&thrustVelocity, &acceleration);
  if (GameGlobals::tick & 1u)
    updateMatrices();
  else
    updateTransform(true);
  const Vec3 now{placement.x, placement.y, placement.z};
  puffShellSmoke(&seed, now, 1.5f);
  if (trail) {
    const Vec3 tp{(f32)(now.x - 0.7 * thrustVelocity.x), (f32)(now.y - 0.7 * thrustVelocity.y),
                  (f32)(now.z - 0.7 * thrustVelocity.z)};
    trail->addPoint(&tp);
  }
  if ((i32)(GameGlobals::tick - nextSoundTick) >= 0 && gSound)
    nextSoundTick =
        GameGlobals::tick + (u32)gSound->loop3D(SoundId::MissileFlight, this, &now, &thrustVelocity, 0.15f, 1.6f, 16.0f);
  if (lookAhead > 0) {
    lookAhead -= 1;
    return;
  }
  if (lookAhead < 0) {
    lookAhead += 1;
  } else {
    // Predicts the next four moves. Thrust grows by 0, 1, 2 and 3 accelerations over them, which
    // adds up to the 6. The launch velocity is taken at its present value for all four.
    const Vec3 ahead{(f32)(now.x + 4.0 * (launchVelocity.x + thrustVelocity.x) + 6.0 * acceleration.x),
                     (f32)(now.y + 4.0 * (launchVelocity.y + thrustVelocity.y) + 6.0 * acceleration.y),
                     (f32)(now.z + 4.0 * (launchVelocity.z + thrustVelocity.z) + 6.0 * acceleration.z)};
    // The sweep starts at previousPosition, so it also covers this tick's move; after a clear
    // result four ticks can go without one.
    if (!sweep(&previousPosition, &ahead, CollisionKind::Solid)) {
      lookAhead = 4;
      return;
    }
    // Something lies ahead, so this tick and the next four are swept singly to find the tick of
    // contact.
    lookAhead = -4;
  }
  if (!sweep(&previousPosition, &now, CollisionKind::Solid)) return;
  const Blast b = impactBlast(this, &now, &thrustVelocity, 0.7f, 250.0, 2.0f);
  explode(this, &b.at, &b.normal, b.glass, b.metal, b.splinter, b.water, b.floorY);
}

void Rocket::explode(Rocket* self, const Vec3* position, const Vec3* normal, u8 glass, u8 metal, u8 splinter,
                     u8 water, f32 floorY) {
  RandomState* r = &self->seed;
  endSmokingFlight(&self->trail, self);
  sound3D(SoundId::Explosion, position, 1.2f, 0.8f);
  // An ordinary blast with the fire and sparks at three quarters.
  static const ExploSpec kFlashes[6] = {
      {75, 0.02f, 0.4f, TextureId::Starburst}, {40, 0.03f, 0.5f, TextureId::Starburst},
      {11.25f, 0.055f, 0.8f, TextureId::Fire}, {12, 0.07f, 0.7f, TextureId::Fire},
      {16.5f, 0.06f, 0.8f, TextureId::Sparks}, {12, 0.07f, 0.65f, TextureId::Sparks}};
  static const ShellBlast kBlast = {{0.4f, 5, 1.0f, 0.7f, 8.0f, 2, 4},  // surface
                                    2, {0.4f, 0.5f, 0.3f},                // smoke
                                    5, 0.4, 0.2,                          // trails
                                    3, &kFlashes,
                                    0.15f, 20, 10, 5};  // the delayed blast
  // Runs on the rocket's own seed, so removal has to come after it.
  shellBlast(position, normal, glass, metal, splinter, water, floorY, kBlast, r);
  removeProjectile(self, self);
}

void Rocket::release() {
  // explode ends the flight in the same way; this call covers a rocket removed without exploding.
  endSmokingFlight(&trail, this);
  Actor::unlink(this);
  Node::release();
}

void Rocket::draw() {
  // The body points along the thrust and not along its whole motion, so it can drift sideways
  // while the launch velocity lasts.
  drawShellBody(this, &thrustVelocity, MeshId::Rocket);
}

void Rocket::drawSorted() {
  // Drawing advances the seed as well, so the number of frames drawn affects later smoke and blast
  // values.
  const f32 s = (f32)(0.7 + 0.3 * (randNext(&seed) / 32767.0));
  drawShellFlame(this, (f32)(0.15 * s), s, s);
  if (life > 90) {
    // The sparkle fades over the first 60 ticks: strength 1 at life 150, 0.5 at 120, and none from
    // 90 on.
    const f32 k = (f32)(life - 90) / 60.0f;
    gRenderer->bindTextureClamped(TextureId::Sparkle);
    glPushMatrix();
    Placement facing{placement.x, placement.y, placement.z, (f32)(gRenderer->baseAngles[0] + 90.0),
                     gRenderer->baseAngles[1], gRenderer->baseAngles[2]};
    multPlacementMatrix(&facing);
    const f32 r = (f32)(randNext(&seed) / 32767.0);
    // One random value sets size and opacity together, so a larger flicker is also brighter: r =
    // 0.5 gives scale 2.5 and 0.7 of k. No blend function is set here, so the sparkle relies on
    // the state left by the flame.
    glScalef(2 + r, 1, 2 + r);
    glColor4f(0, 1, 0.5f, (f32)((0.4 + 0.6 * r) * k));
    meshDraw(unitQuad());
    glPopMatrix();
  }
  glColor4f(1, 1, 1, 1);
  glEnable(GL_LIGHTING);
}
