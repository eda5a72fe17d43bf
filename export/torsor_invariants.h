// What does not change when a torsor is moved: the scalar invariant, the pitch, the central axis.
#pragma once

#include "torsor/torsor_state.h"

struct TorsorInvariants {
  bool couple = false;           // Ro = 0: the moment is Mo everywhere, there is no central axis
  double scalarInvariant = 0;    // Ro·Mo, N².m
  double pitch = 0;              // Ro·Mo / Ro², m (not for a couple)
  Vec3 axisPoint;                // the point of the central axis nearest O, cm (not for a couple)
  Vec3 axisDirection;            // Ro / |Ro| (not for a couple)
  Vec3 minimumMoment;            // (Ro·Mo / Ro²) Ro, the moment all along the axis, N.m
  double minimumMomentNorm = 0;  // its norm, N.m
};

// From the whole vectors: `origin` in cm, `resultant` in N, `momentO` (the moment at O) in N.m.
TorsorInvariants torsorInvariants(const Vec3& origin, const Vec3& resultant, const Vec3& momentO);
