// Runs the keys in the page and prints how many milliseconds the run took there, best of
// three: all keys but the last are queued first, then the last is pressed, and the whole run
// goes on within that key press (the program finds every key it asks for already there).
//   node web_bench.js PAGE.html WORK_DIR KEYS
'use strict';

const path = require('path');
const { launchBrowser, openPage, waitForState } = require(path.join(__dirname, '../tests/web/browser'));

const [pageFile, work, keys] = process.argv.slice(2);
const codes = [...keys.replace(/\\r/g, '\r')].map((c) => c.charCodeAt(0));

(async () => {
  const browser = await launchBrowser(work);
  let best = Infinity;
  try {
    for (let i = 0; i < 3; ++i) {
      const page = await openPage(browser, pageFile);
      const milliseconds = await page.evaluate((typed) => {
        for (const code of typed.slice(0, -1)) Module._roteval_web_type_code(code);
        const start = performance.now();
        document.getElementById('screen').dispatchEvent(
          new KeyboardEvent('keydown', { key: String.fromCharCode(typed[typed.length - 1]) }));
        return performance.now() - start;
      }, codes);
      await waitForState(page, 'ended');
      best = Math.min(best, milliseconds);
      await page.close();
    }
  } finally {
    await browser.close();
  }
  console.log(Math.round(best));
})().catch((error) => {
  console.error(error);
  process.exit(1);
});
