// One vector of the scene drawn as an arrow: shaft and a two-line head.
#pragma once

void drawArrow(double px, double py, double pz, double vx, double vy, double vz, double norm);
