// The report's cells written in place give exactly the bytes of the plain cells, whatever the
// numbers and whatever the rows before them.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <iomanip>
#include <limits>
#include <string>

#include "report/report_rows.h"
#include "report/report_rows_fast.h"
#include "torsor/torsor_math.h"
#include "torsor/torsor_state.h"

namespace {

// One report's cells, each returned as the bytes written.
class FastCells {
 public:
  std::string point(double x) { return {out_, cells_.writePointCell(out_, x)}; }
  std::string resultant(double z, double norm) {
    return {out_, cells_.writeResultantCell(out_, z, norm)};
  }
  std::string moment(const Vec3& m, double norm) {
    return {out_, cells_.writeMomentCell(out_, m, norm)};
  }

 private:
  FastRowCells cells_;
  char out_[FastRowCells::longestCell];
};

constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr double inf = std::numeric_limits<double>::infinity();

// Zeros of both signs, halves and the reals next to them, the widest numbers of each field and
// one character past them, the largest whole numbers the usual way writes and the first it
// leaves, and the reals that are no numbers.
// clang-format off
const double edgeValues[] = {
    0, -0.0, 0.4, -0.4, 0.5, -0.5, 2.5, -2.5, 12345.5, -0.49999999999999994, 0.5000000000000001,
    9999, -999, -9999, 99999, -9999.4, -99999, 100000, -1234567, 9999999.4, -9999999.4,
    99999999, -99999999,
    99999999999.0, -99999999999.4, 1e11, -1e11, 1e15, 1e300, -1.7976931348623157e308,
    std::numeric_limits<double>::denorm_min(), nan, -nan, inf, -inf,
};
// clang-format on

// Every value after every other, each twice in a row: the second is copied from its column.
TEST(FastRowCells, WriteThePlainCellsOfEveryValueAfterAnyOther) {
  FastCells cells;
  for (const double before : edgeValues) {
    for (const double x : edgeValues) {
      SCOPED_TRACE(testing::Message() << std::setprecision(17) << before << " then " << x);
      for (const double v : {before, x, x}) {
        ASSERT_EQ(cells.point(v), pointCellText(v));
        ASSERT_EQ(cells.resultant(v, before), resultantCellText(v, before));
        const Vec3 m{v, -v, before};
        ASSERT_EQ(cells.moment(m, v), momentCellText(m, v));
        ASSERT_EQ(cells.moment({before, v, v}, before), momentCellText({before, v, v}, before));
      }
    }
  }
}

// The rows of whole sweeps, as the sweep computes them: one point, the largest sweep, and the
// widest steps, whose positions and moments pass the width of their fields.
TEST(FastRowCells, WriteThePlainCellsOfEveryRowOfASweep) {
  // clang-format off
  const struct {
    const char* what;
    Vec3 origin, resultant, momentO;
    std::int16_t pointCount, step;
  } sweeps[] = {
      {"one point", {0, 0, -50}, {0, 0, 40}, {0, 0, 30}, 0, 10},
      {"the largest sweep", {0, 0, -50}, {0, 0, 40}, {0, 0, 30}, 32767, 1},
      {"halves at each point", {0, 0, -50}, {0, 0, 1}, {0, 0, 0.5}, 32767, 1},
      {"the widest steps", {1, -2, -50}, {0.5, 0, -1234.5}, {0, 0, 0.1}, 32767, 32767},
  };
  // clang-format on
  for (const auto& s : sweeps) {
    SCOPED_TRACE(s.what);
    resetTorsorState();
    torsorState.origin = s.origin;
    torsorState.resultant = s.resultant;
    torsorState.momentO = s.momentO;
    const double resultantNorm = vectorNorm(s.resultant);
    FastCells cells;
    for (int i = -s.pointCount; i <= s.pointCount; ++i) {
      const double x = static_cast<double>(static_cast<std::int64_t>(i) * s.step);
      const Vec3 m = transportedMoment({x, 0, 0});
      const double norm = roundedNorm(m);
      ASSERT_EQ(cells.point(x), pointCellText(x)) << i;
      ASSERT_EQ(cells.resultant(s.resultant.z, resultantNorm),
                resultantCellText(s.resultant.z, resultantNorm))
          << i;
      ASSERT_EQ(cells.moment(m, norm), momentCellText(m, norm)) << i;
    }
  }
}

}  // namespace
