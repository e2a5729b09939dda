#pragma once
// A fresh city as the game screen makes it (four corner crossings, the root
// area, a mission that records its hooks) and the tools the tree and street
// tests share: streaming, pool counts, canonical dumps and a tree walk.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <typeinfo>
#include <vector>

#include "city/city.h"
#include "city/harbour.h"
#include "city/highrise.h"
#include "city/lazy_build.h"
#include "city/props.h"
#include "city/suburban_estate.h"
#include "engine/globals.h"
#include "engine/pool.h"
#include "rules/spawn_table.h"
#include "tests/city/recording_mission.h"
#include "tests/city/stand_in_units.h"

// Live blocks in the pool; -1 when the pool is plain malloc (no counts).
inline long poolBlocksInUse() {
#if QD_POOL_MALLOC
  return -1;
#else
  long n = 0;
  for (u32 i = 0; i < kPoolClassCount; i++)
    for (PoolBlock* b = gPoolTable->classes[i].usedHead; b; b = b->next) n++;
  return n;
#endif
}

struct TestCity {
  Xing* corners[4] = {};
  Area* root = nullptr;
  Node* world = nullptr;
  StreamWindow window;  // all zero until the first stream

  void create() {
    world = poolNew<Node>();
    GameGlobals::worldRoot = world;
    corners[0] = poolNew<Xing>(-400, -400, 1u);
    corners[1] = poolNew<Xing>(400, -400, 1u);
    corners[2] = poolNew<Xing>(-400, 400, 1u);
    corners[3] = poolNew<Xing>(400, 400, 1u);
    Xing::connect(corners[0], corners[1], true);
    Xing::connect(corners[2], corners[3], true);
    Xing::connect(corners[0], corners[2], false);
    Xing::connect(corners[1], corners[3], false);
    u32 flags = 0;
    CellRect r{-400, -400, 800, 800};
    root = poolNew<Area>(0.0f, 0.0f, 0.0f, 0u, corners[0], corners[1], corners[2], corners[3], &flags, &r);
    Node::addChild(world, root, false, -1, true);
    GameGlobals::cityRoot = root;
    window = StreamWindow{};
  }

  // The game screen's end: detach the root, destroy it, release the eight
  // edge segments and free the corners.
  void destroy() {
    root->unlink();
    root->parent = nullptr;
    root->destroy();
    for (Xing* c : corners)
      for (Road*& r : c->roads)
        if (r) {
          r->release();
          r = nullptr;
        }
    for (Xing*& c : corners) {
      poolFree(c);
      c = nullptr;
    }
    world->release();
    GameGlobals::worldRoot = nullptr;
    GameGlobals::cityRoot = nullptr;
    root = nullptr;
  }

  bool streamTo(f32 x, f32 z) { return streamCity(root, &window, StreamWindow::around(x, z)); }
  bool streamToCell(i32 cx, i32 cz) {
    StreamWindow w;
    w.rect = CellRect{cx, cz, 30, 30};
    return streamCity(root, &window, w);
  }
};

class CityTest : public ::testing::Test {
protected:
  RecordingMission mission;
  TestCity city;

  void SetUp() override {
    GameGlobals::resetToStart();
    if (!gPoolTable) gPoolTable = new PoolTable();
    GameGlobals::mission = &mission;
    spawnTableUseStandIns();
    city.create();
  }
  void TearDown() override {
    if (city.root) city.destroy();
    GameGlobals::mission = nullptr;
  }
};

// Every node under n, depth first, with its id path from the city root.
inline void walkTree(Node* n, const std::string& path, const std::function<void(Node*, const std::string&)>& f) {
  f(n, path);
  for (Node* c = n->firstChild; c; c = c->nextSibling)
    walkTree(c, path == "." ? std::to_string(c->childId) : path + "." + std::to_string(c->childId), f);
}

inline std::vector<Area*> liveAreas(Area* root) {
  std::vector<Area*> out;
  std::function<void(Area*)> rec = [&](Area* a) {
    out.push_back(a);
    for (Area* c : a->children)
      if (c) rec(c);
  };
  rec(root);
  return out;
}

// One sorted line per node (id path, class, placement, box, and what a
// generated object keeps: area rect and flags, road geometry, mesh and
// texture), leaving out the random traffic (id-0 children of roads).
inline std::vector<std::string> canonicalDump(Area* root) {
  std::vector<std::string> lines;
  walkTree(root, ".", [&](Node* n, const std::string& path) {
    if (n->parent && dynamic_cast<Road*>(n->parent) && n->childId == 0) return;
    char buf[512];
    const Placement& p = n->placement;
    int k = std::snprintf(buf, sizeof buf, "%s %s p(%.3f %.3f %.3f %.3f %.3f %.3f)", path.c_str(), typeid(*n).name(),
                          p.x, p.y, p.z, p.pitch, p.yaw, p.roll);
    // An area's box only ever grows (with whatever was attached under it
    // before), so it depends on the history; the boxes of the rest do not.
    if (!dynamic_cast<Area*>(n))
      k += std::snprintf(buf + k, sizeof buf - k, " b(%d %.3f %.3f %.3f %.3f %.3f %.3f)", n->box.valid, n->box.min[0],
                         n->box.min[1], n->box.min[2], n->box.max[0], n->box.max[1], n->box.max[2]);
    if (Area* a = dynamic_cast<Area*>(n)) {
      std::snprintf(buf + k, sizeof buf - k, " A %d %d %d %d %u %u %u", a->rect.x, a->rect.z, a->rect.w, a->rect.h,
                    a->flags, a->seed, a->roadSides);
    } else if (Road* r = dynamic_cast<Road*>(n)) {
      std::snprintf(buf + k, sizeof buf - k, " R %.3f %.3f %u %u %u %.3f", r->start.x, r->start.z, r->length,
                    r->direction, r->flags, r->width);
    } else if (GenMesh* m = dynamic_cast<GenMesh*>(n)) {
      std::snprintf(buf + k, sizeof buf - k, " M %p %u %u", (const void*)m->mesh, m->texture, m->kinds);
    }
    lines.push_back(buf);
  });
  std::sort(lines.begin(), lines.end());
  return lines;
}

// The first line where two dumps differ, or "" when they are equal.
inline std::string firstDifference(const std::vector<std::string>& a, const std::vector<std::string>& b) {
  size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; i++)
    if (a[i] != b[i]) return "line " + std::to_string(i) + ":\n  " + a[i] + "\n  " + b[i];
  if (a.size() != b.size()) return "sizes " + std::to_string(a.size()) + " and " + std::to_string(b.size());
  return "";
}
