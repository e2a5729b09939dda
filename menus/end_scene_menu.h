#pragma once
// The end scene after the last mission: the end-scene script drives four 3-D
// scene items through their tween values (the helicopter on the ground with
// its sky, skyline and ground; the figures that also carry the camera; a
// head and a hat that fly off). The screen narrows the camera while it runs
// and puts it back before the credits follow.
#include "base/math.h"
#include "engine/sound/sound.h"
#include "ui/menu_item.h"

class App;

// Story slot 17. x: rotor sound volume; y: rotor slowness and blade droop.
class EndSceneChopper : public MenuItem {
public:
  SoundHandle rotorSound;
  f32 rotorAngle;
  f32 cloudU;
  f32 cloudV;
  f32 bladeStep;

  explicit EndSceneChopper(const Placement* at);
  // Stops the rotor's looping voice while it is still ours.
  void release() override;
  void draw() override;
  void drawTranslucent() override;
  void drawSorted() override;
  void act() override;
};
QD_POOLED(EndSceneChopper);

// Story slot 16. x: the camera's move; y: the bow.
class EndScenePeople : public MenuItem {
public:
  explicit EndScenePeople(const Placement* at);
  void draw() override;
  void act() override;
};
QD_POOLED(EndScenePeople);

// Story slot 15. x: the flight of the head.
class EndScenePeopleHead : public MenuItem {
public:
  explicit EndScenePeopleHead(const Placement* at);
  void draw() override;
};
QD_POOLED(EndScenePeopleHead);

// Story slot 14. x: the flight of the hat.
class EndScenePeopleHat : public MenuItem {
public:
  explicit EndScenePeopleHat(const Placement* at);
  void draw() override;
};
QD_POOLED(EndScenePeopleHat);

class EndSceneMenu : public MenuItem {
public:
  App* app;
  // Not owned: the story's slots hold them and release them at its end.
  EndSceneChopper* chopper;
  EndScenePeople* people;
  EndScenePeopleHead* head;
  EndScenePeopleHat* hat;

  explicit EndSceneMenu(App* app);
  // The camera settings back, then the credits.
  void onTransitionDone(i32 arg) override;
};
QD_POOLED(EndSceneMenu);

// The skyline's 33 buildings, drawn anew from the same seed every frame:
// centre x, depth z, half width and height of building k (0-32).
struct SkylineBlock {
  f32 cx;
  i32 z;
  f32 halfWidth;
  f32 height;
};
void endSceneSkyline(SkylineBlock out[33]);
