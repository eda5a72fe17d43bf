// The page's test programs: each check printed as it is made, and a run of test steps in one
// browser that exits 1 when a check failed or a step threw.
'use strict';

const { launchBrowser } = require('./browser');

const failures = [];

function check(condition, what) {
  if (!condition) failures.push(what);
  console.log((condition ? 'ok   ' : 'FAIL ') + what);
}

// A step is run again once when the browser's renderer crashed under it (WebKitGTK's web process
// does, rarely, at no fixed point): the checks of the crashed attempt are dropped and all run
// again. A step whose checks merely fail is not run again, nor one that crashes twice.
async function runStep(browser, step) {
  const crashesBefore = browser.crashes;
  const failuresBefore = failures.length;
  try {
    await step(browser);
  } catch (error) {
    await new Promise((resolve) => setTimeout(resolve, 500));  // the browser's word of the crash
    if (browser.crashes === crashesBefore) throw error;
    failures.length = failuresBefore;
    console.log('note: the ' + browser.engine + ' renderer crashed during ' + step.name + ' (' +
                error.message + '); its checks run again');
    await step(browser);
  }
}

// Runs each of `steps` (async functions of the browser) in turn, in one browser of `engine`
// (browser.js) whose profile is in `work`.
function runSteps(engine, work, steps) {
  (async () => {
    const browser = await launchBrowser(engine, work);
    try {
      for (const step of steps) await runStep(browser, step);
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
