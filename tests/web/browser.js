// The page's browsers, behind one small interface shared by the page's test and its benchmark:
// Debian's chromium (DevTools protocol) and firefox-esr (WebDriver BiDi), both driven by
// puppeteer-core, and WebKitGTK's MiniBrowser, WebKit as on every iPad, driven by
// selenium-webdriver through Debian's WebKitWebDriver (it needs an X display: run it under
// xvfb-run). No browser is downloaded: each is the system's own.
//
//   const browser = await launchBrowser(engine, work);   // engine: one of engineNames
//   const page = await browser.openPage(address, onDialog, { beforeScripts });
//   await page.pressKeys('t0\r'); await page.press('t'); await page.waitForState('waiting');
//   await page.evaluate(f, ...args); await page.runScript(source);
//   await page.click(selector); await page.offeredFile(selector); await page.busySeconds(ms);
//   await page.close(); await browser.close();
// A key lets the program go on in a later task (with the export on, after the page's next
// frame): press and pressKeys wait after each key until the page's data-run leaves "running",
// and so must any other way of giving it a
// key (untilNotRunning). browser.crashes counts the pages whose renderer (web process) crashed.
// page.puppeteer is the puppeteer page underneath chromium's and firefox's pages, for what only
// their protocols give (chromium's accessibility tree, touch screen and screencast); their
// openPage also takes { viewport } in puppeteer's terms (a phone's, in chromium).
'use strict';

const fs = require('fs');
const net = require('net');
const path = require('path');
const { execFileSync, spawn } = require('child_process');

const engineNames = ['chromium', 'firefox', 'webkit'];
// MiniBrowser comes with libwebkit2gtk-4.1-0, in the library folder of the machine's architecture.
const miniBrowser = fs.readdirSync('/usr/lib').map((dir) => '/usr/lib/' + dir + '/webkit2gtk-4.1/MiniBrowser')
  .find((file) => fs.existsSync(file));
const viewport = { width: 1280, height: 800 };
const waitTimeout = 60000;

function commandPath(name) {
  return execFileSync('sh', ['-c', 'command -v ' + name], { encoding: 'utf8' }).trim();
}

// Why `engine` cannot run here, or '' when it can.
function missingEngine(engine) {
  const has = (name) => { try { return commandPath(name) !== ''; } catch (error) { return false; } };
  if (engine === 'chromium') return has('chromium') ? '' : 'no chromium';
  if (engine === 'firefox') return has('firefox-esr') ? '' : 'no firefox-esr';
  if (engine === 'webkit') {
    if (!has('WebKitWebDriver')) return 'no WebKitWebDriver (webkit2gtk-driver)';
    if (!miniBrowser) return 'no MiniBrowser (libwebkit2gtk-4.1-0)';
    return process.env.DISPLAY ? '' : 'no X display (run it under xvfb-run)';
  }
  return 'unknown engine ' + engine;
}

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// The page's address as a URL: a file's path as a file:// URL, its fragment kept.
function fileAddress(address) {
  if (/^https?:\/\//.test(address)) return address;
  const hash = address.indexOf('#');
  const file = hash < 0 ? address : address.slice(0, hash);
  return 'file://' + path.resolve(file) + (hash < 0 ? '' : address.slice(hash));
}

// Counts the timers and animation frames the page asks for (window.scheduledCallbacks). WebKit's
// driver runs each of its scripts in the page with a timer of its own (in its
// evaluateJavaScriptFunction): those are not the page's.
function countScheduledCallbacks() {
  if (window.scheduledCallbacks !== undefined) return;
  window.scheduledCallbacks = 0;
  for (const name of ['setTimeout', 'setInterval', 'requestAnimationFrame', 'requestIdleCallback']) {
    const original = window[name];
    window[name] = function (...args) {
      if (!/evaluateJavaScriptFunction/.test(new Error().stack)) window.scheduledCallbacks += 1;
      return original.apply(this, args);
    };
  }
}

// A key is a character, a name of KeyboardEvent.key ('Enter', 'Backspace', 'Escape'), or the
// event's fields: { key, code, shift, ctrl, location } (location 3: the keypad). In a string
// of keys, \r is Enter, \b Backspace and \x1b Escape.
const keyNames = { '\r': 'Enter', '\b': 'Backspace', '\x1b': 'Escape' };
function keyFields(key) {
  return typeof key === 'string' ? { key: keyNames[key] || key } : key;
}

// What every engine's page does the same way, on its evaluate, waitFor and pressKey.
class DrivenPage {
  waitForState(state) { return this.waitFor((wanted) => document.body.dataset.run === wanted, state); }

  untilNotRunning() { return this.waitFor(() => document.body.dataset.run !== 'running'); }

  state() { return this.evaluate(() => document.body.dataset.run); }

  // One key, then the wait until the program has taken it and waits again (or has ended).
  async press(key) {
    await this.pressKey(keyFields(key));
    await this.untilNotRunning();
  }

  async pressKeys(keys) {
    for (const c of keys) await this.press(c);
  }
}

// The file the link `selector` offers, as the browser saves it into `downloads` when the link
// is clicked; null when none comes. A browser may name the file before it is written, beside a
// partial file of its own (NAME.part, NAME.crdownload): the file is read once that is gone and
// its size holds.
async function savedDownload(page, selector, downloads) {
  const name = await page.evaluate((wanted) => document.querySelector(wanted).download, selector);
  const saved = path.join(downloads, name);
  fs.rmSync(saved, { force: true });
  await page.click(selector);
  let size = -1;
  for (let i = 0; i < 200; ++i, await sleep(50)) {
    const partial = fs.readdirSync(downloads).some((entry) => entry.startsWith(name + '.'));
    const now = fs.existsSync(saved) && !partial ? fs.statSync(saved).size : -1;
    if (now >= 0 && now === size) return fs.readFileSync(saved);
    size = now;
  }
  return null;
}

function statFields(file) {
  const stat = fs.readFileSync(file, 'utf8');
  return { name: stat.slice(stat.indexOf('(') + 1, stat.lastIndexOf(')')),
           fields: stat.slice(stat.lastIndexOf(')') + 2).split(' ') };
}

// The CPU seconds (utime + stime from /proc) of the main threads of the processes under
// `rootPid` whose name matches `wanted`: the browser's processes that hold the page, on the
// thread that runs its scripts and paints it (as chromium's count of its tasks), the compilers'
// and collectors' threads left out.
function contentCpuSeconds(rootPid, wanted) {
  const children = new Map();
  const names = new Map();
  for (const entry of fs.readdirSync('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    let stat;
    try { stat = statFields('/proc/' + entry + '/stat'); } catch (error) { continue; }
    const parent = Number(stat.fields[1]);
    if (!children.has(parent)) children.set(parent, []);
    children.get(parent).push(Number(entry));
    names.set(Number(entry), stat.name);
  }
  let ticks = 0;
  const pending = [rootPid];
  while (pending.length > 0) {
    const pid = pending.pop();
    if (wanted.test(names.get(pid) || '')) {
      try {
        const { fields } = statFields('/proc/' + pid + '/task/' + pid + '/stat');
        ticks += Number(fields[11]) + Number(fields[12]);
      } catch (error) {
        // The process has just ended.
      }
    }
    pending.push(...(children.get(pid) || []));
  }
  return ticks / 100;  // USER_HZ
}

async function cpuSecondsOver(ms, rootPid, wanted) {
  const before = contentCpuSeconds(rootPid, wanted);
  await sleep(ms);
  return contentCpuSeconds(rootPid, wanted) - before;
}

// ---- chromium and firefox, through puppeteer-core ----

class PuppeteerPage extends DrivenPage {
  constructor(engine, page, downloads, browserPid) {
    super();
    this.engine = engine;
    this.puppeteer = page;
    this.downloads = downloads;
    this.browserPid = browserPid;
  }

  evaluate(fn, ...args) { return this.puppeteer.evaluate(fn, ...args); }

  // A script's source, run in the page's own world whatever the page's content security policy.
  runScript(source) { return this.puppeteer.evaluate(source); }

  waitFor(fn, arg, timeout = waitTimeout) {
    return this.puppeteer.waitForFunction(fn, { timeout, polling: 'mutation' }, arg);
  }

  // A key given by its value alone goes through puppeteer's keyboard. A key given by more fields:
  // chromium takes them all through the DevTools protocol; firefox takes the key's value and
  // applies the US layout (Shift with 1 gives !), so a key that layout cannot give is dispatched
  // in the page as the browser would dispatch it.
  async pressKey(fields) {
    const keyboard = this.puppeteer.keyboard;
    if (Object.keys(fields).length === 1) return keyboard.press(fields.key);
    if (this.engine === 'chromium') return this.pressThroughDevTools(fields);
    if (fields.shift) return dispatchInPage(this, fields);
    const name = fields.location === 3 && /^[0-9]$/.test(fields.key) ? 'Numpad' + fields.key : fields.key;
    if (fields.ctrl) await keyboard.down('Control');
    await keyboard.press(name);
    if (fields.ctrl) await keyboard.up('Control');
  }

  async pressThroughDevTools({ key, code, shift, ctrl, location = 0 }) {
    if (!this.session) this.session = await this.puppeteer.createCDPSession();
    const modifiers = (shift ? 8 : 0) | (ctrl ? 2 : 0);
    for (const type of ['keyDown', 'keyUp']) {
      await this.session.send('Input.dispatchKeyEvent', {
        type, key, code, modifiers, location,
        text: type === 'keyDown' && key.length === 1 ? key : undefined,
      });
    }
  }

  click(selector) { return this.puppeteer.click(selector); }

  isVisible(selector) {
    return this.evaluate((wanted) => {
      const element = document.querySelector(wanted);
      return element !== null && element.checkVisibility();
    }, selector);
  }

  offeredFile(selector) { return savedDownload(this, selector, this.downloads); }

  // The seconds the page's renderer is busy over the next `ms` milliseconds: chromium counts its
  // tasks; for firefox, the CPU time of its process for file:// pages.
  async busySeconds(ms) {
    if (this.engine !== 'chromium') return cpuSecondsOver(ms, this.browserPid, /^file:\/\/ Content$/);
    const session = await this.puppeteer.createCDPSession();
    await session.send('Performance.enable');
    const taskSeconds = async () => (await session.send('Performance.getMetrics')).metrics
      .find((m) => m.name === 'TaskDuration').value;
    const before = await taskSeconds();
    await sleep(ms);
    return (await taskSeconds()) - before;
  }

  close() { return this.puppeteer.close(); }
}

async function dispatchInPage(page, fields) {
  await page.evaluate(({ key, code, shift, ctrl, location }) => {
    const init = { key, code, shiftKey: !!shift, ctrlKey: !!ctrl, location: location || 0,
                   bubbles: true, cancelable: true };
    document.activeElement.dispatchEvent(new KeyboardEvent('keydown', init));
    document.activeElement.dispatchEvent(new KeyboardEvent('keyup', init));
  }, fields);
}

class PuppeteerBrowser {
  static async launch(engine, work) {
    const puppeteer = require('puppeteer-core');
    const profile = fs.mkdtempSync(path.join(work, 'profile-'));
    let options;
    if (engine === 'chromium') {
      const args = ['--headless=new', '--disable-gpu', '--no-first-run',
                    '--disable-background-networking', '--disable-component-update',
                    '--disable-sync', '--user-data-dir=' + profile];
      // The sandbox cannot start as root, only then is it turned off.
      if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
      options = { executablePath: commandPath('chromium'), headless: true, args };
    } else {
      options = { browser: 'firefox', executablePath: commandPath('firefox-esr'), headless: true,
                  userDataDir: profile };
    }
    const browser = await puppeteer.launch(options);
    return new PuppeteerBrowser(engine, browser, fs.mkdtempSync(path.join(work, 'downloads-')));
  }

  constructor(engine, browser, downloads) {
    this.engine = engine;
    this.browser = browser;
    this.downloads = downloads;
    this.crashes = 0;  // the pages whose renderer crashed
  }

  // `beforeScripts`, a function, runs in the page before the page's own scripts; `viewport`, in
  // puppeteer's terms, replaces the usual window (chromium also takes isMobile and hasTouch).
  // onDialog hears of each dialog (its type: alert, beforeunload...), which is dismissed.
  async openPage(address, onDialog = () => {}, { beforeScripts, viewport: size = viewport } = {}) {
    if (!this.context) {
      this.context = await this.browser.createBrowserContext({
        downloadBehavior: { policy: 'allow', downloadPath: this.downloads },
      });
    }
    const page = await this.context.newPage();
    page.on('dialog', (dialog) => { onDialog(dialog.type()); dialog.dismiss(); });
    page.on('pageerror', (error) => console.log('page error: ' + error.message));
    page.on('error', () => { this.crashes += 1; });
    await page.setViewport(size);
    await page.evaluateOnNewDocument(countScheduledCallbacks);
    if (beforeScripts) await page.evaluateOnNewDocument(beforeScripts);
    await page.goto(fileAddress(address));
    const opened = new PuppeteerPage(this.engine, page, this.downloads, this.browser.process().pid);
    await opened.waitForState('waiting');
    return opened;
  }

  close() { return this.browser.close(); }
}

// ---- WebKit, through WebKitWebDriver ----

// An unused port of the loopback interface, for the driver to listen on.
function freePort() {
  return new Promise((resolve, reject) => {
    const server = net.createServer();
    server.on('error', reject);
    server.listen(0, '127.0.0.1', () => {
      const { port } = server.address();
      server.close(() => resolve(port));
    });
  });
}

// WebDriver's key values for the names the pages use; a character is its own value.
// On the keypad (location 3), Enter and the digits have values of their own.
const webDriverKeys = { Enter: '\uE006', Backspace: '\uE003', Escape: '\uE00C', Control: '\uE009' };
function webDriverKey({ key, location }) {
  if (location === 3 && key === 'Enter') return '\uE007';
  if (location === 3 && /^[0-9]$/.test(key)) return String.fromCharCode(0xE01A + Number(key));
  return webDriverKeys[key] || key;
}

class WebKitPage extends DrivenPage {
  constructor(driver, onDialog, driverPid, home, onClose) {
    super();
    this.engine = 'webkit';
    this.driver = driver;
    this.onDialog = onDialog;
    this.driverPid = driverPid;
    this.home = home;
    this.onClose = onClose;
  }

  // A function run in the page, its promise awaited; an alert the page opened is dismissed by
  // the driver and told to onDialog.
  evaluate(fn, ...args) {
    return this.answerOf('const done = arguments[arguments.length - 1];' +
      'Promise.resolve().then(() => (' + fn.toString() + ')(...arguments[0]))' +
      '.then((value) => done({ value }), (error) => done({ error: String(error) }));', args);
  }

  // A script's source, run as the body of the driver's function in the page.
  runScript(source) {
    return this.answerOf('const done = arguments[arguments.length - 1];' +
      'try { ' + source + '\n; done({}); } catch (error) { done({ error: String(error) }); }', []);
  }

  async answerOf(script, args) {
    for (;;) {
      try {
        const answer = await this.driver.executeAsyncScript(script, args);
        if (answer.error !== undefined) throw new Error('in the page: ' + answer.error);
        return answer.value === null ? undefined : answer.value;
      } catch (error) {
        if (error.name !== 'UnexpectedAlertOpenError') throw error;
        this.onDialog('alert');
      }
    }
  }

  async waitFor(fn, arg, timeout = waitTimeout) {
    const end = Date.now() + timeout;
    while (!(await this.evaluate(fn, arg))) {
      if (Date.now() > end) throw new Error('timed out waiting for ' + fn.toString());
      await sleep(10);
    }
  }

  // WebDriver's keys give the key's value with the US layout's Shift (Shift with 1 gives !): a key
  // that layout cannot give is dispatched in the page as the browser would dispatch it.
  async pressKey(fields) {
    if (fields.shift) return dispatchInPage(this, fields);
    const value = webDriverKey(fields);
    let actions = this.driver.actions();
    if (fields.ctrl) actions = actions.keyDown(webDriverKeys.Control);
    actions = actions.keyDown(value).keyUp(value);
    if (fields.ctrl) actions = actions.keyUp(webDriverKeys.Control);
    await actions.perform();
  }

  async click(selector) {
    const { By } = require('selenium-webdriver');
    await (await this.driver.findElement(By.css(selector))).click();
  }

  async isVisible(selector) {
    const { By } = require('selenium-webdriver');
    const found = await this.driver.findElements(By.css(selector));
    return found.length > 0 && found[0].isDisplayed();
  }

  // MiniBrowser saves a download in its home directory.
  offeredFile(selector) { return savedDownload(this, selector, this.home); }

  // The CPU time of the web process of the page's MiniBrowser.
  busySeconds(ms) { return cpuSecondsOver(ms, this.driverPid, /^WebKitWebProces/); }

  async close() {
    this.onClose();
    await this.driver.quit();
  }
}

class WebKitBrowser {
  // MiniBrowser keeps its data and saves its downloads in its home: a fresh one in `work`.
  static async launch(work) {
    const port = await freePort();
    const home = fs.mkdtempSync(path.join(work, 'webkit-home-'));
    const driverProcess = spawn(commandPath('WebKitWebDriver'), ['--port=' + port],
                                { stdio: ['ignore', 'ignore', 'pipe'], env: { ...process.env, HOME: home } });
    const server = 'http://127.0.0.1:' + port;
    for (let i = 0; ; ++i) {
      try {
        if ((await fetch(server + '/status')).ok) break;
      } catch (error) {
        if (i > 200) throw new Error('WebKitWebDriver does not answer on port ' + port);
      }
      await sleep(25);
    }
    return new WebKitBrowser(driverProcess, server, home);
  }

  constructor(driverProcess, server, home) {
    this.engine = 'webkit';
    this.driverProcess = driverProcess;
    this.server = server;
    this.home = home;
    this.sessions = new Set();
    // MiniBrowser, whose messages come through the driver's, tells when a web process crashed.
    this.crashes = 0;
    driverProcess.stderr.on('data', (text) => {
      this.crashes += (String(text).match(/WebProcess CRASHED/g) || []).length;
      process.stderr.write(text);
    });
  }

  // Each page is a session of its own: a fresh MiniBrowser, as a visitor's fresh window. The
  // driver runs nothing before the page's scripts: `beforeScripts` runs once the page is loaded.
  // WebKitWebDriver holds one session at a time: one left open (a page whose step threw when
  // its web process crashed) is ended first.
  async openPage(address, onDialog = () => {}, { beforeScripts } = {}) {
    const { Builder } = require('selenium-webdriver');
    for (const open of this.sessions) await open.quit().catch(() => {});
    this.sessions.clear();
    const driver = await new Builder().usingServer(this.server).withCapabilities({
      browserName: 'MiniBrowser',
      unhandledPromptBehavior: 'dismiss and notify',
      'webkitgtk:browserOptions': { binary: miniBrowser, args: ['--automation'] },
    }).build();
    this.sessions.add(driver);
    await driver.manage().window().setRect(viewport);
    await driver.get(fileAddress(address));
    const page = new WebKitPage(driver, onDialog, this.driverProcess.pid, this.home,
                                () => this.sessions.delete(driver));
    await page.evaluate(countScheduledCallbacks);
    if (beforeScripts) await page.evaluate(beforeScripts);
    await page.waitForState('waiting');
    return page;
  }

  async close() {
    for (const driver of this.sessions) await driver.quit().catch(() => {});
    this.driverProcess.kill();
    await new Promise((resolve) => this.driverProcess.once('exit', resolve));
  }
}

function launchBrowser(engine, work) {
  return engine === 'webkit' ? WebKitBrowser.launch(work) : PuppeteerBrowser.launch(engine, work);
}

module.exports = { engineNames, missingEngine, launchBrowser };
