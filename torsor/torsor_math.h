// The torsor's arithmetic: norms, the zero test, the suggested step, the transport of the moment.
#pragma once

#include "torsor/torsor_state.h"

double vectorNorm(const Vec3& v);
double roundedNorm(const Vec3& v);  // a whole number, never negative
bool isZeroTorsor();
double suggestedStep();  // a whole number, never negative (wider than 32 bits: never wraps)
void transportMoment();  // writes offsetIO, momentI, momentINorm for the current pointI
// The moment of the torsor at `point` (cm), as transportMoment computes it, with nothing written.
Vec3 transportedMoment(const Vec3& point);
