#pragma once
// The city as the game screen builds and tears it down, for the developer
// tools, the benchmarks and the tests: the four corner crossings with the
// eight edge roads, the root area under the world root, a do-nothing mission
// (the city calls the mission's hooks without a null test), and streaming
// as the helicopter does it.
#include <cxxabi.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <typeinfo>
#include <vector>

#include "city/city.h"
#include "city/props.h"
#include "city/lazy_build.h"
#include "engine/globals.h"
#include "engine/node.h"
#include "engine/pool.h"
#include "rules/mission.h"
#include "rules/spawn_table.h"

class CityWorld {
public:
  Xing* corners[4] = {nullptr, nullptr, nullptr, nullptr};
  Area* root = nullptr;
  StreamWindow window;  // all zero until the first stream, as the helicopter starts

  // A pool table, a world root with its three layers and a mission, each
  // only when none exists yet (the game's start-up makes the first two).
  static void ensureWorld() {
    if (!gPoolTable) gPoolTable = new PoolTable();
    if (!GameGlobals::worldRoot) {
      GameGlobals::worldRoot = poolNew<Node>();
      for (Node** layer : {&GameGlobals::debrisLayer, &GameGlobals::effectsLayer, &GameGlobals::unitsLayer}) {
        *layer = poolNew<Node>();
        Node::addChild(GameGlobals::worldRoot, *layer, false, -1, true);
      }
    }
    if (!GameGlobals::mission) GameGlobals::mission = poolNew<Mission>();
  }

  void create() {
    ensureWorld();
    const i32 at[4][2] = {{-400, -400}, {400, -400}, {-400, 400}, {400, 400}};
    for (int i = 0; i < 4; ++i) corners[i] = poolNew<Xing>(at[i][0], at[i][1], 1u);
    Xing::connect(corners[0], corners[1], true);
    Xing::connect(corners[2], corners[3], true);
    Xing::connect(corners[0], corners[2], false);
    Xing::connect(corners[1], corners[3], false);
    const u32 flags = 0;
    const CellRect rect{-400, -400, 800, 800};
    root = poolNew<Area>(0.0f, 0.0f, 0.0f, 0u, corners[0], corners[1], corners[2], corners[3], &flags, &rect);
    GameGlobals::cityRoot = root;
    Node::addChild(GameGlobals::worldRoot, root, false, -1, true);
    window = StreamWindow();
  }

  // The helicopter's step for a camera at world (x, z): true when the window moved.
  bool streamTo(f32 x, f32 z) { return streamCity(root, &window, StreamWindow::around(x, z)); }

  void forceLazyBuilds() { buildLazyNow(root); }

  // The game screen's end: detach and destroy the root, release the eight
  // edge roads, free the corners.
  void destroy() {
    if (!root) return;
    root->unlink();
    root->destroy();
    root = nullptr;
    GameGlobals::cityRoot = nullptr;
    const int edges[4][3] = {{1, 3, 3}, {0, 2, 3}, {2, 3, 2}, {0, 1, 2}};  // lower, upper, direction up
    for (const auto& e : edges) {
      Xing* lo = corners[e[0]];
      Xing* hi = corners[e[1]];
      int up = e[2];
      lo->roads[up]->release();
      lo->roads[up] = nullptr;
      hi->roads[up ^ 2]->release();
      hi->roads[up ^ 2] = nullptr;
    }
    for (Xing*& c : corners) {
      poolFree(c);
      c = nullptr;
    }
  }
};

// The class name of a node, as written in the code.
inline std::string nodeClassName(const Node* node) {
  const char* mangled = typeid(*node).name();
  int status = 0;
  char* s = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
  std::string name = status == 0 && s ? s : mangled;
  std::free(s);
  return name;
}

// A node's children in child-id order (equal ids oldest first), which does
// not depend on when each was attached.
inline std::vector<Node*> childrenById(const Node* node) {
  std::vector<Node*> out;
  for (Node* c = node->firstChild; c; c = c->nextSibling) out.push_back(c);
  std::reverse(out.begin(), out.end());
  std::stable_sort(out.begin(), out.end(), [](const Node* a, const Node* b) { return a->childId < b->childId; });
  return out;
}

// One line per node under root, depth first in child-id order:
//   A <path> <x> <z> <w> <h> <type>                       an Area
//   R <path> <from x z> <to x z> <dir> <width> <length> <flags> <start x z>   a Road
//   N <path> <class> <min x y z> <max x y z>              anything else (world box)
// <path> is the child ids from the root joined with '.', '.' for the root.
inline void dumpCityLine(std::string& out, const Node* node, const std::string& path) {
  char buf[256];
  if (const Area* a = dynamic_cast<const Area*>(node)) {
    std::snprintf(buf, sizeof buf, "A %s %d %d %d %d %u\n", path.c_str(), a->rect.x, a->rect.z, a->rect.w, a->rect.h,
                  areaTypeOf(a->rect, a->flags));
  } else if (const Road* r = dynamic_cast<const Road*>(node)) {
    std::snprintf(buf, sizeof buf, "R %s %d %d %d %d %u %.3f %u %u %.3f %.3f\n", path.c_str(), r->from ? r->from->x : 0,
                  r->from ? r->from->z : 0, r->to ? r->to->x : 0, r->to ? r->to->z : 0, r->direction, r->width,
                  r->length, r->flags, r->start.x, r->start.z);
  } else {
    const Box& b = node->box;
    std::string name = nodeClassName(node);
    std::snprintf(buf, sizeof buf, "N %s %s %.3f %.3f %.3f %.3f %.3f %.3f\n", path.c_str(), name.c_str(),
                  b.min[0], b.min[1], b.min[2], b.max[0], b.max[1], b.max[2]);
  }
  out += buf;
}

// skipRoadTraffic leaves out the anonymous children of roads (random traffic).
inline void dumpCityTree(std::string& out, const Node* node, const std::string& path, bool skipRoadTraffic,
                         size_t* count = nullptr) {
  dumpCityLine(out, node, path);
  if (count) ++*count;
  bool road = dynamic_cast<const Road*>(node) != nullptr;
  for (const Node* c : childrenById(node)) {
    if (road && skipRoadTraffic && c->childId == 0) continue;
    std::string p = path == "." ? std::to_string(c->childId) : path + "." + std::to_string(c->childId);
    dumpCityTree(out, c, p, skipRoadTraffic, count);
  }
}
