// The torsor's invariants against values worked out by hand: O on the central axis, O off it,
// a resultant off the Z axis, and a couple.
#include "export/torsor_invariants.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct InvariantCase {
  std::string name;
  Vec3 origin, resultant, momentO;
  bool couple;
  double scalarInvariant, pitch;
  Vec3 axisPoint, axisDirection, minimumMoment;
};

void expectNear(const Vec3& actual, const Vec3& expected, const char* what) {
  EXPECT_NEAR(actual.x, expected.x, 1e-9) << what;
  EXPECT_NEAR(actual.y, expected.y, 1e-9) << what;
  EXPECT_NEAR(actual.z, expected.z, 1e-9) << what;
}

class TorsorInvariantsTest : public ::testing::TestWithParam<InvariantCase> {};

TEST_P(TorsorInvariantsTest, MatchesTheHandWorkedValues) {
  const InvariantCase& c = GetParam();
  const TorsorInvariants inv = torsorInvariants(c.origin, c.resultant, c.momentO);
  EXPECT_EQ(inv.couple, c.couple);
  EXPECT_NEAR(inv.scalarInvariant, c.scalarInvariant, 1e-9);
  if (c.couple) return;
  EXPECT_NEAR(inv.pitch, c.pitch, 1e-12);
  expectNear(inv.axisPoint, c.axisPoint, "point of the axis nearest O");
  expectNear(inv.axisDirection, c.axisDirection, "direction of the axis");
  expectNear(inv.minimumMoment, c.minimumMoment, "moment along the axis");
}

INSTANTIATE_TEST_SUITE_P(
    Torsors, TorsorInvariantsTest,
    ::testing::Values(
        // The program's torsor: Ro and Mo both along Z, so the axis passes through O.
        InvariantCase{"OOnTheAxis",
                      {0, 0, -50},
                      {0, 0, 40},
                      {0, 0, 30},
                      false,
                      1200,
                      0.75,
                      {0, 0, -50},
                      {0, 0, 1},
                      {0, 0, 30}},
        // Mo has a part across Ro: Ro × Mo = (0, 320, 0), over Ro² = 1600 it is (0, 0.2, 0) m,
        // so the axis passes 20 cm from O along Y, where the moment is (0, 0, 30).
        InvariantCase{"OOffTheAxis",
                      {10, 0, 0},
                      {0, 0, 40},
                      {8, 0, 30},
                      false,
                      1200,
                      0.75,
                      {10, 20, 0},
                      {0, 0, 1},
                      {0, 0, 30}},
        // Ro = (3, 0, 4), |Ro| = 5, Mo across it: a slider (Ro·Mo = 0, no pitch, no moment on
        // the axis); Ro × Mo = (−40, 0, 30), over 25 it is (−1.6, 0, 1.2) m.
        InvariantCase{"SliderOffTheZAxis",
                      {100, 0, 0},
                      {3, 0, 4},
                      {0, 10, 0},
                      false,
                      0,
                      0,
                      {-60, 0, 120},
                      {0.6, 0, 0.8},
                      {0, 0, 0}},
        // Negative pitch: Mo against Ro.
        InvariantCase{"MomentAgainstTheResultant",
                      {0, 0, 0},
                      {0, 0, -20},
                      {0, 0, 30},
                      false,
                      -600,
                      -1.5,
                      {0, 0, 0},
                      {0, 0, -1},
                      {0, 0, 30}},
        // Ro = 0: a couple, the same moment everywhere, no axis.
        InvariantCase{"Couple", {5, 5, 5}, {0, 0, 0}, {0, 0, 30}, true, 0, 0, {}, {}, {}}),
    [](const ::testing::TestParamInfo<InvariantCase>& param) { return param.param.name; });

// A resultant whose square leaves the range of the reals still gives its axis and pitch.
TEST(TorsorInvariants, HugeAndTinyResultantsKeepTheirAxis) {
  for (const double zs : {1e200, 1e-200}) {
    const TorsorInvariants inv = torsorInvariants({0, 0, 0}, {0, 0, zs}, {zs, 0, 0});
    EXPECT_FALSE(inv.couple);
    EXPECT_EQ(inv.pitch, 0) << zs;
    // (Ro × Mo) / Ro² = (0, zs², 0) / zs² = (0, 1, 0) m, that is 100 cm along Y.
    expectNear(inv.axisPoint, {0, 100, 0}, "axis point");
    expectNear(inv.axisDirection, {0, 0, 1}, "direction");
  }
}

}  // namespace
