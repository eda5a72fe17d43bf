// Drives the web page in one browser engine (browser.js: chromium, firefox or webkit, the
// system's own) and checks it against the native program: the screens' pixels, the report's
// bytes, every key wait of the flow, the keys of other layouts, a shared link, a second run and
// the quiet of a waiting page.
//   node page_test.js ENGINE PAGE.html REFERENCES_DIR WORK_DIR GOLDEN_REPORT NATIVE_BINARY
'use strict';

const fs = require('fs');
const path = require('path');
const { execFileSync } = require('child_process');
const { check, runSteps } = require('./checks');

const [engine, pageFile, references, work, goldenReport, native] = process.argv.slice(2);

// The canvas against a native snapshot PNG: how many pixels differ (-1: not the same size).
async function differingPixels(page, referenceName) {
  const png = fs.readFileSync(path.resolve(references, referenceName)).toString('base64');
  return page.evaluate(async (base64) => {
    const image = new Image();
    await new Promise((loaded, failed) => {
      image.onload = loaded;
      image.onerror = () => failed(new Error('the reference picture does not load'));
      image.src = 'data:image/png;base64,' + base64;
    });
    const screen = document.getElementById('canvas');
    if (image.width !== screen.width || image.height !== screen.height) return -1;
    const copy = document.createElement('canvas');
    copy.width = image.width;
    copy.height = image.height;
    const copyContext = copy.getContext('2d');
    copyContext.drawImage(image, 0, 0);
    const expected = copyContext.getImageData(0, 0, copy.width, copy.height).data;
    const shown = screen.getContext('2d').getImageData(0, 0, copy.width, copy.height).data;
    let differing = 0;
    for (let i = 0; i < shown.length; i += 4) {
      if (shown[i] !== expected[i] || shown[i + 1] !== expected[i + 1] ||
          shown[i + 2] !== expected[i + 2]) ++differing;
    }
    return differing;
  }, png);
}

async function expectScreen(page, referenceName, what) {
  const differing = await differingPixels(page, referenceName);
  check(differing === 0, what + ' (' + (differing < 0 ? 'other size' : differing + ' pixels differ') + ')');
}

const formKeys = 't0\r0\r-50\r40\r30\r2\r10\r';

async function exampleRun(browser) {
  const page = await browser.openPage(pageFile);
  await expectScreen(page, 'title.png', 'the title screen shows the native pixels');
  await page.pressKeys(formKeys);
  await expectScreen(page, 'form.png', 'the form, typed as key events, shows the native pixels');
  check(await page.evaluate(() => !document.getElementById('cursor').hidden), 'the cursor is shown on the form');
  await page.pressKeys('NO');
  await expectScreen(page, 'drawing.png', 'the drawing shows the native pixels');

  // The report, downloaded through its link.
  await page.pressKeys(' NN ');
  check(await page.state() === 'ended', 'the run ends');
  const status = await statusLine(page);
  check(/état de sortie 0\b/.test(status), 'the end shows the exit status: ' + status);
  const links = await listedFiles(page);
  check(links.includes('KIMVEL0.TXT'), 'KIMVEL0.TXT is listed: ' + links.join(', '));
  const report = await page.offeredFile('#files a[download="KIMVEL0.TXT"]');
  check(report !== null && report.equals(fs.readFileSync(goldenReport)),
        'KIMVEL0.TXT downloaded is the golden report byte for byte');

  // «Recommencer»: a second run from the title screen, without a reload.
  check(await page.isVisible('#restart'), '«Recommencer» is offered at the end');
  await page.click('#restart');
  await page.waitForState('waiting');
  await expectScreen(page, 'title.png', '«Recommencer» starts a second run at the title screen');
  await page.pressKeys(formKeys);
  await expectScreen(page, 'form.png', 'the second run takes keys as the first');
  await page.close();
}

// The native program's screen once it has taken `keys` and waits for the next one (its last
// snapshot: the keys then run out), as a PNG file in the references.
let nativeScreens = 0;
function nativeScreen(keys) {
  const dir = fs.mkdtempSync(path.join(work, 'native-'));
  try {
    execFileSync(native, ['--keys', '-', '--snapshots', 'shots'], { cwd: dir, input: keys, stdio: ['pipe', 'ignore', 'ignore'] });
  } catch (error) {
    // The keys ran out: the run ends with its status, its last screen shot.
  }
  const shots = fs.readdirSync(path.join(dir, 'shots')).filter((name) => name.endsWith('.png')).sort();
  // Into this page's own directory: the pages of every engine run side by side, each with its
  // own count of screens.
  const name = path.join(work, 'wait-' + String(++nativeScreens).padStart(3, '0') + '.png');
  fs.copyFileSync(path.join(dir, 'shots', shots[shots.length - 1]), name);
  fs.rmSync(dir, { recursive: true });
  return name;
}

const statusLine = (page) => page.evaluate(() => document.getElementById('status').textContent);
const listedFiles = (page) => page.evaluate(() => [...document.querySelectorAll('#files a')].map((a) => a.textContent));

// Every key wait of the flow suspends the program: each key is pressed only once the page says
// the program waits, and the screen it then shows is the native program's at the same wait.
// The keys go through the title, a refused value, Backspace and Esc on a line, the questions,
// the modify loop, the drawing's viewing key, the zoom dialog and its redrawing, a second
// torsor and the zero torsor's message; after «Recommencer», the farewell.
async function everyKeyWait(browser) {
  const runs = [
    't' + 'x\r5\b0\r' + '9\x1b0\r' + '-50\r40\r30\r2\r10\r' + 'O' +
      '0\r0\r-50\r40\r30\r2\r10\r' + 'NN' + ' ' + 'O+-+\x1b' + ' ' + 'NO' + '0\r0\r0\r0\r0\r' + ' ',
    't0\r0\r-50\r40\r30\r2\r10\rNN NN ',
  ];
  const page = await browser.openPage(pageFile);
  let waits = 0;
  const mismatches = [];
  for (const [run, keys] of runs.entries()) {
    if (run > 0) {
      await page.click('#restart');
      await page.waitForState('waiting');
    }
    for (let i = 0; i < keys.length; ++i) {
      const state = await page.state();
      if (state !== 'waiting') {
        check(false, 'run ' + (run + 1) + ': the program waits before key ' + (i + 1) + ' (' + state + ')');
        break;
      }
      ++waits;
      await page.press(keys[i]);
      const differing = await differingPixels(page, nativeScreen(keys.slice(0, i + 1)));
      if (differing !== 0) mismatches.push('run ' + (run + 1) + ' key ' + (i + 1) + ': ' + differing);
    }
    check(await page.state() === 'ended', 'run ' + (run + 1) + ' ends after its last key');
    const status = await statusLine(page);
    check(/état de sortie 0\b/.test(status), 'run ' + (run + 1) + ' ends with status 0: ' + status);
  }
  check(mismatches.length === 0, 'at each of the ' + waits + ' key waits the page shows the native screen' +
        (mismatches.length ? ' (pixels differ at ' + mismatches.join(', ') + ')' : ''));
  await page.close();
}

// Keys as other layouts and the keypad give them: the form typed on a French keyboard, its
// digits with Shift and its minus sign on the 6 key, and numbers on the keypad.
async function frenchKeyboard(browser) {
  const page = await browser.openPage(pageFile);
  await page.press({ key: 't', code: 'KeyT' });
  for (const field of ['0', '0', '-50', '40', '30', '2', '10']) {
    for (const [i, c] of [...field].entries()) {
      if (c === '-') await page.press({ key: '-', code: 'Digit6' });
      else if (i % 2 === 0) await page.press({ key: c, code: 'Digit' + c, shift: true });  // the row of digits
      else await page.press({ key: c, code: 'Numpad' + c, location: 3 });  // the keypad, Num Lock on
    }
    await page.press(field === '0' ? { key: 'Enter', code: 'NumpadEnter', location: 3 }
                                   : { key: 'Enter', code: 'Enter' });
  }
  await expectScreen(page, 'form.png', 'AZERTY digits, its minus and the keypad type the form');
  // The browser's own shortcuts are left to the browser: Ctrl+R types nothing.
  await page.press({ key: 'r', code: 'KeyR', ctrl: true });
  await expectScreen(page, 'form.png', 'Ctrl with a key reaches the browser, not the program');
  await page.close();
}

async function sharedLinks(browser) {
  const encoded = [...formKeys].map((c) => '%' + c.charCodeAt(0).toString(16).padStart(2, '0')).join('');
  let page = await browser.openPage(pageFile + '#keys=' + encoded);
  await expectScreen(page, 'form.png', 'a shared link\'s #keys= fills the form');
  await page.close();
  // No element of the page is named export, which the browser would focus for a link's #export:
  // the keys stay on the screen.
  page = await browser.openPage(pageFile + '#export');
  await page.pressKeys(formKeys);
  await expectScreen(page, 'form.png', 'with #export alone the keys go to the screen');
  await page.close();
  // The address turns the export on: each drawing's figures and the handout are listed.
  page = await browser.openPage(pageFile + '#keys=' + encoded + 'NO&export');
  check(await page.evaluate(() => document.getElementById('export-switch').checked), '#export turns the export switch on');
  await page.waitFor(() => [...document.querySelectorAll('#files a')]
    .some((a) => a.textContent.endsWith('.png')), undefined, 10000).catch(() => {});
  // The workbook, when the page has one, is workbook_test.js's.
  const listed = (await page.evaluate(() => [...document.querySelectorAll('#files li')]
    .map((item) => item.textContent))).filter((name) => !name.startsWith('KIMVEL0.xlsx')).sort();
  check(listed.length === 5 && listed[0].startsWith('KIMVEL0-zoom1.00.png') &&
        listed[1].startsWith('KIMVEL0-zoom1.00.svg') && listed[3].startsWith('KIMVEL0.csv') &&
        listed[4].startsWith('KIMVEL0.html') && listed[2].startsWith('KIMVEL0.TXT (en cours'),
        'the export lists the figures, the table and the handout, the report as being written: ' +
        listed.join(', '));
  const pngHead = await page.evaluate(() => {
    const bytes = Module.FS.readFile('figures/KIMVEL0-zoom1.00.png');
    return [...bytes.slice(1, 4)].map((b) => String.fromCharCode(b)).join('');
  });
  check(pngHead === 'PNG', 'the figure\'s PNG file is a PNG image');
  await page.close();
  for (const fragment of ['#keys=%zz', '#run=alert(1)', '#keys=%2']) {
    let alerted = false;
    page = await browser.openPage(pageFile + fragment, () => { alerted = true; });
    const status = await statusLine(page);
    check(status.startsWith('Adresse ignorée'), 'a bad fragment ' + fragment + ' is ignored with one line');
    await expectScreen(page, 'title.png', 'after the bad fragment ' + fragment + ' the run starts as usual');
    check(!alerted, 'nothing in the address ' + fragment + ' runs');
    await page.close();
  }
}

// While the program waits, the page schedules nothing and takes no CPU.
async function quietWhileWaiting(browser) {
  const page = await browser.openPage(pageFile);
  await page.pressKeys('t0\r');
  const scheduledBefore = await page.evaluate(() => window.scheduledCallbacks);
  const busy = await page.busySeconds(5000);
  const scheduled = (await page.evaluate(() => window.scheduledCallbacks)) - scheduledBefore;
  check(scheduled === 0, 'no timer or animation frame is asked for while waiting (' + scheduled + ')');
  check(busy < 0.05, 'the waiting page is busy ' + (busy * 1000).toFixed(1) + ' ms in 5 s');
  await page.close();
}

runSteps(engine, work, [exampleRun, everyKeyWait, frenchKeyboard, sharedLinks, quietWhileWaiting]);
