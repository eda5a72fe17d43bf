// The entry point of the web page: the page starts each run and reads how it ended.
#include <emscripten.h>

#include <string>

#include "app/run.h"
#include "displays/display_web.h"
#include "export/drawing_description.h"
#include "export/figure_export.h"
#include "export/point_workbook.h"
#include "platform/graphics.h"
#include "torsor/torsor_state.h"

extern "C" {
// Hands the page the description of the drawing just finished (UTF-8 HTML), which it shows
// beside the canvas for as long as the drawing is on the screen.
void roteval_web_describe_drawing(const char* html);
}

namespace {

// Where the figures go in the page's file system; the page lists them for download.
constexpr const char* figureDirectory = "figures";

// The workbooks KIMVEL<n>.xlsx, when the page was built with libxlsxwriter.
#if ROTEVAL_WEB_WORKBOOK
constexpr PointWorkbookWriter workbookWriter = writePointWorkbook;
#else
constexpr PointWorkbookWriter workbookWriter = nullptr;
#endif

bool exportWanted = false;
std::string lastMessage;
// The report of the torsor being drawn, empty when none was asked for: still open at the
// torsor's first drawing, written whole when it is drawn again at another zoom.
std::string reportOfTorsor;

// Each drawing is described to the page. The export follows the page's switch from the next
// drawing on: the primitives of a drawing are kept from its start only when the switch was on
// then.
void afterDrawing(bool firstOfTorsor) {
  if (firstOfTorsor) reportOfTorsor = torsorState.reportEnabled ? torsorState.reportFileName : "";
  roteval_web_describe_drawing(drawingDescriptionHtml(reportOfTorsor).c_str());
  if (exportWanted) exportFinishedDrawing(firstOfTorsor);
}

}  // namespace

extern "C" {

// Turns the figures' export on or off (the page's switch and its address).
EMSCRIPTEN_KEEPALIVE void roteval_web_set_export(int on) {
  exportWanted = on != 0;
  setPrimitiveRecording(exportWanted);
}

// One whole run on the page, from the title screen to the last screen; gives the exit status.
EMSCRIPTEN_KEEPALIVE int roteval_run() {
  WebDisplay display;
  startFigureExport(figureDirectory, workbookWriter);
  const RunOutcome outcome = runOnDisplay(display, afterDrawing);
  lastMessage = outcome.message;
  for (const std::string& failure : figureExportFailures()) {
    if (!lastMessage.empty()) lastMessage += "\n";
    lastMessage += failure;
  }
  return outcome.status;
}

// Whether the export writes workbooks: the page names them beside its switch only then.
EMSCRIPTEN_KEEPALIVE int roteval_web_writes_workbooks() { return workbookWriter != nullptr; }

// Why the last run ended early, with the files that could not be written; empty when none.
EMSCRIPTEN_KEEPALIVE const char* roteval_run_message() { return lastMessage.c_str(); }

// The name of the report the program is writing, whose last bytes come only after the key that
// ends the viewing of its drawing; empty when no report is open.
EMSCRIPTEN_KEEPALIVE const char* roteval_web_report_being_written() {
  return torsorState.reportEnabled ? torsorState.reportFileName.c_str() : "";
}
}
