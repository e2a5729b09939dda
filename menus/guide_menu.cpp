/*
 * Runs the guide script beside a helicopter model and a link button. The script changes the
 * model's tween values through its story slot; GuideChopper::act() turns them into a target pose
 * and glides the real placement toward it. GuideMenu::act() fixes the camera overhead and handles
 * taps on the button. At the script's end the screen releases its own button, while the model is
 * left to the story.
 */
#include "menus/guide_menu.h"

#include <GL/gl.h>

#include "assets/mesh_data.h"
#include "engine/globals.h"
#include "engine/gfx/mesh.h"
#include "engine/gfx/renderer.h"
#include "engine/gfx/texture.h"
#include "engine/input.h"
#include "engine/mesh_data.h"
#include "engine/pool.h"
#include "engine/sound/sound.h"
#include "ui/app.h"
#include "ui/screens.h"
#include "menus/menu_chopper.h"
#include "menus/story.h"
#include "menus/story_menu.h"
#include "menus/story_scripts.h"
#include "menus/menu_state.h"

namespace {

constexpr int kChopperSlot = 17;

}  // namespace

GuideChopper::GuideChopper(const Placement* at) : Actor(Actor::kLinkAtBirth), target(*at), baseHeight(at->y) {
  placement = *at;
}

void GuideChopper::act() {
  MenuItem::act();
  target.x = current.x;
  // Blends between two heights: built at -2, the model heads for 12 at w 0, for 5 at w 0.5 and for
  // -2 at w 1.
  target.y = 12 - current.w * (12 - baseHeight);
  target.z = current.y;
  target.pitch = 0;
  target.yaw = current.angle;
  target.roll = 0;

  Placement& p = placement;
  const f32 dx = target.x - p.x;
  const f32 dz = target.z - p.z;
  // Each tick closes a tenth of the gap, so the model slows as it arrives: a gap of 10 becomes 9,
  // then 8.1.
  p.x += 0.1f * dx;
  p.y += 0.1f * (target.y - p.y);
  p.z += 0.1f * dz;
  f32 dyaw = target.yaw - p.yaw;
  // Takes the shorter way round: from 10 to 350 degrees the difference of 340 becomes -20.
  if (dyaw > 180) dyaw -= 360;
  else if (dyaw < -180) dyaw += 360;
  p.yaw += 0.2f * dyaw;
  // Banks into the sideways motion and the turn, pitches with the motion
  // along the ground's z.
  p.pitch = 16 * dz;
  // The gaps were measured before this tick's move, so the tilt levels out as they close. A turn
  // of 90 degrees alone banks by 27.
  p.roll = 0.3f * dyaw - 8 * dx;
  updateTransform(true);
}

void GuideChopper::draw() {
  glPushMatrix();
  glMultMatrixf(world.m);
  drawMenuChopperBody();
  glPopMatrix();
}

void GuideChopper::drawTranslucent() { gRenderer->pushSorted(this, placement.y); }

void GuideChopper::drawSorted() {
  glPushMatrix();
  glMultMatrixf(world.m);
  drawMenuCockpitGlass(this, true);

  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  gRenderer->bindTextureClamped(TextureId::RotorDisc);
  // Once per drawn frame, also in stereo, where both eyes draw.
  if (gRenderer->eyeOffset <= 0) MenuState::guideRotorAngle += 43;
  const Mesh* disc = meshById(MeshId::SmallQuad);
  glPushMatrix();
  // The same quad serves both discs. Only its width and depth grow here, so the height of 2.831
  // stays unscaled.
  glScalef(4.26f, 1.0f, 4.26f);
  glTranslatef(0, 2.831f, 0);
  glRotatef(MenuState::guideRotorAngle, 0, 1, 0);
  meshDraw(disc);
  glPopMatrix();
  glTranslatef(-0.3f, 1.7f, 5.4f);
  glRotatef(90, 1, 0, 0);
  glRotatef(MenuState::guideRotorAngle, 0, 1, 0);
  glDisable(GL_CULL_FACE);
  meshDraw(disc);
  glEnable(GL_CULL_FACE);
  glPopMatrix();
}

GuideMenu::GuideMenu(App* app_) : Actor(Actor::kLinkAtBirth), linkButton(nullptr), linkUsed(0), chopper(nullptr), app(app_) {
  Story* story = poolNew<Story>(guideScript, app, this, (u8)1, (u8)0, (u8)0, (u8)0);
  const Placement at = {0, -2, 5, 0, 0, 0};
  chopper = poolNew<GuideChopper>(&at);
  if (chopper) {
    chopper->attachToScreen();
    // Matches the placement above, where current.y stands for z, so the model does not start by
    // gliding away.
    chopper->current.x = 0;
    chopper->current.y = 5;
  }
  if (story) {
    story->lineFadeSeconds = 0;
    if (chopper) {
      story->items[kChopperSlot] = chopper;
    }
    // The page title, then the two explanation lines below it.
    struct Style {
      u32 flags;
      f32 size, y;
    };
    static const Style kStyles[3] = {{0x71, 0.35f, 0.8f}, {0x19, 0.3f, 0.4f}, {0x19, 0.3f, 0.1f}};
    for (int i = 0; i < 3; ++i) {
      MenuItemText* t = story->line(i);
      if (!t) continue;
      t->flags = kStyles[i].flags;
      t->current.w = t->current.h = kStyles[i].size;
      t->current.x = 0;
      t->current.y = kStyles[i].y;
      t->current.r = t->current.g = t->current.b = t->current.a = 1;
      t->sizeScaled = 1;
      t->from = t->to = t->current;
    }
  } else if (chopper) {
    // Nothing would release the model at the script's end.
    chopper->release();
    chopper = nullptr;
  }
  linkButton = newCornerButton(0, 0.5f, 0.5f, 1);
  linkUsed = 0;
}

void GuideMenu::act() {
  static const f32 kAngles[3] = {0, 0, 0};
  // Looks straight down from 12, the height that w 0 gives the model.
  static const Placement kEye = {0, 12, 0, -90, 90, 0};
  gRenderer->setCamera(kAngles, &kEye);

  f32 x, y;
  if (!popTap(&x, &y)) return;
  gInput->tapRingRead = gInput->tapRingWrite;  // one tap per tick
  // Tested after the tap is taken, so taps after the link has been used are still consumed.
  if (linkUsed || !inCornerSquare(x, y)) return;
  app->stopMusic();
  if (gSound) {
    gSound->play(SoundId::Pickup, 0.5f, 2.0f);
    gSound->play(SoundId::Click, 0.5f, 1.0f);
  }
  // Set before the call and even when no opener is installed, so the button works once either way.
  linkUsed = 1;
  if (ScreenSwitcher::openWebLink) ScreenSwitcher::openWebLink(0);
}

void GuideMenu::onTransitionDone(i32) {
  // The button was never put in a story slot, so it has to be released here.
  if (linkButton) linkButton->release();
  linkButton = nullptr;
  App* owner = app;
  switchScreen(ScreenId::MainFromGuide, owner, 0);
  release();
}
