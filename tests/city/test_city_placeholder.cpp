// The city layer links on its own, below the units, the menus and the
// program, with no window: a city test needs nothing above it.
#include <gtest/gtest.h>

#include "engine/globals.h"

TEST(CityLayer, LinksWithoutTheLayersAbove) { EXPECT_EQ(GameGlobals::cityRoot, nullptr); }
