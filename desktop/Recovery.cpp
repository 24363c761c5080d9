/*
 * Attaches a journal writer to the curve window's series and offers journals that earlier runs
 * left in the same folder. An offer waits for the first recorded reading or a timeout, then walks
 * through the orphans until one is restored. The flag keep_ decides how this run's own journal
 * ends: the destructor discards it unless a signal or the desktop session's end has set the flag.
 */
#include "Recovery.h"

#include "CurveWindow.h"
#include "EndSignals.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QStandardPaths>
#include <QSessionManager>
#include <QTimer>

#include <ctime>

namespace beugung {

namespace {

QString Q(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

// folder_ is declared before file_, so file_ is built from the member already filled, not from the
// emptied parameter.
Recovery::Recovery(CurveWindow& curves, std::string folder)
    : curves_(curves), folder_(std::move(folder)), file_(folder_), writer_(file_, std::time(nullptr))
{
    curves_.SetSessionListener(&writer_);
}

void Recovery::OfferAfterFirstReading(QWidget* parent)
{
    offerTo_ = parent;
    offerPending_ = true;
    if (curves_.Recorder().PointCount() > 0) {
        QTimer::singleShot(0, parent, [this] { OfferPending(); });
        return;
    }
    // Two triggers are armed and the first to run wins. The delay of zero lets the recording call
    // return before a dialog opens.
    writer_.FirstRecorded = [this] { QTimer::singleShot(0, offerTo_.get(), [this] { OfferPending(); }); };
    QTimer::singleShot(FirstReadingWaitMs, parent, [this] { OfferPending(); });
}

void Recovery::OfferPending()
{
    if (!offerPending_)
        return;
    // Cleared before the offer, because box.exec() runs an event loop in which the second trigger
    // may still fire.
    offerPending_ = false;
    Offer(offerTo_.get());
}

Recovery::~Recovery()
{
    // The window outlives this object, so it must let go of writer_ before writer_ is destroyed.
    curves_.SetSessionListener(nullptr);
    if (keep_)
        file_.Sync();
    else
        writer_.Discard();
}

std::string Recovery::DefaultFolder()
{
    return (QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/Messreihen"))
        .toStdString();
}

void Recovery::KeepJournal()
{
    keep_ = true;
    file_.Sync();
}

void Recovery::EndCleanlyFromOutside()
{
    RouteEndSignals(&curves_, [this](int) {
        KeepJournal();
        curves_.QuitWithoutQuestion();
        QCoreApplication::exit(0);
    });
    QObject::connect(qApp, &QGuiApplication::commitDataRequest, &curves_, [this](QSessionManager& manager) {
        if (manager.allowsInteraction())
            return;  // the quit question may be asked, as at "Ende"
        KeepJournal();
        curves_.QuitWithoutQuestion();
    });
}

void Recovery::Offer(QWidget* parent)
{
    // Only a restored journal ends the loop. After a removal, a refusal, a discard or a closed box
    // the next orphan has its turn.
    for (journal::Orphan& orphan : journal::FindOrphans(folder_)) {
        journal::Assessment assessment = journal::Assess(orphan.Text());
        if (assessment.verdict == journal::Assessment::Verdict::Remove) {
            orphan.Remove();
            continue;
        }
        if (assessment.verdict == journal::Assessment::Verdict::Refuse) {
            QMessageBox::warning(parent, QStringLiteral("Messkurve"), Q(assessment.refusal));
            // A newer version's journal stays for that version.
            if (assessment.contents.state == journal::Contents::State::Damaged)
                orphan.SetAside();
            continue;
        }
        QMessageBox box(QMessageBox::Question, QStringLiteral("Messkurve"), Q(assessment.question),
                        QMessageBox::NoButton, parent);
        box.setObjectName(QStringLiteral("Wiederherstellen"));
        box.setInformativeText(Q(assessment.detail));
        QPushButton* restore = box.addButton(QString::fromUtf8(RestoreText), QMessageBox::AcceptRole);
        QPushButton* discard = box.addButton(QString::fromUtf8(DiscardText), QMessageBox::DestructiveRole);
        box.setDefaultButton(restore);
        box.exec();
        if (box.clickedButton() == restore) {
            const journal::Contents& contents = assessment.contents;
            // Restarted before the replay, with the old start time, so that the new journal takes
            // in the restored series under the time they began.
            writer_.Restart(contents.startedAt);
            curves_.Restore([&](CurveSession& session) { journal::Replay(contents.entries, session); });
            // The old journal goes only once the new one holds its series.
            if (writer_.Stored())
                orphan.Remove();
            return;
        }
        if (box.clickedButton() == discard)
            orphan.Remove();
        // Closed without an answer: asked again at the next start.
    }
}

}  // namespace beugung
