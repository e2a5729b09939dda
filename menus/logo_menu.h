#pragma once
// The opening screen: the maker's animated logo over the bamboo backdrop,
// and the title's product logo that the main menu moves about.
#include "assets/texture_layouts.h"
#include "ui/menu_item.h"

class App;
class BackgroundBamboo;
class Line3D;

// A letter piece of the maker's logo: its cell of texture 19, its design x
// before the gap shift and its width. Left group DRELL, right group MOSKY.
struct LogoPiece {
  LetterCell cell;
  f32 x, w;
};
extern const LogoPiece kLogoLeftPieces[5];
extern const LogoPiece kLogoRightPieces[5];

// The maker's logo: two groups of letter pieces bounce to a beat of rising
// clicks, slide apart stroke by stroke, and an emblem grows behind and then
// in front of them. A tap jumps to the finished picture. Drawn in a design
// space of 480 x 320 pixels, y down, centre (240, 160).
class DMLogo : public MenuItem {
public:
  MenuItem* owner;
  f32 leftGaps[5] = {};
  f32 rightGaps[5] = {};
  f32 emblemSize = 80;   // design pixels
  i16 counter = 108;     // phase clock
  i16 endCount = 0;      // the logo ends when counter reaches it
  u16 beat = 0;
  u8 phase = 0;          // 0 intro, 1 unfold, 2 hold and fade
  u8 leftLevel = 150;    // y of each group's centre; 160 = resting
  u8 rightLevel = 150;
  u8 history[8] = {};    // mean level per tick, for the emblem's lag
  u8 historyIndex = 0;
  i8 leftVelocity = -100;  // rise per tick; -100 = at rest
  i8 rightVelocity = -100;
  i8 velocityFloor = 0;

  explicit DMLogo(MenuItem* owner);
  void act() override;
  void drawTranslucent() override;
  void drawSorted() override;

private:
  void skipToEnd();
  void unfold();
  void bounce(u8* level, i8* velocity) const;
  void drawPieces(f32 o, bool emblemFirst, bool emblemLast);
};

class LogoMenu : public MenuItem {
public:
  App* app;
  DMLogo* logo;
  BackgroundBamboo* backdrop;

  explicit LogoMenu(App* app);
  // The backdrop and the screen; the logo releases itself.
  void release() override;
  void onTransitionDone(i32 arg) override;
  void act() override {}
};

// The title's product logo: a reflective model that drops in, sways, turns
// with the main menu's pages and trails eight white ribbons. Its tween's
// current x places it (0 centred and large, 1 on the main page, 4 off
// screen) and its current angle turns it (0 or 175).
class QDLogo : public MenuItem {
public:
  static constexpr int kTrails = 8;
  // Where the white strokes leave the model, in model space, in trail
  // order: corners of the logo's letters.
  static const f32 kTrailAnchors[kTrails][3];
  Line3D* trails[kTrails] = {};  // each line clears its slot when it goes
  f32 drop = 10;
  f32 time = 0;  // ticks

  QDLogo();
  void release() override;
  void act() override;
  void draw() override;

  // Uniform scale of the model for the current tween x.
  f32 modelScale() const;
};

QD_POOLED(DMLogo);
QD_POOLED(LogoMenu);
QD_POOLED(QDLogo);
