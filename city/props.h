#pragma once
// Stand-ins for the harbour and garden props that the harbour and suburb
// builders place: each with its class's constructor, model, texture and
// collision kinds, drawn still (the sway and water rings come with those
// builders). The roof props are in roof_props.h. Pools and fountains do not
// yet build the chairs, palms and statues of their own subtree.
#include "city/placeholders.h"
#include "city/roof_props.h"

// Harbour crane: hit at its base and its cabin.
class Crane : public MeshProp {
public:
  explicit Crane(const Placement* placement);
  void collide(CollisionQuery* query) override;
};

class ShipRadar : public MeshProp {
public:
  explicit ShipRadar(const Placement* placement);
};

class Parasol : public MeshProp {
public:
  Parasol(const Placement* placement, RandomState seed);  // the seed picks one of three models
};

// Swimming pool and fountain: answer as water against their basin.
class Pool : public MeshProp {
public:
  RandomState seed;
  Pool(const Placement* placement, RandomState seed);
};

class Fountain : public MeshProp {
public:
  RandomState seed;
  Fountain(const Placement* placement, RandomState seed);
};

QD_POOLED(Crane);
QD_POOLED(ShipRadar);
QD_POOLED(Parasol);
QD_POOLED(Pool);
QD_POOLED(Fountain);
