// The developer dump of the streamed city (tools/city_dump): its line format
// is what later city work and bug reports rely on, and two fresh cities
// streamed to one place must print the same text.
#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "city/city_world.h"

namespace {

// Creates a city, streams it to a point, forces the lazy builds so the text doesn't depend on
// drawing, and destroys it after the dump. The test parses that text line by line at four points,
// then compares it with the dump of a second city.
std::string dumpAt(f32 x, f32 z, size_t* nodes) {
  CityWorld city;
  city.create();
  city.streamTo(x, z);
  city.forceLazyBuilds();
  std::string out;
  dumpCityTree(out, city.root, ".", false, nodes);
  city.destroy();
  return out;
}

TEST(CityDump, LinesFollowTheFormatAndParentsComeFirst) {
  CityWorld::ensureWorld();
  const std::regex area(R"(A (\.|[0-9]+(\.[0-9]+)*) -?[0-9]+ -?[0-9]+ [0-9]+ [0-9]+ [0-9]+)");
  const std::regex road(R"(R [0-9]+(\.[0-9]+)* .+)");
  const std::regex other(R"(N [0-9]+(\.[0-9]+)* [A-Za-z_:/][A-Za-z0-9_:/]*( -?[0-9]+\.[0-9]{3}){6})");
  const f32 points[][2] = {{0.0f, 0.0f}, {-1230.0f, -1910.0f}, {2738.7f, 695.2f}, {-3990.0f, 3990.0f}};
  for (const auto& p : points) {
    SCOPED_TRACE(std::to_string(p[0]) + " " + std::to_string(p[1]));
    size_t nodes = 0;
    std::string text = dumpAt(p[0], p[1], &nodes);
    std::istringstream in(text);
    std::string line;
    std::set<std::string> seen;
    size_t lines = 0;
    while (std::getline(in, line)) {
      ++lines;
      if (lines == 1) {
        // A search allowed to match only at position 0 is a prefix test; the root's last number is
        // left open.
        EXPECT_EQ(line.rfind("A . -400 -400 800 800 ", 0), 0u) << line;
        seen.insert(".");
        continue;
      }
      bool ok = std::regex_match(line, area) || std::regex_match(line, road) || std::regex_match(line, other);
      EXPECT_TRUE(ok) << line;
      // The path starts after the kind letter and a space: "N 3.1.4 ..." gives 3.1.4 with parent
      // 3.1, while a plain 3 has the root as its parent.
      std::string path = line.substr(2, line.find(' ', 2) - 2);
      size_t dot = path.rfind('.');
      std::string parent = dot == std::string::npos ? "." : path.substr(0, dot);
      EXPECT_TRUE(seen.count(parent)) << line;
      seen.insert(path);
    }
    EXPECT_EQ(lines, nodes);
    EXPECT_GT(lines, 10u);
    EXPECT_EQ(dumpAt(p[0], p[1], nullptr), text);
  }
}

}  // namespace
