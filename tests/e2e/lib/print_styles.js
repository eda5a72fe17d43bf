// The lines of the handout's figure as they print: the stroke colour and dash array that
// Chromium computes for each of the figure's own paths (not the strokes of its texts) in print
// media. Prints one JSON list of [colour, dashes] pairs, each once.
//   node print_styles.js HANDOUT.html WORK_DIR
'use strict';

const fs = require('fs');
const path = require('path');
const { execFileSync } = require('child_process');
const puppeteer = require('puppeteer-core');

async function main() {
  const [handout, work] = process.argv.slice(2);
  const chromium = execFileSync('sh', ['-c', 'command -v chromium'], { encoding: 'utf8' }).trim();
  const args = ['--headless=new', '--disable-gpu', '--no-first-run', '--disable-background-networking',
                '--disable-component-update', '--disable-sync',
                '--user-data-dir=' + fs.mkdtempSync(path.join(work, 'profile-'))];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({ executablePath: chromium, headless: true, args });
  try {
    const page = await browser.newPage();
    await page.goto('file://' + path.resolve(handout));
    await page.emulateMediaType('print');
    const lines = await page.evaluate(() => {
      const seen = new Map();
      for (const line of document.querySelectorAll('figure svg > g > path')) {
        const style = getComputedStyle(line);
        const dashes = style.strokeDasharray === 'none' ? '' : style.strokeDasharray;
        seen.set(style.stroke + '|' + dashes, [style.stroke, dashes]);
      }
      return [...seen.values()];
    });
    console.log(JSON.stringify(lines));
  } finally {
    await browser.close();
  }
}

main().catch((error) => { console.error(error.message); process.exit(1); });
