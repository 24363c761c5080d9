// The page inside a learning platform (a SCORM 1.2 package, ./dev scorm):
// the platform's API object, found by the standard search through the
// windows around the page (window.parent up the frames, then
// window.opener's), is told the worksheet's score, lesson status and
// progress after every change (LMSSetValue, then LMSCommit), and LMSFinish
// when the page is left. At the start the platform's suspend data, where
// there is any, restores the worksheet, so that a pupil continues on
// another device. Outside a platform there is no API and nothing of this
// runs.
#pragma once

#include <emscripten/val.h>

#include <memory>

namespace beugung::worksheet {
class WorksheetRun;
}

namespace beugung::web {

class WorksheetPanel;

class LearningPlatform {
public:
    // The platform around the page, connected to `panel`; none outside one
    // or where the platform refuses LMSInitialize.
    static std::unique_ptr<LearningPlatform> Connect(WorksheetPanel& panel);

    // For the tests: {connected, restored, commits, lastError}.
    emscripten::val Describe() const;

private:
    explicit LearningPlatform(emscripten::val api);
    void Report(const worksheet::WorksheetRun& run);
    void Finish();
    bool Set(const char* element, const std::string& value);

    emscripten::val api_;
    bool restored_ = false;
    bool finished_ = false;
    int commits_ = 0;
    std::string lastError_;
};

}  // namespace beugung::web
