// One whole run of the program on a display.
#include "app/run.h"

#include <new>

#include "app/program_flow.h"
#include "platform/machine.h"
#include "platform/program_end.h"
#include "report/report.h"
#include "torsor/torsor_state.h"

RunOutcome runOnDisplay(Display& display, const AfterDrawing& afterDrawing,
                        const BeforeDrawing& beforeDrawing) {
  startMachine(display);
  resetTorsorState();
  RunOutcome outcome{0, {}};
  try {
    outcome.status = runProgram(afterDrawing, beforeDrawing);
  } catch (const ProgramEnd& end) {
    outcome = RunOutcome{end.status, end.message};
  } catch (const std::bad_alloc&) {
    // An early end like the others: the report keeps what it holds, the display is closed.
    outcome = RunOutcome{outOfMemoryStatus, outOfMemoryLine};
  }
  releaseReport();
  display.finish(screen());
  return outcome;
}
