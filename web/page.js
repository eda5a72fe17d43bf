// The page around the program: draws its screen and says it in words, hands it the keys, lists
// the files it writes, and starts a run again on request. Loaded before roteval.js, which finds
// Module here.
'use strict';

(function () {
  const byId = (id) => document.getElementById(id);
  const stage = byId('stage');
  const screenBox = byId('screen');
  const canvas = byId('canvas');
  const context = canvas.getContext('2d');
  const cursor = byId('cursor');
  const screenState = byId('screen-state');
  const screenText = byId('screen-text');
  const screenRows = byId('screen-rows');
  const screenCursor = byId('screen-cursor');
  const screenNews = byId('screen-news');
  const drawing = byId('drawing');
  const drawingDetails = byId('drawing-details');
  const status = byId('status');
  const restart = byId('restart');
  const fileList = byId('files');
  const noFiles = byId('no-files');
  const exportSwitch = byId('export-switch');
  const touchSwitch = byId('show-touch-keys');
  const touchKeys = byId('touch-keys');

  // The program's files: the reports in its working directory, the figures in figures/.
  const workingDirectory = '/home/web_user';
  const figureDirectory = workingDirectory + '/figures';
  const reportName = /^KIMVEL\d+\.TXT$/;
  const fileTypes = { txt: 'text/plain', svg: 'image/svg+xml', png: 'image/png', csv: 'text/csv',
                      html: 'text/html',
                      xlsx: 'application/vnd.openxmlformats-officedocument.spreadsheetml.sheet' };

  const keyTextSize = 32;
  let keyText = 0;  // the program's memory for KeyboardEvent.key in UTF-8
  let fileSystem = null;  // the program's in-memory files (emscripten's FS)
  let resumeProgram = null;  // set while the program waits for a key
  let running = false;
  let address = { keys: [], exportOn: false, problem: '' };

  // ---- The address: #keys=<percent-encoded key codes>&export ----

  // A lesson types a few hundred keys; a link of more is no lesson, and the page would take its
  // keys for a long while before the user could see anything.
  const addressKeyLimit = 20000;

  // The bytes of a percent-encoded text, as in a key file; null when it is not one.
  function percentDecodedBytes(text) {
    const bytes = [];
    for (let i = 0; i < text.length; ++i) {
      if (text[i] === '%') {
        const hex = text.slice(i + 1, i + 3);
        if (!/^[0-9A-Fa-f]{2}$/.test(hex)) return null;
        bytes.push(parseInt(hex, 16));
        i += 2;
      } else {
        const code = text.charCodeAt(i);
        if (code <= 0x20 || code >= 0x7F) return null;
        bytes.push(code);
      }
    }
    return bytes;
  }

  const frenchNumber = (n) => n.toLocaleString('fr-FR');

  // What the address asks for; a fragment that is not understood is ignored as a whole.
  function readAddress(fragment) {
    const asked = { keys: [], exportOn: false, problem: '' };
    if (fragment === '') return asked;
    for (const part of fragment.split('&')) {
      const equals = part.indexOf('=');
      const name = equals < 0 ? part : part.slice(0, equals);
      const value = equals < 0 ? null : part.slice(equals + 1);
      const bytes = name === 'keys' && value !== null ? percentDecodedBytes(value) : null;
      if (bytes) {
        // One at a time: spread into push, a long link overflows the stack.
        for (const byte of bytes) asked.keys.push(byte);
      } else if (name === 'export' && (value === null || value === '1')) {
        asked.exportOn = true;
      } else {
        const shown = fragment.length > 40 ? fragment.slice(0, 40) + '…' : fragment;
        return { keys: [], exportOn: false,
                 problem: 'Adresse ignorée : « #' + shown + ' » n’est pas de la forme ' +
                          '#keys=<codes des touches>&export.' };
      }
    }
    if (asked.keys.length > addressKeyLimit) {
      return { keys: [], exportOn: false,
               problem: 'Lien trop long : ' + frenchNumber(asked.keys.length) + ' touches, pour ' +
                        frenchNumber(addressKeyLimit) + ' au plus ; le programme démarre sans elles.' };
    }
    return asked;
  }

  // ---- The screen ----

  let textScreen = true;
  let cursorPlace = { column: 1, row: 1 };
  // The stage's size as last laid out, from its ResizeObserver: reading it from the stage
  // (clientWidth) at every screen would lay the page out there and then, and again before the
  // frame is painted.
  let stageSize = null;

  function fitScreen() {
    if (stageSize === null) return;  // the observer fits the screen once the stage is laid out
    const scale = Math.min(stageSize.width / canvas.width, stageSize.height / canvas.height);
    screenBox.style.width = Math.floor(canvas.width * scale) + 'px';
    screenBox.style.height = Math.floor(canvas.height * scale) + 'px';
  }

  // The program's pixels come as the canvas wants them: red, green, blue, alpha. They are put
  // into the canvas from the program's memory, with no copy of them made first.
  function present(rgba, width, height, cursorColumn, cursorRow, cursorColour) {
    if (canvas.width !== width || canvas.height !== height) {
      canvas.width = width;
      canvas.height = height;
      // The stage takes the screen's shape where the page is as wide as the window. Its new
      // size is read at once (a layout, only when the screen changes kind), so that the screen
      // is never shown a frame at the size of the other kind.
      document.documentElement.style.setProperty('--screen-ratio', width + ' / ' + height);
      stageSize = { width: stage.clientWidth, height: stage.clientHeight };
      fitScreen();
    }
    const pixels = new Uint8ClampedArray(rgba.buffer, rgba.byteOffset, rgba.length);
    context.putImageData(new ImageData(pixels, width, height), 0, 0);
    textScreen = cursorColumn !== 0;
    cursorPlace = { column: cursorColumn, row: cursorRow };
    // The cursor: an underline on the two bottom rows of its 8×16 cell, in the cell's colour.
    cursor.hidden = !textScreen;
    if (textScreen) {
      cursor.style.left = ((cursorColumn - 1) * 100 / 80) + '%';
      cursor.style.top = (((cursorRow - 1) * 16 + 14) * 100 / height) + '%';
      cursor.style.height = (2 * 100 / height) + '%';
      cursor.style.background = '#' + cursorColour.toString(16).padStart(6, '0');
    }
  }

  // ---- The screen in words ----

  // As the program last gave them: the rows of a text screen or the texts of a graphics one.
  let shownLines = [];
  let shownAsText = true;
  // The characters typed since the screen was last said, which the screen reader has already
  // said as they were typed: their echo on the screen is not said again.
  let typedSinceShown = '';
  // The description of the drawing just finished, not yet shown: the program gives it before
  // the drawing's key wait, and it is shown with the drawing's screen.
  let comingDescription = '';

  // What changed in a row: what was added at its end, or from the start of the first word that
  // changed; a row that only lost its end (a character erased) is said whole, as it now stands.
  function rowChange(before, after) {
    if (after === before) return '';
    if (after.startsWith(before)) return after.slice(before.length).trim();
    const shorter = Math.min(before.length, after.length);
    let same = 0;
    while (same < shorter && before[same] === after[same]) ++same;
    if (same === after.length) return after.trim();
    while (same > 0 && after[same - 1] !== ' ' && after[same] !== ' ') --same;
    return after.slice(same).trim();
  }

  // The typed characters that a row's new end begins with, taken off it and off those left.
  function withoutEcho(change) {
    let echoed = 0;
    while (echoed < typedSinceShown.length && change[echoed] === typedSinceShown[echoed]) ++echoed;
    typedSinceShown = typedSinceShown.slice(echoed);
    return change.slice(echoed).trim();
  }

  // What is new on the screen: for a text screen the rows that changed, their echo of the keys
  // left out; for a graphics screen the texts written since (the whole screen when it is new).
  function screenNewsOf(lines) {
    if (textScreen !== shownAsText) shownLines = [];
    if (!textScreen) {
      let same = 0;
      while (same < shownLines.length && same < lines.length && shownLines[same] === lines[same]) ++same;
      return lines.slice(same).filter((line) => line !== '');
    }
    const news = [];
    lines.forEach((after, row) => {
      const before = shownLines[row] || '';
      let change = rowChange(before, after);
      // The echo of typed keys goes after the prompt already there.
      if (before !== '' && after.startsWith(before)) change = withoutEcho(change);
      if (change !== '') news.push(change);
    });
    return news;
  }

  function announce(lines) {
    if (lines.length === 0) return;
    screenNews.replaceChildren(...lines.map((line) => {
      const said = document.createElement('p');
      said.textContent = line;
      return said;
    }));
  }

  function showDescription(html) {
    drawingDetails.innerHTML = html;  // the program's own markup: tables and paragraphs
    drawing.hidden = false;
    linkDescribedFiles();
  }

  function hideDescription() {
    drawing.hidden = true;
    drawingDetails.replaceChildren();
  }

  // The program's words for the screen it has just drawn: the rows or texts beside the canvas,
  // what changed said through the live region.
  function showScreenWords(text) {
    const lines = text.split('\n');
    const news = screenNewsOf(lines);
    screenRows.replaceChildren(...lines.map((line) => {
      const row = document.createElement('div');
      row.textContent = line;
      return row;
    }));
    screenCursor.textContent = textScreen
      ? 'Curseur : ligne ' + cursorPlace.row + ', colonne ' + cursorPlace.column + '.' : '';
    screenState.textContent = textScreen ? 'Écran texte de 25 lignes.' : 'Écran graphique.';
    if (!textScreen && comingDescription !== '') {
      showDescription(comingDescription);
      comingDescription = '';
      // The screen's own description: the drawing's first lines, the rest further on.
      const summary = drawingDetails.querySelector('p');
      screenState.textContent = 'Tracé. ' + (summary ? summary.textContent + ' ' : '') +
                                'Sa description suit le texte de l’écran.';
      news.push('Tracé terminé ; sa description suit le texte de l’écran.');
    } else if (textScreen) {
      hideDescription();
    }
    announce(news);
    screenText.removeAttribute('aria-busy');
    shownLines = lines;
    shownAsText = textScreen;
    typedSinceShown = '';
  }

  function describeDrawing(html) { comingDescription = html; }

  // ---- Keys ----

  // The program goes on in a task of its own, after the key's event. With the export on, a key
  // may start seconds of work (the largest sweep with its files): the program then goes on only
  // once the page has painted that it runs, the busy sign, which the compositor shows after half
  // a second even while the program holds the page. Without it, the longest step is a few tens
  // of milliseconds, and waiting for a frame (up to 16 ms) would cost more than it shows.
  const goOn = new MessageChannel();
  let wakeUpLater = null;
  goOn.port1.onmessage = () => {
    const wakeUp = wakeUpLater;
    wakeUpLater = null;
    if (wakeUp) wakeUp(0);
  };

  function resume() {
    if (resumeProgram === null) return;
    wakeUpLater = resumeProgram;
    resumeProgram = null;
    showState('running');
    screenText.setAttribute('aria-busy', 'true');
    // A hidden page paints no frame: it goes on at once.
    if (exportSwitch.checked && !document.hidden) {
      requestAnimationFrame(() => goOn.port2.postMessage(0));
    } else {
      goOn.port2.postMessage(0);
    }
  }

  // The page's state, for scripts that drive it: running, waiting (for a key) or ended.
  function showState(state) { document.body.dataset.run = state; }

  function waitForKey(wakeUp) {
    resumeProgram = wakeUp;
    showState('waiting');
    listFiles();
  }

  screenBox.addEventListener('keydown', (event) => {
    if (!running || event.isComposing) return;
    // Called directly: ccall, while the program is suspended, would take the call for part of
    // the suspended run. The key's name is short ("ArrowDown"); a longer one means nothing.
    // Tab comes back unqueued, and the browser moves the focus.
    Module.stringToUTF8(event.key, keyText, keyTextSize);
    const queued = Module._roteval_web_key(keyText, event.ctrlKey, event.altKey, event.metaKey);
    if (queued > 0) {
      event.preventDefault();
      if ([...event.key].length === 1) typedSinceShown += event.key;
      resume();
    }
  });
  screenBox.addEventListener('pointerdown', () => screenBox.focus());

  // After a tap or a click on a control the keys go back to the screen, so that a real key
  // then reaches the program rather than the control; the keyboard's own moves stay where
  // they are.
  let lastByPointer = false;
  document.addEventListener('pointerdown', () => { lastByPointer = true; }, true);
  document.addEventListener('keydown', () => { lastByPointer = false; }, true);
  function keysBackToScreen() { if (lastByPointer) screenBox.focus(); }

  touchKeys.addEventListener('click', (event) => {
    const key = event.target.closest('button');
    if (!key || !running) return;
    const code = Number(key.dataset.code);
    Module._roteval_web_type_code(code);
    if (code > 32 && code < 127) typedSinceShown += String.fromCharCode(code);
    keysBackToScreen();
    resume();
  });

  function showTouchKeys() { touchKeys.hidden = !touchSwitch.checked; fitScreen(); }
  touchSwitch.checked = window.matchMedia('(pointer: coarse)').matches;
  touchSwitch.addEventListener('change', () => {
    showTouchKeys();
    keysBackToScreen();
  });

  // ---- Files ----

  const listed = new Map();  // path -> { name, stamp, url, item }
  let filesOffered = false;

  function filesIn(directory, wanted) {
    let names = [];
    try { names = fileSystem.readdir(directory); } catch (error) { return []; }
    const files = [];
    for (const name of names.sort()) {
      if (!wanted(name)) continue;
      const path = directory + '/' + name;
      const stat = fileSystem.stat(path);
      if (fileSystem.isFile(stat.mode)) files.push({ name, path, stamp: stat.mtime.getTime() + ':' + stat.size, size: stat.size });
    }
    return files;
  }

  function sizeText(size) {
    return size < 1024 ? size + ' octets' : (size / 1024).toFixed(size < 10240 ? 1 : 0).replace('.', ',') + ' Kio';
  }

  // A file's bytes where the file system holds them: the Blob copies them, and a copy made first
  // (FS.readFile) would add a few milliseconds for the largest report.
  function heldBytes(path) {
    const node = fileSystem.lookupPath(path).node;
    return node.contents ? node.contents.subarray(0, node.usedBytes) : new Uint8Array(0);
  }

  // A file's entry: a link that downloads it as it is now, or its name alone while it has no
  // bytes to give (a report being written, an empty file).
  function showEntry(entry, file, beingWritten) {
    if (entry.url) URL.revokeObjectURL(entry.url);
    entry.url = '';
    let name;
    let note;
    if (beingWritten) {
      name = document.createElement('span');
      note = ' (en cours d’écriture : il s’achève à la touche qui termine le tracé)';
    } else if (file.size === 0) {
      name = document.createElement('span');
      note = ' (vide)';
    } else {
      const type = fileTypes[file.name.split('.').pop().toLowerCase()] || 'application/octet-stream';
      entry.url = URL.createObjectURL(new Blob([heldBytes(file.path)], { type }));
      name = document.createElement('a');
      name.download = file.name;
      name.href = entry.url;
      note = ' (' + sizeText(file.size) + ')';
      filesOffered = true;
    }
    name.textContent = file.name;
    entry.item.replaceChildren(name, document.createTextNode(note));
  }

  // The files the program has written, each with a link that downloads it as it is now.
  function listFiles() {
    const writing = running ? Module.UTF8ToString(Module._roteval_web_report_being_written()) : '';
    const files = filesIn(workingDirectory, (name) => reportName.test(name))
      .concat(filesIn(figureDirectory, (name) => !name.startsWith('.')));
    const present = new Set(files.map((file) => file.path));
    for (const [path, entry] of listed) {
      if (present.has(path)) continue;
      if (entry.url) URL.revokeObjectURL(entry.url);
      entry.item.remove();
      listed.delete(path);
    }
    for (const file of files) {
      const beingWritten = file.path === workingDirectory + '/' + writing;
      const stamp = file.stamp + (beingWritten ? ':writing' : '');
      let entry = listed.get(file.path);
      if (entry && entry.stamp === stamp) continue;
      if (!entry) {
        entry = { name: file.name, item: document.createElement('li'), url: '' };
        fileList.append(entry.item);
        listed.set(file.path, entry);
      }
      entry.stamp = stamp;
      showEntry(entry, file, beingWritten);
    }
    noFiles.hidden = listed.size > 0;
    linkDescribedFiles();
  }

  // The files the drawing's description names link to their downloads once they have bytes.
  function linkDescribedFiles() {
    for (const link of drawingDetails.querySelectorAll('a[data-file]')) {
      const entry = [...listed.values()].find((e) => e.name === link.dataset.file && e.url);
      if (entry) {
        link.href = entry.url;
        link.download = entry.name;
      } else {
        link.removeAttribute('href');
      }
    }
  }

  // Files only live in the page: leaving it loses them.
  window.addEventListener('beforeunload', (event) => {
    if (!filesOffered) return;
    event.preventDefault();
    event.returnValue = '';
  });

  // A figure's PNG file, encoded by the browser, written beside the other figures.
  function writePng(path, rgb, width, height) {
    const figure = document.createElement('canvas');
    figure.width = width;
    figure.height = height;
    const figureContext = figure.getContext('2d');
    const pixels = figureContext.createImageData(width, height);
    for (let from = 0, to = 0; from < rgb.length; from += 3, to += 4) {
      pixels.data.set([rgb[from], rgb[from + 1], rgb[from + 2], 255], to);
    }
    figureContext.putImageData(pixels, 0, 0);
    figure.toBlob((blob) => {
      if (!blob) {
        status.textContent = 'La figure ' + path + ' n’a pas pu être écrite.';
        return;
      }
      blob.arrayBuffer().then((bytes) => {
        fileSystem.writeFile(path, new Uint8Array(bytes));
        listFiles();
      });
    }, 'image/png');
  }

  // ---- Runs ----

  // A run types the keys of the address as it is now (a changed link counts from the next run).
  function startRun() {
    address = readAddress(location.hash.slice(1));
    Module._roteval_web_stop();  // forgets keys typed after the last run
    for (const code of address.keys) Module._roteval_web_type_code(code);
    running = true;
    comingDescription = '';
    hideDescription();
    showState('running');
    restart.hidden = true;
    status.textContent = address.problem;
    screenBox.focus();
    Promise.resolve(Module.ccall('roteval_run', 'number', [], [], { async: true })).then(endRun);
  }

  function endRun(exitStatus) {
    running = false;
    resumeProgram = null;
    showState('ended');
    const message = Module.ccall('roteval_run_message', 'string', [], []).split('\n').join(' ; ');
    status.textContent = 'Exécution terminée, état de sortie ' + exitStatus +
                         (message ? ' : ' + message : '') + '.';
    listFiles();
    restart.hidden = false;
  }

  restart.addEventListener('click', startRun);
  exportSwitch.addEventListener('change', () => {
    Module._roteval_web_set_export(exportSwitch.checked ? 1 : 0);
    keysBackToScreen();
  });

  window.Module = {
    rotevalPage: { present, showScreenWords, describeDrawing, waitForKey, writePng },
    print: (text) => console.log(text),
    printErr: (text) => console.warn(text),
    onAbort: (what) => { status.textContent = 'Le programme s’est arrêté sur une erreur : ' + what; },
    onRuntimeInitialized: () => {
      fileSystem = Module.FS;
      keyText = Module._malloc(keyTextSize);
      fileSystem.chdir(workingDirectory);
      address = readAddress(location.hash.slice(1));
      exportSwitch.checked = exportSwitch.checked || address.exportOn;
      Module._roteval_web_set_export(exportSwitch.checked ? 1 : 0);
      byId('export-workbook').hidden = !Module._roteval_web_writes_workbooks();
      showTouchKeys();
      startRun();
    },
  };

  // The stage's content box is its client area: it has no padding, border or scroll bar.
  new ResizeObserver((entries) => {
    const box = entries[entries.length - 1].contentRect;
    stageSize = { width: Math.round(box.width), height: Math.round(box.height) };
    fitScreen();
  }).observe(stage);
})();
