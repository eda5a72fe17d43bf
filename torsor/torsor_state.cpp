// The program-wide record.
#include "torsor/torsor_state.h"

TorsorState torsorState;

void resetTorsorState() { torsorState = TorsorState{}; }
