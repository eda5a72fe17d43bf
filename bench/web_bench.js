// The page's side of bench/web_bench.sh: keeps one headless chromium open and, for each line
// read on standard input, opens the page afresh (a cold start, as a visitor's), runs the keys in
// it and prints how many milliseconds the run took there. All keys but the last are queued
// first, then the last is pressed: the whole run goes on within that key press, the program
// finding every key it asks for already there.
//   node web_bench.js PAGE.html WORK_DIR KEYS
'use strict';

const path = require('path');
const readline = require('readline');
const { launchBrowser } = require(path.join(__dirname, '../tests/web/browser'));

const [pageFile, work, keys] = process.argv.slice(2);
const codes = [...keys.replace(/\\r/g, '\r')].map((c) => c.charCodeAt(0));

async function timedRun(browser) {
  const page = await browser.openPage(pageFile);
  const milliseconds = await page.evaluate((typed) => {
    for (const code of typed.slice(0, -1)) Module._roteval_web_type_code(code);
    const start = performance.now();
    document.getElementById('screen').dispatchEvent(
      new KeyboardEvent('keydown', { key: String.fromCharCode(typed[typed.length - 1]) }));
    return performance.now() - start;
  }, codes);
  await page.waitForState('ended');
  await page.close();
  return milliseconds;
}

(async () => {
  const browser = await launchBrowser('chromium', work);
  try {
    for await (const line of readline.createInterface({ input: process.stdin })) {
      if (line.trim() === '') continue;
      console.log((await timedRun(browser)).toFixed(2));
    }
  } finally {
    await browser.close();
  }
})().catch((error) => {
  console.error(error);
  process.exit(1);
});
