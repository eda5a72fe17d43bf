// The display of the web page: the screen drawn into the page's canvas, keys from the page.
// Implements: the screen last presented is handed to the page (640×400 text or 640×480
// graphics, the cursor apart) with its words (screenWords) when the page can show it, that is
// when the program is about to suspend or has finished; waitKeyCode takes the next queued key
// code and, with none queued, suspends the program (ASYNCIFY) until the page queues one; a run
// the page stops answers keyInterrupted. Does not: draw the page itself, or end the run (the
// console does).
#pragma once

#include "platform/display.h"

class WebDisplay : public Display {
 public:
  WebDisplay();
  WebDisplay(const WebDisplay&) = delete;
  WebDisplay& operator=(const WebDisplay&) = delete;

  void present(const Screen& screen, bool programWaits) override;
  int waitKeyCode() override;
  void finish(const Screen& screen) override;
};

// Called by the page (exported to JavaScript).
extern "C" {
// Queues the codes of a key press (KeyboardEvent.key in UTF-8 and its modifiers); gives how
// many codes it queued, 0 for a key the browser keeps or the old PC had no code for.
int roteval_web_key(const char* key, int ctrl, int alt, int meta);
// Queues one key code 0..255 (a shared link's keys, the on-screen keys).
void roteval_web_type_code(int code);
// Forgets the queued keys and makes the run's waits answer keyInterrupted, so that it ends.
void roteval_web_stop();
}
