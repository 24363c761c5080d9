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
// dashes: voltage, incidence, detector, lattice. A number counts as the text
// JavaScript writes for it (50.7 -> "50.7"), a string as it stands; an absent
// key takes the command line's default.
#include "Arguments.h"
#include "Geometry.h"
#include "Intensity.h"
#include "Output.h"
#include "Scan.h"

#include <emscripten/bind.h>
#include <emscripten/emscripten.h>
#include <emscripten/val.h>

#include <exception>
#include <memory>
#include <optional>
#include <string>

namespace beugung::web {

namespace {

using cli::Axis;
using cli::UsageError;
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

const char* const Keys[] = {"voltage", "incidence", "detector", "lattice"};

// The value of `key` as the command line would receive it; nothing when the
// key is absent or undefined.
std::optional<std::string> TextOf(const val& settings, const char* key)
{
    const val value = settings[key];
    if (value.isUndefined())
        return std::nullopt;
    return val::global("String")(value).as<std::string>();
}

// The checks of a single reading on the command line, in its order: unknown
// options, the lattice, then voltage, incidence and detector. Without a
// lattice (or with "auto") the incidence chooses it, as the window does: the
// surface at normal incidence, the space lattice at any other.
cli::Setting SettingOf(const val& settings)
{
    const bool given = !settings.isUndefined() && !settings.isNull();
    if (given && settings.typeOf().as<std::string>() != "object")
        throw UsageError("compute erwartet ein Objekt mit voltage, incidence, detector und lattice, nicht " +
                         cli::Quoted(val::global("String")(settings).as<std::string>()));
    const val object = given ? settings : val::object();

    const val keys = val::global("Object").call<val>("keys", object);
    const int keyCount = keys["length"].as<int>();
    for (int i = 0; i < keyCount; ++i) {
        const std::string key = keys[i].as<std::string>();
        bool known = false;
        for (const char* name : Keys)
            known = known || key == name;
        if (!known)
            throw UsageError("unbekannte Option " + cli::Quoted(key) +
                             " (erlaubt sind voltage, incidence, detector und lattice)");
    }

    const std::optional<std::string> lattice = TextOf(object, "lattice");
    std::optional<bool> surfaceOnly;
    if (lattice && *lattice != "auto")
        surfaceOnly = cli::ParseLattice(*lattice);

    cli::Setting setting;
    for (const Axis axis : {Axis::Voltage, Axis::Incidence, Axis::Detector}) {
        const cli::AxisLimits& limits = cli::LimitsOf(axis);
        const std::optional<std::string> text = TextOf(object, limits.name);
        if (!text)
            continue;
        if (text->find(',') != std::string::npos)
            throw UsageError(std::string(limits.option) + " nimmt mehrere Werte nur zusammen mit --scan, nicht " +
                             cli::Quoted(*text));
        cli::SetValue(setting, axis, cli::ParseAxisValue(axis, *text, limits.option));
    }
    setting.surfaceOnly = surfaceOnly.value_or(setting.incidence == 0);
    return setting;
}

val ComputeJson(val settings)
{
    val answer = val::object();
    try {
        const cli::Setting setting = SettingOf(settings);
        answer.set("json", cli::Json(cli::Measure(ModelFor(setting.surfaceOnly), setting)));
    } catch (const std::exception& error) {  // a UsageError, or out of memory
        answer.set("error", std::string(error.what()));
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
