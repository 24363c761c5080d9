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
//
// This file is appended to the module's loader, outside its factory; the
// loader finds beugung.wasm beside itself.
(function () {
    'use strict';
    const started = BeugungModule();
    let instance = null;
    started.then((m) => { instance = m; });
    window.Beugung = Object.freeze({
        ready: started.then(() => undefined),
        compute(settings) {
            return started.then((module) => {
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
    });
})();
