#include "LearningPlatform.h"

#include "LearningRecord.h"
#include "TWidget.h"
#include "WorksheetPanel.h"

#include <string>
#include <utility>

namespace beugung::web {

using emscripten::val;

namespace {

// SCORM 1.2's search: up the frames from the page (a platform's player
// wraps the package in a frame or a few), then from the window that opened
// it (a player that opens the package in a window of its own). A frame of
// another origin cannot be looked into: the search ends there.
val FindApi()
{
    static const val find = val::global("Function").new_(val(
        "const up = start => {"
        "  let w = start;"
        "  for (let depth = 0; w && depth < 10; ++depth) {"
        "    try { if (w.API && typeof w.API.LMSInitialize === 'function') return w.API; } catch (e) { return null; }"
        "    if (!w.parent || w.parent === w) break;"
        "    w = w.parent;"
        "  }"
        "  return null;"
        "};"
        "return up(window) || (window.opener ? up(window.opener) : null);"));
    return find();
}

bool True(const val& answer) { return answer.isString() && answer.as<std::string>() == "true"; }

}  // namespace

std::unique_ptr<LearningPlatform> LearningPlatform::Connect(WorksheetPanel& panel)
{
    const val api = FindApi();
    if (api.isNull() || !True(api.call<val>("LMSInitialize", val(std::string()))))
        return nullptr;
    std::unique_ptr<LearningPlatform> platform(new LearningPlatform(api));
    LearningPlatform* self = platform.get();
    const val suspended = api.call<val>("LMSGetValue", val(std::string("cmi.suspend_data")));
    if (suspended.isString() && !suspended.as<std::string>().empty())
        self->restored_ = panel.Restore(suspended.as<std::string>());
    panel.OnChanged = [self](const worksheet::WorksheetRun& run) { self->Report(run); };
    // The platform learns at once that the attempt has begun, and where it
    // stands after a restore.
    self->Report(panel.Run());
    toolkit::Listen(val::global("window"), "pagehide", [self](val) { self->Finish(); });
    return platform;
}

LearningPlatform::LearningPlatform(val api) : api_(std::move(api)) {}

bool LearningPlatform::Set(const char* element, const std::string& value)
{
    if (True(api_.call<val>("LMSSetValue", val(std::string(element)), val(value))))
        return true;
    lastError_ = std::string(element) + ": " + api_.call<val>("LMSGetLastError").as<std::string>();
    return false;
}

void LearningPlatform::Report(const worksheet::WorksheetRun& run)
{
    if (finished_)
        return;
    const worksheet::LearningRecord record = worksheet::LearningRecordOf(run);
    Set("cmi.core.score.min", std::to_string(worksheet::ScoreMin));
    Set("cmi.core.score.max", std::to_string(worksheet::ScoreMax));
    Set("cmi.core.score.raw", std::to_string(record.score));
    Set("cmi.core.lesson_status", record.status);
    Set("cmi.suspend_data", record.suspendData);
    // Left unfinished, the attempt is to be resumed, not begun afresh.
    Set("cmi.core.exit", record.status == "passed" ? std::string() : std::string("suspend"));
    if (True(api_.call<val>("LMSCommit", val(std::string()))))
        ++commits_;
}

void LearningPlatform::Finish()
{
    if (finished_)
        return;
    finished_ = true;
    api_.call<val>("LMSFinish", val(std::string()));
}

val LearningPlatform::Describe() const
{
    val state = val::object();
    state.set("connected", true);
    state.set("restored", restored_);
    state.set("commits", commits_);
    state.set("lastError", lastError_);
    return state;
}

}  // namespace beugung::web
