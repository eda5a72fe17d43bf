#!/usr/bin/env python3
"""Writes the page's WebAssembly as a script, so that the page also works from a folder opened
as file:// (where a page may not fetch a file beside it):

  wasm_script.py MODULE.wasm SCRIPT.js

The script, loaded before the page's others, starts compiling the module at once: the browser
compiles it in the background while it reads page.js and roteval.js, which only instantiates it
(web/wasm_instantiate.js). The bytes are in base64, decoded by the browser itself where it can
(Uint8Array.fromBase64)."""

import base64
import sys

HEAD = """// The program's WebAssembly, compiling from the moment this is read (cmake/wasm_script.py).
'use strict';
var rotevalWasm = (function (text) {
  var bytes;
  if (Uint8Array.fromBase64) {
    bytes = Uint8Array.fromBase64(text);
  } else {
    var binary = atob(text);
    bytes = new Uint8Array(binary.length);
    for (var i = 0; i < binary.length; ++i) bytes[i] = binary.charCodeAt(i);
  }
  return WebAssembly.compile(bytes);
})('"""


def main():
    module_path, script_path = sys.argv[1:]
    with open(module_path, "rb") as module:
        text = base64.b64encode(module.read()).decode("ascii")
    with open(script_path, "w", encoding="ascii") as script:
        script.write(HEAD + text + "');\n")


if __name__ == "__main__":
    main()
