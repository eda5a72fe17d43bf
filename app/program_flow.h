// The order of the screens of a run, and the end-of-drawing dialog.
#pragma once

enum class EndOfDrawingChoice { changeZoom, nextTorsor, endRun };

// The whole run on the machine started by the caller; returns the exit status.
int runProgram();
EndOfDrawingChoice runEndOfDrawingDialog();
