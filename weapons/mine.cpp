/*
 * Runs a tumbling, bouncing body with a countdown that nearby hostile units shorten, and ends it
 * in a large explosion. Each act first handles the beep, the proximity check and the countdown,
 * then moves the mine, feeds its trail and resolves a bounce. Once settled is set, movement and
 * sweeping stop but the countdown and sparks go on, until a message handled by onMessage kicks it
 * loose. The same countdown drives the beeps, the proximity beat and the number drawn above the
 * mine. detonate lets go of the trail, starts the effects and the delayed blast, and removes the
 * mine last.
 */
#include "weapons/mine.h"

#include <GL/gl.h>

#include "effects/canisters.h"
#include "effects/debris.h"
#include "effects/explo.h"
#include "effects/fireball.h"
#include "effects/lens_flare_flash.h"
#include "effects/line3d.h"
#include "effects/scale_transparent_mesh.h"
#include "engine/delayed.h"
#include "engine/gfx/mesh.h"
#include "engine/gfx/placement_gl.h"
#include "engine/gfx/renderer.h"
#include "engine/globals.h"
#include "engine/sound/sound.h"

Mine::Mine(const Placement* p, const Vec3* v)
    : Actor(Actor::kLinkAtBirth),
      Node(p),
      trail(nullptr),
      settled(0),
      seed{GameGlobals::frame},
      velocity(*v),
      previousPosition{p->x, p->y, p->z},
      countdown(920) {
  randVector(&spin, &seed);
  vecScaled(&spin, &spin, 4.0f);
  // The line is given the address of the trail field, so detonate and release both let go of it
  // before the mine disappears. The pool may return null, hence the tests on trail.
  trail = poolNew<Line3D>(&trail, 3u, mineTrailGradient, 0.1f, 0.2f, 0.02f, 4.0f, (u8)1, 3.0f, 4.0f);
  if (trail) {
    Node::addChild(GameGlobals::effectsLayer, trail, false, -1, true);
    trail->drift = Vec3{(f32)0.0666667, 0.1f, 0.05f};
    trail->drifting = 1;
  }
}

void Mine::act() {
  const u32 c = countdown;
  // True when this act's count is the first to show a lower second: at 909 the display goes from
  // 31 to 30, then again at 879, 849 and so on down.
  const bool beat = (c + 20) / 30 != (c + 21) / 30;
  if (beepsAt((u16)c) && gSound) gSound->play(SoundId::Beep, 0.1f, 2.0f);
  const Vec3 pos{placement.x, placement.y, placement.z};
  if (beat && c > 30) {
    CollisionQuery q;
    // Cleared first so that a hit left from an earlier query cannot count as a hostile unit now.
    hitPending = 0;
    makePointQuery(&q, pos, Vec3{20.0f, 5.0f, 20.0f}, this, CollisionKind::Hostile);
    if (GameGlobals::worldRoot) GameGlobals::worldRoot->collideTree(&q);
    if (hitPending) {
      const Vec3 d{hit.point.x - pos.x, hit.point.y - pos.y, hit.point.z - pos.z};
      // The nearer the hostile hit, the more ticks are lost. At distance 10 this is (500 - 100) /
      // 16 = 25; at distance 0 the 31.25 is capped to 28, and from a squared distance of 420 on it
      // stays at 5. With 25 lost, a beat at 909 leaves 883 after the normal decrement, so the next
      // beat at 879 comes after 5 ticks instead of 30.
      f64 k = (500.0 - (d.x * d.x + d.y * d.y + d.z * d.z)) / 16.0;
      if (k < 5) k = 5;
      if (k > 28) k = 28;
      const f64 left = countdown - k;
      // The test on left keeps a negative result from being turned into a huge unsigned count.
      countdown = (u16)(left > 0 ? (i32)left : 0);
    }
  }
  if (countdown > 0) countdown -= 1;
  if (countdown == 0) {
    // The blast happens at the position held before this tick's move, and its debris is thrown
    // along the last velocity.
    Vec3 dir = velocity;
    normalize(&dir);
    detonate(this, &pos, &dir);
    return;
  }
  previousPosition = pos;
  if (!settled) {
    placement.pitch += spin.x;
    placement.yaw += spin.y;
    placement.roll += spin.z;
    // The move uses the velocity from before this tick's gravity; the 0.03 takes effect in the
    // next move.
    placement.x += velocity.x;
    placement.y += velocity.y;
    placement.z += velocity.z;
    velocity.y = (f32)(velocity.y - 0.03);
    updateTransform(true);
  }
  const Vec3 now{placement.x, placement.y, placement.z};
  // On average every second tick gives off a spark, also while the mine lies still.
  if ((randNext(&seed) & 1u) == 0) {
    const Vec3 still{0.0f, 0.0f, 0.0f};
    attachEffect(GameGlobals::effectsLayer,
                 poolNew<Explo>(randNext(&seed), &still, &now, 1.0f, 0.1f, 2.0f, TextureId::Sparks, 0.0f));
  }
  if (trail) {
    const Vec3 tp{(f32)(now.x - 0.7 * velocity.x), (f32)(now.y - 0.7 * velocity.y), (f32)(now.z - 0.7 * velocity.z)};
    trail->addPoint(&tp);
  }
  if (settled || !sweep(&previousPosition, &now, CollisionKind::Solid)) return;
  const CollisionHit h = hit;
  // Steps back to the last place before the contact, so the mine does not stay inside the surface
  // and the next sweep starts outside it. This tick's move is given up.
  placement.x = previousPosition.x;
  placement.y = previousPosition.y;
  placement.z = previousPosition.z;
  updateTransform(true);
  const f32 floorY = debrisFloorHeight(&h);
  // Sent before the velocity is reflected, so the struck node receives the incoming motion.
  if (h.node) sendImpact(this, &h, &velocity, (f32)(10.0 * approxLength(&velocity)), 0.5f, nullptr);
  // Adding k times the normal mirrors the velocity. Falling at (0, -1, 0) onto a floor with normal
  // (0, 1, 0) gives k = 2 and a rebound of (0, 1, 0). k also measures how hard the contact was: it
  // sets the number of glass pieces, at most 5, and scales the bounce sound.
  const f32 k = (f32)(-2.0 * (velocity.x * h.normal.x + velocity.y * h.normal.y + velocity.z * h.normal.z));
  RandomState r{GameGlobals::tick + GameGlobals::frame};
  const Vec3 at{placement.x, placement.y, placement.z};
  if (h.normal.y < 0.8 && (h.kinds & CollisionKind::Glass)) {
    sound3D(SoundId::GlassBreak, &h.point, 0.5f, 1.0f);
    throwGlass(&at, &h.normal, 0.25f, (int)(k < 5 ? k : 5.0f), floorY, &r);
  }
  const bool water = (h.kinds & CollisionKind::Water) != 0;
  if (water) {
    sound3D(SoundId::Splash, &h.point, 0.5f, 1.0f);
    waterPlumes(&at, 1.5f, 1.0f, 8.0f, 3, &r);
  }
  velocity.x += k * h.normal.x;
  velocity.y += k * h.normal.y;
  velocity.z += k * h.normal.z;
  // Most of the speed is lost at each bounce, which is what brings the mine to rest after a few of
  // them.
  vecScaled(&velocity, &velocity, (f32)(0.2 + 0.1 * randUnit(&r)));
  sound3D(SoundId::Bounce, &h.point, (f32)(0.3 * k), 1.0f);
  // Rest needs both a slow rebound and a face less than 60 degrees from level, so a slow mine on a
  // steep wall keeps falling. The test comes before the extra damping by water, which therefore
  // cannot make it settle on its own.
  if (approxLength(&velocity) < 0.2 && h.normal.y > 0.5) settled = 1;
  if (water) vecScaled(&velocity, &velocity, 0.25f);
}

void Mine::detonate(Mine* self, const Vec3* position, const Vec3* direction) {
  RandomState* r = &self->seed;
  if (self->trail) self->trail->letGo();
  // Cleared so that release does not let go of the same trail again.
  self->trail = nullptr;
  sound3D(SoundId::Explosion, position, 2.0f, 0.6f);
  sound3D(SoundId::Explosion, position, 1.5f, 1.0f);
  const Vec3 above{position->x, position->y + 1.0f, position->z};
  attachEffect(GameGlobals::effectsLayer,
               poolNew<ScaleTransparentMesh>(position, meshById(MeshId::ExplosionDome), TextureId::Fire, 1.0f, 90.0f,
                                             0.06f, 0.7f, 1.0f, 1.0f, 1.0f, 1.0f));
  attachEffect(GameGlobals::effectsLayer,
               poolNew<ScaleTransparentMesh>(&above, meshById(MeshId::ShockRing), TextureId::GreyStreaks, 1.0f, 120.0f,
                                             0.1f, 0.4f, 1.0f, 1.0f, 1.0f, 1.0f));
  throwDebris(position, direction, 0.25f, pieceCount(10.0 * GameGlobals::effectDensity), r);
  attachEffect(GameGlobals::debrisLayer, poolNew<LensFlareFlash>(position, 0.0f, 0.0f, 0.0f, 10.0f, 0.3f, 4.0f, 0.0f));
  blastSmoke(position, 6, 0.4f, 0.3f, 0.2f, r);
  throwFireballTrails(position, direction, 10, 1.2f, -0.001f, 0.6, 0.2, r);
  for (int i = 0; i < 10; i++) {
    Vec3 v;
    randVector(&v, r);
    const Vec3 at{(f32)(position->x + 3.0 * v.x), (f32)(position->y + 3.0 + 3.0 * v.y), (f32)(position->z + 3.0 * v.z)};
    const u32 s = randNext(r);
    // Separate declarators fix the order of the three random draws; as arguments of one call their
    // order would be up to the compiler.
    const f32 life = (f32)(0.5 + randUnit(r)), size = (f32)(0.5 + randUnit(r)), heat = (f32)(0.5 + randUnit(r));
    attachEffect(GameGlobals::effectsLayer, poolNew<Fireball>(s, &at, life, size, heat));
  }
  // An aircraft's crash at one and a half times the size, its sparks at
  // one and a quarter.
  static const ExploSpec kFlashes[6] = {
      {112.5f, 0.02f, 0.4f, TextureId::Starburst}, {60, 0.03f, 0.5f, TextureId::Starburst},
      {22.5f, 0.055f, 0.8f, TextureId::Fire},      {24, 0.07f, 0.7f, TextureId::Fire},
      {55, 0.06f, 0.8f, TextureId::Sparks},        {40, 0.07f, 0.65f, TextureId::Sparks}};
  sixExplos(position, kFlashes, r);
  // Created before the mine is removed; the damage is dealt by this object and not by the mine.
  DelayedMessageBlast::create(0.2f, position, 50.0f, 30.0f, 40.0f);
  removeProjectile(self, self);
}

void Mine::onMessage(Message* msg) {
  const Vec3 at{placement.x, placement.y, placement.z};
  // Gets the addresses of velocity and settled, so a kick can both push the mine and make it move
  // again.
  kickLooseBody(&at, &velocity, &settled, msg);
}

void Mine::release() {
  if (trail) trail->letGo();
  trail = nullptr;
  Actor::unlink(this);
  Node::release();
}

void Mine::draw() {
  gRenderer->bindTextureClamped(TextureId::RivetedMetal);
  glPushMatrix();
  glMultMatrixf(world.m);
  glScalef(3, 3, 3);
  meshDraw(meshById(MeshId::Mine));
  glPopMatrix();
}

void Mine::drawSorted() {
  const u32 s = secondsShown();
  const u32 tens = s / 10, ones = s % 10;
  glPushMatrix();
  Placement facing{placement.x, placement.y, placement.z, (f32)(gRenderer->baseAngles[0] - 90.0),
                   gRenderer->baseAngles[1], gRenderer->baseAngles[2]};
  multPlacementMatrix(&facing);
  gRenderer->bindTextureNearest(TextureId::HudSheet);
  glEnableClientState(GL_VERTEX_ARRAY);
  glEnableClientState(GL_TEXTURE_COORD_ARRAY);
  // No normals are supplied here, so a normal array left enabled would be read from an old
  // pointer.
  glDisableClientState(GL_NORMAL_ARRAY);
  glDisable(GL_LIGHTING);
  glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  // Digits grow with the eye's height above the mine and so keep about the same size on screen
  // from above. At 50 units a digit is 2 wide along z and 3.2 tall along x. The minimum of 1 keeps
  // them from vanishing or turning over when the eye is level or below.
  f32 h = gRenderer->eyePosition.y - placement.y;
  if (h < 1) h = 1;
  const f32 A = (f32)(0.04 * h), B = (f32)(0.064 * h);
  auto digit = [&](u32 d, f32 z1, f32 z0) {
    // Digits lie side by side in the sheet, 20 of 256 texels each: digit 3 spans 60 / 256 to 80 /
    // 256.
    const f32 u0 = (f32)(20.0 * d / 256.0), u1 = (f32)(u0 + 20.0 / 256.0);
    const GLfloat v[12] = {1, -1, z1, 1 - B, -1, z1, 1 - B, -1, z0, 1, -1, z0};
    const GLfloat t[8] = {u0, 0, u0, 0.125f, u1, 0.125f, u1, 0};
    glVertexPointer(3, GL_FLOAT, 0, v);
    glTexCoordPointer(2, GL_FLOAT, 0, t);
    glColor4f(1, 0, 0, 1);
    // Reads v and t during the call, so they may be locals of the lambda.
    glDrawArrays(GL_TRIANGLE_FAN, 0, 4);
    glColor4f(1, 1, 1, 1);
  };
  // The digit quads face the eye only from one side of the turned frame.
  glDisable(GL_CULL_FACE);
  if (tens > 0) digit(tens, 1, 1 - A);
  // The ones digit keeps its place when there is no tens digit.
  digit(ones, 1 - A, 1 - 2 * A);
  glEnable(GL_CULL_FACE);
  glPopMatrix();
  glBlendFunc(GL_SRC_ALPHA, GL_ONE);
  gRenderer->bindTexture(TextureId::PoliceLight, true);
  glPushMatrix();
  Placement glow{placement.x, placement.y, placement.z, (f32)(gRenderer->baseAngles[0] + 90.0),
                 gRenderer->baseAngles[1], gRenderer->baseAngles[2]};
  multPlacementMatrix(&glow);
  glScalef(4, 1, 4);
  u32 b = GameGlobals::tick & 15u;
  if (b > 7) b = 14 - b;
  glColor4f(1, 0.5f, 0, (f32)b / 7.0f);
  meshDraw(unitQuad());
  glPopMatrix();
  glColor4f(1, 1, 1, 1);
  glEnable(GL_LIGHTING);
}
