/*
 * Plays the credits script through a Story that is given this screen, keeps the version label
 * beside it, and hands over to the title from onTransitionDone().
 */
#include "menus/credits_menu.h"

#include "engine/pool.h"
#include "ui/screens.h"
#include "menus/story.h"
#include "menus/story_scripts.h"

CreditsMenu::CreditsMenu(App* app_) : Actor(Actor::kLinkAtBirth), versionText(nullptr), app(app_) {
  poolNew<Story>(creditsScript, app, this, (u8)1, (u8)1, (u8)0, (u8)1);
  versionText = poolNew<MenuItemText>(0.0f, 0.075f, 0.3f, 0.15f, "v1.1", 1.0f, 1.0f, 1.0f, 0x12u);
  if (versionText) {
    versionText->anchorX = 1;
    versionText->anchorY = -1;
    // Equal start and goal values leave the tween nothing to move.
    versionText->from = versionText->to = versionText->current;
    versionText->attachToScreen();
  }
}

void CreditsMenu::release() {
  if (versionText) versionText->release();
  versionText = nullptr;
  releaseActorNode(this, this);
}

void CreditsMenu::onTransitionDone(i32) {
  App* owner = app;
  switchScreen(ScreenId::TitleAfterCredits, owner, 0);
  release();
}
