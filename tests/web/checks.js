// The page's test programs: each check printed as it is made, and a run of test steps in one
// browser that exits 1 when a check failed or a step threw.
'use strict';

const { launchBrowser } = require('./browser');

const failures = [];

function check(condition, what) {
  if (!condition) failures.push(what);
  console.log((condition ? 'ok   ' : 'FAIL ') + what);
}

// Runs each of `steps` (async functions of the browser) in turn, in a browser whose profile is
// in `work`.
function runSteps(work, steps) {
  (async () => {
    const browser = await launchBrowser(work);
    try {
      for (const step of steps) await step(browser);
    } finally {
      await browser.close();
    }
    if (failures.length > 0) {
      console.log(failures.length + ' check(s) failed');
      process.exit(1);
    }
  })().catch((error) => {
    console.error(error);
    process.exit(1);
  });
}

module.exports = { check, runSteps };
