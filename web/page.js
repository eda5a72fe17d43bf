// The page around the program: draws its screen, hands it the keys, lists the files it writes,
// and starts a run again on request. Loaded before roteval.js, which finds Module here.
'use strict';

(function () {
  const byId = (id) => document.getElementById(id);
  const stage = byId('stage');
  const screenBox = byId('screen');
  const canvas = byId('canvas');
  const context = canvas.getContext('2d');
  const cursor = byId('cursor');
  const status = byId('status');
  const restart = byId('restart');
  const fileList = byId('files');
  const noFiles = byId('no-files');
  const exportSwitch = byId('export');
  const touchSwitch = byId('show-touch-keys');
  const touchKeys = byId('touch-keys');

  // The program's files: the reports in its working directory, the figures in figures/.
  const workingDirectory = '/home/web_user';
  const figureDirectory = workingDirectory + '/figures';
  const reportName = /^KIMVEL\d+\.TXT$/;
  const fileTypes = { txt: 'text/plain', svg: 'image/svg+xml', png: 'image/png', csv: 'text/csv',
                      html: 'text/html' };

  const keyTextSize = 32;
  let keyText = 0;  // the program's memory for KeyboardEvent.key in UTF-8
  let fileSystem = null;  // the program's in-memory files (emscripten's FS)
  let resumeProgram = null;  // set while the program waits for a key
  let running = false;
  let address = { keys: [], exportOn: false, problem: '' };

  // ---- The address: #keys=<percent-encoded key codes>&export ----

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
        asked.keys.push(...bytes);
      } else if (name === 'export' && (value === null || value === '1')) {
        asked.exportOn = true;
      } else {
        const shown = fragment.length > 40 ? fragment.slice(0, 40) + '…' : fragment;
        return { keys: [], exportOn: false,
                 problem: 'Adresse ignorée : « #' + shown + ' » n’est pas de la forme ' +
                          '#keys=<codes des touches>&export.' };
      }
    }
    return asked;
  }

  // ---- The screen ----

  let image = null;

  function fitScreen() {
    const scale = Math.min(stage.clientWidth / canvas.width, stage.clientHeight / canvas.height);
    screenBox.style.width = Math.floor(canvas.width * scale) + 'px';
    screenBox.style.height = Math.floor(canvas.height * scale) + 'px';
  }

  // The program's pixels come as the canvas wants them: red, green, blue, alpha.
  function present(rgba, width, height, cursorColumn, cursorRow, cursorColour) {
    if (canvas.width !== width || canvas.height !== height || image === null) {
      canvas.width = width;
      canvas.height = height;
      image = context.createImageData(width, height);
      fitScreen();
    }
    image.data.set(rgba);
    context.putImageData(image, 0, 0);
    // The cursor: an underline on the two bottom rows of its 8×16 cell, in the cell's colour.
    cursor.hidden = cursorColumn === 0;
    if (cursorColumn !== 0) {
      cursor.style.left = ((cursorColumn - 1) * 100 / 80) + '%';
      cursor.style.top = (((cursorRow - 1) * 16 + 14) * 100 / height) + '%';
      cursor.style.height = (2 * 100 / height) + '%';
      cursor.style.background = '#' + cursorColour.toString(16).padStart(6, '0');
    }
  }

  // ---- Keys ----

  function resume() {
    if (resumeProgram === null) return;
    const wakeUp = resumeProgram;
    resumeProgram = null;
    showState('running');
    wakeUp(0);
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
    Module.stringToUTF8(event.key, keyText, keyTextSize);
    const queued = Module._roteval_web_key(keyText, event.ctrlKey, event.altKey, event.metaKey);
    if (queued > 0) {
      event.preventDefault();
      resume();
    }
  });
  screenBox.addEventListener('pointerdown', () => screenBox.focus());

  touchKeys.addEventListener('click', (event) => {
    const key = event.target.closest('button');
    if (!key || !running) return;
    Module._roteval_web_type_code(Number(key.dataset.code));
    resume();
  });

  function showTouchKeys() { touchKeys.hidden = !touchSwitch.checked; fitScreen(); }
  touchSwitch.checked = window.matchMedia('(pointer: coarse)').matches;
  touchSwitch.addEventListener('change', showTouchKeys);

  // ---- Files ----

  const listed = new Map();  // path -> { stamp, url, item }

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

  // The files the program has written, each with a link that downloads it as it is now.
  function listFiles() {
    const files = filesIn(workingDirectory, (name) => reportName.test(name))
      .concat(filesIn(figureDirectory, (name) => !name.startsWith('.')));
    const present = new Set(files.map((file) => file.path));
    for (const [path, entry] of listed) {
      if (present.has(path)) continue;
      URL.revokeObjectURL(entry.url);
      entry.item.remove();
      listed.delete(path);
    }
    for (const file of files) {
      let entry = listed.get(file.path);
      if (entry && entry.stamp === file.stamp) continue;
      if (!entry) {
        const item = document.createElement('li');
        const link = document.createElement('a');
        link.download = file.name;
        link.textContent = file.name;
        item.append(link, document.createTextNode(''));
        fileList.append(item);
        entry = { item, url: '' };
        listed.set(file.path, entry);
      } else {
        URL.revokeObjectURL(entry.url);
      }
      const type = fileTypes[file.name.split('.').pop().toLowerCase()] || 'application/octet-stream';
      entry.url = URL.createObjectURL(new Blob([fileSystem.readFile(file.path)], { type }));
      entry.stamp = file.stamp;
      entry.item.firstChild.href = entry.url;
      entry.item.lastChild.textContent = ' (' + sizeText(file.size) + ')';
    }
    noFiles.hidden = listed.size > 0;
  }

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
    screenBox.focus();
  });

  window.Module = {
    rotevalPage: { present, waitForKey, writePng },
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

  new ResizeObserver(fitScreen).observe(stage);
})();
