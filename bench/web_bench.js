// The page's side of bench/web_bench.sh: keeps one headless chromium open and, for each line
// read on standard input ("run", or "export" for the same run with the export on), opens the
// page afresh (a cold start, as a visitor's), runs the keys in it and prints two figures in
// milliseconds:
//   - the first screen: from the start of the page's load to the first frame after the title
//     screen is drawn into the canvas;
//   - the run: all keys but the last are queued, then the last is pressed, and the time is taken
//     from that key press until the run has ended and its report (with the export, also its
//     handout, the last file the export writes) is listed for download (the whole run goes on
//     within that key press, the program finding every key it asks for already there);
//   - without the export, the same run again in that page, after its "Recommencer": the
//     program's code compiled and optimised by the first, so that the difference is what the
//     engine's first compiling costs.
//   node web_bench.js PAGE.html WORK_DIR KEYS
'use strict';

const path = require('path');
const readline = require('readline');
const { launchBrowser } = require(path.join(__dirname, '../tests/web/browser'));

const [pageFile, work, keys] = process.argv.slice(2);
const codes = [...keys.replace(/\\r/g, '\r')].map((c) => c.charCodeAt(0));

// In the page, before its scripts: notes the first frame that shows a screen of the program.
function noteFirstScreen() {
  const put = CanvasRenderingContext2D.prototype.putImageData;
  CanvasRenderingContext2D.prototype.putImageData = function (...args) {
    if (window.firstScreenDrawn === undefined) {
      window.firstScreenDrawn = performance.now();
      requestAnimationFrame(() => { window.firstScreenShown = performance.now(); });
    }
    return put.apply(this, args);
  };
}

// The run in `page`, waiting for its first key: milliseconds from its last key press until its
// files are listed, each with a link made afresh by this run.
function runKeys(page, exported) {
  return page.evaluate((typed, withExport) => new Promise((resolve) => {
    for (const code of typed.slice(0, -1)) Module._roteval_web_type_code(code);
    let start = 0;
    const before = [...document.querySelectorAll('#files a')].map((link) => link.href);
    const fresh = (selector) => {
      const link = document.querySelector(selector);
      return link !== null && !before.includes(link.href);
    };
    const listed = () => document.body.dataset.run === 'ended' &&
                         fresh('#files a[download="KIMVEL0.TXT"]') &&
                         (!withExport || fresh('#files a[download="KIMVEL0.html"]'));
    const observer = new MutationObserver(() => {
      if (!listed()) return;
      observer.disconnect();
      resolve(performance.now() - start);
    });
    observer.observe(document.body, { attributes: true, childList: true, subtree: true });
    start = performance.now();
    document.getElementById('screen').dispatchEvent(
      new KeyboardEvent('keydown', { key: String.fromCharCode(typed[typed.length - 1]) }));
  }), codes, exported);
}

async function timedRun(browser, exported) {
  const address = exported ? pageFile + '#export' : pageFile;
  const page = await browser.openPage(address, undefined, { beforeScripts: noteFirstScreen });
  await page.waitFor(() => window.firstScreenShown !== undefined);
  const firstScreen = await page.evaluate(() => window.firstScreenShown);
  const times = [firstScreen, await runKeys(page, exported)];
  if (!exported) {
    await page.click('#restart');
    await page.waitForState('waiting');
    times.push(await runKeys(page, exported));
  }
  await page.close();
  return times;
}

(async () => {
  const browser = await launchBrowser('chromium', work);
  try {
    for await (const line of readline.createInterface({ input: process.stdin })) {
      if (line.trim() === '') continue;
      const exported = line.trim() === 'export';
      console.log((await timedRun(browser, exported)).map((ms) => ms.toFixed(2)).join(' '));
    }
  } finally {
    await browser.close();
  }
})().catch((error) => {
  console.error(error);
  process.exit(1);
});
