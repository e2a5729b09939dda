/*
 * Walks a scene subtree and runs each lazy builder's deferred build, parent before children.
 */
#include "city/lazy_build.h"

#include "city/car_park_strip.h"
#include "city/highrise.h"
#include "city/roof_top.h"
#include "city/ship_line.h"
#include "city/suburban_estate.h"

void buildLazyNow(Node* root) {
  if (Highrise* h = dynamic_cast<Highrise*>(root)) {
    h->buildNow();
  } else if (RoofTop* r = dynamic_cast<RoofTop*>(root)) {
    r->buildNow();
  } else if (SuburbanEstate* e = dynamic_cast<SuburbanEstate*>(root)) {
    if (!e->built) e->buildNow();
  } else if (CarParkStrip* c = dynamic_cast<CarParkStrip*>(root)) {
    if (!c->filled) c->fill();
  } else if (ShipLine* l = dynamic_cast<ShipLine*>(root)) {
    if (!l->built) l->buildNow();
  }
  // The child list is read only after the build above, so nodes the build attached are walked too.
  for (Node* c = root->firstChild; c; c = c->nextSibling) buildLazyNow(c);
}
