#pragma once
// Landing pads. Any pad can be landed on; a must-land pad is a mission target
// on the radar. When a must-land pad leaves the stream window an EggHelipad
// keeps its id, its radar marker and whether it was hidden, so the pad comes
// back as the same target.
#include "engine/egg.h"
#include "engine/marker.h"
#include "engine/node.h"

class Helipad : public Node, public Marker {
public:
  u8 mustLand = 0;

  explicit Helipad(const Placement* placement);

  void receive(Message* msg) override;  // only landings get through
  void onMessage(Message* msg) override;
  void release() override;
  void onTransformed() override;
  void draw() override;
  void drawShadow() override;
  void collide(CollisionQuery* query) override;
  void getPosition(Vec3* out) override;
};

class EggHelipad : public Egg, public Marker {
public:
  u8 visible = 1;

  explicit EggHelipad(const f32 position[3]);

  void hatch(Node* parent, int childId) override;
  void release() override;
  void getPosition(Vec3* out) override;
};

QD_POOLED(Helipad);
QD_POOLED(EggHelipad);
