/*
 * Records every intensity the main window computes and shows the resulting series as a diagram, a
 * table and text lines, or the map in the diagram's place, with saving, printing and copying. A
 * reading travels from the form's callback through OnIntensityComputed into session_ and reaches
 * the screen later, when refreshTimer_ calls Refresh and Rebuild. A computed curve takes a second
 * path: ComputeCurve starts computation_, and OnCurveFinished hands the points to session_ before
 * it rebuilds. The page current in views_ is shared state that decides what is followed, reported
 * and saved. The constructor hooks this window into the form and the destructor unhooks it, so the
 * form has to outlive the window.
 */
#include "CurveWindow.h"

#include "CurveAnalysis.h"
#include "CurvePlotWidget.h"
#include "MapView.h"
#include "Unit1Desktop.h"
#include "Zoom.h"

#include "Intensity.h"
#include "IntensityPlot.h"
#include "MapCsv.h"
#include "MapDiagram.h"
#include "MeanIntensity.h"
#include "PictureWriter.h"
#include "PlotStyle.h"
#include "QtCanvas.h"
#include "QtGeometry.h"
#include "TFocusFrame.h"
#include "Resources.h"
#include "SafeFile.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QShortcut>
#include <QScrollBar>
#include <QSplitter>
#include <QStackedWidget>
#include <QStandardPaths>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <filesystem>

namespace beugung {

namespace {

// The length is passed along, so the view needs no terminating zero.
QString Q(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

// The status line while nothing is computed: what the picture holds. A map
// shown that stopped before its last point was cancelled.
QString IdleStatus(const CurveSession& session, const MapView* shownMap)
{
    // A map stopped at 300 of 1000 points gets the cancelled text; a null pointer, a running map
    // or a complete one gets the session's count.
    if (shownMap && !shownMap->computing() && shownMap->pointsDone() < shownMap->pointsTotal())
        return Q(CurveSession::MapCancelledText);
    return Q(session.CountText());
}

// Intensity in the units of the readout.
double Readout(double intensity) { return intensity / static_cast<double>(ReadoutDivisor); }

// How often the progress bar follows the worker: often enough to look
// smooth, rare enough to cost nothing.
constexpr int ProgressIntervalMs = 100;

// The pictures' size: that of the command line's diagrams.
constexpr QSize PictureSize(1200, 900);


// One row ties a format to its entry in the save dialog, the ending put onto file names and the
// word stored in the settings.
struct FileFilter {
    CurveFileFormat format;
    const char* text;
    const char* suffix;
    const char* key;  // remembered between runs
};
// The order here is the order of the dialog's filter list, and the first row is also what FilterOf
// falls back to.
constexpr FileFilter Filters[] = {
    {CurveFileFormat::CsvGerman, CsvGermanFile.text, CsvGermanFile.suffix, CsvGermanFile.key},
    {CurveFileFormat::Csv, CsvFile.text, CsvFile.suffix, CsvFile.key},
    {CurveFileFormat::Png, PngFile.text, PngFile.suffix, PngFile.key},
    {CurveFileFormat::Svg, SvgFile.text, SvgFile.suffix, SvgFile.key},
};

// The reference points into the constant table above and so stays valid for the whole run.
const FileFilter& FilterOf(CurveFileFormat format)
{
    for (const FileFilter& filter : Filters)
        if (filter.format == format)
            return filter;
    // Reached only by a format that has no row in the table.
    return Filters[0];
}

// The settings stored between runs: the last folder and format of "Speichern".
QSettings Remembered() { return QSettings(QStringLiteral("Elektronenbeugung"), QStringLiteral("Messkurve")); }

}  // namespace

// The measured points of the chosen series as CurveSession gives them: the
// setting and the intensity, with the readout's decimal comma.
class SeriesTableModel : public QAbstractTableModel {
public:
    explicit SeriesTableModel(QObject* parent) : QAbstractTableModel(parent) {}

    // Takes the session's rows as they are now; later readings show up only after another call,
    // which UpdateReadings makes while the table is visible.
    void SetRows(const CurveSession& session)
    {
        // Rows and headings change together inside the reset. The view drops its indexes and its
        // selection, so it cannot ask for a row that no longer exists.
        beginResetModel();
        rows_ = session.TableRows();
        heads_ = {Q(session.TableHead(0)), Q(session.TableHead(1))};
        endResetModel();
    }

    int rowCount(const QModelIndex& parent) const override
    {
        // A flat table: only the invalid root index has rows, a cell has no children.
        return parent.isValid() ? 0 : static_cast<int>(rows_.size());
    }
    int columnCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : 2; }

    // Does not check the row; callers stay below rowCount. Column 0 is the setting, every other
    // column the intensity.
    QString Text(int row, int column) const
    {
        const CurveTableRow& r = rows_[static_cast<std::size_t>(row)];
        return Q(column == 0 ? r.value : r.intensity);
    }

    QVariant data(const QModelIndex& index, int role) const override
    {
        // The cast turns a negative row into a huge number, so the one comparison rejects rows at
        // both ends.
        if (!index.isValid() || static_cast<std::size_t>(index.row()) >= rows_.size())
            return {};
        if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole)
            return Text(index.row(), index.column());
        // Right alignment puts the digits of the numbers under one another. The flags leave as a
        // plain int, a form Qt's delegates accept.
        if (role == Qt::TextAlignmentRole)
            return int(Qt::AlignRight | Qt::AlignVCenter);
        return {};
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (role != Qt::DisplayRole)
            return {};
        // Rows are counted from 1 for the reader: row 0 is headed 1.
        if (orientation == Qt::Vertical)
            return section + 1;
        // Any section but 1 gets the first heading, so the index cannot leave the array.
        return heads_[section == 1 ? 1 : 0];
    }

private:
    std::vector<CurveTableRow> rows_;
    // Headings of an empty session, so that the table has sensible ones before SetRows is first
    // called. Q copies the text before the temporary session goes away.
    std::array<QString, 2> heads_{Q(CurveSession().TableHead(0)), Q(CurveSession().TableHead(1))};
};

// Builds the controls, then the layouts, then the connections, and hooks into the form last. The
// closing calls to SetZoom, Rebuild and UpdateButtons touch nearly every control, so they need all
// of them to exist.
CurveWindow::CurveWindow(TForm1Desktop& form) : form_(form), fontFamily_(resources::RegisterFonts())
{
    setWindowTitle(QStringLiteral("Messkurve \u2013 Elektronenbeugung"));
    setWindowIcon(resources::ApplicationIcon());
    // The program ends with its main window, whatever this one does.
    setAttribute(Qt::WA_QuitOnClose, false);
    // Kept from before any zoom. SetZoom scales from this font and not from the current one, or
    // repeated zooming would multiply: 10 points at 1.5 give 15, and back at 1.0 give 10 again.
    baseFont_ = font();

    Plot = new CurvePlotWidget(fontFamily_, this);
    Plot->setAccessibleName(QStringLiteral("Diagramm der Messreihen"));
    ComputeButton = new QPushButton(QStringLiteral("Kurve &berechnen"), this);
    CancelButton = new QPushButton(QStringLiteral("&Abbrechen"), this);
    Progress = new QProgressBar(this);
    Progress->setAccessibleName(QStringLiteral("Fortschritt der Berechnung"));
    MeanBox = new QCheckBox(QStringLiteral("zeitlich ge&mittelt"), this);
    LogBox = new QCheckBox(QStringLiteral("&logarithmisch"), this);
    WholeButton = new QPushButton(QStringLiteral("&Ganze Kurve"), this);
    SeriesBox = new QComboBox(this);
    SeriesBox->setAccessibleName(QStringLiteral("Reihe"));
    auto* seriesLabel = new QLabel(QStringLiteral("R&eihe:"), this);
    // The label's mnemonic moves the focus to the box, which has no mnemonic of its own.
    seriesLabel->setBuddy(SeriesBox);
    TableButton = new QPushButton(QStringLiteral("&Tabelle"), this);
    TableButton->setCheckable(true);
    MapButton = new QPushButton(QStringLiteral("&Karte"), this);
    MapButton->setCheckable(true);
    MapButton->setToolTip(Q(CurveSession::MapToolTip));
    Map = new MapView(this);
    Map->setAccessibleName(Q(CurveSession::MapName));
    Map->setAccessibleDescription(Q(CurveSession::MapDescription));
    ClearButton = new QPushButton(QStringLiteral("L\u00F6sc&hen"), this);
    UndoButton = new QPushButton(QStringLiteral("&R\u00FCckg\u00E4ngig"), this);
    SaveButton = new QPushButton(QStringLiteral("&Speichern \u2026"), this);
    PrintButton = new QPushButton(QStringLiteral("&Drucken \u2026"), this);
    SideBySideButton = new QPushButton(QStringLiteral("&Nebeneinander"), this);
    MaximumLabel = new QLabel(this);
    EvaluationLabel = new QLabel(this);
    CursorLabel = new QLabel(this);
    Status = new QLabel(this);
    for (QLabel* label : {MaximumLabel, EvaluationLabel, CursorLabel, Status}) {
        label->setWordWrap(true);
        label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    }
    QFont bold = MaximumLabel->font();
    bold.setBold(true);
    MaximumLabel->setFont(bold);

    // Parented to the window because a view does not take ownership of its model.
    tableModel_ = new SeriesTableModel(this);
    Table = new QTableView(this);
    Table->setModel(tableModel_);
    Table->setAccessibleName(QStringLiteral("Tabelle der Messpunkte"));
    Table->setSelectionBehavior(QAbstractItemView::SelectRows);
    Table->setSelectionMode(QAbstractItemView::ExtendedSelection);
    Table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Table->horizontalHeader()->setStretchLastSection(true);
    Table->installEventFilter(this);
    Table->hide();

    // A range from 0 to 0 would make the bar show an endless busy animation; 0 to 1 shows it
    // empty.
    Progress->setRange(0, 1);
    Progress->setValue(0);
    Progress->setTextVisible(true);
    ComputeButton->setToolTip(QStringLiteral("berechnet die ganze Kurve der aktuellen Reihe \u00FCber den vollen Bereich"));
    MeanBox->setToolTip(QStringLiteral("zeigt gestrichelt die \u00FCber eine Schwingung gemittelte Intensit\u00E4t der "
                                       "berechneten Kurven"));
    LogBox->setToolTip(QStringLiteral("Intensit\u00E4t in Zehnerpotenzen: zeigt auch die schwachen Nebenmaxima"));
    WholeButton->setToolTip(QStringLiteral("zeigt wieder alle Punkte (Taste 0 im Diagramm); Mausrad, ein "
                                           "aufgezogenes Rechteck oder + und \u2212 vergr\u00F6\u00DFern"));
    UndoButton->setToolTip(QStringLiteral("holt die zuletzt gel\u00F6schten Messpunkte zur\u00FCck (Strg+Z)"));
    SideBySideButton->setToolTip(QStringLiteral("stellt Hauptfenster und Messkurve nebeneinander"));

    // The series' names are long; the box shows as much as fits.
    SeriesBox->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    SeriesBox->setMinimumContentsLength(16);
    Table->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);

    auto* top = new QHBoxLayout;
    top->addWidget(ComputeButton);
    top->addWidget(Progress, 1);
    top->addWidget(CancelButton);
    auto* view = new QHBoxLayout;
    view->addWidget(MeanBox);
    view->addWidget(LogBox);
    view->addWidget(WholeButton);
    view->addStretch(1);
    view->addWidget(MapButton);
    view->addWidget(TableButton);
    // What the lines under the diagram and the table speak of.
    auto* chooser = new QHBoxLayout;
    chooser->addWidget(seriesLabel);
    chooser->addWidget(SeriesBox, 1);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(ClearButton);
    bottom->addWidget(UndoButton);
    bottom->addStretch(1);
    bottom->addWidget(SaveButton);
    bottom->addWidget(PrintButton);
    bottom->addWidget(SideBySideButton);
    // Room about the diagram for the focus frame, which lies outside it.
    auto* plotBox = new QWidget(this);
    auto* plotLayout = new QVBoxLayout(plotBox);
    plotLayout->setContentsMargins(4, 4, 4, 4);
    plotLayout->addWidget(Plot);
    // The current page is read elsewhere as a state: with Map on top, new readings move the map,
    // the status line speaks of it and SaveTo writes it.
    views_ = new QStackedWidget(this);
    views_->addWidget(plotBox);
    views_->addWidget(Map);
    splitter_ = new QSplitter(this);
    splitter_->addWidget(views_);
    splitter_->addWidget(Table);
    // Extra width goes to the diagram or the map; the table keeps the width FitTable gave it.
    splitter_->setStretchFactor(0, 1);
    splitter_->setStretchFactor(1, 0);
    // Dragging the handle cannot squeeze either side to nothing.
    splitter_->setChildrenCollapsible(false);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(view);
    layout->addWidget(splitter_, 1);
    layout->addLayout(chooser);
    layout->addWidget(MaximumLabel);
    layout->addWidget(EvaluationLabel);
    layout->addWidget(CursorLabel);
    layout->addWidget(Status);
    layout->addLayout(bottom);

    // A drag in the space lattice brings a new reading every 15 ms or so;
    // the diagram follows at most 40 times a second, so that redrawing
    // takes little from the simulation and a point still appears without a
    // delay the eye could see.
    refreshTimer_ = new QTimer(this);
    refreshTimer_->setSingleShot(true);
    refreshTimer_->setInterval(RefreshIntervalMs);
    // The false is only a lower bound: Rebuild raises it to true if staticPending_ was set in the
    // meantime.
    connect(refreshTimer_, &QTimer::timeout, this, [this] { Refresh(false); });
    // Unlike refreshTimer_ this one repeats: ComputeCurve starts it, and finishing, cancelling,
    // clearing or restoring stops it.
    progressTimer_ = new QTimer(this);
    progressTimer_->setInterval(ProgressIntervalMs);
    connect(progressTimer_, &QTimer::timeout, this, &CurveWindow::UpdateProgress);
    connect(ComputeButton, &QPushButton::clicked, this, &CurveWindow::ComputeCurve);
    connect(CancelButton, &QPushButton::clicked, this, &CurveWindow::CancelCurve);
    connect(ClearButton, &QPushButton::clicked, this, &CurveWindow::ClearSeries);
    connect(UndoButton, &QPushButton::clicked, this, &CurveWindow::Undo);
    connect(SaveButton, &QPushButton::clicked, this, [this] { SaveWithDialog(); });
    connect(PrintButton, &QPushButton::clicked, this, &CurveWindow::PrintWithDialog);
    connect(SideBySideButton, &QPushButton::clicked, this, &CurveWindow::PlaceSideBySide);
    connect(WholeButton, &QPushButton::clicked, this, [this] { Plot->ShowWhole(); });
    // The table is shown first because UpdateReadings fills its model only while it is visible;
    // the other way round it would open with old rows.
    connect(TableButton, &QPushButton::toggled, this, [this](bool on) {
        Table->setVisible(on);
        UpdateReadings();
        if (on)
            FitTable();
    });
    // Rebuilding takes in the readings the refresh was waiting for; the
    // buttons follow them as after a refresh.
    connect(MeanBox, &QCheckBox::toggled, this, [this](bool on) {
        session_.ShowsMean = on;
        Refresh(true);
    });
    connect(LogBox, &QCheckBox::toggled, this, [this](bool on) {
        session_.Logarithmic = on;
        // A zoomed section belongs to the scale it was chosen on, so changing the scale goes back
        // to the whole curve before the content is rebuilt.
        Plot->ShowWhole();
        Refresh(true);
    });
    // The activated signal comes only from the user's own choice, so the index UpdateSeriesBox
    // sets by program does not come back here as a choice.
    connect(SeriesBox, &QComboBox::activated, this, [this](int index) {
        session_.Choose(static_cast<std::size_t>(index));
        Refresh(true);
    });
    connect(&computation_, &CurveComputation::Finished, this, &CurveWindow::OnCurveFinished);
    connect(MapButton, &QPushButton::toggled, this, &CurveWindow::ShowMap);
    // The map reports its progress by signal into the same bar that UpdateProgress fills by
    // polling for a curve.
    connect(Map, &MapView::progressed, this, [this](qulonglong done, qulonglong total) {
        Progress->setRange(0, static_cast<int>(total));
        Progress->setValue(static_cast<int>(done));
    });
    connect(Map, &MapView::finished, this, [this] {
        UpdateButtons();
        // While Computing() holds, its text stays; the end of a map does not overwrite it.
        if (!Computing())
            Status->setText(IdleStatus(session_, views_->currentWidget() == Map ? Map : nullptr));
    });
    // A click in the map sets the voltage, then the detector angle, through
    // the scroll bars, as the user's own two changes would.
    Map->setPickHandler([this](int voltage, int detector) {
        form_.ScrollBar2->SetPosition(voltage);
        form_.ScrollBar1->SetPosition(detector);
    });
    Plot->CursorChanged = [this] { UpdateReadings(); };
    Plot->CursorText = [this](std::size_t index) {
        const Series* chosen = Chosen();
        // The plot's cursor points date from the last Rebuild while the series is looked up now,
        // so the index may lie beyond its end or there may be no series at all. Both give an empty
        // text.
        if (chosen == nullptr || index >= chosen->measured.size())
            return QString();
        const MeasuredPoint& p = chosen->measured[index];
        return Q(PointText(*chosen, {p.value, p.intensity}));
    };
    // Zooming decides whether the button for the whole curve is enabled.
    Plot->ZoomChanged = [this] { UpdateButtons(); };
    Plot->CopyRequested = [this] { CopyDiagram(); };

    // Each shortcut is a child of the window and lives as long as it. With Qt's default context it
    // works from whichever control in this window has the focus, and not from the main window.
    const auto shortcut = [this](QKeySequence keys, auto run) {
        auto* s = new QShortcut(keys, this);
        connect(s, &QShortcut::activated, this, run);
    };
    shortcut(QKeySequence::Undo, [this] { Undo(); });
    shortcut(QKeySequence::Save, [this] { SaveWithDialog(); });
    shortcut(QKeySequence::Print, [this] { PrintWithDialog(); });
    shortcut(QKeySequence(Qt::Key_Escape), [this] { close(); });
    shortcut(QKeySequence(Qt::CTRL | Qt::Key_Plus), [this] { ZoomIn(); });
    // On many keyboards plus is the shifted equals sign, so this lets Ctrl and that key enlarge
    // without Shift.
    shortcut(QKeySequence(Qt::CTRL | Qt::Key_Equal), [this] { ZoomIn(); });
    shortcut(QKeySequence(Qt::CTRL | Qt::Key_Minus), [this] { ZoomOut(); });
    shortcut(QKeySequence(Qt::CTRL | Qt::Key_0), [this] { ZoomReset(); });

    // The same frame about the focused control as in the main window.
    FocusFrame = new toolkit::TFocusFrame(this, [](const QWidget*) { return true; });

    // Watching, not handling: runs after ComputeIntensity has finished its
    // work, inside the same chain, and changes nothing of the main window.
    form_.OnIntensityComputed = [this] { OnIntensityComputed(); };
    // A zoom the user chose is followed; a fitted one only where it
    // enlarges: fitted into half a screen beside this window, the main
    // window's type would shrink this one's.
    form_.OnZoomChanged = [this] { SetZoom(form_.FitsToWindow() ? std::max(1.0, form_.Zoom()) : form_.Zoom()); };
    // Lets eventFilter see the main window's close event before the form does.
    form_.installEventFilter(this);
    // F2 and the context menu's "Messkurve …" are the form's one action.
    form_.SetMeasurementCurveHandler([this] { ShowCurveWindow(); });

    SetZoom(form_.Zoom());
    // Passing true makes the first content count as changed.
    Rebuild(true);
    UpdateButtons();
}

// The form's callbacks and the event filter hold this window's address. They are taken back here,
// while the form still exists, or the next computed intensity would call into a destroyed object.
CurveWindow::~CurveWindow()
{
    form_.removeEventFilter(this);
    form_.OnIntensityComputed = nullptr;
    form_.OnZoomChanged = nullptr;
    form_.SetMeasurementCurveHandler({});
}

bool CurveWindow::ShowsMean() const
{
    return MeanBox->isChecked();
}

// What the diagram holds since the last Rebuild, cursor included. Readings still waiting for
// refreshTimer_ are in session_ but not yet here.
const plot::PlotContent& CurveWindow::Content() const
{
    return Plot->Content();
}

// Null while no series is chosen. The pointer leads into session_, so the methods here fetch it
// anew instead of keeping it across a change such as clearing or undoing.
const Series* CurveWindow::Chosen() const
{
    return session_.Chosen();
}

bool CurveWindow::Unsaved() const
{
    return session_.Unsaved();
}

// Serves two watched objects: the form, for its closing, and the table, for copying. Returning
// true ends the event there; anything else goes on to its receiver.
bool CurveWindow::eventFilter(QObject* watched, QEvent* event)
{
    // "Ende", the close box or Alt+F4 on the main window end the program:
    // first the question for unsaved series, then this window closes too.
    if (watched == &form_ && event->type() == QEvent::Close) {
        if (!MayQuit()) {
            // Ignoring the event tells Qt the close was refused, and returning true keeps the form
            // from handling it; both together leave the program open.
            event->ignore();
            return true;
        }
        // Once quitting is settled, both computations are stopped before this window closes. The
        // event itself then goes on, so the form closes as usual.
        computation_.Cancel();
        Map->cancel();
        close();
    }
    if (watched == Table && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->matches(QKeySequence::Copy)) {
        // The view's own copying would take just the current cell; ending the event here puts
        // whole rows on the clipboard instead.
        CopyTable();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// True means the main window may close. quitting_ remembers a yes, so a second close event on the
// way out does not ask again.
bool CurveWindow::MayQuit()
{
    if (!Unsaved() || quitting_)
        return true;
    // A hidden window would be a poor parent for the question, so the main window takes it then.
    QMessageBox box(QMessageBox::Question, QStringLiteral("Messkurve"), Q(CurveSession::QuitQuestion),
                    QMessageBox::NoButton, isVisible() ? this : static_cast<QWidget*>(&form_));
    box.setInformativeText(Q(session_.UnsavedText()));
    QPushButton* save = box.addButton(QStringLiteral("&Speichern \u2026"), QMessageBox::AcceptRole);
    QPushButton* discard = box.addButton(QStringLiteral("&Verwerfen"), QMessageBox::DestructiveRole);
    QPushButton* cancel = box.addButton(QStringLiteral("Abbrechen"), QMessageBox::RejectRole);
    box.setDefaultButton(save);
    box.setEscapeButton(cancel);
    box.exec();
    if (box.clickedButton() == discard)
        return quitting_ = true;
    // Saving a picture returns false from SaveWithDialog, as does cancelling the dialog or a
    // failed write, so in these cases the program stays open.
    if (box.clickedButton() == save && SaveWithDialog())
        return quitting_ = true;
    return false;
}

// Chooses size and place only the first time; afterwards the window comes back where the user left
// it.
void CurveWindow::ShowCurveWindow()
{
    if (!placed_) {
        const QScreen* screen = form_.screen() ? form_.screen() : QGuiApplication::primaryScreen();
        const QRect available = screen ? screen->availableGeometry() : QRect(0, 0, 1280, 1024);
        const QRect main = form_.frameGeometry();
        // Beside the main window where the screen leaves room for a usable
        // diagram; else over the right part of the screen.
        const int room = available.right() - main.right() - 8;
        QSize size(std::min(1000, available.width() - 40), std::min(720, available.height() - 60));
        // The place over the main window: on a screen from 0 to 1919 a window 1000 wide starts at
        // 1919 - 1000 - 20 = 899.
        QPoint at(available.right() - size.width() - 20, available.top() + 40);
        // With the screen's right edge at 1919 and the main window's at 1199, room is 712. That is
        // at least 560, so the width becomes 704 and the left edge 1211.
        if (form_.isVisible() && room >= 560) {
            size.setWidth(std::min(room - 8, 1000));
            at = QPoint(main.right() + 12, std::max(available.top(), main.top()));
        }
        resize(size);
        move(at);
        placed_ = true;
    }
    show();
    raise();
    activateWindow();
}

void CurveWindow::PlaceSideBySide()
{
    const QScreen* screen = form_.screen() ? form_.screen() : QGuiApplication::primaryScreen();
    if (screen == nullptr)
        return;
    const QRect available = screen->availableGeometry();
    // Half each, unless this window needs more; the main one is fitted to
    // what is left.
    const int half = std::max(available.width() / 2, std::min(minimumSizeHint().width() + 16, available.width() - 240));
    // The frames take their decoration beyond the client area.
    const auto place = [](QWidget& window, const QRect& frame) {
        // The decoration is the difference between the outer frame and the client area on each
        // side. setGeometry speaks of the client area, so without subtracting it the title bar and
        // borders would reach beyond the given half.
        const QMargins decoration(window.geometry().left() - window.frameGeometry().left(),
                                  window.geometry().top() - window.frameGeometry().top(),
                                  window.frameGeometry().right() - window.geometry().right(),
                                  window.frameGeometry().bottom() - window.geometry().bottom());
        // A maximised or minimised window has to return to its normal state for the new geometry
        // to take effect.
        window.showNormal();
        window.setGeometry(frame.marginsRemoved(decoration));
    };
    place(form_, QRect(available.left(), available.top(), available.width() - half, available.height()));
    // Comes after the form has its new size, since the fit is made to that size.
    form_.ZoomToFit();
    // QRect's right edge is inclusive, hence the + 1: on a screen from 0 to 1919 with half 960
    // this window starts at 960, next to the main window's last column 959.
    place(*this, QRect(available.right() + 1 - half, available.top(), half, available.height()));
    // Counts as placed, so ShowCurveWindow does not move the window again.
    placed_ = true;
    show();
    raise();
    activateWindow();
}

// Scales the type of the whole window, the diagram and the focus frame by one factor. Values
// outside the permitted range are clamped, not refused.
void CurveWindow::SetZoom(double factor)
{
    zoom_ = std::clamp(factor, zoom::Smallest, zoom::Largest);
    QFont font = baseFont_;
    // pointSizeF is -1 for a font given in pixels, and such a font is scaled by its pixel size: 13
    // pixels at 1.5 make 19.5, rounded to 20. At least 1 is kept because Qt accepts no pixel size
    // of zero.
    if (font.pointSizeF() > 0)
        font.setPointSizeF(baseFont_.pointSizeF() * zoom_);
    else
        font.setPixelSize(std::max(1, static_cast<int>(std::lround(baseFont_.pixelSize() * zoom_))));
    setFont(font);
    QFont bold = font;
    bold.setBold(true);
    // The label has a bold font of its own, so the new size is given to it explicitly as well.
    MaximumLabel->setFont(bold);
    Plot->SetScale(zoom_);
    FocusFrame->SetWidth(std::max(3, zoom::Edge(3, zoom_)));
    // The column widths are measured from the type and have to be taken again when it changes.
    if (Table->isVisible())
        FitTable();
}

void CurveWindow::ZoomIn() { SetZoom(zoom::Next(zoom_)); }
void CurveWindow::ZoomOut() { SetZoom(zoom::Previous(zoom_)); }
void CurveWindow::ZoomReset() { SetZoom(1.0); }

// Records each reading at once but leaves the drawing to the timer, so that no reading is lost
// when several arrive between two redraws.
void CurveWindow::OnIntensityComputed()
{
    ApparatusSetting setting;
    setting.voltage = form_.ScrollBar2->Position();
    // This scroll bar's position is not the angle itself; ValueAtPosition turns it into one. The
    // other two positions are used as they are.
    setting.incidence = ValueAtPosition(IncidenceSetting, form_.ScrollBar3->Position());
    setting.detector = form_.ScrollBar1->Position();
    setting.surfaceOnly = form_.RadioButton4->Checked();
    // The flag is only raised here and only lowered in Rebuild, so a later reading that changes no
    // series cannot undo it before the redraw.
    if (session_.Record(setting, form_.Model().Intensity) == CurveRecorder::Change::Series)
        staticPending_ = true;
    // A running timer is left alone. Restarting it with each reading would put the redraw off for
    // as long as readings came faster than the interval.
    if (!refreshTimer_->isActive())
        refreshTimer_->start();
    if (views_->currentWidget() == Map)
        FollowMap();
}

// The map of the current incidence and mode, the current setting marked.
void CurveWindow::FollowMap()
{
    const int incidence = ValueAtPosition(IncidenceSetting, form_.ScrollBar3->Position());
    const bool surfaceOnly = form_.RadioButton4->Checked();
    // A new map is asked for only when the incidence or the mode differs from the last one;
    // changes of voltage or detector angle just move the mark. An empty mapFor_ differs from every
    // pair, so the first call shows a map in any case.
    if (mapFor_ != std::pair{incidence, surfaceOnly}) {
        mapFor_ = std::pair{incidence, surfaceOnly};
        Map->showMap(incidence, surfaceOnly);
    }
    Map->setCurrent(form_.ScrollBar2->Position(), form_.ScrollBar1->Position());
    UpdateButtons();
}

void CurveWindow::ShowMap(bool on)
{
    // The page in the stack is the box around the diagram, not Plot itself, hence the parent.
    views_->setCurrentWidget(on ? static_cast<QWidget*>(Map) : Plot->parentWidget());
    if (on) {
        FollowMap();
    } else {
        Map->cancel();
        // Forgetting the pair makes the next FollowMap ask for the map again even if the setting
        // is the same, which is needed because the map was cancelled just before.
        mapFor_.reset();
        Progress->setValue(0);
    }
    UpdateButtons();
}

void CurveWindow::Refresh(bool staticChanged)
{
    Rebuild(staticChanged);
    UpdateButtons();
}

// Takes in every reading recorded since the last time.
void CurveWindow::Rebuild(bool staticChanged)
{
    // This call takes in everything the timer was waiting for, so a pending refresh would only
    // draw the same content again.
    refreshTimer_->stop();
    // A change noted by OnIntensityComputed counts even if the caller passed false, and it is
    // cleared so that it counts once.
    staticChanged = staticChanged || staticPending_;
    staticPending_ = false;
    const Series* chosen = Chosen();
    // Without a series the description is fetched but not used, since the loop over the measured
    // points runs only for a chosen one.
    const SettingDescription& description = Describe(chosen ? chosen->axis : SettingKind::Detector);

    plot::PlotContent content = session_.Content();
    Plot->SetContent(std::move(content), staticChanged);

    std::vector<CurvePlotWidget::CursorPoint> cursorPoints;
    // One cursor point for each measured point and in the same order, because CursorText uses the
    // plot's index directly in the measured points. Values are converted to the units shown.
    if (chosen)
        for (const MeasuredPoint& p : chosen->measured)
            cursorPoints.push_back({QPointF(Shown(description, p.value), Readout(p.intensity)), chosen->colorIndex});
    Plot->SetCursorPoints(std::move(cursorPoints));

    UpdateSeriesBox();
    // Follows SetContent because it reads the cursor and the range back from the plot.
    UpdateReadings();
    // During a computation the status line keeps its text, however often new readings rebuild the
    // picture.
    if (!Computing())
        Status->setText(IdleStatus(session_, views_->currentWidget() == Map ? Map : nullptr));
}

void CurveWindow::UpdateSeriesBox()
{
    QStringList names;
    for (const std::string& name : session_.SeriesNames())
        names << Q(name);
    const std::optional<std::size_t> chosen = session_.ChosenIndex();
    // An index of -1 leaves the box without a choice when there is no series.
    const int index = chosen ? static_cast<int>(*chosen) : -1;
    // The list is filled anew only if a name or the number of names differs, so the frequent
    // refreshes during a drag normally leave the box untouched.
    bool same = SeriesBox->count() == names.size();
    for (int i = 0; same && i < names.size(); ++i)
        same = SeriesBox->itemText(i) == names[i];
    if (!same) {
        const QSignalBlocker quiet(SeriesBox);
        SeriesBox->clear();
        SeriesBox->addItems(names);
    }
    // Comes after the list because filling an empty combo box makes its first entry current. For a
    // third chosen series the index goes from 0 back to 2.
    if (SeriesBox->currentIndex() != index) {
        const QSignalBlocker quiet(SeriesBox);
        SeriesBox->setCurrentIndex(index);
    }
}

// The maximum line, the Auswertung, the cursor's point, the table and what
// a screen reader hears of the diagram.
void CurveWindow::UpdateReadings()
{
    MaximumLabel->setText(Q(session_.MaximumText()));
    EvaluationLabel->setText(Q(session_.EvaluationText()));
    QString cursor;
    // Taken from the plot and not from the session, because the cursor and the visible range are
    // read as the diagram shows them.
    const plot::PlotContent& shown = Plot->Content();
    if (shown.cursor)
        cursor = QStringLiteral("Cursor: ") + Q(shown.cursorText);
    CursorLabel->setText(cursor);
    // A hidden label takes no room in the layout, so there is no blank line while no cursor is
    // set.
    CursorLabel->setVisible(!cursor.isEmpty());
    // Filling the model for a hidden table is spared; the table button calls this method again
    // once the table is visible.
    if (Table->isVisible())
        tableModel_->SetRows(session_);

    std::optional<std::pair<double, double>> range;
    // A horizontal range is passed on only for a Cartesian plot or a sector; for any other content
    // the description gets none.
    if (shown.kind == plot::PlotKind::Cartesian || shown.sector)
        range = std::pair{shown.xMin, shown.xMax};
    Plot->setAccessibleDescription(Q(session_.DiagramDescription(shown.title, range)));
}

// Wide enough for both columns and the scroll bar, the diagram the rest.
void CurveWindow::FitTable()
{
    // Measured from the type, not from the view, which lays itself out later.
    const QFontMetrics metrics(Table->font());
    const int rowHeight = metrics.height() + 6;
    Table->verticalHeader()->setDefaultSectionSize(rowHeight);
    // Room for row numbers of four digits, both headings, some space around the columns, the
    // scroll bar and the frame on both sides.
    const int width = metrics.horizontalAdvance(QStringLiteral("0000")) +
                      metrics.horizontalAdvance(QStringLiteral("Detektorwinkel in Grad")) +
                      metrics.horizontalAdvance(QStringLiteral("Intensit\u00E4t")) + 4 * metrics.averageCharWidth() +
                      Table->verticalScrollBar()->sizeHint().width() + 2 * Table->frameWidth() + 16;
    Table->setMinimumWidth(width);
    const int total = splitter_->width();
    // In a splitter 1000 wide with a table of 300 and a handle of 5, the diagram gets 695. If the
    // table needs more than there is, the difference is held at 0.
    splitter_->setSizes({std::max(0, total - width - splitter_->handleWidth()), width});
}

// Derives every enabled state from the current data alone, so it can be called at any time and has
// to be called after whatever changes one of them.
void CurveWindow::UpdateButtons()
{
    ComputeButton->setEnabled(!Computing() && Chosen() != nullptr);
    // One button cancels both kinds of computation; CancelCurve decides which one is meant.
    CancelButton->setEnabled(Computing() || Map->computing());
    UndoButton->setEnabled(session_.CanUndo());
    WholeButton->setEnabled(Plot->Zoomed());
    ClearButton->setEnabled(Recorder().PointCount() > 0);
}

// Computes along the axis of the chosen series with its fixed settings. The result comes back
// later through OnCurveFinished, so nothing here waits for it.
void CurveWindow::ComputeCurve()
{
    const Series* series = Chosen();
    if (series == nullptr)
        return;
    computation_.Start(series->axis, series->fixed);
    // The range is read after Start and so belongs to the computation just begun.
    Progress->setRange(0, computation_.Total());
    Progress->setValue(0);
    Status->setText(Q(CurveSession::ComputingText(*series)));
    progressTimer_->start();
    UpdateButtons();
}

void CurveWindow::CancelCurve()
{
    // A running map is cancelled first and the method ends there; a curve computed at the same
    // time goes on until the button is pressed again.
    if (Map->computing()) {
        Map->cancel();  // held: the same map starts again only when asked for
        UpdateButtons();
        Status->setText(Q(CurveSession::MapCancelledText));
        return;
    }
    computation_.Cancel();
    progressTimer_->stop();
    Progress->setValue(0);
    UpdateButtons();
    Rebuild(false);
    // Has to come last: Rebuild writes its own status text when nothing is computed and would
    // replace this one.
    Status->setText(Q(CurveSession::CancelledText));
}

void CurveWindow::UpdateProgress()
{
    Progress->setValue(computation_.Done());
}

// The axis and the fixed settings come with the points instead of from Chosen(), because the user
// may have picked another series while the curve was being computed.
void CurveWindow::OnCurveFinished(SettingKind axis, const ApparatusSetting& fixed, std::vector<ComputedPoint> points)
{
    progressTimer_->stop();
    // The last poll may lie up to one timer interval back, so the bar is filled explicitly.
    Progress->setValue(Progress->maximum());
    session_.Finish(axis, fixed, std::move(points));
    UpdateButtons();
    Rebuild(true);
}

void CurveWindow::ClearSeries()
{
    if (Recorder().PointCount() == 0)
        return;
    QMessageBox box(QMessageBox::Question, QStringLiteral("Messkurve"), Q(session_.ClearQuestion()),
                    QMessageBox::NoButton, this);
    box.setInformativeText(Q(CurveSession::ClearHint));
    QPushButton* yes = box.addButton(QStringLiteral("L\u00F6sc&hen"), QMessageBox::DestructiveRole);
    QPushButton* no = box.addButton(QStringLiteral("Abbrechen"), QMessageBox::RejectRole);
    // Enter and Escape both keep the points; clearing takes a deliberate click or its mnemonic.
    box.setDefaultButton(no);
    box.setEscapeButton(no);
    box.exec();
    if (box.clickedButton() != yes)
        return;
    // Only after the yes, so that refusing leaves a running computation alone. Without it a curve
    // begun for the old series could still arrive in the cleared session.
    computation_.Cancel();
    progressTimer_->stop();
    Progress->setValue(0);
    const std::size_t points = session_.Clear();
    Plot->ShowWhole();
    UpdateButtons();
    Rebuild(true);
    // Set after Rebuild, which would otherwise write its own count over the message.
    Status->setText(Q(CurveSession::ClearedText(points)));
}

// Replaces the whole session by what the callback puts in. A running computation is stopped first
// so that its curve does not end up among the new series; the callback gets the session already
// reset and runs before anything is redrawn.
void CurveWindow::Restore(const std::function<void(CurveSession&)>& fill)
{
    computation_.Cancel();
    progressTimer_->stop();
    Progress->setValue(0);
    session_.Reset();
    fill(session_);
    Plot->ShowWhole();
    UpdateButtons();
    Rebuild(true);
}

void CurveWindow::Undo()
{
    // With nothing to bring back, the session answers false and the picture stays as it is.
    if (!session_.Undo())
        return;
    UpdateButtons();
    Rebuild(true);
}

// Starts from the content on display. Saving, copying and printing all go through here, so file,
// clipboard and paper show the same picture.
plot::PlotContent CurveWindow::PictureContent() const
{
    return CurveSession::PictureContent(Content());
}

// Returns an empty string on success and otherwise a text for the user. The page on top decides
// between the map and the series, the format between a picture and CSV.
QString CurveWindow::SaveTo(const QString& path, CurveFileFormat format)
{
    // The whole file is made in memory first, so that writing it is one
    // checked step by the same rules as the command line's outputs: a link
    // stays a link, a pipe or device is written into, a file only replaced
    // when the new one is complete, a read-only file left alone.
    QByteArray bytes;
    const bool csv = format == CurveFileFormat::Csv || format == CurveFileFormat::CsvGerman;
    if (views_->currentWidget() == Map) {
        // With "Karte" shown, the map: its picture, or its points once all
        // are computed.
        if (csv) {
            // The values of a map stopped halfway would have gaps in the CSV, so they are refused;
            // a picture may show an unfinished map.
            if (Map->computing() || Map->pointsDone() < Map->pointsTotal())
                return Q(CurveSession::MapIncompleteText);
            const bool german = format == CurveFileFormat::CsvGerman;
            const std::string text = map::MapCsv(Map->picture().grid, Map->picture().values, german,
                                                 german ? map::CsvHeads::German : map::CsvHeads::English);
            bytes = QByteArray(text.data(), static_cast<qsizetype>(text.size()));
        } else {
            QBuffer buffer(&bytes);
            buffer.open(QIODevice::WriteOnly);
            const QString failure = plot::WritePicture(
                [this](QPainter& painter, const QRectF& target) { Map->paintTo(painter, target); },
                plot::MapDiagram::title(), plot::MapDiagram::subtitle(Map->grid()),
                format == CurveFileFormat::Svg ? plot::PictureFormat::Svg : plot::PictureFormat::Png, PictureSize,
                buffer);
            if (!failure.isEmpty())
                return failure;
        }
    } else if (csv) {
        const std::string text = session_.Csv(format == CurveFileFormat::CsvGerman);
        bytes = QByteArray(text.data(), static_cast<qsizetype>(text.size()));
    } else {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        const plot::IntensityPlot plot(PictureContent(), fontFamily_);
        const QString failure = plot::WritePicture(
            plot, format == CurveFileFormat::Svg ? plot::PictureFormat::Svg : plot::PictureFormat::Png, PictureSize,
            buffer);
        if (!failure.isEmpty())
            return failure;
    }
    files::SafeFile file;
    // A pipe nobody reads is refused at once: the window must not wait.
    int error = file.Open(QFile::encodeName(path).toStdString(), nullptr, files::SafeFile::ReaderWait::Never);
    // Writing and committing each happen only if everything before went well, so an error in Open
    // or Write never reaches Commit, and the first error is the one reported.
    if (error == 0)
        error = file.Write(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    if (error == 0)
        error = file.Commit();
    // Only a CSV of the series clears the unsaved state; a picture or the map's points do not hold
    // the measured series.
    if (error == 0 && csv && views_->currentWidget() != Map)
        session_.MarkSaved();
    std::error_code ignored;
    // Opening a pipe for writing without waiting gives ENXIO when nobody reads it. A device can
    // give the same error, so the target's type is checked before the special text is used.
    if (error == ENXIO && std::filesystem::is_fifo(file.target(), ignored))
        return QString::fromUtf8(files::SafeFile::NoReaderText);
    return error == 0 ? QString() : QString::fromStdString(files::SystemErrorText(error));
}

// A known ending typed by the user wins over the chosen filter: kurve.PNG becomes a PNG even under
// a CSV filter. For csv the filter still tells the two variants apart, and a picture filter gives
// the German one. Any other name, such as kurve or kurve.v2, gets the filter's ending added to it.
CurveWindow::SaveTarget CurveWindow::ResolveSaveTarget(const QString& typed, CurveFileFormat filtered)
{
    const QString suffix = QFileInfo(typed).suffix().toLower();
    if (suffix == QStringLiteral("csv"))
        return {typed, filtered == CurveFileFormat::Csv ? CurveFileFormat::Csv : CurveFileFormat::CsvGerman};
    if (suffix == QStringLiteral("png"))
        return {typed, CurveFileFormat::Png};
    if (suffix == QStringLiteral("svg"))
        return {typed, CurveFileFormat::Svg};
    return {typed + QString::fromLatin1(FilterOf(filtered).suffix), filtered};
}

// Returns false for a cancelled dialog, a refused replacement, a failed write and also for a
// picture that was written well. MayQuit depends on that last case.
bool CurveWindow::SaveWithDialog()
{
    if (Recorder().PointCount() == 0) {
        QMessageBox::information(this, QStringLiteral("Messkurve speichern"),
                                 Q(CurveSession::NothingToSaveText));
        return false;
    }
    QSettings settings = Remembered();
    QString folder = settings.value(QStringLiteral("Ordner")).toString();
    // The remembered folder may have been removed since, so each choice is checked: first it, then
    // the documents folder, then the home directory.
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!QFileInfo(folder).isDir())
        folder = QDir::homePath();
    CurveFileFormat format = CurveFileFormat::CsvGerman;
    const QString key = settings.value(QStringLiteral("Format")).toString();
    // A missing or unknown stored word matches no row and leaves the German CSV chosen.
    for (const FileFilter& filter : Filters)
        if (key == QString::fromLatin1(filter.key))
            format = filter.format;

    QFileDialog dialog(this, QStringLiteral("Messkurve speichern"), folder);
    dialog.setObjectName(QStringLiteral("Speicherdialog"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // The question comes below, once the ending is known.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    QStringList names;
    for (const FileFilter& filter : Filters)
        names << QString::fromUtf8(filter.text);
    dialog.setNameFilters(names);
    dialog.selectNameFilter(QString::fromUtf8(FilterOf(format).text));
    dialog.selectFile(QStringLiteral("messkurve") + QString::fromLatin1(FilterOf(format).suffix));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return false;
    // The dialog reports only the filter's text, so the format is found again by comparing texts.
    for (const FileFilter& filter : Filters)
        if (dialog.selectedNameFilter() == QString::fromUtf8(filter.text))
            format = filter.format;
    const SaveTarget target = ResolveSaveTarget(dialog.selectedFiles().constFirst(), format);
    const QFileInfo info(target.path);
    // exists() follows a link and is false for one whose target is missing; isSymLink lets the
    // question be asked for that name too.
    if (info.exists() || info.isSymLink()) {
        const auto answer = QMessageBox::question(
            this, QStringLiteral("Messkurve speichern"),
            QStringLiteral("\u201E%1\u201C gibt es schon. Ersetzen?").arg(info.fileName()),
            QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
        if (answer != QMessageBox::Yes)
            return false;
    }
    const QString failure = SaveTo(target.path, target.format);
    if (!failure.isEmpty()) {
        QMessageBox::warning(this, QStringLiteral("Messkurve speichern"),
                             QStringLiteral("\u201E%1\u201C wurde nicht gespeichert: %2").arg(target.path, failure));
        Status->setText(QStringLiteral("Nicht gespeichert: ") + failure);
        return false;
    }
    // Folder and format are remembered only after a successful save, so a failed attempt does not
    // change what the next dialog offers.
    settings.setValue(QStringLiteral("Ordner"), info.absolutePath());
    settings.setValue(QStringLiteral("Format"), QString::fromLatin1(FilterOf(target.format).key));
    const bool picture = target.format == CurveFileFormat::Png || target.format == CurveFileFormat::Svg;
    Status->setText(Q(CurveSession::SavedText(target.path.toStdString(), picture)));
    return target.format == CurveFileFormat::Csv || target.format == CurveFileFormat::CsvGerman;
}

void CurveWindow::CopyDiagram()
{
    QImage image(PictureSize, QImage::Format_RGB32);
    // A new QImage holds undefined pixels, and the format has no transparency, so the ground is
    // painted first.
    image.fill(Qt::white);
    QPainter painter(&image);
    plot::IntensityPlot(PictureContent(), fontFamily_).paint(painter, QRectF(QPointF(0, 0), QSizeF(PictureSize)));
    // The painter has to let go of the image before it is handed to the clipboard.
    painter.end();
    QGuiApplication::clipboard()->setImage(image);
    Status->setText(QStringLiteral("Diagramm als Bild kopiert"));
}

// Copies the selected rows, or all of them without a selection, as lines with a tab between the
// two columns, which spreadsheets take as cells. The numbers are the texts the table shows.
void CurveWindow::CopyTable() const
{
    const Series* chosen = Chosen();
    if (chosen == nullptr)
        return;
    std::vector<int> rows;
    for (const QModelIndex& index : Table->selectionModel()->selectedIndexes())
        rows.push_back(index.row());
    // The selection lists cells, not rows, in no dependable order. Rows 4 and 1 selected may
    // arrive as 4, 4, 1, 1; sorting and removing repeats leaves 1, 4.
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    if (rows.empty())
        for (int row = 0; row < tableModel_->rowCount({}); ++row)
            rows.push_back(row);
    QString text = tableModel_->headerData(0, Qt::Horizontal, Qt::DisplayRole).toString() + QLatin1Char('\t') +
                   tableModel_->headerData(1, Qt::Horizontal, Qt::DisplayRole).toString() + QLatin1Char('\n');
    for (int row : rows)
        text += tableModel_->Text(row, 0) + QLatin1Char('\t') + tableModel_->Text(row, 1) + QLatin1Char('\n');
    QGuiApplication::clipboard()->setText(text);
}

// Lays out one page in the units of the given rectangle: the diagram in the upper 55 percent, then
// heading and evaluation, then the table. Each block starts where the text above it ended, so long
// lines push the table down.
void CurveWindow::PaintPage(QPainter& painter, const QRectF& page) const
{
    const QRectF diagram(page.topLeft(), QSizeF(page.width(), page.height() * 0.55));
    plot::IntensityPlot(PictureContent(), fontFamily_).paint(painter, diagram);
    const Series* chosen = Chosen();
    if (chosen == nullptr)
        return;
    // The table below in as many columns as its rows need, in a type the
    // page's width allows.
    const double unit = plot::style::UnitOf(plot::FromQt(diagram));
    const draw::Font font = plot::style::FontOf(fontFamily_.toStdString(), 1.15 * unit);
    const draw::Font bold = plot::style::FontOf(fontFamily_.toStdString(), 1.15 * unit, true);
    draw::QtCanvas canvas(painter);
    const auto text = [&](QPointF at, unsigned alignment, const QString& words) {
        return plot::style::DrawText(canvas, plot::FromQt(at), alignment, words.toStdString());
    };
    canvas.Save();
    canvas.SetPen(draw::Pen(plot::style::Ink));
    double y = diagram.bottom() + unit;
    canvas.SetFont(bold);
    const QString heading = QString::fromStdString(FixedSettingsText(*chosen)) + QStringLiteral(" \u2013 ") +
                            MaximumLabel->text();
    y = text(QPointF(page.left(), y), draw::AlignLeft | draw::AlignTop, heading).bottom();
    canvas.SetFont(font);
    y = text(QPointF(page.left(), y + 0.3 * unit), draw::AlignLeft | draw::AlignTop, EvaluationLabel->text()).bottom() +
        unit;
    const double row = plot::style::LineHeight(canvas, font);
    // One line is kept for the column headings: 300 of height left with rows of 12 hold 25 lines,
    // hence 24 points. A page without room still counts one row, which keeps the divisions below
    // from dividing by zero.
    const int perColumn = std::max(1, static_cast<int>((page.bottom() - y) / row) - 1);
    // A model of its own, because tableModel_ is filled only while the table is visible on screen.
    SeriesTableModel model(nullptr);
    model.SetRows(session_);
    const int rows = model.rowCount({});
    // At most six columns in a readable type; a longer series is cut short
    // with a note, the CSV file holds it whole.
    constexpr int MostColumns = 6;
    // Division rounded up: 100 points at 24 per column need 5 columns. An empty series gives 0,
    // raised to 1 so that the headings still appear.
    const int columns = std::clamp((rows + perColumn - 1) / perColumn, 1, MostColumns);
    // With 200 points and 6 columns of 24 there are 144 places. One is given up for the note, so
    // 143 are printed and the note speaks of 57 more.
    const int printed = std::min(rows, columns * perColumn - (rows > columns * perColumn ? 1 : 0));
    // Fewer than four columns still get a quarter of the width each, which keeps the numbers of a
    // pair close together on a wide page.
    const double width = page.width() / std::max(columns, 4);
    // Right edges lie at 45 and 95 percent of the column, each less one unit, so both numbers
    // align on their last digit.
    const auto line = [&](double x, double top, const QString& value, const QString& intensity) {
        text(QPointF(x + 0.45 * width - unit, top), draw::AlignRight | draw::AlignTop, value);
        text(QPointF(x + 0.95 * width - unit, top), draw::AlignRight | draw::AlignTop, intensity);
    };
    for (int c = 0; c < columns; ++c) {
        const double x = page.left() + c * width;
        canvas.SetFont(bold);
        line(x, y, model.headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(),
             model.headerData(1, Qt::Horizontal, Qt::DisplayRole).toString());
        canvas.SetFont(font);
        // The last column may end early, hence the second condition. Row 0 stands one line below
        // the heading, hence r + 1.
        for (int r = 0; r < perColumn && c * perColumn + r < printed; ++r)
            line(x, y + (r + 1) * row, model.Text(c * perColumn + r, 0), model.Text(c * perColumn + r, 1));
    }
    if (printed < rows)
        text(QPointF(page.left() + (columns - 1) * width, y + perColumn * row), draw::AlignLeft | draw::AlignTop,
             QStringLiteral("\u2026 und %1 weitere Punkte (alle in der CSV-Datei)").arg(rows - printed));
    canvas.Restore();
}

void CurveWindow::PrintWithDialog()
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setDocName(QStringLiteral("Messkurve"));
    QPrintDialog dialog(&printer, this);
    dialog.setWindowTitle(QStringLiteral("Messkurve drucken"));
    if (dialog.exec() != QDialog::Accepted)
        return;
    QPainter painter;
    // Fails when the printer or its output cannot be opened; nothing has been drawn by then.
    if (!painter.begin(&printer)) {
        QMessageBox::warning(this, QStringLiteral("Messkurve drucken"),
                             QStringLiteral("Der Drucker lie\u00DF sich nicht ansprechen."));
        return;
    }
    // Lay out in points, scaled to the printer's resolution.
    const QRectF page = printer.pageRect(QPrinter::DevicePixel);
    // At 600 dots per inch the scale is 8.33, so a printable width of 4800 dots becomes 576
    // points, and PaintPage need not know the resolution.
    const double scale = printer.resolution() / 72.0;
    painter.scale(scale, scale);
    PaintPage(painter, QRectF(0, 0, page.width() / scale, page.height() / scale));
    // Ending the painter closes the print job, so the status line speaks only afterwards.
    painter.end();
    Status->setText(QStringLiteral("Gedruckt"));
}

}  // namespace beugung
