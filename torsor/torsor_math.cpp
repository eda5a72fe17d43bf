// The torsor's arithmetic: norms, the zero test, the suggested step, the transport of the moment.
#include "torsor/torsor_math.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "platform/number_text.h"

namespace {

double sumOfSquares(double x, double y, double z) {
  double s = x * x + y * y;  // x² and y² first, then z²: the order the figures rely on
  s = s + z * z;
  return s;
}

// The same norm for vectors whose squares leave the range of the reals (a component of 1e300
// squares to infinity, one of 1e-300 to zero): the components are first divided by the largest
// magnitude, so the squares stay near 1, and the root is multiplied back.
double scaledNorm(const Vec3& v) {
  const double largest = std::max({std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)});
  return largest * std::sqrt(sumOfSquares(v.x / largest, v.y / largest, v.z / largest));
}

bool isFinite(const Vec3& v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

bool isZero(const Vec3& v) { return v.x == 0 && v.y == 0 && v.z == 0; }

}  // namespace

double vectorNorm(const Vec3& v) {
  const double s = sumOfSquares(v.x, v.y, v.z);
  // The usual case first: a normal finite sum needs no scaling, and its components are finite.
  if (s >= DBL_MIN && s < HUGE_VAL) return std::sqrt(s);
  // An infinite or not-a-number component keeps the plain result (infinity or not-a-number).
  if (!isFinite(v)) return std::sqrt(s);
  const bool overflowed = std::isinf(s);
  const bool underflowed = s < DBL_MIN && !isZero(v);
  if (overflowed || underflowed) return scaledNorm(v);
  return std::sqrt(s);
}

double roundedNorm(const Vec3& v) { return rounded(vectorNorm(v)); }

bool isZeroTorsor() { return torsorState.resultantNorm == 0 && torsorState.momentONorm == 0; }

double suggestedStep() {
  const double zs = torsorState.resultant.z;
  const double zmo = torsorState.momentO.z;
  // Newtons against newton-metres, compared as bare numbers; a tie takes Zs.
  const double larger = std::fabs(zs) < std::fabs(zmo) ? zmo : zs;
  return std::fabs(rounded(larger / 4));
}

namespace {

// The lever arm from `point` to O, centimetres turned into metres.
Vec3 leverArmToOrigin(const Vec3& point, const Vec3& o) {
  return {(o.x - point.x) / 100, (o.y - point.y) / 100, (o.z - point.z) / 100};
}

// MI = Mo + IO × Ro, component by component.
Vec3 momentWithLeverArm(const Vec3& d, const Vec3& r, const Vec3& m) {
  return {m.x + (d.y * r.z - r.y * d.z), m.y + (d.z * r.x - r.z * d.x),
          m.z + (d.x * r.y - r.x * d.y)};
}

}  // namespace

Vec3 transportedMoment(const Vec3& point, const TorsorState& torsor) {
  return momentWithLeverArm(leverArmToOrigin(point, torsor.origin), torsor.resultant,
                            torsor.momentO);
}

Vec3 transportedMoment(const Vec3& point) { return transportedMoment(point, torsorState); }
