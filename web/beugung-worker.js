// A worker of the map ("Karte") and of "Kurve berechnen" (web/MapWorkers.h):
// the page's module, started from the compiled code the page sends first
// ({wasm}) without the window; then for each {grid, generation, level, index}
// the values of one column of the map, sent back with the same fields and
// `values` (a Float64Array), and for each {curve, generation, first, count}
// the curve's points, sent back with the same fields and `points` (value,
// intensity, time-averaged intensity of each, a Float64Array). If the module
// cannot start or a job fails, {failed: the reason}.
'use strict';
importScripts('beugung.js');

let started = null;

self.onmessage = (event) => {
    const message = event.data;
    if (message.wasm) {
        started = BeugungModule({
            noInitialRun: true,
            instantiateWasm(imports, receive) {
                WebAssembly.instantiate(message.wasm, imports).then((instance) => receive(instance, message.wasm),
                    (error) => self.postMessage({failed: String(error)}));
                return {};
            },
        });
        started.then(() => self.postMessage({ready: true}), (error) => self.postMessage({failed: String(error)}));
        return;
    }
    started.then((module) => {
        if (message.curve) {
            const points = module.curvePoints(message.curve, message.first, message.count);
            self.postMessage({generation: message.generation, first: message.first, points}, [points.buffer]);
            return;
        }
        const values = module.mapUnit(message.grid, message.level, message.index);
        self.postMessage({generation: message.generation, level: message.level, index: message.index, values},
            [values.buffer]);
    }).catch((error) => self.postMessage({failed: String(error)}));
};
