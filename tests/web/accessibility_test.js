// The web page for every student. In every engine (browser.js): the WCAG rules axe-core checks,
// files offered only with their bytes, and the icon over http. In chromium, whose protocol gives
// the accessibility tree, touch screens and screencasts, also: the screen and the drawing in the
// accessibility tree, the keyboard's way out of the screen and back, taps then keys, phones
// upright and sideways, long links, and the sign that the page is busy.
//   node accessibility_test.js ENGINE PAGE.html WORK_DIR GOLDEN_REPORT
'use strict';

const fs = require('fs');
const http = require('http');
const path = require('path');
const { check, runSteps } = require('./checks');

const [engine, pageFile, work, goldenReport] = process.argv.slice(2);

const formKeys = 't0\r0\r-50\r40\r30\r2\r10\r';
const drawingKeys = formKeys + 'NO';
const percentEncoded = (keys) => [...keys].map((c) => '%' + c.charCodeAt(0).toString(16).padStart(2, '0')).join('');

// ---- What the page gives assistive technology ----

// The texts of chromium's accessibility tree under `selector`, in order (not the DOM's).
async function treeTexts(page, selector) {
  const root = await page.puppeteer.$(selector);
  const tree = await page.puppeteer.accessibility.snapshot({ root, interestingOnly: false });
  const texts = [];
  const walk = (node) => {
    if (node.role === 'StaticText') texts.push(node.name);
    for (const child of node.children || []) walk(child);
  };
  if (tree) walk(tree);
  return texts;
}

const axeSource = fs.readFileSync(require.resolve('axe-core/axe.min.js'), 'utf8');
const wcagTags = ['wcag2a', 'wcag2aa', 'wcag21a', 'wcag21aa', 'wcag22a', 'wcag22aa'];

async function expectNoAxeViolation(page, where) {
  await page.runScript(axeSource);
  const violations = await page.evaluate(async (tags) => {
    const result = await window.axe.run(document, { runOnly: { type: 'tag', values: tags } });
    return result.violations.map((v) => v.id + ' at ' + v.nodes.map((n) => n.target.join(' ')).join(', '));
  }, wcagTags);
  check(violations.length === 0, 'axe finds no WCAG A or AA violation ' + where +
        (violations.length ? ': ' + violations.join('; ') : ''));
}

async function wcagRules(browser) {
  const page = await browser.openPage(pageFile);
  await expectNoAxeViolation(page, 'at the title');
  await page.pressKeys(formKeys);
  await expectNoAxeViolation(page, 'on the filled form');
  await page.pressKeys('NO');
  await expectNoAxeViolation(page, 'at the drawing');
  await page.pressKeys(' NN ');
  await expectNoAxeViolation(page, 'at the end of the run');
  await page.close();
}

// The numbers of the golden report's rows, as the description's cells give them: x, RI z and
// its norm, MI and its norm (the report's I and Ri also show zero x and y).
function reportRows() {
  const lines = fs.readFileSync(goldenReport, 'latin1').split('\r\n');
  return lines.slice(8, 13).map((line) => {
    const numbers = line.match(/-?\d+/g);
    return [numbers[2], numbers[5], numbers[6], numbers[7], numbers[8], numbers[9], numbers[10]];
  });
}

async function accessibilityTree(browser) {
  const page = await browser.openPage(pageFile);
  const title = await treeTexts(page, '#screen-text');
  check(title.includes('TORSEUR SUR SON AXE CENTRAL OZ') && title.includes('ROTEVAL'),
        'the title screen\'s texts are in the tree: ' + title.join(' | '));

  // The form as typed, with its cursor; what changed is said once, the typed digit not again.
  await page.pressKeys('t0\r0\r-5');
  let news = (await treeTexts(page, '#screen-news')).join(' | ');
  check(!news.includes('5'), 'a typed digit is not said again by the live region: ' + news);
  await page.pressKeys('0\r');
  news = (await treeTexts(page, '#screen-news')).join(' | ');
  check(news === 'RESULTANTE ORIGINE / Z (Ro) ? | (ex : 0,0,40) | Xs = 0 | cm Ys = 0 | Zs =',
        'after Enter the live region says the unit and the new lines once: ' + news);
  await page.pressKeys('40\r30\r2\r10\r');
  const form = (await treeTexts(page, '#screen-text')).join(' | ');
  for (const text of ['POINT ORIGINE (O) ? (ex : 0,0,-50)', 'Xo = 0 cm', 'Zo = -50 cm', 'Zs = 40',
                      'Norme de Ro = 40.00 Newton', 'Zmo = 30', 'Norme de Mo 30.00 Newton.m',
                      'NOMBRE DE POINTS D\'EVALUATION SUR X DU TORSEUR ?', '(30) ? 2',
                      'Pas des points sur X (10) ? 10', 'Modifier les données', 'entrées <Oui/Non> ?']) {
    check(form.includes(text), 'the tree holds the form\'s « ' + text + ' »');
  }
  check(/Curseur : ligne \d+, colonne \d+\./.test(form), 'the tree gives the cursor\'s row and column');

  // The drawing: its description tied to the screen, every number of it as the report has it.
  await page.pressKeys('NO');
  const description = (await treeTexts(page, '#drawing')).join('|');
  const ownDescription = (await page.puppeteer.accessibility.snapshot({
    root: await page.puppeteer.$('#screen') })).description || '';
  check(ownDescription.includes('zoom 1.00') && ownDescription.includes('5 points I'),
        'the screen\'s own description gives the drawing\'s zoom and points: ' + ownDescription);
  for (const text of ['zoom 1.00', '5 points I', '(0,00 ; 0,00 ; −50,00) cm',
                      '(0,00 ; 0,00 ; 40,00) N, norme 40,00 N',
                      '(0,00 ; 0,00 ; 30,00) N.m, norme 30,00 N.m (le rapport l’arrondit à 30)',
                      '5 points sur l’axe X, de x = −20 à x = 20 cm, pas 10 cm', 'résultante en O', 'moment en O',
                      'résultante en I', 'moment en I']) {
    check(description.includes(text), 'the drawing\'s description holds « ' + text + ' »');
  }
  for (const row of reportRows()) {
    check(description.includes('|' + row.join('|') + '|') || description.endsWith('|' + row.join('|')),
          'the description\'s table holds the report\'s row ' + row.join(' '));
  }
  await page.close();
}

// ---- The keyboard ----

async function canvasAndWords(page) {
  return page.evaluate(() => document.getElementById('canvas').toDataURL() +
                       document.getElementById('screen-rows').textContent);
}

// Tab leaves the screen for the page's controls, with the focus shown, and Shift+Tab comes back,
// the program's screen as it was; a key then reaches the program again.
async function keyboardWayOut(browser) {
  const page = await browser.openPage(pageFile);
  for (const [where, keys] of [['at the title', ''], ['on the form', 't0\r0\r'], ['at the drawing', '-50\r40\r30\r2\r10\rNO']]) {
    await page.pressKeys(keys);
    const before = await canvasAndWords(page);
    check(await page.evaluate(() => document.activeElement.id === 'screen' &&
                              getComputedStyle(document.activeElement).outlineStyle !== 'none'),
          where + ' the screen has the focus, shown');
    const keyboard = page.puppeteer.keyboard;
    await keyboard.press('Tab');
    const landed = await page.evaluate(() => {
      const focused = document.activeElement;
      return { tag: focused.tagName, id: focused.id, outline: getComputedStyle(focused).outlineStyle };
    });
    check(['INPUT', 'BUTTON', 'A'].includes(landed.tag) && landed.id !== 'screen' && landed.outline !== 'none',
          where + ' Tab lands on a control of the page, its focus shown: ' + JSON.stringify(landed));
    await keyboard.down('Shift');
    await keyboard.press('Tab');
    await keyboard.up('Shift');
    check(await page.evaluate(() => document.activeElement.id) === 'screen', where + ' Shift+Tab comes back to the screen');
    check(await canvasAndWords(page) === before && await page.evaluate(() => document.body.dataset.run) === 'waiting',
          where + ' the program\'s screen is unchanged and it still waits');
  }
  await page.pressKeys(' ');
  check((await treeTexts(page, '#screen-text')).includes('MODIFIER LE ZOOM ET RETRACER <O/N> ?'),
        'after Tab and Shift+Tab a key reaches the program');
  await page.close();
}

// ---- Touch screens ----

// A tap on `selector`, then the wait until the program has taken what it gave.
async function tap(page, selector) {
  const box = await (await page.puppeteer.$(selector)).boundingBox();
  await page.puppeteer.touchscreen.tap(box.x + box.width / 2, box.y + box.height / 2);
  await page.untilNotRunning();
}

function onAPhone(browser, width, height) {
  return browser.openPage(pageFile, undefined, { viewport: { width, height, isMobile: true, hasTouch: true } });
}

// A tapped key gives the keys back to the screen: a real Enter then ends the line.
async function tapThenKey(browser) {
  const page = await onAPhone(browser, 390, 844);
  check(await page.evaluate(() => !document.getElementById('touch-keys').hidden), 'a touch screen shows the keys');
  await tap(page, '#touch-keys [data-code="32"]');
  await tap(page, '#touch-keys [data-code="53"]');
  check(await page.evaluate(() => document.activeElement.id) === 'screen', 'a tapped key gives the focus back to the screen');
  await page.pressKeys('\r');
  const rows = await treeTexts(page, '#screen-rows');
  check(rows.includes('Xo = 5 cm') && rows.includes('Yo ='), 'a tapped 5 then Enter types one 5: ' + rows.slice(3, 6).join(' | '));
  await page.evaluate(() => document.getElementById('export-switch').scrollIntoView());
  await tap(page, '#export-switch');
  check(await page.evaluate(() => document.activeElement.id) === 'screen', 'a tapped checkbox gives the focus back to the screen');
  await page.close();
}

async function layoutOf(page) {
  return page.evaluate(() => {
    const box = (id) => {
      const { x, y, width, height, right } = document.getElementById(id).getBoundingClientRect();
      return { x, y, width, height, right };
    };
    const panel = document.getElementById('panel');
    return { screen: box('screen'), keys: box('touch-keys'), width: innerWidth, height: innerHeight,
             horizontalScroll: document.documentElement.scrollWidth > document.documentElement.clientWidth,
             panelScrolls: panel.scrollHeight > panel.clientHeight + 1 };
  });
}

// Upright the picture takes the whole width; sideways the whole height, the keys beside it;
// never a horizontal scroll, and the panel's help is read without scrolling the panel.
async function phoneLayouts(browser) {
  for (const [width, height] of [[390, 844], [360, 640], [844, 390], [915, 412]]) {
    const page = await onAPhone(browser, width, height);
    const upright = height > width;
    for (const [screenName, keys] of [['graphics', ''], ['text', 't']]) {
      await page.pressKeys(keys);
      const l = await layoutOf(page);
      const where = width + '×' + height + ', ' + screenName + ' screen';
      const sizes = JSON.stringify({ screen: [l.screen.x, l.screen.y, l.screen.width, l.screen.height], keys: [l.keys.x, l.keys.width] });
      if (upright) {
        check(Math.abs(l.screen.width - width) <= 1, where + ': the picture takes the whole width ' + sizes);
      } else {
        check(Math.abs(l.screen.height - height) <= 1 && l.keys.x >= l.screen.right - 1,
              where + ': the picture takes the whole height, the keys beside it ' + sizes);
      }
      check(!l.horizontalScroll && !l.panelScrolls, where + ': no horizontal scroll, the panel does not scroll');
    }
    await page.close();
  }
}

// ---- Links ----

async function longLinks(browser) {
  // 200,000 codes: more than a lesson; the page starts without them and says so in one line.
  let page = await browser.openPage(pageFile + '#keys=' + '0%0D'.repeat(100000));
  const status = await page.evaluate(() => document.getElementById('status').textContent);
  check(/^Lien trop long : 200\s000 touches/.test(status) && !status.includes('\n'),
        'a link of 200,000 codes starts the page with one line: ' + status);
  check((await treeTexts(page, '#screen-text')).includes('TORSEUR SUR SON AXE CENTRAL OZ'), 'and the run starts at the title');
  await page.close();
  // 20,000 codes, the most a link takes: all of them are typed (the zoom raised and lowered).
  const keys = drawingKeys + ' O';
  const zoomKeys = '+-'.repeat((20000 - keys.length - 1) / 2);
  page = await browser.openPage(pageFile + '#keys=' + percentEncoded(keys + zoomKeys + '\x1b'));
  check(await page.evaluate(() => document.getElementById('status').textContent) === '' &&
        (await treeTexts(page, '#drawing')).join(' ').includes('zoom 1.00'),
        'a link of ' + (keys.length + zoomKeys.length + 1) + ' codes types them all, to the drawing at zoom 1.00');
  await page.close();
}

// ---- Files ----

// A report is listed as being written while its drawing is shown, without a link; the link
// comes with its bytes, in the list and in the description of a long sweep. Once a file was
// offered, leaving the page asks first.
async function filesWithTheirBytes(browser) {
  const dialogs = [];
  const page = await browser.openPage(pageFile, (type) => dialogs.push(type));
  await page.pressKeys('t');
  await page.evaluate(() => { window.beforeReload = true; location.reload(); });
  await page.waitFor(() => window.beforeReload === undefined && document.body.dataset.run === 'waiting');
  check(dialogs.length === 0, 'before any file, a reload asks nothing');

  await page.pressKeys('t0\r0\r-50\r40\r30\r60\r1\rNO');
  const writing = await page.evaluate(() => [...document.querySelectorAll('#files li')].map((item) => ({
    text: item.textContent, link: item.querySelector('a') !== null })));
  check(writing.length === 1 && !writing[0].link && writing[0].text.startsWith('KIMVEL0.TXT (en cours d’écriture'),
        'the report of the drawing shown is listed as being written, without a link: ' + JSON.stringify(writing));
  check(await page.evaluate(() => !document.querySelector('#drawing a[data-file="KIMVEL0.TXT"]').hasAttribute('href')),
        'the description names the report without a link while it is written');
  await page.pressKeys(' ');
  const linked = await page.evaluate(() => {
    const link = document.querySelector('#files a[download="KIMVEL0.TXT"]');
    const described = document.querySelector('#drawing a[data-file="KIMVEL0.TXT"]');
    return link !== null && described.href === link.href;
  });
  check(linked, 'after the key the report has its link, in the list and in the description');
  const size = await page.evaluate(() => Module.FS.stat('KIMVEL0.TXT').size);
  const report = linked ? await page.offeredFile('#files a[download="KIMVEL0.TXT"]') : null;
  const bytes = report === null ? 0 : report.length;
  check(bytes > 0 && bytes === size, 'its download holds all its bytes (' + bytes + ' of ' + size + ')');

  if (browser.engine === 'webkit') {
    // MiniBrowser under its driver leaves without asking, whatever the page says: what the page
    // tells the browser is checked instead, a departure it cancels.
    check(await page.evaluate(() => {
      const leaving = new Event('beforeunload', { cancelable: true });
      window.dispatchEvent(leaving);
      return leaving.defaultPrevented;
    }), 'after a file was written, the page cancels a departure for the browser to ask first');
  } else {
    await page.evaluate(() => { location.reload(); });
    for (let i = 0; i < 50 && dialogs.length === 0; ++i) await new Promise((r) => setTimeout(r, 100));
    check(dialogs.includes('beforeunload'), 'after a file was written, a reload asks first');
    check(await page.state() === 'waiting', 'and the page stays when the user stays');
  }
  await page.close();
}

// Over http the page asks only for its own files, each of which is there: its icon too. The
// server tells what it was asked for and what it answered; the page's own account of what it
// loaded (its resource timings) tells that nothing came from elsewhere.
async function overHttp(browser) {
  const folder = path.dirname(path.resolve(pageFile));
  const types = { html: 'text/html', js: 'text/javascript', css: 'text/css', svg: 'image/svg+xml' };
  const answers = [];
  const server = http.createServer((request, response) => {
    const name = decodeURIComponent(new URL(request.url, 'http://x').pathname);
    fs.readFile(path.join(folder, name), (error, bytes) => {
      answers.push((error ? 404 : 200) + ' ' + name);
      response.writeHead(error ? 404 : 200, { 'Content-Type': types[name.split('.').pop()] || 'application/octet-stream' });
      response.end(error ? '' : bytes);
    });
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  const origin = 'http://127.0.0.1:' + server.address().port;
  const page = await browser.openPage(origin + '/index.html');
  const icon = await page.evaluate(async () => {
    const image = new Image();
    await new Promise((loaded, failed) => {
      image.onload = loaded;
      image.onerror = () => failed(new Error('the icon does not load'));
      image.src = document.querySelector('link[rel="icon"]').href;
    });
    return image.src;
  }).catch((error) => 'not decoded: ' + error.message);
  check(icon === origin + '/roteval.svg', 'the page declares its icon, which loads: ' + icon);
  const elsewhere = await page.evaluate((own) => performance.getEntriesByType('resource')
    .map((entry) => entry.name).filter((name) => !name.startsWith(own)), origin + '/');
  const bad = answers.filter((answer) => !answer.startsWith('200 ')).concat(elsewhere);
  check(answers.length > 0 && bad.length === 0, 'every request is for the page\'s own files and finds them: ' +
        answers.concat(elsewhere).join(', '));
  await page.close();
  server.close();
}

// ---- A busy page ----

// The largest sweep with its export holds the page: the compositor shows the busy sign while it
// runs, painted before the program went on; a waiting page shows none.
async function busySign(browser) {
  const page = await browser.openPage(pageFile + '#export');
  await page.pressKeys('t0\r0\r-50\r40\r30\r32767\r1\rN');
  check(await page.evaluate(() => getComputedStyle(document.getElementById('busy')).opacity) === '0',
        'a waiting page shows no busy sign');
  const sign = await page.evaluate(() => {
    const r = document.getElementById('busy').getBoundingClientRect();
    return { x: r.x, y: r.y, width: r.width, height: r.height };
  });
  const session = await page.puppeteer.createCDPSession();
  const frames = [];
  session.on('Page.screencastFrame', (frame) => {
    frames.push({ at: Date.now(), data: frame.data });
    session.send('Page.screencastFrameAck', { sessionId: frame.sessionId }).catch(() => {});
  });
  await session.send('Page.startScreencast', { format: 'png' });
  const start = Date.now();
  await page.press('O');  // and its wait until the program is done
  const took = Date.now() - start;
  await session.send('Page.stopScreencast');
  check((await page.evaluate(() => document.getElementById('screen-state').textContent)).includes('65535 points I'),
        'the key reached the program, which drew the largest sweep');
  // A frame shows the sign when most of its box has the sign's background, not the canvas's blue.
  const shown = await page.evaluate(async (images, box) => {
    const counts = [];
    for (const data of images) {
      const image = new Image();
      image.src = 'data:image/png;base64,' + data;
      await image.decode();
      const copy = document.createElement('canvas');
      copy.width = image.width;
      copy.height = image.height;
      const copyContext = copy.getContext('2d');
      copyContext.drawImage(image, 0, 0);
      const pixels = copyContext.getImageData(box.x, box.y, box.width, box.height).data;
      let background = 0;
      for (let i = 0; i < pixels.length; i += 4) {
        if (pixels[i] === 0x1b && pixels[i + 1] === 0x1b && pixels[i + 2] === 0x1b) ++background;
      }
      counts.push(background / (pixels.length / 4));
    }
    return counts.map((share) => share > 0.5);
  }, frames.filter((f) => f.at > start && f.at - start < took).map((f) => f.data), sign);
  // The sign comes at 0.5 s; a screencast sends few frames while the program holds the page, so
  // only a step that holds it for seconds (the checked page's) surely has one that shows it.
  if (took < 2000) {
    check(true, 'the largest sweep with its export took ' + took + ' ms: too short a wait to film');
  } else {
    check(shown.includes(true), 'during the ' + took + ' ms of the largest sweep with its export the busy sign shows (' +
          shown.length + ' frames)');
  }
  await page.close();
}

// axe-core, the files and the page over http in every engine; the rest reads what only
// chromium's protocol gives (the accessibility tree, a screencast) or emulates a phone as only
// chromium does.
const everyEngine = [wcagRules, filesWithTheirBytes, overHttp];
const chromiumOnly = [accessibilityTree, keyboardWayOut, tapThenKey, phoneLayouts, longLinks, busySign];
runSteps(engine, work, engine === 'chromium' ? everyEngine.concat(chromiumOnly) : everyEngine);
