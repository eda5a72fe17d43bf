// The spreadsheet of the page's export, downloaded through its link and read back: its sheets,
// their French headers and rows, no row file left in the page's memory, and every part of it as
// the native program writes it for the same keys (but the time of its making).
//   node workbook_test.js ENGINE PAGE.html WORK_DIR NATIVE_BINARY
// A page built without Debian's sources of libxlsxwriter writes none and does not offer one: the
// test checks that much, says so and passes.
'use strict';

const fs = require('fs');
const path = require('path');
const { execFileSync } = require('child_process');
const { check, runSteps } = require('./checks');

const [engine, pageFile, work, native] = process.argv.slice(2);

// A small torsor, drawn once with its report (five points, from -2 to 2), then the farewell.
const drawingKeys = 't0\r0\r-50\r40\r30\r2\r10\rNO';
const endKeys = ' NN ';
const pointIndices = [-2, -1, 0, 1, 2];

// Every entry of a zip file as text, its CRCs checked, by Python's zipfile: a reader of its own.
function zipEntries(file) {
  const script = [
    'import json, sys, zipfile',
    'with zipfile.ZipFile(sys.argv[1]) as z:',
    '    assert z.testzip() is None, "a CRC differs"',
    '    print(json.dumps({n: z.read(n).decode("utf-8") for n in z.namelist()}))',
  ].join('\n');
  return JSON.parse(execFileSync('python3', ['-c', script, file], { encoding: 'utf8' }));
}

const unescaped = (text) => text.replace(/&lt;/g, '<').replace(/&gt;/g, '>').replace(/&amp;/g, '&');

// A sheet's rows, each as its cells' values: a text or a number's digits.
function sheetRows(xml) {
  return [...xml.matchAll(/<row [^>]*>(.*?)<\/row>/g)].map(([, cells]) =>
    [...cells.matchAll(/<c [^>]*>(?:<is><t>(.*?)<\/t><\/is>|<v>(.*?)<\/v>)<\/c>/g)]
      .map(([, text, number]) => (text !== undefined ? unescaped(text) : number)));
}

// The workbook the native program's export writes for the same keys; null when it has none
// (built without libxlsxwriter). A failed run throws.
function nativeWorkbook() {
  const dir = fs.mkdtempSync(path.join(work, 'native-'));
  execFileSync(path.resolve(native), ['--keys', '-', '--export', 'figures'],
               { cwd: dir, input: drawingKeys + endKeys, stdio: ['pipe', 'ignore', 'inherit'] });
  const file = path.join(dir, 'figures', 'KIMVEL0.xlsx');
  return fs.existsSync(file) ? file : null;
}

// The run's workbook, downloaded; null when it is not there, undefined when the page writes none.
async function downloadedWorkbook(browser) {
  const encoded = [...drawingKeys].map((c) => '%' + c.charCodeAt(0).toString(16).padStart(2, '0')).join('');
  const page = await browser.openPage(pageFile + '#keys=' + encoded + '&export');
  const offered = await page.evaluate(() => !document.getElementById('export-workbook').hidden);
  if (!(await page.evaluate(() => Module._roteval_web_writes_workbooks()))) {
    check(!offered, 'a page without the spreadsheet does not name it beside the export switch');
    await page.close();
    return undefined;
  }
  check(offered, 'the export switch names the workbook');
  // libxlsxwriter tells its failures on standard error, which the page gives the console: heard
  // where the engine's protocol gives it (chromium's, firefox's).
  const complaints = [];
  if (page.puppeteer) {
    page.puppeteer.on('console', (message) => {
      if (message.type() !== 'log') complaints.push(message.text());
    });
  }
  await page.pressKeys(endKeys);
  await page.waitForState('ended');
  const status = await page.evaluate(() => document.getElementById('status').textContent);
  check(status === 'Exécution terminée, état de sortie 0.', 'the run ends, every file written: ' + status);
  check(complaints.length === 0, 'nothing is said on standard error: ' + complaints.join(' ; '));
  const listed = await page.evaluate(() => [...document.querySelectorAll('#files a')]
    .map((a) => a.textContent));
  check(listed.includes('KIMVEL0.xlsx'), 'the export lists KIMVEL0.xlsx: ' + listed.join(', '));
  const rowFiles = await page.evaluate(() => Module.FS.readdir('/tmp').filter((n) => !n.startsWith('.')));
  check(rowFiles.length === 0, 'no row file is left in the page\'s /tmp: ' + rowFiles.join(', '));

  const bytes = listed.includes('KIMVEL0.xlsx')
    ? await page.offeredFile('#files a[download="KIMVEL0.xlsx"]') : null;
  await page.close();
  if (bytes === null) return null;
  const file = path.join(fs.mkdtempSync(path.join(work, 'downloads-')), 'KIMVEL0.xlsx');
  fs.writeFileSync(file, bytes);
  return file;
}

function checkSheets(entries) {
  const names = [...entries['xl/workbook.xml'].matchAll(/<sheet name="([^"]*)"/g)].map((m) => m[1]);
  check(JSON.stringify(names) === JSON.stringify(['Résultats', 'Torseur']),
        'the sheets are «Résultats» and «Torseur»: ' + names.join(', '));
  const results = sheetRows(entries['xl/worksheets/sheet1.xml']);
  check(JSON.stringify(results[0]) === JSON.stringify(
    ['i', 'x (cm)', 'MIx (N.m)', 'MIy (N.m)', 'MIz (N.m)', '‖MI‖ (N.m)', '‖MI‖ arrondie (N.m)']),
        'the results\' headers are the French ones with their units: ' + results[0].join(' | '));
  const indices = results.slice(1).map((row) => Number(row[0]));
  check(JSON.stringify(indices) === JSON.stringify(pointIndices),
        'one row a point, from -N to N: ' + indices.join(' '));
  const torsor = sheetRows(entries['xl/worksheets/sheet2.xml']);
  check(JSON.stringify(torsor[0]) === JSON.stringify(['Grandeur', 'x', 'y', 'z', 'norme', 'unité']),
        'the torsor\'s headers are the French ones: ' + torsor[0].join(' | '));
  check(torsor[1][0] === 'Point O' && torsor[2][0] === 'Résultante Ro',
        'the torsor sheet starts with O and Ro: ' + torsor.slice(1, 3).map((row) => row[0]).join(', '));
}

// Every part but docProps/core.xml, which holds the time the workbook was made.
function checkAgainstNative(entries) {
  const nativeFile = nativeWorkbook();
  if (nativeFile === null) {
    console.log('skip the comparison with the native workbook: the native program wrote none');
    return;
  }
  const nativeEntries = zipEntries(nativeFile);
  check(JSON.stringify(Object.keys(entries)) === JSON.stringify(Object.keys(nativeEntries)),
        'the workbook has the native one\'s parts, in its order');
  const differing = Object.keys(nativeEntries)
    .filter((name) => name !== 'docProps/core.xml' && entries[name] !== nativeEntries[name]);
  check(differing.length === 0, 'each part is the native one\'s (but the time of its making)' +
        (differing.length ? ': ' + differing.join(', ') + ' differ' : ''));
}

// The workbook downloaded from the page, then read back.
async function workbook(browser) {
  const file = await downloadedWorkbook(browser);
  if (file === undefined) {
    console.log('the rest skipped: the page was built without the spreadsheet ' +
                '(no Debian sources of libxlsxwriter, tools/web-sources.sh)');
    return;
  }
  check(file !== null, 'KIMVEL0.xlsx is downloaded through its link');
  if (file === null) return;
  const entries = zipEntries(file);
  checkSheets(entries);
  checkAgainstNative(entries);
}

runSteps(engine, work, [workbook]);
