// The recovery journal in the desktop program: what the curve window's
// series hear is written to a journal file of this run (journal/), and at
// the start a journal an ended run left is offered back.
//
// The journal goes when the series are saved as CSV, when the user discards
// them on quitting, and at every other ordinary end, since then the quit
// question has had its answer. An end by a signal or by the desktop
// session's end keeps it, complete, for the next start to offer.
#pragma once

#include "FileJournal.h"
#include "Journal.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <string>

namespace beugung {

class CurveWindow;

class Recovery {
public:
    // Journals in `folder`; the window must outlive this.
    Recovery(CurveWindow& curves, std::string folder);
    ~Recovery();
    Recovery(const Recovery&) = delete;
    Recovery& operator=(const Recovery&) = delete;

    // Offer, once the window's first reading is recorded (or after
    // FirstReadingWaitMs without one), so that it is not recorded on top of
    // the series restored.
    void OfferAfterFirstReading(QWidget* parent);
    static constexpr int FirstReadingWaitMs = 3000;
    // "Messreihen vom … wiederherstellen?" for the newest journal no
    // running program holds: "Wiederherstellen" puts its series into the
    // window, "Verwerfen" removes it. A journal of a newer version or a
    // damaged one is refused with one line; a damaged one is set aside.
    void Offer(QWidget* parent);
    // The program ends without its quit question: the journal stays.
    void KeepJournal();
    // SIGTERM, SIGHUP, SIGINT (EndSignals.h), and the desktop session's end
    // where it allows no question, end the program through its event loop
    // with the journal kept.
    void EndCleanlyFromOutside();

    // The user's application-data folder for journals.
    static std::string DefaultFolder();
    const journal::FileJournal& File() const { return file_; }

    static constexpr const char* RestoreText = "&Wiederherstellen";
    static constexpr const char* DiscardText = "&Verwerfen";

private:
    void OfferPending();

    CurveWindow& curves_;
    std::string folder_;
    journal::FileJournal file_;
    journal::Writer writer_;
    bool keep_ = false;
    QPointer<QWidget> offerTo_;
    bool offerPending_ = false;
};

}  // namespace beugung
