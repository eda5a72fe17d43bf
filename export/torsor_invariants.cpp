// The torsor's invariants, worked out on the unit vector of Ro so that no square of a huge or
// tiny resultant leaves the range of the reals.
#include "export/torsor_invariants.h"

#include "torsor/torsor_math.h"

namespace {

double dot(const Vec3& a, const Vec3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

Vec3 cross(const Vec3& a, const Vec3& b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

Vec3 scaled(const Vec3& v, double k) { return {v.x * k, v.y * k, v.z * k}; }
Vec3 divided(const Vec3& v, double k) { return {v.x / k, v.y / k, v.z / k}; }

// Metres of a lever arm to the centimetres of the positions.
constexpr double centimetresPerMetre = 100;

}  // namespace

TorsorInvariants torsorInvariants(const Vec3& origin, const Vec3& resultant, const Vec3& momentO) {
  TorsorInvariants invariants;
  invariants.scalarInvariant = dot(resultant, momentO);
  const double norm = vectorNorm(resultant);
  if (norm == 0) {
    invariants.couple = true;
    return invariants;
  }
  // With u = Ro / |Ro|: Ro·Mo / Ro² = (u·Mo) / |Ro|, (Ro × Mo) / Ro² = (u × Mo) / |Ro| and
  // (Ro·Mo / Ro²) Ro = (u·Mo) u.
  const Vec3 unit = divided(resultant, norm);
  const double alongAxis = dot(unit, momentO);
  invariants.pitch = alongAxis / norm;
  const Vec3 offset = scaled(divided(cross(unit, momentO), norm), centimetresPerMetre);
  invariants.axisPoint = {origin.x + offset.x, origin.y + offset.y, origin.z + offset.z};
  invariants.axisDirection = unit;
  invariants.minimumMoment = scaled(unit, alongAxis);
  invariants.minimumMomentNorm = vectorNorm(invariants.minimumMoment);
  return invariants;
}
