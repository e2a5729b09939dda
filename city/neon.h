#pragma once
// Glowing text signs: framed rows on roof rims and flat or blade signs on
// shop fronts. They glow additively in the sorted pass and shatter when hit.
#include "base/math.h"
#include "engine/node.h"

class Neon : public Node {
public:
  RandomState seed;
  u8 intact = 1;
  u8 style = 0;  // text row 0-3 of the neon texture
  f32 colour[3];

  // A null colour is drawn from the seed, then a negative style.
  Neon(RandomState seed, i32 style, const Placement* placement, const Vec3* colour);
  void receive(Message* msg) override;  // impacts and blasts while intact
  void onMessage(Message* msg) override;
  void onTransformed() override;
  void drawTranslucent() override;
  void drawSorted() override;
  void collide(CollisionQuery* query) override;
  // Sound, shards, smoke and sparks at the sign; intact is left as it is.
  void shatter();

protected:
  void drawGlow(bool twoSided, bool offset);
};

class NeonFrame : public Neon {
public:
  NeonFrame(RandomState seed, i32 style, const Placement* placement, const Vec3* colour);
  void draw() override;
  void drawSorted() override;
};

// Facade signs leave the facade for good when they shatter.
class WallNeon1 : public Neon {
public:
  WallNeon1(RandomState seed, const Placement* placement);
  void receive(Message* msg) override;
  void onMessage(Message* msg) override;
  void drawSorted() override;
  // Whether the message breaks a facade sign.
  bool breaksOn(const Message* msg) const;
};

// A blade sign: on end, at right angles to the facade.
class WallNeon2 : public WallNeon1 {
public:
  WallNeon2(RandomState seed, const Placement* placement);
  void drawSorted() override;
};

void randomNeonColour(Vec3* out, RandomState* seed);

QD_POOLED(NeonFrame);
QD_POOLED(WallNeon1);
QD_POOLED(WallNeon2);
