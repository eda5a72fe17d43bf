// The sweep over the points along X: the scene at each point and the report rows.
#pragma once

void sweepPoints();
void processPoint();
