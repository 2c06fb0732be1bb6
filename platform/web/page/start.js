// ---- the start ------------------------------------------------------------

// The program starts once the window's face is loaded, so that the first
// text measured is measured in it. The face loads while the module compiles.
var velmoraFace = document.fonts && document.fonts.load ?
    document.fonts.load('12px "Velmora Gothic"', '斜面').then(function () {
      performance.mark('velmora-face-ready');
    }, function () {}) : null;
Module['preRun'] = [].concat(Module['preRun'] || [], function () {
  if (!velmoraFace) return;
  addRunDependency('velmora-window-face');
  velmoraFace.then(function () { removeRunDependency('velmora-window-face'); });
});
// The page's head decoded the module and started its compilation before
// the rest of the page was read (tools/web/early_module.py): the runtime
// instantiates that compiled module instead of decoding its own copy.
if (typeof velmoraModule !== 'undefined') {
  Module['instantiateWasm'] = function (imports, receive) {
    velmoraModule.then(function (module) { return WebAssembly.instantiate(module, imports); }).then(
        function (instance) { receive(instance); },
        function (reason) { err('failed to prepare the module: ' + reason); abort(reason); });
    return {};
  };
}
Module['onRuntimeInitialized'] = function () { performance.mark('velmora-module-ready'); };
