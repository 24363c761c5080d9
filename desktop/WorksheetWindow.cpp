/*
 * Leads the user through the tasks of a worksheet while watching what is done in the main window
 * and in "Messkurve". Show installs a run, ShowTask rebuilds the controls for its current task,
 * and Refresh only brings the labels up to date. Observe and Check both pass the run a fresh
 * snapshot from Lab; Observe is driven by readings, a timer and the map button, Check by the user.
 * The report is laid out as rich text, painted into a PDF in memory and written to disk, with the
 * recorded series as CSV beside it.
 */
#include "WorksheetWindow.h"

#include "Confirm.h"
#include "ZoomEdge.h"
#include "ZoomedFont.h"
#include "CurveWindow.h"
#include "IntensityPlot.h"
#include "SafeFile.h"
#include "Resources.h"
#include "TFocusFrame.h"
#include "RecordedLab.h"
#include "Unit1Desktop.h"
#include "WorksheetTexts.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QButtonGroup>
#include <QDate>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QTextDocument>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QShortcut>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace beugung {

namespace texts = worksheet::texts;

namespace {

QString Q(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

void SetTextIfChanged(QLabel* label, const QString& text)
{
    // A screen reader hears a label again when it is set, changed or not.
    if (label->text() != text)
        label->setText(text);
    // Visibility follows the text on each call, so an empty verdict, hint or status takes no room
    // in the layout.
    label->setVisible(!text.isEmpty());
}

// How often the window looks at "Messkurve" for a curve computed in the
// background or a map shown, while it is open.
constexpr int WatchIntervalMs = 300;

}  // namespace

WorksheetWindow::WorksheetWindow(TForm1Desktop& form, CurveWindow& curves) : form_(form), curves_(curves)
{
    setWindowTitle(Q(texts::WindowTitle) + QStringLiteral(" \u2013 Elektronenbeugung"));
    setWindowIcon(resources::ApplicationIcon());
    // Qt leaves this window out when it decides whether the last one has closed, so an open
    // worksheet does not keep the program running.
    setAttribute(Qt::WA_QuitOnClose, false);

    // The unzoomed font is kept because SetZoom scales from it each time; scaling the current font
    // would multiply one zoom by the next.
    baseFont_ = font();
    SheetTitle = new QLabel(this);
    SheetTitle->setWordWrap(true);
    ProgressLabel = new QLabel(this);
    Heading = new QLabel(this);
    Heading->setWordWrap(true);
    TaskText = new QLabel(this);
    TaskText->setWordWrap(true);
    TaskText->setTextInteractionFlags(Qt::TextSelectableByMouse);
    WorkLabel = new QLabel(this);
    WorkLabel->setWordWrap(true);
    AnswerLabel = new QLabel(Q(texts::AnswerLabel), this);
    Answer = new QLineEdit(this);
    Answer->setAccessibleName(Q(texts::AnswerName));
    AnswerLabel->setBuddy(Answer);
    UnitLabel = new QLabel(this);
    CheckButton = new QPushButton(Q(texts::Check), this);
    VerdictLabel = new QLabel(this);
    VerdictLabel->setWordWrap(true);
    HintLabel = new QLabel(this);
    HintLabel->setWordWrap(true);
    BackButton = new QPushButton(Q(texts::Back), this);
    NextButton = new QPushButton(Q(texts::Forward), this);
    OpenButton = new QPushButton(Q(texts::Open), this);
    RestartButton = new QPushButton(Q(texts::Restart), this);
    ReportButton = new QPushButton(Q(texts::ReportButton), this);
    Status = new QLabel(this);
    Status->setWordWrap(true);
    choiceGroup_ = new QButtonGroup(this);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(SheetTitle);
    layout->addWidget(ProgressLabel);
    layout->addSpacing(8);
    layout->addWidget(Heading);
    layout->addWidget(TaskText);
    layout->addWidget(WorkLabel);
    auto* answerRow = new QHBoxLayout;
    answerRow->addWidget(AnswerLabel);
    answerRow->addWidget(Answer, 1);
    answerRow->addWidget(UnitLabel);
    layout->addLayout(answerRow);
    choiceLayout_ = new QVBoxLayout;
    layout->addLayout(choiceLayout_);
    auto* checkRow = new QHBoxLayout;
    checkRow->addWidget(CheckButton);
    checkRow->addStretch(1);
    layout->addLayout(checkRow);
    layout->addWidget(VerdictLabel);
    layout->addWidget(HintLabel);
    layout->addStretch(1);
    auto* navigation = new QHBoxLayout;
    navigation->addWidget(BackButton);
    navigation->addWidget(NextButton);
    navigation->addStretch(1);
    navigation->addWidget(ReportButton);
    navigation->addWidget(OpenButton);
    navigation->addWidget(RestartButton);
    layout->addLayout(navigation);
    layout->addWidget(Status);

    connect(CheckButton, &QPushButton::clicked, this, &WorksheetWindow::Check);
    connect(Answer, &QLineEdit::returnPressed, this, &WorksheetWindow::Check);
    connect(BackButton, &QPushButton::clicked, this, &WorksheetWindow::Previous);
    connect(NextButton, &QPushButton::clicked, this, &WorksheetWindow::Next);
    connect(OpenButton, &QPushButton::clicked, this, &WorksheetWindow::OpenWithDialog);
    connect(RestartButton, &QPushButton::clicked, this, &WorksheetWindow::Restart);
    connect(ReportButton, &QPushButton::clicked, this, &WorksheetWindow::SaveReportWithDialog);
    Author.date = QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")).toStdString();
    // Closing only hides the window. The run and its progress stay in memory, and
    // ShowWorksheetWindow brings the same window back.
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(escape, &QShortcut::activated, this, &QWidget::close);
    FocusFrame = new toolkit::TFocusFrame(this, [](const QWidget*) { return true; });

    // Watching after "Messkurve" (made before this window, so listening
    // first) has recorded the reading; it changes nothing of the main window.
    readingListener_ = form_.AddReadingListener([this] { Observe(); });
    // Created stopped: ShowWorksheetWindow starts it, and Observe stops it once the window is
    // hidden.
    watch_ = new QTimer(this);
    watch_->setInterval(WatchIntervalMs);
    connect(watch_, &QTimer::timeout, this, &WorksheetWindow::Observe);
    connect(curves_.MapButton, &QPushButton::toggled, this, &WorksheetWindow::Observe);

    // The classroom's zoom of the main window, as "Messkurve" follows it.
    zoomListener_ = form_.AddZoomListener([this] { SetZoom(form_.CompanionZoom()); });
    // The listener hears only later changes, so the present zoom is applied here. SetZoom uses
    // FocusFrame and the bold labels, which must exist by now.
    SetZoom(form_.Zoom());

    form_.SetWorksheetHandler([this] { ShowWorksheetWindow(); });
    // Comes last because ShowTask and Refresh touch nearly all the widgets made above, and Lab
    // reads both other windows.
    Show(shelf_.Take(worksheet::BuiltInWorksheet()));
}

WorksheetWindow::~WorksheetWindow()
{
    // The form's callbacks capture this window, so they are withdrawn before it goes. The timer
    // and button connections need no such step: Qt drops them with the receiver.
    form_.SetWorksheetHandler(nullptr);
    form_.RemoveReadingListener(readingListener_);
    form_.RemoveZoomListener(zoomListener_);
}

void WorksheetWindow::SetZoom(double zoom)
{
    zoom_ = zoom;
    const QFont font = ZoomedFont(baseFont_, zoom_);
    setFont(font);
    QFont bold = font;
    bold.setBold(true);
    for (QLabel* label : {SheetTitle, Heading, VerdictLabel})
        label->setFont(bold);
    // The frame stays at least 3 wide, whatever the zoom makes of it.
    FocusFrame->SetWidth(std::max(3, zoom::Edge(3, zoom_)));
}

// A snapshot by value of the controls and recorded series. It is taken anew for each use, so that
// a check judges the state at that moment and not the one of the last poll.
worksheet::LabState WorksheetWindow::Lab() const
{
    worksheet::LabState lab;
    lab.setting.voltage = form_.ScrollBar2->Position();
    // The incidence bar's position is not the angle itself and is converted first; the voltage and
    // detector positions are used as they are.
    lab.setting.incidence = ValueAtPosition(IncidenceSetting, form_.ScrollBar3->Position());
    lab.setting.detector = form_.ScrollBar1->Position();
    lab.setting.surfaceOnly = form_.RadioButton4->Checked();
    lab.series = worksheet::LabSeriesOf(curves_.Recorder().AllSeries());
    // The map follows the main window's incidence and crystal mode.
    lab.mapShown = curves_.isVisible() && curves_.MapButton->isChecked();
    // Filled in even while no map is shown, so mapSetting means something only together with
    // mapShown.
    lab.mapSetting = lab.setting;
    return lab;
}

void WorksheetWindow::ShowWorksheetWindow()
{
    // Placed only on the first showing; afterwards the window stays where the user put it. On an
    // available area of 1280 by 1024 at the origin the size is 520 by 640 and the corner lies at x
    // = 1279 - 520 - 20 = 739, y = 60.
    if (!placed_) {
        const QScreen* screen = form_.screen() ? form_.screen() : QGuiApplication::primaryScreen();
        const QRect available = screen ? screen->availableGeometry() : QRect(0, 0, 1280, 1024);
        // Over the right part of the screen, narrower than "Messkurve", so
        // that the main window's controls stay in view on its left.
        const QSize size(std::min(520, available.width() - 40), std::min(640, available.height() - 80));
        move(available.right() - size.width() - 20, available.top() + 60);
        resize(size);
        placed_ = true;
    }
    show();
    raise();
    activateWindow();
    // Must follow show(): on a hidden window Observe would stop the timer at once and return
    // without looking.
    watch_->start();
    Observe();
}

// Returns an empty string on success and otherwise the line to display. An unreadable or faulty
// file returns before anything is changed, so the current sheet stays in use.
QString WorksheetWindow::OpenFile(const QString& path)
{
    QFile file(path);
    const std::string name = QFileInfo(path).fileName().toStdString();
    if (!file.open(QIODevice::ReadOnly))
        return Q(texts::CannotRead(name));
    const QByteArray bytes = file.readAll();
    auto parsed = worksheet::ParseWorksheet(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    if (auto* error = std::get_if<worksheet::SheetError>(&parsed))
        return QString::fromStdString(name) + QStringLiteral(", ") + Q(error->Text());
    lastFolder_ = QFileInfo(path).absolutePath();
    Show(shelf_.Take(std::get<worksheet::Worksheet>(std::move(parsed))));
    SetTextIfChanged(Status, QString());
    return QString();
}

void WorksheetWindow::OpenWithDialog()
{
    const QString path =
        QFileDialog::getOpenFileName(this, Q(texts::Open).remove(QLatin1Char('&')), lastFolder_, Q(texts::OpenFilter));
    if (path.isEmpty())
        return;
    SetTextIfChanged(Status, OpenFile(path));
}

void WorksheetWindow::Show(std::unique_ptr<worksheet::WorksheetRun> run)
{
    // The outgoing run goes to the shelf before the assignment below destroys it. Only the
    // constructor's call finds no run here.
    if (run_)
        shelf_.Keep(*run_);
    run_ = std::move(run);
    SetTextIfChanged(SheetTitle, QString::fromStdString(run_->Sheet().title));
    SheetTitle->setToolTip(QString::fromStdString(run_->Sheet().introduction));
    ShowTask();
}

// Rebuilds the controls and resets the answer field to the answer stored in the run. It therefore
// belongs only to a change of task or sheet: called from the watch timer, it would wipe out what
// the user is typing.
void WorksheetWindow::ShowTask()
{
    const worksheet::Task& task = run_->CurrentTask();
    const worksheet::TaskProgress& progress = run_->Progress(run_->Current());
    TaskText->setText(QString::fromStdString(task.text));
    const bool value = task.kind == worksheet::TaskKind::Value;
    AnswerLabel->setVisible(value);
    Answer->setVisible(value);
    // The unit is looked at only for a value task. The order of the condition matters, since
    // task.unit need not point to anything for other kinds.
    UnitLabel->setVisible(value && !task.unit->symbol.empty());
    Answer->setText(value ? QString::fromStdString(progress.answer) : QString());
    if (value)
        UnitLabel->setText(Q(task.unit->symbol));
    // The group and the list give up the old buttons before the loop below deletes them; Choices
    // holds plain pointers that would otherwise dangle.
    for (QRadioButton* choice : Choices)
        choiceGroup_->removeButton(choice);
    Choices.clear();
    // takeAt hands the item over to the caller, and the widgets are children of the window, not of
    // the row. So each widget, its item and finally the row are deleted by hand; otherwise the old
    // choices would stay visible.
    while (QLayoutItem* row = choiceLayout_->takeAt(0)) {
        while (QLayoutItem* item = row->layout()->takeAt(0)) {
            delete item->widget();
            delete item;
        }
        delete row;
    }
    if (task.kind == worksheet::TaskKind::Choice) {
        for (std::size_t i = 0; i < task.choices.size(); ++i) {
            // The digit is the key (Alt+1, Alt+2, …); the answer beside it
            // wraps within the window, which a radio button's text cannot.
            const QString text = QString::fromStdString(task.choices[i]);
            auto* choice = new QRadioButton(QStringLiteral("&%1").arg(i + 1), this);
            choice->setAccessibleName(text);
            auto* label = new QLabel(text, this);
            label->setWordWrap(true);
            label->setBuddy(choice);
            auto* row = new QHBoxLayout;
            row->addWidget(choice, 0, Qt::AlignTop);
            row->addWidget(label, 1);
            choiceLayout_->addLayout(row);
            // Ids count from 1 and serve as the answer: the first choice has key Alt+1, id 1 and
            // the stored answer "1". Check and the comparison below both rely on this numbering.
            choiceGroup_->addButton(choice, static_cast<int>(i) + 1);
            Choices.push_back(choice);
            if (progress.answer == std::to_string(i + 1))
                choice->setChecked(true);
        }
    }
    BackButton->setEnabled(run_->Current() > 0);
    // In a sheet of five tasks the last index is 4, and 4 + 1 < 5 is false, so the button is
    // disabled there.
    NextButton->setEnabled(run_->Current() + 1 < run_->Sheet().tasks.size());
    // Runs before the focus moves, so that the focused control already carries the new task's
    // verdict and hint as its description.
    Refresh();
    if (value)
        Answer->setFocus();
    else if (!Choices.empty())
        Choices.front()->setFocus();
    else
        CheckButton->setFocus();
}

// May run several times a second, so it writes only labels and descriptions that differ and leaves
// the answer field, the choices and the focus alone.
void WorksheetWindow::Refresh()
{
    const worksheet::Task& task = run_->CurrentTask();
    const worksheet::TaskProgress& progress = run_->Progress(run_->Current());
    SetTextIfChanged(ProgressLabel, QString::fromStdString(run_->ProgressText()));
    SetTextIfChanged(Heading, QString::fromStdString(texts::TaskHeading(run_->Current(), run_->Sheet().tasks.size(),
                                                                         task.title, progress.solved)));
    SetTextIfChanged(WorkLabel, QString::fromStdString(worksheet::WorkLine(task, Lab())));
    SetTextIfChanged(VerdictLabel, progress.verdict ? QString::fromStdString(progress.verdict->text) : QString());
    const std::string hint = run_->HintShown();
    SetTextIfChanged(HintLabel, hint.empty() ? QString() : QString::fromStdString(texts::HintLine(hint)));
    // A screen reader stays in the answer field after "Prüfen": it finds
    // the verdict and the hint there and on the button.
    QString spoken = VerdictLabel->text();
    // The description is put together from the labels just set, so this has to stay below them.
    if (!HintLabel->text().isEmpty())
        spoken += QLatin1Char(' ') + HintLabel->text();
    for (QWidget* control : {static_cast<QWidget*>(Answer), static_cast<QWidget*>(CheckButton)})
        if (control->accessibleDescription() != spoken)
            control->setAccessibleDescription(spoken);
}

void WorksheetWindow::Observe()
{
    // Nothing is observed while the window is hidden. The snapshot holds all recorded series, so
    // the look taken on the next showing includes those recorded meanwhile.
    if (!isVisible()) {
        watch_->stop();
        return;
    }
    run_->Observe(Lab());
    Refresh();
}

// The answer stays empty for a choice task with nothing selected, where checkedId() is -1, and for
// tasks that take neither a value nor a choice. The run is asked in those cases too.
void WorksheetWindow::Check()
{
    std::string answer;
    const worksheet::Task& task = run_->CurrentTask();
    if (task.kind == worksheet::TaskKind::Value)
        answer = Answer->text().toStdString();
    else if (task.kind == worksheet::TaskKind::Choice && choiceGroup_->checkedId() > 0)
        answer = std::to_string(choiceGroup_->checkedId());
    run_->Check(answer, Lab(), model_);
    // Not ShowTask: the entered answer and the focus stay in place for another try.
    Refresh();
}

void WorksheetWindow::Next()
{
    // At the last task the run does not move and nothing is rebuilt, so an entry in progress
    // survives. Previous does the same at the first.
    if (run_->Next())
        ShowTask();
}

void WorksheetWindow::Previous()
{
    if (run_->Previous())
        ShowTask();
}

void WorksheetWindow::Restart()
{
    // The question is put only when there is progress to lose; an untouched sheet restarts at
    // once.
    if (run_->Started() &&
        !ConfirmDiscarding(this, windowTitle(), Q(texts::RestartQuestion), {}, Q(texts::RestartYes), Q(texts::Cancel)))
        return;
    run_->Restart();
    ShowTask();
}

namespace {

// Sheet texts, answers and the author's details are free text. Unescaped, a "<" in them would be
// read as the start of a tag and swallow part of the line.
QString Html(const std::string& text) { return QString::fromStdString(text).toHtmlEscaped(); }

// The worksheet part of the report as rich text, which wraps within the
// page and breaks between lines, never through one.
QString ReportHtml(const worksheet::Report& report)
{
    QString html = QStringLiteral("<h2>%1</h2><p>").arg(Html(report.title));
    for (const std::string& line : report.author)
        html += Html(line) + QStringLiteral("<br>");
    html += Html(report.progress) + QStringLiteral("</p>");
    // A paragraph per line of a task: a page then draws none of a
    // paragraph that the page before holds.
    for (const worksheet::ReportTask& task : report.tasks) {
        html += QStringLiteral("<p style=\"margin-top:6pt; margin-bottom:0\"><b>%1</b></p>").arg(Html(task.heading));
        html += QStringLiteral("<p style=\"margin:0\">%1</p>").arg(Html(task.text));
        if (!task.answer.empty())
            html += QStringLiteral("<p style=\"margin:0\">%1</p>").arg(Html(task.answer));
        html += QStringLiteral("<p style=\"margin:0\"><i>%1</i></p>").arg(Html(task.verdict));
    }
    return html;
}

// The chosen series under its diagram: maximum, Auswertung and its points
// in four pairs of columns, all of it wrapping within the page.
QString SeriesHtml(const CurveSession& session)
{
    // The form of arg with two arguments fills both places in one pass, so a "%2" inside the first
    // text is not taken for a placeholder.
    QString html = QStringLiteral("<p><b>%1</b></p><p>%2</p>")
                       .arg(Html(session.MaximumText()), Html(session.EvaluationText()));
    const std::vector<CurveTableRow> rows = session.TableRows();
    // Beyond this the table would take pages of its own; the CSV holds all.
    constexpr std::size_t Shown = 160;
    constexpr std::size_t Pairs = 4;
    const std::size_t count = std::min(rows.size(), Shown);
    // Rounded up so that four columns hold all rows: 10 rows give (10 + 3) / 4 = 3 per column,
    // filled 3, 3, 3 and 1.
    const std::size_t perColumn = (count + Pairs - 1) / Pairs;
    html += QStringLiteral("<table cellspacing=\"0\" cellpadding=\"1\"><tr>");
    // Heads appear only over columns that get a row. Five rows give 2 per column, and since 3 * 2
    // < 5 is false, the fourth pair has no head. Without rows there is none at all.
    for (std::size_t pair = 0; pair < Pairs && pair * perColumn < count; ++pair)
        html += QStringLiteral("<th align=\"right\">%1</th><th align=\"right\">%2&nbsp;&nbsp;&nbsp;</th>")
                    .arg(Html(session.TableHead(0)), Html(session.TableHead(1)));
    html += QStringLiteral("</tr>");
    for (std::size_t r = 0; r < perColumn; ++r) {
        html += QStringLiteral("<tr>");
        for (std::size_t pair = 0; pair < Pairs; ++pair) {
            // The values run down the columns. With 10 rows and 3 per column, the first table row
            // shows entries 0, 3, 6 and 9, the second 1, 4 and 7, where index 10 is past the end
            // and its cells are left out.
            const std::size_t i = pair * perColumn + r;
            if (i < count)
                html += QStringLiteral("<td align=\"right\">%1</td><td align=\"right\">%2&nbsp;&nbsp;&nbsp;</td>")
                            .arg(Html(rows[i].value), Html(rows[i].intensity));
        }
        html += QStringLiteral("</tr>");
    }
    html += QStringLiteral("</table>");
    if (rows.size() > count)
        html += QStringLiteral("<p>%1</p>").arg(Html(worksheet::texts::ReportTableCut(count, rows.size())));
    return html;
}

// Paints `html` from `top` on, page after page.
void PaintPaged(QPainter& painter, QPdfWriter& writer, const QRectF& page, const QString& html, double top = 0)
{
    QTextDocument document;
    // Lays the text out with the writer's resolution. Font sizes in points would otherwise be
    // measured for the screen and come out wrong on the page.
    document.documentLayout()->setPaintDevice(&writer);
    QFont font(resources::RegisterFonts());
    font.setPointSizeF(9.5);
    document.setDefaultFont(font);
    // All pages get the height left below `top`, as a document has one page size. Pages after the
    // first therefore leave their lower part empty when `top` is not zero.
    document.setPageSize(QSizeF(page.width(), page.height() - top));
    document.setHtml(html);
    const double height = page.height() - top;
    for (int i = 0; i < document.pageCount(); ++i) {
        // The first part goes on the page the caller has open, which may already hold a diagram.
        if (i > 0)
            writer.newPage();
        painter.save();
        // Shifts the i-th strip of the document onto the page. With a page of 1000 and `top` 520
        // the height is 480: strip 0 to 480 lands at 520 to 1000, and strip 480 to 960, with `top`
        // now 0, lands at 0 to 480.
        painter.translate(0, top - i * height);
        document.drawContents(&painter, QRectF(0, i * height, page.width(), height));
        painter.restore();
        // Only the first page starts lower down. `height` was fixed before the loop and must not
        // follow this change.
        top = 0;
    }
}

QString WriteBytes(const QString& path, const QByteArray& bytes)
{
    // Zero means success. The first error skips the remaining steps, so Commit is not reached
    // after a failed write, and the error's text is returned.
    files::SafeFile file;
    int error = file.Open(QFile::encodeName(path).toStdString());
    if (error == 0)
        error = file.Write(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    if (error == 0)
        error = file.Commit();
    return error == 0 ? QString() : QString::fromStdString(files::SystemErrorText(error));
}

}  // namespace

QString WorksheetWindow::SaveReport(const QString& pdfPath, const worksheet::ReportAuthor& author)
{
    const worksheet::Report report = worksheet::ReportOf(*run_, author);
    QByteArray pdf;
    {
        // The block matters: at its end the painter, the writer and the buffer are destroyed in
        // that order, which completes the PDF. Only after it does `pdf` hold the whole document.
        QBuffer buffer(&pdf);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setPageMargins(QMarginsF(20, 15, 15, 15), QPageLayout::Millimeter);
        writer.setResolution(300);
        writer.setTitle(QString::fromStdString(report.title));
        writer.setCreator(QStringLiteral("Elektronenbeugung"));
        // The area inside the margins in device pixels, measured after size, margins and
        // resolution are set, since it depends on all three. It starts at 0, 0 because the
        // painter's origin already lies at the margin's corner.
        const QRectF page(QPointF(0, 0), QSizeF(writer.pageLayout().paintRectPixels(writer.resolution()).size()));
        QPainter painter(&writer);
        PaintPaged(painter, writer, page, ReportHtml(report));
        // The chosen series on a page of its own: the diagram as
        // "Messkurve" saves it, then its maximum, Auswertung and table.
        const CurveSession& session = curves_.Session();
        if (session.Chosen() != nullptr) {
            writer.newPage();
            // The diagram takes the upper half and the text begins 2 percent of the page height
            // below it: on a page 3000 high, at 1500 + 60 = 1560.
            const QRectF diagram(page.topLeft(), QSizeF(page.width(), page.height() * 0.5));
            plot::IntensityPlot(CurveSession::PictureContent(session.Content()), resources::RegisterFonts())
                .paint(painter, diagram);
            PaintPaged(painter, writer, page, SeriesHtml(session), diagram.height() + page.height() * 0.02);
        }
    }
    // A PDF that cannot be written ends the save before the CSV is tried. If only the CSV fails,
    // its error is returned and the PDF remains.
    if (QString error = WriteBytes(pdfPath, pdf); !error.isEmpty())
        return error;
    if (curves_.Recorder().PointCount() == 0)
        return QString();
    QString csv = pdfPath;
    // The ending is replaced in any case of letters: "lauf.PDF" becomes "lauf.csv". A path without
    // it keeps its full name and gains ".csv".
    if (csv.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive))
        csv.chop(4);
    const std::string series = SeriesCsv(curves_.Recorder().AllSeries(), true);
    return WriteBytes(csv + QStringLiteral(".csv"), QByteArray(series.data(), static_cast<qsizetype>(series.size())));
}

void WorksheetWindow::SaveReportWithDialog()
{
    QDialog dialog(this);
    dialog.setWindowTitle(Q(texts::ReportDialogTitle));
    auto* form = new QFormLayout(&dialog);
    auto* name = new QLineEdit(QString::fromStdString(Author.name), &dialog);
    auto* group = new QLineEdit(QString::fromStdString(Author.group), &dialog);
    auto* date = new QLineEdit(QString::fromStdString(Author.date), &dialog);
    form->addRow(Q(texts::ReportNameLabel), name);
    form->addRow(Q(texts::ReportGroupLabel), group);
    form->addRow(Q(texts::ReportDateLabel), date);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    form->addRow(buttons);
    connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // Stored before the file is chosen, so the details are filled in again next time even if the
    // file dialog is cancelled.
    Author = {name->text().toStdString(), group->text().toStdString(), date->text().toStdString()};
    QString path = QFileDialog::getSaveFileName(this, Q(texts::ReportDialogTitle), lastFolder_, Q(texts::ReportFilter));
    if (path.isEmpty())
        return;
    if (!path.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive))
        path += QStringLiteral(".pdf");
    const QString error = SaveReport(path, Author);
    // Success returns an empty string, which clears and hides an earlier error.
    SetTextIfChanged(Status, error);
}

}  // namespace beugung
