// The program's calls into the page (linked by emcc --js-library). The page's own code is in
// page.js and answers through Module.rotevalPage.
mergeInto(LibraryManager.library, {
  roteval_web_present: function (rgb, width, height, cursorColumn, cursorRow, cursorColour) {
    Module.rotevalPage.present(HEAPU8.subarray(rgb, rgb + width * height * 3), width, height,
                               cursorColumn, cursorRow, cursorColour);
  },
  roteval_web_wait: function () {
    return Asyncify.handleSleep(function (wakeUp) { Module.rotevalPage.waitForKey(wakeUp); });
  },
  roteval_web_write_png: function (path, rgb, width, height) {
    Module.rotevalPage.writePng(UTF8ToString(path), HEAPU8.slice(rgb, rgb + width * height * 3),
                                width, height);
  },
});
