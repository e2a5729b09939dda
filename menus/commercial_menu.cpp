/*
 * Plays the commercial script through a Story and lays a link button over it. The constructor
 * builds both, act takes at most one tap per tick and opens the link once, and onTransitionDone
 * drops the button and returns to the title.
 */
#include "menus/commercial_menu.h"

#include "engine/gfx/texture.h"
#include "engine/globals.h"
#include "engine/input.h"
#include "engine/pool.h"
#include "engine/sound/sound.h"
#include "ui/screens.h"
#include "menus/story.h"

CommercialMenu::CommercialMenu(App* app) : Actor(Actor::kLinkAtBirth), linkButton(nullptr), app(app) {
  linkButton = poolNew<MenuItemSprite>(TextureId::LinkButton, (u8)0);
  if (linkButton) {
    MenuItemSprite* b = linkButton;
    b->anchorX = 0.53333336f;
    b->anchorY = -0.69902343f;
    b->sizeScaled = 1;
    b->current.x = 0;
    b->current.y = 0;
    b->current.w = 1.3f;
    // Width 1.3 times 89/256, the same fraction as the texture strip below.
    b->current.h = 0.45195311f;
    // Only the top 89 of the page's 256 rows hold the button.
    const f32 uv[4][2] = {{0, 0}, {0, 0.34765625f}, {1, 0.34765625f}, {1, 0}};
    for (int i = 0; i < 4; ++i) {
      b->texCoords[i][0] = uv[i][0];
      b->texCoords[i][1] = uv[i][1];
    }
    b->from = b->to = b->current;
    b->attachToScreen();
  }
  linkUsed = 0;
  Story* story = poolNew<Story>(commercialScript, app, this, (u8)1, (u8)0, (u8)0, (u8)0);
  if (!story) return;
  for (int i = 0; i < Story::kLines; ++i) {
    MenuItemText* t = story->line(i);
    if (!t) continue;
    t->current.x = 0.03f;
    t->anchorX = -1;
    t->flags = 0x10;  // left aligned, shadow
    t->current.r = t->current.g = t->current.b = 1;
    t->colour[0] = t->colour[1] = t->colour[2] = 1;
    t->current.a = 1;
    t->sizeScaled = 1;
    t->from = t->to = t->current;
  }
  story->lineFadeSeconds = 0;
}

void CommercialMenu::act() {
  f32 x, y;
  const bool tapped = popTap(&x, &y);
  if (gInput) gInput->tapRingRead = gInput->tapRingWrite;  // one tap per tick
  // The lower right area, edges excluded, where the link button lies.
  if (tapped && x > 0.1f && y < -0.5f && !linkUsed) {
    if (gSound) {
      gSound->play(SoundId::Pickup, 0.5f, 2.0f);
      gSound->play(SoundId::Click, 0.5f, 1.0f);
    }
    linkUsed = 1;
    if (ScreenSwitcher::openWebLink) ScreenSwitcher::openWebLink(1);
  }
}

void CommercialMenu::onTransitionDone(i32) {
  if (linkButton) linkButton->release();
  linkButton = nullptr;
  switchScreen(ScreenId::TitleAfterCommercial, app, 0);
  // Comes after the switch because app is read from this object.
  release();
}
