// The sweep's transport of the moment: transportedMoment's arithmetic (torsor/torsor_math.cpp),
// done at each of the 65,535 points of the largest sweep with its numbers kept in registers.
#include "torsor/torsor_math.h"

#include <cfloat>
#include <cmath>

#include "platform/number_text.h"
#include "torsor/torsor_state.h"

namespace {

// roundedNorm's arithmetic for a sum of squares in the normal range, here in the loop instead
// of two calls away; any other sum goes to roundedNorm, which scales the components.
double roundedMomentNorm(double x, double y, double z) {
  double s = x * x + y * y;  // the order of vectorNorm's sum
  s = s + z * z;
  if (s >= DBL_MIN && s < HUGE_VAL) return rounded(std::sqrt(s));
  return roundedNorm({x, y, z});
}

}  // namespace

void transportMoment() {
  TorsorState& t = torsorState;
  const Vec3& o = t.origin;
  const Vec3& i = t.pointI;
  const Vec3& r = t.resultant;
  const Vec3& mo = t.momentO;
  // One scalar a component, each stored on its own: a Vec3 made whole goes through the stack
  // and is read back in 16-byte loads of fields stored 8 bytes at a time, which wait for those
  // stores at every point (GCC's vectoriser would pair them as well: CMakeLists.txt builds the
  // torsor's arithmetic without it).
  const double dx = (o.x - i.x) / 100;
  const double dy = (o.y - i.y) / 100;
  const double dz = (o.z - i.z) / 100;
  const double mx = mo.x + (dy * r.z - r.y * dz);
  const double my = mo.y + (dz * r.x - r.z * dx);
  const double mz = mo.z + (dx * r.y - r.x * dy);
  t.offsetIO.x = dx;
  t.offsetIO.y = dy;
  t.offsetIO.z = dz;
  t.momentI.x = mx;
  t.momentI.y = my;
  t.momentI.z = mz;
  t.momentINorm = roundedMomentNorm(mx, my, mz);
}
