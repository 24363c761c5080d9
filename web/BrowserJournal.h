// The recovery journal in the browser: what the curve panel's series hear is
// written into the origin's own storage (localStorage; nothing leaves the
// machine), and at the start a journal that a closed or crashed tab left is
// offered back, "Messreihen vom … wiederherstellen?", in a dialog of the page.
//
// Each tab writes a journal of its own, in parts of a few kilobytes so that a
// reading rewrites only the last part. A tab holds its journal through a Web
// Lock for as long as it lives, so a journal whose lock nobody holds is one a
// tab left, and two tabs open at once never offer each other's. Where the
// browser has no Web Locks, a tab marks its journal alive every few seconds
// and a journal not marked for a while counts as left.
//
// The journal goes when the series are downloaded as CSV and when they are
// discarded on purpose ("Verwerfen" at "Ende"); leaving the page keeps it.
#pragma once

#include "Journal.h"

#include <emscripten/val.h>

#include <string>

namespace beugung::web {

class CurvePanel;
class Page;

class BrowserJournal final : public journal::Store {
public:
    BrowserJournal();
    bool Write(std::string_view lines, bool fresh) override;
    void Remove() override;

    // The storage's helper (its own keys, the locks); for the recovery.
    const emscripten::val& Helper() const { return helper_; }

private:
    emscripten::val helper_;
};

class BrowserRecovery {
public:
    // The panel and the page (where a refused journal's line is shown) must
    // outlive this.
    BrowserRecovery(CurvePanel& panel, Page& page);
    BrowserRecovery(const BrowserRecovery&) = delete;
    BrowserRecovery& operator=(const BrowserRecovery&) = delete;

    // The series discarded on purpose: the journal goes.
    void Discard() { writer_.Discard(); }

private:
    void LookForLeftJournals();
    void Consider(emscripten::val left, int index);
    void Ask(emscripten::val left, int index, journal::Assessment assessment);
    void Answer(bool restore);

    CurvePanel& panel_;
    Page& page_;
    BrowserJournal store_;
    journal::Writer writer_;
    emscripten::val dialog_ = emscripten::val::undefined();
    // The question open: the left journals, the one asked about, its contents.
    emscripten::val left_ = emscripten::val::undefined();
    int asked_ = 0;
    journal::Contents contents_;
};

}  // namespace beugung::web
