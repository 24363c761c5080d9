// What the browser edition's module offers JavaScript (BeugungApi.js wraps it
// as window.Beugung):
//
//   computeJson(settings)  one reading, as `beugung --json` prints it for the
//                          same settings: {json: text}, or {error: message}
//                          with the command line's German message when it
//                          would refuse them
//   timeIntensity(surfaceOnly, samples, calls)
//                          milliseconds per ComputeIntensity call at the
//                          start setting, one figure per sample of `calls`
//                          calls, for the benchmark page
//
// The settings object carries the command line's options without their
// dashes: voltage, incidence, detector, lattice, and potential for
// --inner-potential (as the shareable link names it). A number counts as the text
// JavaScript writes for it (50.7 -> "50.7"), a string as it stands; an absent
// key takes the command line's default.
#include "CommandLine.h"
#include "Geometry.h"
#include "Intensity.h"
#include "Messages.h"
#include "Output.h"
#include "Scan.h"

#include <emscripten/bind.h>
#include <emscripten/emscripten.h>
#include <emscripten/val.h>

#include <exception>
#include <new>
#include <memory>
#include <optional>
#include <string>
#include <variant>

namespace beugung::web {

namespace {

using emscripten::val;

// A lattice depends on the crystal mode alone: each is built on first use and
// kept for the page's lifetime (some 3 MB each).
ModelState& ModelFor(bool surfaceOnly)
{
    static std::unique_ptr<ModelState> models[2];
    std::unique_ptr<ModelState>& model = models[surfaceOnly ? 1 : 0];
    if (!model)
        model = cli::ModelWithLattice(surfaceOnly);
    return *model;
}

const char* const Keys[] = {"voltage", "incidence", "detector", "lattice", "potential"};

// The value of `key` as the command line would receive it; nothing when the
// key is absent or undefined.
std::optional<std::string> TextOf(const val& settings, const char* key)
{
    const val value = settings[key];
    if (value.isUndefined())
        return std::nullopt;
    return val::global("String")(value).as<std::string>();
}

// The setting to read, or the German message that refuses it. The keys are
// checked here, where JavaScript can pass anything; the values go through the
// command line's own checks as `beugung --json` with the same options, so
// that its rules hold here too (a list only with --scan, a decimal comma
// named as such, the lattice chosen by the incidence without one or with
// "auto"), in its order and with its messages.
std::variant<ApparatusSetting, std::string> SettingOf(const val& settings)
{
    const bool given = !settings.isUndefined() && !settings.isNull();
    if (given && settings.typeOf().as<std::string>() != "object")
        return "compute erwartet ein Objekt mit voltage, incidence, detector, lattice und potential, nicht " +
               cli::Quoted(val::global("String")(settings).as<std::string>());
    const val object = given ? settings : val::object();

    const val keys = val::global("Object").call<val>("keys", object);
    const int keyCount = keys["length"].as<int>();
    for (int i = 0; i < keyCount; ++i) {
        const std::string key = keys[i].as<std::string>();
        bool known = false;
        for (const char* name : Keys)
            known = known || key == name;
        if (!known)
            return "unbekannte Option " + cli::Quoted(key) +
                   " (erlaubt sind voltage, incidence, detector, lattice und potential)";
    }

    cli::CommandLine line;
    line.voltage = TextOf(object, "voltage");
    line.incidence = TextOf(object, "incidence");
    line.detector = TextOf(object, "detector");
    line.lattice = TextOf(object, "lattice");
    line.innerPotential = TextOf(object, "potential");
    line.json = true;
    const std::variant<cli::Job, cli::Problem> checked = cli::CheckCommandLine(line);
    if (const cli::Problem* problem = std::get_if<cli::Problem>(&checked))
        return cli::Phrase(*problem);
    return std::get<cli::Job>(checked).single;
}

val ComputeJson(val settings)
{
    val answer = val::object();
    try {
        const std::variant<ApparatusSetting, std::string> checked = SettingOf(settings);
        if (const std::string* refusal = std::get_if<std::string>(&checked)) {
            answer.set("error", *refusal);
            return answer;
        }
        const ApparatusSetting& setting = std::get<ApparatusSetting>(checked);
        answer.set("json", cli::Json(cli::Measure(ModelFor(setting.surfaceOnly), setting, true)));
    } catch (const std::bad_alloc&) {  // a lattice is some 3 MB
        answer.set("error", std::string("Zu wenig Speicher f\u00FCr das Kristallgitter"));
    } catch (const std::exception& error) {
        answer.set("error", "Die Berechnung ist fehlgeschlagen: " + std::string(error.what()));
    }
    return answer;
}

val TimeIntensity(bool surfaceOnly, int samples, int calls)
{
    ModelState& model = ModelFor(surfaceOnly);
    SetIncidenceAngle(model, IncidencePositionMax);
    SetDetectorAngle(model, 507);
    ComputeIntensity(model, 54);  // the workspace touched once before timing
    val times = val::array();
    for (int sample = 0; sample < samples; ++sample) {
        const double start = emscripten_get_now();
        for (int call = 0; call < calls; ++call)
            ComputeIntensity(model, 54);
        times.call<void>("push", (emscripten_get_now() - start) / calls);
    }
    return times;
}

}  // namespace

EMSCRIPTEN_BINDINGS(beugung)
{
    emscripten::function("computeJson", &ComputeJson);
    emscripten::function("timeIntensity", &TimeIntensity);
}

}  // namespace beugung::web
