// The program's calls into the page (linked by emcc --js-library). The page's own code is in
// page.js and answers through Module.rotevalPage.
mergeInto(LibraryManager.library, {
  roteval_web_present: function (rgba, width, height, cursorColumn, cursorRow, cursorColour) {
    Module.rotevalPage.present(HEAPU8.subarray(rgba, rgba + width * height * 4), width, height,
                               cursorColumn, cursorRow, cursorColour);
  },
  roteval_web_screen_words: function (text) {
    Module.rotevalPage.showScreenWords(UTF8ToString(text));
  },
  roteval_web_describe_drawing: function (html) {
    Module.rotevalPage.describeDrawing(UTF8ToString(html));
  },
  roteval_web_wait__deps: ['$rotevalFileGrowth'],
  roteval_web_wait: function () {
    return Asyncify.handleSleep(function (wakeUp) { Module.rotevalPage.waitForKey(wakeUp); });
  },
  // The files are in memory (MEMFS), which grows a file past 1 MB by an eighth of its size at a
  // time, copying all of it into fresh memory each time: the largest report, written in blocks
  // of 1 MB, was copied four times. Room that is not written costs no memory (fresh pages are
  // mapped when first written), so such a file is given room for 8 times its size at once, up
  // to 64 MB, and a report is copied once.
  $rotevalFileGrowth__deps: ['$MEMFS'],
  $rotevalFileGrowth__postset: 'rotevalFileGrowth();',
  $rotevalFileGrowth: function () {
    var expand = MEMFS.expandFileStorage;
    MEMFS.expandFileStorage = function (node, capacity) {
      var held = node.contents ? node.contents.length : 0;
      if (capacity > held && held >= 1048576) {
        capacity = Math.max(capacity, Math.min(held * 8, 64 * 1048576));
      }
      expand(node, capacity);
    };
  },
  roteval_web_write_png: function (path, rgb, width, height) {
    Module.rotevalPage.writePng(UTF8ToString(path), HEAPU8.slice(rgb, rgb + width * height * 3),
                                width, height);
  },
});
