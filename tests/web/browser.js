// Debian's chromium, headless, driven through the DevTools protocol; shared by the page's test
// and its benchmark.
'use strict';

const fs = require('fs');
const path = require('path');
const { execFileSync } = require('child_process');
const puppeteer = require('puppeteer-core');

function chromiumPath() {
  return execFileSync('sh', ['-c', 'command -v chromium'], { encoding: 'utf8' }).trim();
}

// A fresh profile in `work`; the sandbox cannot start as root, only then is it turned off.
async function launchBrowser(work) {
  const profile = fs.mkdtempSync(path.join(work, 'profile-'));
  const args = ['--headless=new', '--disable-gpu', '--no-first-run', '--disable-background-networking',
                '--disable-component-update', '--disable-sync', '--user-data-dir=' + profile];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  return puppeteer.launch({ executablePath: chromiumPath(), headless: true, args });
}

// Counts the timers and animation frames the page asks for, then opens it and waits for the
// program's first key wait. `onDialog` hears of any alert.
async function openPage(browser, address, onDialog = () => {}) {
  const page = await browser.newPage();
  page.on('dialog', (dialog) => { onDialog(); dialog.dismiss(); });
  page.on('pageerror', (error) => console.log('page error: ' + error.message));
  await page.setViewport({ width: 1280, height: 800 });
  await page.evaluateOnNewDocument(() => {
    window.scheduledCallbacks = 0;
    for (const name of ['setTimeout', 'setInterval', 'requestAnimationFrame', 'requestIdleCallback']) {
      const original = window[name];
      window[name] = function (...args) { window.scheduledCallbacks += 1; return original.apply(this, args); };
    }
  });
  await page.goto('file://' + path.resolve(address.split('#')[0]) + (address.includes('#') ? '#' + address.split('#').slice(1).join('#') : ''));
  await waitForState(page, 'waiting');
  return page;
}

function waitForState(page, state) {
  return page.waitForFunction((wanted) => document.body.dataset.run === wanted, { timeout: 60000 }, state);
}

// Types `keys` as key presses (\r as Enter), each once the program waits again: the page lets
// the program go on only after its next frame.
async function pressKeys(page, keys) {
  for (const c of keys) {
    await page.keyboard.press(c === '\r' ? 'Enter' : c === ' ' ? 'Space' : c);
    await untilNotRunning(page);
  }
}

function untilNotRunning(page) {
  return page.waitForFunction(() => document.body.dataset.run !== 'running', { timeout: 60000 });
}

module.exports = { launchBrowser, openPage, pressKeys, untilNotRunning, waitForState };
