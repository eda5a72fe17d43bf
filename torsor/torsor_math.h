// The torsor's arithmetic: norms, the zero test, the suggested step, the transport of the moment.
#pragma once

#include "torsor/torsor_state.h"

double vectorNorm(const Vec3& v);
double roundedNorm(const Vec3& v);  // a whole number, never negative
bool isZeroTorsor();
double suggestedStep();  // a whole number, never negative (wider than 32 bits: never wraps)
// The moment of the torsor at `point` (cm): MI = Mo + IO × Ro, with IO in metres.
Vec3 transportedMoment(const Vec3& point);
// The same of `torsor`'s O, Ro and Mo: a copy of the torsor read while the state is being drawn.
Vec3 transportedMoment(const Vec3& point, const TorsorState& torsor);
// The same arithmetic for the current pointI, written to offsetIO, momentI and momentINorm: the
// sweep's fast form of it (torsor/moment_transport_fast.cpp), which gives the same doubles.
void transportMoment();
