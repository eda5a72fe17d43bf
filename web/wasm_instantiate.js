// At the start of roteval.js (emcc --pre-js): the program's WebAssembly comes compiled, or
// compiling, from roteval-wasm.js, loaded before the page's other scripts; only its
// instantiation is left here.
Module['instantiateWasm'] = function (imports, receiveInstance) {
  rotevalWasm.then(function (module) {
    return WebAssembly.instantiate(module, imports).then(function (instance) {
      receiveInstance(instance, module);
    });
  }).catch(function (reason) {
    abort('the WebAssembly could not be started: ' + reason);
  });
  return {};
};
