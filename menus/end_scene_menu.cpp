/*
 * Stages the closing scene. The constructor builds four scene items, puts them into the slots of a
 * Story running the end-scene script, and narrows the camera. From then on the items take their
 * motion, sound and camera pose from their tween values x and y, read in act() and the draw
 * methods. The helicopter is drawn in two parts: scenery and body at once, glass and rotor later
 * in the sorted pass. onTransitionDone() restores the camera before switching to the credits, so
 * the scene's settings do not carry over.
 */
#include "menus/end_scene_menu.h"

#include <GL/gl.h>

#include <cmath>

#include "assets/mesh_data.h"
#include "engine/globals.h"
#include "engine/gfx/mesh.h"
#include "engine/gfx/renderer.h"
#include "engine/gfx/texture.h"
#include "engine/mesh_data.h"
#include "engine/pool.h"
#include "ui/screens.h"
#include "menus/menu_chopper.h"
#include "menus/story.h"
#include "menus/story_scripts.h"

namespace {


// The narrower camera of the scene and the game's usual one.
constexpr f32 kSceneFocal = 2.5f, kSceneProjection = 0.5f, kSceneEyes = 0.13125f;
constexpr f32 kNormalFocal = 1.5f, kNormalProjection = 1.0f, kNormalEyes = 0.525f;

// Eases 0 to 1 with no speed at either end: 0.25 gives 0.156 and 0.5 gives 0.5. The input is not
// clamped, so callers keep it within 0 to 1.
f32 smoothStep(f32 x) { return 3 * x * x - 2 * x * x * x; }

void quad(const f32 v[4][3], const f32 t[4][2]) {
  glBegin(GL_TRIANGLE_FAN);
  for (int i = 0; i < 4; ++i) {
    glTexCoord2f(t[i][0], t[i][1]);
    glVertex3f(v[i][0], v[i][1], v[i][2]);
  }
  glEnd();
}

}  // namespace

// The fixed local seed makes each call return the same buildings, so nothing has to be stored
// between frames. Each building takes four draws in a set order; adding or reordering a draw
// changes the whole skyline.
void endSceneSkyline(SkylineBlock out[33]) {
  RandomState rs{27};
  for (int k = 0; k < 33; ++k) {
    const i32 i = -64 + 4 * k;
    const i32 r1 = (i32)randNext(&rs), r2 = (i32)randNext(&rs), r3 = (i32)randNext(&rs), r4 = (i32)randNext(&rs);
    out[k].cx = (f32)(i - 3) + 6.0f * (f32)r1 / 32767.0f;
    // A draw of 0 gives -65 and one of 32767 gives 25 - 65 = -40, so the buildings stand in front
    // of and behind the horizon quad's depth of -70 only on the near side.
    out[k].z = ((r2 * 26) >> 15) - 65;
    out[k].halfWidth = 1 + 3.0f * (f32)r3 / 32767.0f;
    out[k].height = 4 + 6.0f * (f32)r4 / 32767.0f;
  }
}

// --- EndSceneChopper ---

EndSceneChopper::EndSceneChopper(const Placement* at)
    : Actor(Actor::kLinkAtBirth),
      rotorSound(0), rotorAngle(0), cloudU(0.5f), cloudV(0), bladeStep(0) {
  placement = *at;
  current.x = current.y = 0;
  rotorSound = gSound ? gSound->play(SoundId::Rotor, 0, 1.0f) : 0;
}

void EndSceneChopper::release() {
  if (rotorSound && gSound && gSound->findVoice(rotorSound)) gSound->stop(rotorSound);
  rotorSound = 0;
  MenuItem::release();
}

void EndSceneChopper::act() {
  MenuItem::act();
  cloudU -= 0.0001f;
  cloudV -= 0.0003f;
  // With y at 0 the rotor turns 50 degrees a tick and bladeStep is 12.5; with y at 1 it still
  // creeps on at 6 degrees, with a bladeStep of 1.5.
  const f32 k = 1 - current.y;
  const f32 step = 44 * k + 6;
  rotorAngle += step;
  bladeStep = step * 0.25f;
  if (rotorSound && gSound) {
    // The handle may outlive its voice, so it is looked up each tick. The frequency factor follows
    // the rotor, from 1.1 at full speed down to 0.1.
    if (const SoundVoice* v = gSound->findVoice(rotorSound)) {
      gSound->setVoiceVolume(v, current.x * 0.6f);
      gSound->setVoiceFrequency(v, gSound->slots[SoundId::Rotor].baseFrequency, k + 0.1f);
    }
  }
}

void EndSceneChopper::draw() {
  glDisable(GL_LIGHTING);
  // Sky, horizon and skyline in world space.
  gRenderer->bindTexture(TextureId::SkyClouds, true);
  {
    // The sky is one slanted quad, low in the distance and high behind the camera. Its far edge at
    // height 15 is covered by the nearer horizon quad, which reaches up to 25.
    const f32 v[4][3] = {{-100, 15, -100}, {100, 15, -100}, {100, 100, 100}, {-100, 100, 100}};
    const f32 t[4][2] = {{cloudU - 0.5f, cloudV - 0.5f},
                         {cloudU + 0.5f, cloudV - 0.5f},
                         {cloudU + 0.5f, cloudV + 0.5f},
                         {cloudU - 0.5f, cloudV + 0.5f}};
    quad(v, t);
  }
  gRenderer->bindTexture(TextureId::Horizon, true);
  {
    const f32 v[4][3] = {{-100, 0, -70}, {100, 0, -70}, {100, 25, -70}, {-100, 25, -70}};
    const f32 t[4][2] = {{0, 1}, {5, 1}, {5, 0.02f}, {0, 0.02f}};
    quad(v, t);
  }
  gRenderer->bindTextureClamped(TextureId::TreeCrown);
  SkylineBlock blocks[33];
  endSceneSkyline(blocks);
  for (const SkylineBlock& b : blocks) {
    const f32 z = (f32)b.z;
    const f32 v[4][3] = {{b.cx - b.halfWidth, 0, z},
                         {b.cx + b.halfWidth, 0, z},
                         {b.cx + b.halfWidth, b.height, z},
                         {b.cx - b.halfWidth, b.height, z}};
    const f32 t[4][2] = {{0, 1}, {1, 1}, {1, 0.1f}, {0, 0.1f}};
    quad(v, t);
  }
  // Ground and body in the helicopter's frame.
  glPushMatrix();
  glMultMatrixf(world.m);
  gRenderer->bindTexture(TextureId::Grass, true);
  {
    const f32 v[4][3] = {{-100, 0, -100}, {-100, 0, 100}, {100, 0, 100}, {100, 0, -100}};
    const f32 t[4][2] = {{-20, -20}, {-20, 20}, {20, 20}, {20, -20}};
    quad(v, t);
  }
  drawMenuChopperBody();
  glPopMatrix();
}

// Glass and rotor blend with what is behind them, so they are queued here and drawn by
// drawSorted() with placement.y as the sort key.
void EndSceneChopper::drawTranslucent() { gRenderer->pushSorted(this, placement.y); }

void EndSceneChopper::drawSorted() {
  glPushMatrix();
  glMultMatrixf(world.m);
  drawMenuCockpitGlass(this, false);

  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  gRenderer->bindTexture(TextureId::RotorDisc, true);
  glPushMatrix();
  glTranslatef(-0.3f, 1.7f, 5.4f);
  // The quad lies flat in its own space. This turn stands it upright first, so that rotorAngle
  // then spins it within its own plane.
  glRotatef(90, 1, 0, 0);
  glRotatef(rotorAngle, 0, 1, 0);
  glDisable(GL_CULL_FACE);
  meshDraw(meshById(MeshId::SmallQuad));
  glEnable(GL_CULL_FACE);
  glPopMatrix();

  // Two blades half a turn apart, each drawn three times a quarter of a
  // tick's turn apart as a motion blur; they droop as the rotor slows.
  glEnable(GL_NORMALIZE);
  glTranslatef(0, 2.831f, 0);
  // The cube keeps the blades almost level until late in the tween: y at 0.5 gives an eighth of
  // the mesh's own droop, y at 1 all of it.
  glScalef(1, current.y * current.y * current.y, 1);
  const Mesh* blade = meshById(MeshId::EndRotorBlade);
  // The turns add up, since no matrix is restored between the blades. With bladeStep 12.5 and
  // rotorAngle 0 the blades land at 0, 12.5, 25, 180, 192.5 and 205 degrees.
  const f32 turns[6] = {rotorAngle, bladeStep, bladeStep, 180 - 2 * bladeStep, bladeStep, bladeStep};
  for (f32 turn : turns) {
    glRotatef(turn, 0, 1, 0);
    meshDraw(blade);
  }
  glDisable(GL_NORMALIZE);
  glPopMatrix();
}

// --- the figures ---

EndScenePeople::EndScenePeople(const Placement* at) : Actor(Actor::kLinkAtBirth) {
  placement = *at;
  current.x = current.y = 0;
}

void EndScenePeople::act() {
  MenuItem::act();
  const f32 e = smoothStep(current.x);
  const f64 t = (f64)GameGlobals::tick;
  const f32 w7 = (f32)std::sin(7 * t * kDegToRad);
  const f32 w2 = (f32)std::cos(2 * t * kDegToRad);
  // The camera sinks and tilts up over the tween of x, held by an unsteady hand.
  static const f32 kAngles[3] = {0, 0, 0};
  // As e goes from 0 to 1 the eye drops from 2 to 1 and its pitch rises from -15 to 3 degrees. The
  // sway repeats about every 51 ticks for w7 and every 180 for w2.
  const Placement eye = {0.02f * w2, 2 - e + 0.015f * w7, 3.0f, 18 * e - 15 - 0.05f * w7, 0, 90};
  gRenderer->setCamera(kAngles, &eye);
}

void EndScenePeople::draw() {
  glDisable(GL_LIGHTING);
  gRenderer->bindTextureClamped(TextureId::EndFigures);
  glPushMatrix();
  glMultMatrixf(world.m);
  meshDraw(meshById(MeshId::EndFigures));
  // Moving the pivot to the origin and back makes the part bend about a line at height 1.7, up to
  // 70 degrees, instead of about the ground.
  glTranslatef(0, 1.7f, 0);
  glRotatef(70 * smoothStep(current.y), 1, 0, 0);
  glTranslatef(0, -1.7f, 0);
  meshDraw(meshById(MeshId::EndBowingPart));
  glPopMatrix();
  glEnable(GL_LIGHTING);
}

EndScenePeopleHead::EndScenePeopleHead(const Placement* at) : Actor(Actor::kLinkAtBirth) {
  placement = *at;
  current.x = 0;
}

void EndScenePeopleHead::draw() {
  const f32 x = current.x;
  glDisable(GL_LIGHTING);
  gRenderer->bindTextureClamped(TextureId::EndFigures);
  glPushMatrix();
  glMultMatrixf(world.m);
  // The head spins about the point (0.28, 1.9, 0). At x 0 both translations cancel and it sits
  // where it was modelled; at x 1 that point has reached (-1.72, -0.1, -2).
  glTranslatef(0.28f - 2 * x, 1.9f - 2 * x * x, -2 * x);
  glRotatef(750 * x, 0, 0, 1);
  glRotatef(217 * x, 1, 0, 0);
  glRotatef(-59 * x, 0, 1, 0);
  glTranslatef(-0.28f, -1.9f, 0);
  meshDraw(meshById(MeshId::EndHead));
  glPopMatrix();
  glEnable(GL_LIGHTING);
}

EndScenePeopleHat::EndScenePeopleHat(const Placement* at) : Actor(Actor::kLinkAtBirth) {
  placement = *at;
  current.x = 0;
}

void EndScenePeopleHat::draw() {
  const f32 x = current.x;
  glDisable(GL_LIGHTING);
  gRenderer->bindTextureClamped(TextureId::EndFigures);
  glPushMatrix();
  glMultMatrixf(world.m);
  // The hat lifts before it falls: it peaks about 0.05 up near x 0.21, is back at its starting
  // height near 0.42, and ends 0.7 lower at x 1.
  glTranslatef(0.28f - 3 * x, 2.05f - (1.2f * x * x - 0.5f * x), 0);
  glRotatef(400 * x, 0, 0, 1);
  glRotatef(-29 * x, 1, 0, 0);
  glRotatef(13 * x, 0, 1, 0);
  glTranslatef(-0.28f, -2.05f, 0);
  meshDraw(meshById(MeshId::EndHat));
  glPopMatrix();
  glEnable(GL_LIGHTING);
}

// --- the screen ---

EndSceneMenu::EndSceneMenu(App* app_) : Actor(Actor::kLinkAtBirth), app(app_), chopper(nullptr), people(nullptr), head(nullptr), hat(nullptr) {
  Story* story = poolNew<Story>(endSceneScript, app, this, (u8)1, (u8)1, (u8)1, (u8)0);
  const Placement atChopper = {0, 0, -5, 0, 230, 0};
  const Placement atPeople = {0, 0, 0, 0, 180, 0};
  chopper = poolNew<EndSceneChopper>(&atChopper);
  people = poolNew<EndScenePeople>(&atPeople);
  head = poolNew<EndScenePeopleHead>(&atPeople);
  hat = poolNew<EndScenePeopleHat>(&atPeople);
  MenuItem* const scene[4] = {chopper, people, head, hat};
  for (int i = 0; i < 4; ++i) {
    if (!scene[i]) continue;
    scene[i]->attachToScreen();
    // Without a story nothing would release them at its end.
    if (story) story->items[17 - i] = scene[i];
  }
  gRenderer->setFocalLength(kSceneFocal);
  gRenderer->projectionScale = kSceneProjection;
  gRenderer->eyeSeparation = kSceneEyes;
  if (!story) {
    for (MenuItem* m : scene)
      if (m) m->release();
    chopper = nullptr;
    people = nullptr;
    head = nullptr;
    hat = nullptr;
    return;
  }
  // Yellow subtitles on the two bottom lines.
  for (int i = 6; i < 8; ++i) {
    MenuItemText* t = story->line(i);
    if (!t) continue;
    t->flags = 0x39;
    t->current.r = t->current.g = 1;
    t->current.b = 0;
    t->current.a = 1;
    t->from = t->to = t->current;
    t->colour[0] = t->colour[1] = 1;
    t->colour[2] = 0;
  }
  story->lineFadeSeconds = 0;
}

void EndSceneMenu::onTransitionDone(i32) {
  // These are constants, not values saved on entry, so a change to the game's usual camera has to
  // be repeated here.
  gRenderer->setFocalLength(kNormalFocal);
  gRenderer->projectionScale = kNormalProjection;
  gRenderer->eyeSeparation = kNormalEyes;
  App* owner = app;
  switchScreen(ScreenId::CreditsAfterEndScene, owner, 0);
  release();
}
