// window.Beugung: the diffraction model for a page's own scripts.
//
//   Beugung.ready              a promise, resolved once the module has started
//   Beugung.compute(settings)  a promise of one reading: the object that
//                              `beugung --json` prints for the same settings,
//                              e.g. compute({voltage: 54, detector: 50.7});
//                              settings the command line would refuse reject
//                              it with an Error carrying its German message
//
// Settings: voltage (whole volts 8 to 640), incidence (whole degrees 0 to 90),
// detector (degrees -90 to 90 in steps of 0.1), lattice ("surface", "space" or
// "auto": the surface at incidence 0, the space lattice at any other). Absent
// ones take the start state of the window: 54 V, 0°, 50.7°, auto.
//
// For tests, in a page that shows the window (index.html); its address needs
// "?trace" for the window to record anything:
//
//   Beugung.trace()            the names of the handlers and routines the
//                              window has run, in order, since it was made
//                              (FormCreate first) or since the last
//                              clearTrace(); empty before Beugung.ready
//   Beugung.clearTrace()       forgets them
//   Beugung.tone()             "Ton" (F3): {on, levelFrequency, markerTones,
//                              playing, frequency, pings, context,
//                              oscillator, oscillatorFrequency}, the pitches
//                              in Hz; null before Beugung.ready
//   Beugung.curvePanel()       "Messkurve": {open, maximum, evaluation,
//                              status, rows, readings, computing, done,
//                              total, computingOnWorkers (the curve on web
//                              workers), computedPoints, unsaved,
//                              refreshPending (a refresh yet to come), map: {shown,
//                              computing, done, total, levels, incidence,
//                              surfaceOnly, drawings: the points computed at
//                              each drawing, drawingMs: the last drawing's
//                              cost, workers: the web workers computing it (0:
//                              the page's own thread), current: [volts,
//                              tenths of a degree]}};
//                              null before Beugung.ready
//   Beugung.worksheetPanel()   "Aufgaben": {open, sheet, current, total,
//                              solved, status, saved} (saved: the progress
//                              as kept in local storage)
//   Beugung.learningPlatform() {connected} outside a learning platform;
//                              inside one also restored (the worksheet from
//                              the suspend data), commits, lastError
//   Beugung.curvePanelMapPoint(voltage, detector)
//                              where "Karte" draws that setting (volts,
//                              tenths of a degree): [x, y] in CSS pixels of
//                              its canvas; null before it was drawn
//   In a site built with the tests only (./dev test, ./dev web-bench):
//   Beugung.curvePanelRecord(voltage)  records the present reading as taken
//                              at `voltage` through the panel and brings it
//                              up to date at once (benchmark)
//   Beugung.curvePanelDrawAfresh(canvas)
//                              draws the panel's diagram afresh in one pass
//                              into the canvas element, for comparing with
//                              what its two stacked canvases show
//   Beugung.diagram(canvas, request)
//                              draws a diagram through the desktop's plot
//                              code into the canvas element: request is {kind:
//                              "polar"|"cartesian", title, xMin, xMax,
//                              curves: [{label, points: [[x, y], ...]}]};
//                              {places: each point's [x, y] in CSS pixels,
//                              png: the 1200 x 900 picture as a data address,
//                              svg: the SVG text}; null before Beugung.ready.
//                              With a request {kind: "map", voltage: [from, to,
//                              step], detector: [from, to, step] (tenths of a
//                              degree), values: [...] (NaN: none)} the map:
//                              {cells: each cell's [x, y, has a value],
//                              top: the scale's top colour [r, g, b], svg}
//
// When the module cannot start, Beugung.ready and every compute() reject
// with an Error whose message says why in German (the file beugung.wasm
// missing, a server error, a damaged file, a browser without WebAssembly, no
// connection, a page opened as a file), and whose `reason` names the case:
// "fehlt", "server", "beschaedigt", "browser", "verbindung", "datei" or
// "abbruch" (the module stopped while starting). The page shows it; nothing
// is thrown into the console.
//
// When the module stops with an error after it started, window receives the
// event "beugungabbruch" whose `detail` is such an Error (reason "abbruch"),
// every later compute() rejects with it, and the functions for tests answer
// as before the start. The page shows it with "Neu laden".
//
//   Beugung.abortForTests()    stops the module as an error inside it would
//
// This file is appended to the module's loader, outside its factory; the
// loader's beugung.wasm is fetched beside it. In the map's workers
// (beugung-worker.js), which load the same file without a document, it does
// nothing.
(function () {
    'use strict';
    if (typeof document === 'undefined')
        return;
    const script = document.currentScript;
    const base = script && script.src ? script.src : document.baseURI;
    const wasmAddress = new URL('beugung.wasm', base).href;
    const failure = (reason, message) => Object.assign(new Error(message), {reason: reason});
    const notLoaded = 'Die Simulation konnte nicht geladen werden: ';

    // The module's code, compiled here rather than by the loader, so that
    // each way it can fail is told apart.
    function compiled() {
        if (typeof WebAssembly !== 'object' || typeof WebAssembly.compile !== 'function')
            return Promise.reject(failure('browser', notLoaded + 'Dieser Browser ist zu alt, er kann kein ' +
                'WebAssembly ausf\u00fchren. Bitte einen aktuellen Browser verwenden.'));
        return fetch(wasmAddress).catch(() => {
            throw location.protocol === 'file:'
                ? failure('datei', notLoaded + 'Die Seite wurde als Datei ge\u00f6ffnet. Der Browser l\u00e4dt ' +
                    'die Simulation nur von einem Webserver (z. B. \u201e./dev web\u201c oder der Schulserver).')
                : failure('verbindung', notLoaded + 'Keine Verbindung zum Server.');
        }).then((response) => {
            if (response.status === 404)
                throw failure('fehlt', notLoaded + 'Die Datei beugung.wasm fehlt auf dem Server (Fehler 404).');
            if (response.status >= 500)
                throw failure('server', notLoaded + 'Der Server meldet einen Fehler (' + response.status +
                    ') beim Laden von beugung.wasm.');
            if (!response.ok)
                throw failure('server', notLoaded + 'Der Server liefert beugung.wasm nicht (Fehler ' +
                    response.status + ').');
            return response.arrayBuffer().catch(() => {
                throw failure('verbindung', notLoaded + 'Die Verbindung brach beim Laden von beugung.wasm ab.');
            });
        }).then((bytes) => WebAssembly.compile(bytes).catch(() => {
            throw failure('beschaedigt', notLoaded + 'Die Datei beugung.wasm ist besch\u00e4digt oder ' +
                'unvollst\u00e4ndig. Bitte die Dateien neu auf den Server kopieren.');
        }));
    }

    let rejectStart;
    const stopped = new Promise((resolve, reject) => { rejectStart = reject; });
    const started = compiled().then((module) => Promise.race([stopped, BeugungModule({
        // A worker for the map and the curve (web/MapWorkers.h), given the
        // compiled module rather than fetching and compiling it again; null
        // where the browser or the page's policy refuses one.
        beugungStartWorker() {
            try {
                const worker = new Worker(new URL('beugung-worker.js', base).href);
                worker.postMessage({wasm: module});
                return worker;
            } catch (error) {
                return null;
            }
        },
        instantiateWasm(imports, receive) {
            WebAssembly.instantiate(module, imports).then((instance) => receive(instance, module), () => {
                rejectStart(failure('beschaedigt', notLoaded + 'beugung.wasm passt nicht zu beugung.js. ' +
                    'Bitte beide Dateien neu auf den Server kopieren.'));
            });
            return {};
        },
        onAbort() {
            const error = failure('abbruch', 'Die Simulation ist mit einem Fehler abgebrochen. Bitte die Seite ' +
                'neu laden; die bis dahin gemessenen Messreihen lassen sich danach wiederherstellen.');
            if (instance === null) {
                rejectStart(error);
                return;
            }
            // The race has long settled: the page and the page's scripts
            // hear of it here, and nothing calls into the stopped module.
            aborted = error;
            instance = null;
            window.dispatchEvent(new CustomEvent('beugungabbruch', {detail: error}));
        },
    })]));
    let instance = null;
    let aborted = null;
    started.then((m) => { instance = m; }, () => {});
    window.Beugung = Object.freeze({
        ready: started.then(() => undefined),
        compute(settings) {
            return started.then((module) => {
                if (aborted)
                    throw aborted;
                const answer = module.computeJson(settings);
                if (answer.error !== undefined)
                    throw new Error(answer.error);
                return JSON.parse(answer.json);
            });
        },
        trace() {
            return instance ? instance.windowTrace() : [];
        },
        clearTrace() {
            if (instance)
                instance.clearWindowTrace();
        },
        tone() {
            return instance ? instance.windowTone() : null;
        },
        curvePanel() {
            return instance ? instance.curvePanel() : null;
        },
        worksheetPanel() {
            return instance ? instance.worksheetPanel() : null;
        },
        learningPlatform() {
            return instance ? instance.learningPlatform() : null;
        },
        curvePanelMapPoint(voltage, detector) {
            return instance ? instance.curvePanelMapPoint(voltage, detector) : null;
        },
        curvePanelRecord(voltage) {
            if (instance && instance.curvePanelRecord)
                instance.curvePanelRecord(voltage);
        },
        curvePanelDrawAfresh(canvas) {
            if (instance && instance.curvePanelDrawAfresh)
                instance.curvePanelDrawAfresh(canvas);
        },
        diagram(canvas, request) {
            return instance ? instance.drawDiagram(canvas, request) : null;
        },
        abortForTests() {
            if (instance)
                instance.abortForTests();
        },
    });
})();
