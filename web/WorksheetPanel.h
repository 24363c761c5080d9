// "Aufgaben" in the browser: the worksheet one task at a time, in a panel at
// the right edge of the page over the same worksheet core (worksheet/) as
// the desktop's window, with the same texts. The bar's button "Aufgaben"
// opens it; Esc in it or its close button hides it.
//
// The progress of each worksheet is kept in the browser's local storage
// under its key, after every change, and found again after a reload;
// nothing is sent anywhere. ?aufgaben=blatt.json loads a sheet from the same
// web server at the start, "Aufgaben öffnen …" a picked file; a bad one
// leaves everything as it was and shows the one German line naming its
// place.
//
// Like the curve panel it only watches the window: it runs none of its
// handlers and changes none of its settings.
#pragma once

#include "Lab.h"
#include "Report.h"
#include "WorksheetRun.h"
#include "WorksheetShelf.h"

#include <emscripten/val.h>

#include <functional>
#include <memory>
#include <string>

class TForm1;

namespace beugung::web {

class CurvePanel;

class WorksheetPanel {
public:
    // Watches `form` and `curves`, which outlive the panel. Starts with the
    // built-in worksheet, hidden.
    WorksheetPanel(TForm1& form, CurvePanel& curves);

    void Open();
    void Close();
    bool IsOpen() const { return open_; }

    const worksheet::WorksheetRun& Run() const { return *run_; }
    worksheet::LabState Lab() const;
    // A worksheet's text, from `file` (named in the error): on an error
    // nothing changes and the returned line says what is wrong.
    std::string OpenText(const std::string& file, const std::string& text);
    // Called with the progress after every change (the page keeps it in the
    // learning platform too, where there is one).
    std::function<void(const worksheet::WorksheetRun& run)> OnChanged;
    // Takes over progress saved elsewhere (a learning platform's) for the
    // sheet shown.
    bool Restore(const std::string& saved);

    // The panel's state for the tests: texts shown, the stored progress.
    emscripten::val Describe() const;

private:
    void Make();
    void Show(std::unique_ptr<worksheet::WorksheetRun> run);
    void ShowTask();
    void Refresh();
    void Observe();
    void Check();
    void AskRestart();
    void Keep();
    void LoadFromAddress();
    void Pick();
    void Arrived(emscripten::val event);
    void Watch();
    void Place();
    void SetStatus(const std::string& text);
    void AskReport();
    // The Protokoll as a page of its own, printed alone on A4 upright.
    void PrintReport();
    void BuildReport();

    TForm1& form_;
    CurvePanel& curves_;
    worksheet::WorksheetShelf shelf_;
    std::unique_ptr<worksheet::WorksheetRun> run_;
    worksheet::LatticeProbe model_;
    bool open_ = false;
    int watchTimer_ = 0;
    std::string status_;

    emscripten::val panel_ = emscripten::val::undefined();
    emscripten::val sheetTitle_ = emscripten::val::undefined();
    emscripten::val progress_ = emscripten::val::undefined();
    emscripten::val heading_ = emscripten::val::undefined();
    emscripten::val text_ = emscripten::val::undefined();
    emscripten::val work_ = emscripten::val::undefined();
    emscripten::val answerRow_ = emscripten::val::undefined();
    emscripten::val answer_ = emscripten::val::undefined();
    emscripten::val unit_ = emscripten::val::undefined();
    emscripten::val choices_ = emscripten::val::undefined();
    emscripten::val verdict_ = emscripten::val::undefined();
    emscripten::val hint_ = emscripten::val::undefined();
    emscripten::val back_ = emscripten::val::undefined();
    emscripten::val next_ = emscripten::val::undefined();
    emscripten::val statusLine_ = emscripten::val::undefined();
    emscripten::val file_ = emscripten::val::undefined();
    emscripten::val restartDialog_ = emscripten::val::undefined();
    emscripten::val reportDialog_ = emscripten::val::undefined();
    emscripten::val reportButton_ = emscripten::val::undefined();
    emscripten::val report_ = emscripten::val::undefined();  // the printed page
    worksheet::ReportAuthor author_;  // typed once per page
};

}  // namespace beugung::web
