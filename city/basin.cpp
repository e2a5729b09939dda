// Water basins: streets or promenades on the four sides, the water sheet and
// a roaming boat (or the egg of one saved earlier).
#include "city/area.h"
#include "city/area_content.h"
#include "city/block_builders.h"
#include "city/props.h"
#include "city/road.h"
#include "engine/egg.h"
#include "engine/mesh_data.h"
#include "rules/spawn_table.h"

void buildBasin(Area* area, RandomState* g) {
  const CellRect& r = area->rect;
  i32 w = r.w, h = r.h;
  // Side order differs from the plot block's: z0, z1, x0, x1. A side on a
  // 32-cell band edge is a paved promenade, the others border the water.
  randNext(g);
  layAreaSide(area, AreaSide::Z0, 7.0f, (r.z & 31) == 0 ? RoadFlags::Paved : RoadFlags::WaterSide);
  randNext(g);
  layAreaSide(area, AreaSide::Z1, 7.0f, ((r.z + h) & 31) == 0 ? RoadFlags::Paved : RoadFlags::WaterSide);
  randNext(g);
  layAreaSide(area, AreaSide::X0, 7.0f, RoadFlags::WaterSide);
  randNext(g);
  layAreaSide(area, AreaSide::X1, 7.0f, RoadFlags::WaterSide);
  area->roadSides = 15;

  Water* water = nullptr;
  if (w > 0 && h > 0) {
    Placement p{0.0f, -4.0f, 0.0f, 0.0f, 0.0f, 0.0f};
    Vec3 offset{(f32)r.x, 0.0f, (f32)r.z};
    water = poolNew<Water>(Roof::get((f32)w, (f32)h), &p, &offset);
    Node::addChild(area, water, false, -1, true);
  }
  u32 roll = randNext(g);
  if ((roll & 3) == 0 && w > 3 && h > 3) {
    RandomState seed{randNext(g)};
    Vec3 lo{(f32)(10 - 5 * w), 0.0f, (f32)(10 - 5 * h)};
    Vec3 hi{(f32)(5 * w - 10), 0.0f, (f32)(5 * h - 10)};
    spawnStep(water, true, [&]() { return newSpeedBoat(seed, &lo, &hi); });
  }
  area->enableCollide();
  area->water = 1;
}
