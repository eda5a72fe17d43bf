// The one program-wide record of the run, read and written directly by every screen.
#pragma once

#include <cstdint>
#include <string>

// A point in centimetres, a force in newtons, a moment in newton-metres or a lever arm in metres.
struct Vec3 {
  double x = 0;
  double y = 0;
  double z = 0;
};

struct TorsorState {
  bool shiftResultant = false;  // true only while the resultant is drawn at O
  bool reportEnabled = false;   // true while the report file is open and receives rows
  Vec3 origin;                  // O, cm
  Vec3 resultant;               // Ro, N
  double resultantNorm = 0;     // not rounded
  Vec3 momentO;                 // Mo, N.m
  double momentONorm = 0;       // rounded to a whole number
  Vec3 pointI;                  // I = (i × step, 0, 0), cm
  Vec3 offsetIO;                // (O − I) / 100, m
  Vec3 momentI;                 // MI, N.m
  double momentINorm = 0;       // rounded to a whole number
  double zoomFactor = 0;        // magnification of the drawing
  char answer = 0;              // the last yes/no key, 'O' or 'N'
  std::int16_t pointIndex = 0;  // i during a sweep; also the counter of a few short loops
  std::int16_t pointCount = 0;  // N
  std::int16_t step = 0;        // cm
  int reportNumber = 0;         // 0 for the first torsor of a run
  std::string forceUnit;        // "Newton"
  std::string reportFileName;   // "KIMVEL<n>.TXT"
};

extern TorsorState torsorState;

// "KIMVEL<n>": the name of the files of the torsor numbered `reportNumber`, without their
// ending (the report's ".TXT", the export's ".csv", ...).
std::string torsorFileStem(int reportNumber);

// Every field back to zero, false or empty: the start of a run.
void resetTorsorState();
