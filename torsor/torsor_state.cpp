// The program-wide record.
#include "torsor/torsor_state.h"

#include "platform/number_text.h"

TorsorState torsorState;

void resetTorsorState() { torsorState = TorsorState{}; }

std::string torsorFileStem(int reportNumber) { return "KIMVEL" + integerText(reportNumber); }
