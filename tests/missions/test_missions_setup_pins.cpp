// Every mission's set-up, 1-37 on each difficulty, pinned to the bit: the
// helicopter and its load-out, then every object the constructor made in the
// order it made it (power-ups, records, aircraft, smoking fragments) with
// every value it carries, and the seed a mission keeps for later phases. The
// dump of each is folded into one 64-bit print; a mismatch prints the dump,
// so a run of the previous build shows which value moved.
#include "tests/missions/chapter_late_fixture.h"

#include <cstdio>

#include "effects/decals.h"
#include "missions/chapter2.h"
#include "missions/chapter5.h"
#include "missions/chapter6.h"

namespace {

void hex(std::string* out, const char* name, f32 v) {
  char b[64];
  std::snprintf(b, sizeof b, " %s=%a", name, (double)v);
  *out += b;
}
// Takes long long so that ids, seeds, flags and kinds of different widths go through one function.
void num(std::string* out, const char* name, long long v) {
  char b[64];
  std::snprintf(b, sizeof b, " %s=%lld", name, v);
  *out += b;
}
// Writes the name once and then the three coordinates by their exact bits.
void vec(std::string* out, const char* name, const Vec3& v) {
  *out += ' ';
  *out += name;
  hex(out, "x", v.x);
  hex(out, "y", v.y);
  hex(out, "z", v.z);
}

// Names the parent by its layer and not by its address, since an address can differ from run to
// run and would change the print without a change in the set-up.
std::string nodeLine(Node* n) {
  std::string s;
  num(&s, "id", n->childId);
  s += n->parent == GameGlobals::unitsLayer ? " units" : n->parent == GameGlobals::debrisLayer ? " debris" : " other";
  vec(&s, "at", {n->placement.x, n->placement.y, n->placement.z});
  return s;
}

// What the street and roaming launches share.
template <class Launch>
void vehicleFields(std::string* s, const Launch& e) {
  // A template because the two launch records are only required to have the same field names. The
  // order and the labels are part of the text that is folded, so moving a line here changes the
  // print of each mission that has such a record.
  num(s, "seed", e.seed);
  num(s, "type", e.vehicleType);
  num(s, "look", e.occupantLook);
  num(s, "colour", e.colour);
  num(s, "colour2", e.colour2);
  num(s, "tag", e.missionTag);
  hex(s, "speed", e.speedFactor);
  hex(s, "hp", e.hitPointFactor);
}

// Describes one marker: first its kind, then the position if it is a modifier record, then the
// fields of the class it turns out to be. A field that is not written here is not pinned, so a new
// field in a record has to be added by hand to be watched.
std::string markerLine(Marker* m) {
  std::string s;
  num(&s, "kind", m->kind);
  if (auto* e = dynamic_cast<EggMod*>(m)) vec(&s, "pos", e->position);
  if (auto* p = dynamic_cast<PowerUp*>(m)) {
    s += " power-up" + nodeLine(p);
    num(&s, "type", p->kind);
    num(&s, "expiry", p->expiryTick);
    num(&s, "respawn", p->respawnTicks);
  } else if (auto* e = dynamic_cast<EggCarTarget*>(m)) {
    s += " car-target";
    num(&s, "colour", e->colour);
    num(&s, "type", e->vehicleType);
    num(&s, "look", e->occupantLook);
  } else if (auto* e = dynamic_cast<EggContainerTarget*>(m)) {
    s += " container";
    num(&s, "colour", e->colour);
    hex(&s, "hp", e->hitPointFactor);
  } else if (auto* e = dynamic_cast<EggCannonTarget*>(m)) {
    s += " cannon";
    hex(&s, "hp", e->hitPointFactor);
  } else if (auto* e = dynamic_cast<EggManTarget*>(m)) {
    s += " man";
    hex(&s, "hp", e->hitPointFactor);
  } else if (auto* e = dynamic_cast<EggGenMeshShadowTargetTarget*>(m)) {
    s += " mesh";
    hex(&s, "hp", e->hitPoints);
  } else if (auto* e = dynamic_cast<EggLaunchDrivingCar*>(m)) {
    s += " drive";
    vehicleFields(&s, *e);
    num(&s, "oil", e->oilOnly);
  } else if (auto* e = dynamic_cast<EggLaunchRoamingCar*>(m)) {
    s += " roam";
    vehicleFields(&s, *e);
    hex(&s, "half", e->halfSize);
    vec(&s, "point", e->point);
  } else if (auto* e = dynamic_cast<EggLaunchMob*>(m)) {
    s += " mob";
    num(&s, "seed", e->seed);
    num(&s, "count", e->count);
    num(&s, "look", e->look);
    num(&s, "tag", e->missionTag);
    num(&s, "alarmed", e->alarmed);
    hex(&s, "speed", e->speed);
    hex(&s, "hp", e->hitPointFactor);
    hex(&s, "spread", e->spread);
    hex(&s, "ring", e->ringRadius);
  } else if (auto* b = dynamic_cast<Bogey*>(m)) {
    // An aircraft that is neither an F35 nor an Apache is written as a cayuse. The black flag
    // further down is added only when the cast to Cayuse holds.
    s += dynamic_cast<F35*>(b) ? " f35" : dynamic_cast<Apache*>(b) ? " apache" : " cayuse";
    s += nodeLine(b);
    num(&s, "tag", b->missionTag);
    hex(&s, "hp", b->hitPoints);
    hex(&s, "max", b->maxHitPoints);
    hex(&s, "speed", b->speed);
    if (auto* c = dynamic_cast<Cayuse*>(b)) num(&s, "black", c->black);
  } else {
    // A marker of a class not listed above still counts in the print, but just by its kind and,
    // for a record, its position.
    s += " other";
  }
  return s;
}

// Goes through the whole tree below n, depth first, and puts a fragment in the list before those
// that hang under it. The order follows the sibling lists, so it is the same for the same set-up.
void findDebris(Node* n, std::vector<StuckDebris*>* out) {
  for (Node* c = n->firstChild; c; c = c->nextSibling) {
    if (auto* d = dynamic_cast<StuckDebris*>(c)) out->push_back(d);
    findDebris(c, out);
  }
}

// The seed is a private matter of four mission classes, two of which keep it inside a generator as
// s and two as a plain number. Other missions give -1.
long long keptSeed(Mission* m) {
  if (auto* x = dynamic_cast<Mission_the_sicilian_way*>(m)) return x->seed.s;
  if (auto* x = dynamic_cast<Mission_a_tragic_accident*>(m)) return x->seed.s;
  if (auto* x = dynamic_cast<Mission_mission_falcon*>(m)) return x->seed;
  if (auto* x = dynamic_cast<Mission_the_fall_from_power*>(m)) return x->seed;
  return -1;
}

// Turns a freshly built mission into text: skill and seed, the helicopter, the markers, then the
// fragments. It reads global state as well as m, so it has to run before the mission is cleared,
// and whatever an earlier mission left behind would show up in it.
std::string dumpSetUp(Mission* m) {
  std::string s = "skill";
  hex(&s, "s", GameGlobals::skillFactor);
  num(&s, "kept-seed", keptSeed(m));
  s += "\nhelicopter";
  // Without a player helicopter the heading stays alone on its line, and the dump goes on.
  if (Chopper* c = playerChopper()) {
    vec(&s, "at", {c->placement.x, c->placement.y, c->placement.z});
    num(&s, "landed", c->landed);
    // The eight loads share one label, so their order alone tells which slot a value belongs to.
    for (int i = 0; i < 8; ++i) num(&s, "ammo", c->ammo[i]);
    num(&s, "weapon", c->weapon);
    num(&s, "regen", c->rifleRegen);
  }
  s += '\n';
  std::vector<Marker*> made;
  for (Marker* k = GameGlobals::markers; k; k = k->next) made.push_back(k);
  // New markers go in at the head of the global list, so the walk meets the latest first; turning
  // it round gives the order in which they were made.
  std::reverse(made.begin(), made.end());
  for (Marker* k : made) s += markerLine(k) + '\n';
  std::vector<StuckDebris*> fires;
  // The fragments are searched for in the tree under the world root, as they are not picked out of
  // the marker list above.
  findDebris(GameGlobals::worldRoot, &fires);
  for (StuckDebris* d : fires) {
    s += "fire" + nodeLine(d);
    num(&s, "seed", d->seed);
    num(&s, "life", d->life);
    hex(&s, "size", d->size);
    s += '\n';
  }
  return s;
}

// Xors in one byte and then multiplies, wrapping at 64 bits, so the result depends on the order of
// the bytes as well as on their values. Reading them as unsigned char keeps a byte above 127 from
// being sign-extended over the upper bits. The pins hold only for these two constants.
u64 fold(const std::string& s) {
  u64 h = 1469598103934665603ull;
  for (unsigned char c : s) {
    h ^= c;
    h *= 1099511628211ull;
  }
  return h;
}

// The prints of missions 1-37 on EASY, NORMAL and HARD.
const u64 kPins[37][3] = {
    {0x2961fd63aeddf617ull, 0xe5d1993044f86948ull, 0x3f7230c98fcc638bull},
    {0x36c629a24bc430cdull, 0x5e0dbc116216eac3ull, 0x117f07b1fda8fa72ull},
    {0xb5baff877c2238e8ull, 0x2254d98657e6823cull, 0xfe71a18dc49edf2eull},
    {0xa21e1d8c701da912ull, 0x4f9fb4ef3436b94aull, 0x5899773c51c304a8ull},
    {0xb01a0759df218d3cull, 0xf60fd0dc792472b0ull, 0x0eb8377844aa968eull},
    {0xa633332b4dca7342ull, 0xea22edf615672e3eull, 0x8a36643da1e4b0c9ull},
    {0x2306647123808099ull, 0xf7e5a50e224234ecull, 0x5b68a6cc7d09b48aull},
    {0x979e926c240eea27ull, 0xec05351e881b2a18ull, 0xf5f441db627e738bull},
    {0x2f86b1d77b210c00ull, 0x923a9ce995675b89ull, 0x60fc229546297c22ull},
    {0xfe1edb228f61d6c7ull, 0x7522a9c37a9f6e49ull, 0xe51134838c7e0ee8ull},
    {0x50707b1f2467da91ull, 0x16e6c0f0ed48bffcull, 0x6e285dd8d5a826e5ull},
    {0xec29a5e9e41ebc6dull, 0xab182528f261e5bdull, 0xf0cf11d515748529ull},
    {0x040a0362efd40002ull, 0x276e8c1c0a473a32ull, 0x482b36ec44ed3facull},
    {0x192911403bbfb75dull, 0xd7ef3730cea82524ull, 0x13fca6df8646c7d2ull},
    {0xa2b382a9299638c1ull, 0x88b65478dac5def2ull, 0xfc5431341adfe086ull},
    {0x1113ec5eac9f1b32ull, 0x74c81aef63282a88ull, 0xe322a7aa9a37a384ull},
    {0x78eff74fdfa17eceull, 0x4c5906e65652b080ull, 0x41babb37c6eda72dull},
    {0xd14eb8320db1e11bull, 0x57a1b0621a05354cull, 0x027407112623a570ull},
    {0xc23a98852d2f97b9ull, 0x725f797da3a8d94aull, 0xc96047d540b737d0ull},
    {0x5cd0b256cc3a8a07ull, 0x31143eea7511d7ddull, 0x166b0d3761c42605ull},
    {0xf6f7d1f60ccd6063ull, 0x6b5dfdc51564873bull, 0x6ae848a54fe8df67ull},
    {0xf4c7e2338f0dbc05ull, 0x67ad3803745d773aull, 0x8ed6583acd65d55bull},
    {0xbbbbb9a041ac1508ull, 0xb404bdff409df903ull, 0x1356b359ab545e53ull},
    {0x0655f49020905f45ull, 0x48eb60de21210e6dull, 0x7c8f15b1453e31cfull},
    {0x49a3deeea1f7479cull, 0xc903b03a96f02d35ull, 0x4c6e69acb6ed0538ull},
    {0x75328defaabbf235ull, 0x91e7a315d545155dull, 0x7219cf2f72932d95ull},
    {0x40d740eff7b66fadull, 0x457d618cdd70a368ull, 0xfe3ed9bec37d9754ull},
    {0xbde8289de4baf5c5ull, 0xcd4d1f23f6babb8bull, 0x388b6a8b43b0b4b5ull},
    {0x05f40f6f5d0069a6ull, 0x68cecdd0b32eddf2ull, 0xf85359d5727ad630ull},
    {0x9c94169575f81dd0ull, 0xe22fce7f1a862abeull, 0xb7cc61735d60f469ull},
    {0x4ac474351b7dec82ull, 0x56b0033dfbecd286ull, 0xe79b001d3d0a7076ull},
    {0x941a9cc84ae7e012ull, 0xf03439c9d0c62ad2ull, 0xb3d81021f815d06aull},
    {0x4cd0e000a65e6c19ull, 0xc15563bfb89e515aull, 0x1a52237cbfef563dull},
    {0xa084b1f3d1709488ull, 0xd82365c4c207be9bull, 0x72b91b852d636fb2ull},
    {0x860f2e51a706f8bfull, 0xabfe89698cc2778full, 0x7cd742144322ea2cull},
    {0xe3cf798446cf667aull, 0x2dc5ecbf5a09015bull, 0x08bb9d9037287f5full},
    {0xf61eb624082306d8ull, 0x0e8afb5e129b3f58ull, 0xdba34c4abb0912d1ull},
};

TEST_F(LateChapterMission, EverySetUpStaysAsPinned) {
  // Collects the prints in the same layout as kPins, row by row, so that the output can be set
  // beside the table.
  std::string table;
  // Missions count from 1 and the rows of the table from 0, so mission 37 is compared with
  // kPins[36].
  for (i32 index = 1; index <= 37; ++index) {
    table += "    {";
    for (u8 difficulty = 0; difficulty < 3; ++difficulty) {
      SCOPED_TRACE(testing::Message() << "mission " << index << ", difficulty " << int(difficulty));
      Mission* m = build(index, difficulty);
      ASSERT_NE(m, nullptr);
      const std::string dump = dumpSetUp(m);
      const u64 got = fold(dump);
      char b[32];
      // The width of 16 keeps leading zeros, so the numbers line up with the table. The longest
      // piece, with its comma and blank, has 23 characters and fits the buffer.
      std::snprintf(b, sizeof b, "%s0x%016llxull", difficulty ? ", " : "", (unsigned long long)got);
      table += b;
      // Goes on after a mismatch, so one run shows the dump of each mission that moved and still
      // completes the table. A null mission, by contrast, ends the test above.
      EXPECT_EQ(got, kPins[index - 1][difficulty]) << dump;
      // Comes after the dump and the comparison, which need the mission and its objects alive.
      clear();
      // Smoking fragments hang under the world root, which outlives a mission.
      std::vector<StuckDebris*> fires;
      // Gathers the fragments before releasing them, so the tree is not changed while it is being
      // walked. One left behind would be found again by the next mission's dump and change its
      // print.
      findDebris(GameGlobals::worldRoot, &fires);
      for (StuckDebris* d : fires) d->release();
    }
    table += "},\n";
  }
  // Printed on failure only, and after the loops, when the rows for 37 missions on three
  // difficulties are complete.
  if (HasFailure()) std::printf("prints now:\n%s", table.c_str());
}

}  // namespace
