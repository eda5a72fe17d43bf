// The order of the screens of a run, and the end-of-drawing dialog.
#pragma once

#include <functional>

enum class EndOfDrawingChoice { changeZoom, nextTorsor, endRun };

// Called after each finished drawing, before the end-of-drawing dialog, with true for the first
// drawing of a torsor: how what is not part of the program itself (the figure export) learns of
// a drawing. An empty one is never called.
using AfterDrawing = std::function<void(bool firstOfTorsor)>;
// Called before each drawing starts, the same way: what follows a drawing may begin on the
// torsor's values while it is drawn (the export works out its table meanwhile).
using BeforeDrawing = std::function<void(bool firstOfTorsor)>;

// The whole run on the machine started by the caller; returns the exit status.
int runProgram(const AfterDrawing& afterDrawing = {}, const BeforeDrawing& beforeDrawing = {});
EndOfDrawingChoice runEndOfDrawingDialog();
