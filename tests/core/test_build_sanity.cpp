#include <gtest/gtest.h>
#include <cmath>

// -ffp-contract=off must hold: a*b+c computed with one rounding (FMA)
// would differ here, and the generated city depends on it.
TEST(BuildFlags, NoFloatContraction) {
  volatile double a = 1.0 + std::ldexp(1.0, -30), b = 1.0 - std::ldexp(1.0, -30), c = -1.0;
  double r = a * b + c;
  EXPECT_EQ(r, 0.0);
}
