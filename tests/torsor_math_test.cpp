// The torsor's arithmetic: transport of the moment, norms, the zero test, the suggested step.
#include "torsor/torsor_math.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

#include "platform/shortest_decimal.h"
#include "torsor/torsor_state.h"

namespace {

void expectNear(const Vec3& actual, const Vec3& expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-12);
  EXPECT_NEAR(actual.y, expected.y, 1e-12);
  EXPECT_NEAR(actual.z, expected.z, 1e-12);
}

struct TransportCase {
  Vec3 origin;
  Vec3 resultant;
  Vec3 momentO;
  Vec3 pointI;
  Vec3 offsetIO;
  Vec3 momentI;
  double momentINorm;
};

const TransportCase transportCases[] = {
    // The torsor O = (0, 0, -50), Ro = (0, 0, 40), Mo = (0, 0, 30) at four points.
    {{0, 0, -50}, {0, 0, 40}, {0, 0, 30}, {30, 0, 0}, {-0.3, 0, -0.5}, {0, 12, 30}, 32},
    {{0, 0, -50}, {0, 0, 40}, {0, 0, 30}, {-30, 0, 0}, {0.3, 0, -0.5}, {0, -12, 30}, 32},
    {{0, 0, -50}, {0, 0, 40}, {0, 0, 30}, {10, 0, 0}, {-0.1, 0, -0.5}, {0, 4, 30}, 30},
    {{0, 0, -50}, {0, 0, 40}, {0, 0, 30}, {0, 0, 0}, {0, 0, -0.5}, {0, 0, 30}, 30},
    // O off the X axis: Yo gives the moment an x component.
    {{0, 20, 0}, {0, 0, 40}, {0, 0, 30}, {10, 0, 0}, {-0.1, 0.2, 0}, {8, 4, 30}, 31},
    // I = O: no lever arm, the moment at I is the moment at O.
    {{25, 0, 0}, {0, 0, 40}, {0, 0, 30}, {25, 0, 0}, {0, 0, 0}, {0, 0, 30}, 30},
    // Every component non-zero: each term of the cross product IO × Ro with its sign.
    {{100, 200, -300}, {4, -5, 6}, {1, 1, 1}, {0, 0, 0}, {1, 2, -3}, {-2, -17, -12}, 21},
    // A moment at I below 0.5 N.m rounds to a norm of 0.
    {{0, 0, 0}, {0, 0, 40}, {0, 0, 0.3}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0.3}, 0},
};

TEST(TransportMoment, GivesTheMomentAtEveryPointOfTheTable) {
  for (const TransportCase& c : transportCases) {
    SCOPED_TRACE(testing::Message() << "I.x = " << c.pointI.x << ", O = (" << c.origin.x << ", "
                                    << c.origin.y << ", " << c.origin.z << ")");
    resetTorsorState();
    torsorState.origin = c.origin;
    torsorState.resultant = c.resultant;
    torsorState.momentO = c.momentO;
    torsorState.pointI = c.pointI;
    transportMoment();
    expectNear(torsorState.offsetIO, c.offsetIO);
    expectNear(torsorState.momentI, c.momentI);
    EXPECT_EQ(torsorState.momentINorm, c.momentINorm);
  }
}

TEST(TransportMoment, PointsOnEitherSideOfAnOriginOnTheZAxisMirrorEachOther) {
  resetTorsorState();
  torsorState.origin = {0, 0, -50};
  torsorState.resultant = {0, 0, 40};
  torsorState.momentO = {0, 0, 30};
  torsorState.pointI.x = 70;
  transportMoment();
  const Vec3 right = torsorState.momentI;
  const double rightNorm = torsorState.momentINorm;
  torsorState.pointI.x = -70;
  transportMoment();
  EXPECT_DOUBLE_EQ(torsorState.momentI.y, -right.y);
  EXPECT_DOUBLE_EQ(torsorState.momentI.y, -40 * 70 / 100.0);
  EXPECT_EQ(torsorState.momentI.z, 30);
  EXPECT_EQ(torsorState.momentINorm, rightNorm);
}

// A sweep of the sweep's fast transport against the plain arithmetic of transportedMoment.
struct SweepCase {
  const char* what;
  Vec3 origin;
  Vec3 resultant;
  Vec3 momentO;
  std::int16_t pointCount;
  std::int16_t step;
};

void expectSameBits(const Vec3& actual, const Vec3& expected) {
  EXPECT_EQ(bitsOf(actual.x), bitsOf(expected.x));
  EXPECT_EQ(bitsOf(actual.y), bitsOf(expected.y));
  EXPECT_EQ(bitsOf(actual.z), bitsOf(expected.z));
}

TEST(TransportMoment, GivesThePlainArithmeticsDoublesBitForBit) {
  constexpr double huge = std::numeric_limits<double>::max();
  constexpr double tiny = std::numeric_limits<double>::denorm_min();
  // clang-format off
  const SweepCase cases[] = {
      {"the example", {0, 0, -50}, {0, 0, 40}, {0, 0, 30}, 2, 10},
      {"a single point", {0, 0, -50}, {0, 0, 40}, {0, 0, 30}, 0, 10},
      {"the largest sweep", {0, 0, -50}, {0, 0, 40}, {0, 0, 30}, 32767, 1},
      {"the widest steps", {100, 200, -300}, {4, -5, 6}, {1, 1, 1}, 32767, 32767},
      {"inexact components", {0.1, -0.2, 0.3}, {0.7, 1.3, -2.9}, {0.11, -0.13, 0.17}, 32767, 7},
      // Moments of -0 at every point (x) and at half of them (z).
      {"negative zeros in x", {-0.0, -0.0, -0.0}, {0, -0.0, 0}, {-0.0, -0.0, -0.0}, 50, 1},
      {"negative zeros in z", {-0.0, -0.0, -0.0}, {-0.0, 0, 0}, {-0.0, -0.0, -0.0}, 50, 1},
      {"norms on halves", {0, 0, -50}, {0, 0, 1}, {0, 0, 0.5}, 500, 1},
      {"squares beyond the reals", {1e300, -1e300, 0}, {1e10, 1e-300, -1e300}, {huge, 0, -huge}, 100, 327},
      {"subnormals", {tiny, -tiny, tiny}, {tiny, tiny, -tiny}, {-tiny, 0, tiny}, 100, 1},
      {"not a number", {0, 0, -50}, {0, std::nan(""), 40}, {0, 0, INFINITY}, 10, 3},
  };
  // clang-format on
  for (const SweepCase& c : cases) {
    SCOPED_TRACE(c.what);
    resetTorsorState();
    TorsorState& t = torsorState;
    t.origin = c.origin;
    t.resultant = c.resultant;
    t.momentO = c.momentO;
    for (int i = -c.pointCount; i <= c.pointCount; ++i) {
      SCOPED_TRACE(i);
      t.pointI = {static_cast<double>(static_cast<std::int64_t>(i) * c.step), 0, 0};
      transportMoment();
      const Vec3 moment = transportedMoment(t.pointI);
      const Vec3& o = t.origin;
      const Vec3& p = t.pointI;
      expectSameBits(t.offsetIO, {(o.x - p.x) / 100, (o.y - p.y) / 100, (o.z - p.z) / 100});
      expectSameBits(t.momentI, moment);
      ASSERT_EQ(bitsOf(t.momentINorm), bitsOf(roundedNorm(moment)));
      if (testing::Test::HasFailure()) return;
    }
  }
}

struct NormCase {
  Vec3 v;
  double norm;
  double roundedNorm;
};

const NormCase normCases[] = {
    {{3, 4, 0}, 5, 5},
    {{0, 0, 40}, 40, 40},
    {{0, 0, -2.5}, 2.5, 3},
    {{0, 0, 0.4}, 0.4, 0},
    {{0, 0, 0.5}, 0.5, 1},
    {{0, 0, 0}, 0, 0},
    // Squares beyond the range of the reals still give the true norm, never infinity or 0.
    {{0, 0, 1e300}, 1e300, 1e300},
    {{1e300, -1e300, 0}, 1e300 * std::sqrt(2.0), 1e300 * std::sqrt(2.0)},
    {{0, 0, -1e-300}, 1e-300, 0},
    {{3e-200, 0, 4e-200}, 5e-200, 0},
    // Rounding goes past 32 bits without wrapping.
    {{0, 0, 2147483647.5}, 2147483647.5, 2147483648.0},
    {{0, -2147483647.5, 0}, 2147483647.5, 2147483648.0},
};

TEST(VectorNorm, PlainAndRoundedNormsOfTheTable) {
  for (const NormCase& c : normCases) {
    SCOPED_TRACE(testing::Message() << "(" << c.v.x << ", " << c.v.y << ", " << c.v.z << ")");
    EXPECT_DOUBLE_EQ(vectorNorm(c.v), c.norm);
    EXPECT_DOUBLE_EQ(roundedNorm(c.v), c.roundedNorm);
    EXPECT_FALSE(std::signbit(roundedNorm(c.v)));
  }
}

TEST(VectorNorm, AnInfiniteComponentGivesAnInfiniteNorm) {
  EXPECT_EQ(vectorNorm({0, -INFINITY, 1}), INFINITY);
}

struct ZeroCase {
  double zs;
  double zmo;
  bool zero;
};

// The norms as the form stores them: Ro's plain, Mo's rounded.
TEST(IsZeroTorsor, ComparesThePlainResultantNormAndTheRoundedMomentNormWithZero) {
  const ZeroCase cases[] = {
      {0, 0, true},    {0, 0.4, true},      {0, -0.4, true}, {0, 0.5, false},
      {0.2, 0, false}, {-1e-300, 0, false}, {40, 30, false},
  };
  for (const ZeroCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "Zs = " << c.zs << ", Zmo = " << c.zmo);
    resetTorsorState();
    torsorState.resultant.z = c.zs;
    torsorState.momentO.z = c.zmo;
    torsorState.resultantNorm = vectorNorm(torsorState.resultant);
    torsorState.momentONorm = roundedNorm(torsorState.momentO);
    EXPECT_EQ(isZeroTorsor(), c.zero);
  }
}

struct StepCase {
  double zs;
  double zmo;
  double step;
};

TEST(SuggestedStep, TakesTheLargerMagnitudeDividedByFourAndRounded) {
  const StepCase cases[] = {
      {40, 30, 10},
      {10, -50, 13},  // -12.5 rounds to -13, shown without its sign
      {-6, 2, 2},
      {1, 0.3, 0},
      {4, 4, 1},
      {-4, 4, 1},
      {-1, 0, 0},
      {0, 0, 0},
      {1e300, 0, 2.5e299},
      {0, 8589934590, 2147483648.0},  // 2147483647.5 after the division: no wrap
      {-8589934590, 1, 2147483648.0},
  };
  for (const StepCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "Zs = " << c.zs << ", Zmo = " << c.zmo);
    resetTorsorState();
    torsorState.resultant.z = c.zs;
    torsorState.momentO.z = c.zmo;
    EXPECT_EQ(suggestedStep(), c.step);
    EXPECT_FALSE(std::signbit(suggestedStep()));
  }
}

}  // namespace
