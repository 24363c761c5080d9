/*
 * Runs the window "Messkurve": session_ holds the series and decides what is allowed, and the code
 * here carries its state to the controls and the user's actions back to it. A reading from the
 * main window is recorded at once and drawn when refreshTimer_ fires, through Refresh and Rebuild.
 * A computed curve starts in ComputeCurve, is followed by progressTimer_ and arrives in
 * OnCurveFinished; the map runs on its own in MapView but shares the progress bar and the status
 * line. Rebuild writes the idle status, so an action with its own message sets it afterwards.
 * Saving, copying and printing draw afresh instead of grabbing the screen.
 */
#include "CurveWindow.h"

#include "SpokenText.h"
#include "TAccessible.h"

#include "Confirm.h"
#include "ZoomedFont.h"
#include "CurveAnalysis.h"
#include "CurveCursor.h"
#include "CurveTexts.h"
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
#include <QDate>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QRadioButton>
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

// The length is passed along because a string_view need not end in a null character.
QString Q(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

// The status line while nothing is computed: what the picture holds. A map
// shown that stopped before its last point was cancelled.
QString IdleStatus(const CurveSession& session, const MapView* shownMap)
{
    if (shownMap && !shownMap->computing() && shownMap->pointsDone() < shownMap->pointsTotal())
        return Q(CurveSession::MapCancelledText);
    return Q(session.CountText());
}

// A caption with its key letter underlined: '&' before its first
// occurrence, either case.
QString Caption(const curve_texts::Control& control)
{
    // With the key 'b', "Kurve berechnen" becomes "Kurve &berechnen". A key that does not occur in
    // the caption leaves it without an underlined letter.
    QString caption = Q(control.caption);
    if (control.key != 0) {
        const int at = caption.indexOf(QChar::fromLatin1(control.key), 0, Qt::CaseInsensitive);
        if (at >= 0)
            caption.insert(at, QLatin1Char('&'));
    }
    return caption;
}

// Fits widgets whose constructor takes a text and a parent, such as buttons, check boxes and
// labels. The parent owns the result.
template <class Widget>
Widget* Control(const curve_texts::Control& texts, QWidget* parent)
{
    auto* widget = new Widget(Caption(texts), parent);
    if (!texts.tip.empty())
        widget->setToolTip(Q(texts.tip));
    return widget;
}

// How often the progress bar follows the worker: often enough to look
// smooth, rare enough to cost nothing.
constexpr int ProgressIntervalMs = 100;

// The pictures' size: that of the command line's diagrams.
constexpr QSize PictureSize(1200, 900);


// One file format as the save dialog knows it: the line in its list, the ending added to a name
// and the word stored in the settings.
struct FileFilter {
    CurveFileFormat format;
    const char* text;
    const char* suffix;
    const char* key;  // remembered between runs
};
// The order is that of the list in the save dialog. The first entry is also what FilterOf falls
// back to.
constexpr FileFilter Filters[] = {
    {CurveFileFormat::CsvGerman, CsvGermanFile.text, CsvGermanFile.suffix, CsvGermanFile.key},
    {CurveFileFormat::Csv, CsvFile.text, CsvFile.suffix, CsvFile.key},
    {CurveFileFormat::Png, PngFile.text, PngFile.suffix, PngFile.key},
    {CurveFileFormat::Svg, SvgFile.text, SvgFile.suffix, SvgFile.key},
};

// A format without an entry gets the first one, so that callers can use the result unchecked.
const FileFilter& FilterOf(CurveFileFormat format)
{
    for (const FileFilter& filter : Filters)
        if (filter.format == format)
            return filter;
    return Filters[0];
}

// The settings stored between runs: the last folder and format of "Speichern".
QSettings Remembered() { return QSettings(QStringLiteral("Elektronenbeugung"), QStringLiteral("Messkurve")); }

}  // namespace

// The points of the chosen series as CurveSession gives them: the setting
// and the intensity, with the readout's decimal comma; with `withComputed`
// those of the computed curve after them, a third column telling them apart.
class SeriesTableModel : public QAbstractTableModel {
public:
    explicit SeriesTableModel(QObject* parent) : QAbstractTableModel(parent) {}

    // Takes the rows over as they are now; later readings show after the next call. The reset
    // tells the view that its indexes no longer hold, as both rows and columns may change.
    void SetRows(const CurveSession& session, bool withComputed)
    {
        beginResetModel();
        rows_ = session.TableRows(withComputed);
        // The third column names the source of a row, so it appears once a computed point is among
        // them.
        columns_ = std::any_of(rows_.begin(), rows_.end(), [](const CurveTableRow& r) { return r.computed; }) ? 3 : 2;
        heads_ = {Q(session.TableHead(0)), Q(session.TableHead(1)), Q(session.TableHead(2))};
        endResetModel();
    }

    // A table has no rows below a cell, so a valid parent gets 0, as Qt's models expect.
    int rowCount(const QModelIndex& parent) const override
    {
        return parent.isValid() ? 0 : static_cast<int>(rows_.size());
    }
    int columnCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : columns_; }

    QString Text(int row, int column) const
    {
        // The row is not checked here: callers pass one below rowCount, as data does after its own
        // check and the loops of CopyTable and PaintPage do by their bounds.
        const CurveTableRow& r = rows_[static_cast<std::size_t>(row)];
        return Q(column == 0 ? r.value : column == 1 ? r.intensity : CurveSession::SourceText(r));
    }

    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!index.isValid() || static_cast<std::size_t>(index.row()) >= rows_.size())
            return {};
        if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole)
            return Text(index.row(), index.column());
        // Numbers stand at the right so that their digits line up, the source text at the left.
        // The flags are cast to int, the form in which the view reads them from the QVariant.
        if (role == Qt::TextAlignmentRole)
            return int((index.column() == 2 ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter);
        return {};
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (role != Qt::DisplayRole)
            return {};
        // Rows are counted from 1 for the reader, from 0 in the model.
        if (orientation == Qt::Vertical)
            return section + 1;
        // The clamp keeps the lookup inside the three headings: section 3 would give the last one.
        return heads_[static_cast<std::size_t>(std::clamp(section, 0, 2))];
    }

private:
    std::vector<CurveTableRow> rows_;
    int columns_ = 2;
    // Headings of an empty session, so that the table has some before the first SetRows.
    std::array<QString, 3> heads_{Q(CurveSession().TableHead(0)), Q(CurveSession().TableHead(1)),
                                  Q(CurveSession().TableHead(2))};
};

// The order matters: the controls must exist before they are laid out and connected, and the
// listeners come after both because their calls reach the controls. SetZoom needs the focus frame
// and baseFont_. The last two calls fill the window from the session.
CurveWindow::CurveWindow(TForm1Desktop& form) : form_(form), fontFamily_(resources::RegisterFonts())
{
    // "Kurve berechnen" on the worker thread.
    session_.RunWith(&computation_);
    setWindowTitle(Q(curve_texts::WindowTitle));
    setWindowIcon(resources::ApplicationIcon());
    // The program ends with its main window, whatever this one does.
    setAttribute(Qt::WA_QuitOnClose, false);
    // Kept unscaled: SetZoom starts from it, so that repeated zooming does not multiply the
    // factors.
    baseFont_ = font();

    QLabel* seriesLabel = MakeControls();
    LayOut(seriesLabel);
    Connect();
    AddShortcuts();

    // The same frame about the focused control as in the main window.
    FocusFrame = new toolkit::TFocusFrame(this, [](const QWidget*) { return true; });

    // Watching, not handling: runs after ComputeIntensity has finished its
    // work, inside the same chain, and changes nothing of the main window.
    readingListener_ = form_.AddReadingListener([this] { OnIntensityComputed(); });
    // The number returned is what the destructor needs to take the listener off again.
    zoomListener_ = form_.AddZoomListener([this] { SetZoom(form_.CompanionZoom()); });
    // Lets eventFilter see the main window being closed before the main window does.
    form_.installEventFilter(this);
    // F2 and the context menu's "Messkurve …" are the form's one action.
    form_.SetMeasurementCurveHandler([this] { ShowCurveWindow(); });

    SetZoom(form_.Zoom());
    Rebuild(true);
    UpdateButtons();
}

// The controls with their texts from the instrument's table; returns the
// label of "Reihe", which the layout places.
QLabel* CurveWindow::MakeControls()
{
    // All controls are children of this window, which deletes them. Nothing is connected yet, so
    // the settings made here start no action.
    Plot = new CurvePlotWidget(fontFamily_, this);
    Plot->setAccessibleName(Q(curve_texts::DiagramName));
    ComputeButton = Control<QPushButton>(curve_texts::Compute, this);
    CancelButton = Control<QPushButton>(curve_texts::Cancel, this);
    Progress = new QProgressBar(this);
    Progress->setAccessibleName(Q(curve_texts::ProgressName));
    MeanBox = Control<QCheckBox>(curve_texts::Mean, this);
    LogBox = Control<QCheckBox>(curve_texts::Logarithmic, this);
    WholeButton = Control<QPushButton>(curve_texts::Whole, this);
    SeriesBox = new QComboBox(this);
    SeriesBox->setAccessibleName(Q(curve_texts::SeriesName));
    auto* seriesLabel = Control<QLabel>(curve_texts::Series, this);
    // The underlined letter of a label moves the focus to its buddy, here the box.
    seriesLabel->setBuddy(SeriesBox);
    TableButton = Control<QPushButton>(curve_texts::Table, this);
    // Checkable, so that the button reports toggled with its state; the table's visibility follows
    // that in Connect.
    TableButton->setCheckable(true);
    MapButton = Control<QPushButton>(curve_texts::Map, this);
    MapButton->setCheckable(true);
    Map = new MapView(this);
    Map->setAccessibleName(Q(CurveSession::MapName));
    Map->setAccessibleDescription(Q(CurveSession::MapDescription));
    ClearButton = Control<QPushButton>(curve_texts::Clear, this);
    UndoButton = Control<QPushButton>(curve_texts::Undo, this);
    SaveButton = Control<QPushButton>(curve_texts::Save, this);
    PrintButton = Control<QPushButton>(curve_texts::Print, this);
    SideBySideButton = Control<QPushButton>(curve_texts::SideBySide, this);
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

    tableModel_ = new SeriesTableModel(this);
    Table = new QTableView(this);
    Table->setModel(tableModel_);
    Table->setAccessibleName(Q(curve_texts::TableName));
    Table->setSelectionBehavior(QAbstractItemView::SelectRows);
    Table->setSelectionMode(QAbstractItemView::ExtendedSelection);
    Table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The arrow keys move inside it; Tab goes on to the next control instead
    // of walking the cells, which would hold the keyboard in the table.
    Table->setTabKeyNavigation(false);
    Table->horizontalHeader()->setStretchLastSection(true);
    Table->installEventFilter(this);
    // Matches the button, which starts unpressed.
    Table->hide();

    // One step with none done shows an empty bar. A range of 0 to 0 would make Qt show a busy bar
    // instead.
    Progress->setRange(0, 1);
    Progress->setValue(0);
    Progress->setTextVisible(true);

    // The series' names are long; the box shows as much as fits.
    SeriesBox->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    SeriesBox->setMinimumContentsLength(16);
    Table->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);

    return seriesLabel;
}

// Computing above, the view's options, the diagram (or the map) beside the
// table, the lines below, the file and window buttons at the bottom.
void CurveWindow::LayOut(QLabel* seriesLabel)
{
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
    // This box and the map are the two pages of views_. ShowMap finds the page of the diagram as
    // the parent of Plot, so Plot must stay a direct child of the box.
    auto* plotLayout = new QVBoxLayout(plotBox);
    plotLayout->setContentsMargins(4, 4, 4, 4);
    plotLayout->addWidget(Plot);
    views_ = new QStackedWidget(this);
    views_->addWidget(plotBox);
    views_->addWidget(Map);
    splitter_ = new QSplitter(this);
    splitter_->addWidget(views_);
    splitter_->addWidget(Table);
    // Room gained by widening the window goes to the diagram; the table keeps its width.
    splitter_->setStretchFactor(0, 1);
    splitter_->setStretchFactor(1, 0);
    // Neither side can be dragged away to nothing; the table is hidden by its button.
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
}

// The timers, and what each control's event does.
void CurveWindow::Connect()
{
    // A drag in the space lattice brings a new reading every 15 ms or so;
    // the diagram follows at most 40 times a second, so that redrawing
    // takes little from the simulation and a point still appears without a
    // delay the eye could see.
    refreshTimer_ = new QTimer(this);
    // Single-shot: the first new reading starts it, and those arriving until it fires share one
    // redraw.
    refreshTimer_->setSingleShot(true);
    refreshTimer_->setInterval(RefreshIntervalMs);
    connect(refreshTimer_, &QTimer::timeout, this, [this] { Refresh(false); });
    progressTimer_ = new QTimer(this);
    progressTimer_->setInterval(ProgressIntervalMs);
    connect(progressTimer_, &QTimer::timeout, this, &CurveWindow::UpdateProgress);
    connect(ComputeButton, &QPushButton::clicked, this, &CurveWindow::ComputeCurve);
    connect(CancelButton, &QPushButton::clicked, this, &CurveWindow::CancelCurve);
    connect(ClearButton, &QPushButton::clicked, this, &CurveWindow::ClearSeries);
    connect(UndoButton, &QPushButton::clicked, this, &CurveWindow::Undo);
    // The lambda picks the overload without a subject, where a plain member pointer would be
    // ambiguous.
    connect(SaveButton, &QPushButton::clicked, this, [this] { SaveWithDialog(); });
    connect(PrintButton, &QPushButton::clicked, this, &CurveWindow::PrintWithDialog);
    connect(SideBySideButton, &QPushButton::clicked, this, &CurveWindow::PlaceSideBySide);
    connect(WholeButton, &QPushButton::clicked, this, [this] { Plot->ShowWhole(); });
    // The table is shown first because UpdateReadings fills it only while it is visible. Its
    // columns are then measured with the rows in place.
    connect(TableButton, &QPushButton::toggled, this, [this](bool on) {
        Table->setVisible(on);
        UpdateReadings();
        if (on)
            FitTable();
    });
    // Rebuilding takes in the readings the refresh was waiting for; the
    // buttons follow them as after a refresh.
    connect(MeanBox, &QCheckBox::toggled, this, [this](bool on) {
        // The session must know the choice before Refresh asks it for the content.
        session_.ShowsMean = on;
        Refresh(true);
    });
    connect(LogBox, &QCheckBox::toggled, this, [this](bool on) {
        session_.Logarithmic = on;
        // A zoom chosen on the other intensity scale is given up, and the diagram starts again
        // from the whole range.
        Plot->ShowWhole();
        Refresh(true);
    });
    // Qt sends activated for the user's choice, not for setCurrentIndex, so UpdateSeriesBox does
    // not come back here.
    connect(SeriesBox, &QComboBox::activated, this, [this](int index) {
        session_.Choose(static_cast<std::size_t>(index));
        Refresh(true);
        // Up and Down choose without opening the list, which Qt leaves unsaid.
        if (SeriesBox->hasFocus())
            toolkit::Speak(Q(ForTheEar(SeriesBox->itemText(index).toStdString())));
    });
    connect(&computation_, &CurveComputation::Finished, this, &CurveWindow::OnCurveFinished);
    connect(MapButton, &QPushButton::toggled, this, &CurveWindow::ShowMap);
    connect(Map, &MapView::progressed, this, [this](qulonglong done, qulonglong total) {
        Progress->setRange(0, static_cast<int>(total));
        Progress->setValue(static_cast<int>(done));
    });
    connect(Map, &MapView::finished, this, [this] {
        UpdateButtons();
        // While a curve is still being computed the status line keeps speaking of that.
        if (!Computing())
            Status->setText(IdleStatus(session_, views_->currentWidget() == Map ? Map : nullptr));
    });
    // A click in the map sets the voltage, then the detector angle, through
    // the scroll bars, as the user's own two changes would.
    Map->setPickHandler([this](int voltage, int detector) {
        form_.SetVoltageThenDetector(voltage, detector);
    });
    // Moving the cursor changes its line and the spoken description but not the content, so no
    // Rebuild is needed.
    Plot->CursorChanged = [this] { UpdateReadings(); };
    Plot->CursorText = [this](std::size_t index) { return Q(CursorPointText(session_, index)); };
    Plot->ZoomChanged = [this] { UpdateButtons(); };
    Plot->CopyRequested = [this] { CopyDiagram(); };
}

void CurveWindow::AddShortcuts()
{
    // Each shortcut is a child of the window and lives as long as it does.
    const auto shortcut = [this](QKeySequence keys, auto run) {
        auto* s = new QShortcut(keys, this);
        connect(s, &QShortcut::activated, this, run);
    };
    shortcut(QKeySequence::Undo, [this] { Undo(); });
    shortcut(QKeySequence::Save, [this] { SaveWithDialog(); });
    shortcut(QKeySequence::Print, [this] { PrintWithDialog(); });
    // Escape first stops running work if the session says so; pressed with nothing to cancel, it
    // closes the window.
    shortcut(QKeySequence(Qt::Key_Escape), [this] {
        if (CurveSession::OnEscape(Computing(), Map->computing()) == CurveSession::Escape::Cancel)
            CancelCurve();
        else
            close();
    });
    shortcut(QKeySequence(Qt::CTRL | Qt::Key_Plus), [this] { ZoomIn(); });
    // On many keyboards + is Shift and =, so the key without Shift zooms in as well.
    shortcut(QKeySequence(Qt::CTRL | Qt::Key_Equal), [this] { ZoomIn(); });
    shortcut(QKeySequence(Qt::CTRL | Qt::Key_Minus), [this] { ZoomOut(); });
    shortcut(QKeySequence(Qt::CTRL | Qt::Key_0), [this] { ZoomReset(); });
}

// The main window holds callbacks and an event filter that point to this object. They are taken
// off here, or the next reading or zoom would call into a destroyed window.
CurveWindow::~CurveWindow()
{
    form_.removeEventFilter(this);
    form_.RemoveReadingListener(readingListener_);
    form_.RemoveZoomListener(zoomListener_);
    form_.SetMeasurementCurveHandler({});
}

bool CurveWindow::ShowsMean() const
{
    return MeanBox->isChecked();
}

const plot::PlotContent& CurveWindow::Content() const
{
    return Plot->Content();
}

const Series* CurveWindow::Chosen() const
{
    return session_.Chosen();
}

bool CurveWindow::Unsaved() const
{
    return session_.Unsaved();
}

bool CurveWindow::eventFilter(QObject* watched, QEvent* event)
{
    // "Ende", the close box or Alt+F4 on the main window end the program:
    // first the question for unsaved series, then this window closes too.
    if (watched == &form_ && event->type() == QEvent::Close) {
        // Ignoring the event keeps the main window open, and returning true keeps the event from
        // reaching it.
        if (!MayQuit()) {
            event->ignore();
            return true;
        }
        // Both computations are stopped first, so that no more points are computed for a window
        // that is going away.
        session_.CancelComputing();
        Map->cancel();
        close();
    }
    // Caught before the view gets it, because Qt's own handling copies the current cell alone.
    if (watched == Table && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->matches(QKeySequence::Copy)) {
        CopyTable();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// Asks whether unsaved series may be lost; true lets the program end. quitting_ keeps a yes, so
// that a further close event while the program ends does not ask again.
bool CurveWindow::MayQuit()
{
    if (!Unsaved() || quitting_)
        return true;
    // The question belongs to this window if it is on the screen, else to the main window, so that
    // it does not hang on a hidden one.
    QMessageBox box(QMessageBox::Question, Q(curve_texts::Title), Q(curve_texts::QuitQuestion), QMessageBox::NoButton,
                    isVisible() ? this : static_cast<QWidget*>(&form_));
    box.setInformativeText(Q(session_.QuitDetail()));
    QPushButton* save = box.addButton(Caption(curve_texts::QuitSave), QMessageBox::AcceptRole);
    QPushButton* discard = box.addButton(Caption(curve_texts::QuitDiscard), QMessageBox::DestructiveRole);
    QPushButton* cancel = box.addButton(Q(curve_texts::QuitCancel), QMessageBox::RejectRole);
    box.setDefaultButton(save);
    box.setEscapeButton(cancel);
    box.exec();
    if (box.clickedButton() == discard)
        return quitting_ = true;
    // A save that is cancelled, fails or does not hold the series counts as no answer, and the
    // program stays open.
    if (box.clickedButton() == save && SaveSeriesWithDialog())
        return quitting_ = true;
    return false;
}

void CurveWindow::ShowCurveWindow()
{
    // Placed the first time only; later calls leave the window where the user put it.
    if (!placed_) {
        const QScreen* screen = form_.screen() ? form_.screen() : QGuiApplication::primaryScreen();
        const QRect available = screen ? screen->availableGeometry() : QRect(0, 0, 1280, 1024);
        const QRect main = form_.frameGeometry();
        // Beside the main window where the screen leaves room for a usable
        // diagram; else over the right part of the screen.
        const int room = available.right() - main.right() - 8;
        // On a free area of 1920 by 1040 the window gets 1000 by 720 with its left edge at 1919 -
        // 1000 - 20 = 899.
        QSize size(std::min(1000, available.width() - 40), std::min(720, available.height() - 60));
        QPoint at(available.right() - size.width() - 20, available.top() + 40);
        // With the main window ending at 999 the room is 1919 - 999 - 8 = 912. That is at least
        // 560, so the window becomes 904 wide and starts at 1011.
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

// Gives the left part of the screen to the main window and the right part to this one. With 1280
// pixels and a minimum width of 700, this window takes max(640, 716) = 716 and leaves 564; with
// 1920 both get 960.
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
        // setGeometry sets the area inside the frame, so the width of the title bar and borders is
        // measured and taken off the wanted rectangle.
        const QMargins decoration(window.geometry().left() - window.frameGeometry().left(),
                                  window.geometry().top() - window.frameGeometry().top(),
                                  window.frameGeometry().right() - window.geometry().right(),
                                  window.frameGeometry().bottom() - window.geometry().bottom());
        // A maximised window would not keep the size given next.
        window.showNormal();
        window.setGeometry(frame.marginsRemoved(decoration));
    };
    place(form_, QRect(available.left(), available.top(), available.width() - half, available.height()));
    // Fits to the size just set, so it must follow the placing.
    form_.ZoomToFit();
    // QRect::right is the last column inside, hence the + 1: with columns 0 to 1279 and a width of
    // 716 the left edge is 564.
    place(*this, QRect(available.right() + 1 - half, available.top(), half, available.height()));
    // Keeps ShowCurveWindow from moving the window again.
    placed_ = true;
    show();
    raise();
    activateWindow();
}

// Scales type, diagram and focus frame by one factor, held within the range of the zoom steps.
// Reached both from the main window's zoom and from this window's own keys.
void CurveWindow::SetZoom(double factor)
{
    zoom_ = std::clamp(factor, zoom::Smallest, zoom::Largest);
    const QFont font = ZoomedFont(baseFont_, zoom_);
    setFont(font);
    // The label has a font of its own, so it must be given the new size together with the bold
    // type.
    QFont bold = font;
    bold.setBold(true);
    MaximumLabel->setFont(bold);
    Plot->SetScale(zoom_);
    // The frame grows with the zoom but is not made thinner than 3 pixels.
    FocusFrame->SetWidth(std::max(3, zoom::Edge(3, zoom_)));
    // Column widths depend on the type, so a visible table is measured again.
    if (Table->isVisible())
        FitTable();
}

void CurveWindow::ZoomIn() { SetZoom(zoom::Next(zoom_)); }
void CurveWindow::ZoomOut() { SetZoom(zoom::Previous(zoom_)); }
void CurveWindow::ZoomReset() { SetZoom(1.0); }

// Called for every reading of the main window, also many times during a drag, so it just records
// and leaves the drawing to the timer.
void CurveWindow::OnIntensityComputed()
{
    // A change to the list of series touches the still part of the diagram. The flag keeps that
    // until the next Rebuild, even if later readings merely add points.
    if (session_.Record(form_.CurrentSetting(), form_.Model().Intensity) == CurveRecorder::Change::Series)
        staticPending_ = true;
    // A running timer is not restarted: readings that come faster than its interval would push it
    // back again and again, and the diagram would stand still until the drag ends.
    if (!refreshTimer_->isActive())
        refreshTimer_->start();
    if (views_->currentWidget() == Map)
        FollowMap();
}

// The map of the current incidence and mode, the current setting marked.
void CurveWindow::FollowMap()
{
    const ApparatusSetting setting = form_.CurrentSetting();
    // A new map is started only when the session asks for one. Otherwise the mark alone moves,
    // which makes following a drag cheap.
    if (session_.MapNeededFor(setting))
        Map->showMap(setting.incidence, setting.surfaceOnly, setting.innerPotential);
    Map->setCurrent(setting.voltage, setting.detector);
    UpdateButtons();
}

void CurveWindow::ShowMap(bool on)
{
    views_->setCurrentWidget(on ? static_cast<QWidget*>(Map) : Plot->parentWidget());
    if (on) {
        FollowMap();
    } else {
        // A map nobody sees is not computed further. The bar is shared, so the progress it had
        // reached is cleared too.
        Map->cancel();
        session_.ForgetMap();
        Progress->setValue(0);
    }
    UpdateButtons();
}

void CurveWindow::Refresh(bool staticChanged)
{
    Rebuild(staticChanged);
    // After Rebuild, because new content of another kind drops the zoom, on which the button for
    // the whole curve depends.
    UpdateButtons();
}

// Takes in every reading recorded since the last time.
void CurveWindow::Rebuild(bool staticChanged)
{
    // This rebuild takes in what the timer was waiting for, so a pending one would redraw the same
    // again.
    refreshTimer_->stop();
    // Either the caller or a reading since the last time can ask for the still part; the flag is
    // used up here.
    staticChanged = staticChanged || staticPending_;
    staticPending_ = false;
    const Series* chosen = Chosen();

    plot::PlotContent content = session_.Content();
    Plot->SetContent(std::move(content), staticChanged);

    std::vector<CurvePlotWidget::CursorPoint> cursorPoints;
    // Relies on CursorPoints giving nothing when no series is chosen, for chosen is null then.
    for (const plot::Point& p : CursorPoints(session_))
        cursorPoints.push_back({plot::ToQt(p), chosen->colorIndex});
    Plot->SetCursorPoints(std::move(cursorPoints));

    UpdateSeriesBox();
    // Comes after SetContent and SetCursorPoints, because it reads the cursor's text from the
    // content the diagram has composed.
    UpdateReadings();
    // During a computation the line that names it stays.
    if (!Computing())
        Status->setText(IdleStatus(session_, views_->currentWidget() == Map ? Map : nullptr));
}

void CurveWindow::UpdateSeriesBox()
{
    QStringList names;
    for (const std::string& name : session_.SeriesNames())
        names << Q(name);
    const std::optional<std::size_t> chosen = session_.ChosenIndex();
    const int index = chosen ? static_cast<int>(*chosen) : -1;
    // Names are compared first because this runs with every refresh; filling the box anew each
    // time would disturb a list the user has open.
    bool same = SeriesBox->count() == names.size();
    for (int i = 0; same && i < names.size(); ++i)
        same = SeriesBox->itemText(i) == names[i];
    if (!same) {
        const QSignalBlocker quiet(SeriesBox);
        SeriesBox->clear();
        SeriesBox->addItems(names);
    }
    // Set after filling, since Qt selects the first entry when items are added to an empty box. -1
    // shows none.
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
    // Read in words: the formulas and units as a voice says them.
    MaximumLabel->setAccessibleName(Q(ForTheEar(session_.MaximumText())));
    EvaluationLabel->setAccessibleName(Q(ForTheEar(session_.EvaluationText())));
    const plot::PlotContent& shown = Plot->Content();
    const QString cursor = shown.cursor ? Q(CursorLine(shown.cursorText)) : QString();
    CursorLabel->setText(cursor);
    // Hidden when empty, so that no blank line is left under the diagram.
    CursorLabel->setVisible(!cursor.isEmpty());
    // A hidden table is not filled, which saves the work during a drag; its button calls here
    // again when it is shown.
    if (Table->isVisible()) {
        tableModel_->SetRows(session_, true);
        // The columns widen with a third one and with longer numbers.
        const std::pair fitted{tableModel_->columnCount({}), QString::number(tableModel_->rowCount({})).size()};
        // Measuring is left out while the number of columns and the digits of the row count stay.
        // From 99 to 100 rows the digits go from 2 to 3 and the row numbers need more room.
        if (fitted != fittedTable_)
            FitTable();
    }

    Plot->setAccessibleDescription(Q(session_.DiagramDescription(shown)));
}

// Wide enough for every column's contents and heading in the window's type,
// and the scroll bar; the diagram takes the rest. Only widened: a table the
// user dragged wider stays.
void CurveWindow::FitTable()
{
    // Remembers what this fit was made for, so that UpdateReadings can tell when the next one is
    // due.
    fittedTable_ = {tableModel_->columnCount({}), QString::number(tableModel_->rowCount({})).size()};
    const QFontMetrics metrics(Table->font());
    Table->verticalHeader()->setDefaultSectionSize(metrics.height() + 6);
    Table->resizeColumnsToContents();
    // The parts beside the columns: row numbers, scroll bar, both edges of the frame and a little
    // air. The columns are added after resizeColumnsToContents has set their widths.
    int width = Table->verticalHeader()->sizeHint().width() + Table->verticalScrollBar()->sizeHint().width() +
                2 * Table->frameWidth() + 4;
    for (int column = 0; column < tableModel_->columnCount({}); ++column)
        width += Table->horizontalHeader()->sectionSize(column);
    Table->setMinimumWidth(width);
    if (Table->width() < width) {
        const int total = splitter_->width();
        // In a splitter 1000 wide with a handle of 5, a table needing 250 leaves 745 to the
        // diagram. The 0 covers a window narrower than the table.
        splitter_->setSizes({std::max(0, total - width - splitter_->handleWidth()), width});
    }
}

void CurveWindow::UpdateButtons()
{
    // The session decides from its series and the two kinds of running work. The zoom is known to
    // the diagram alone, so that button asks Plot.
    const CurveSession::Buttons enabled = session_.Enabled(Computing(), Map->computing());
    ComputeButton->setEnabled(enabled.compute);
    CancelButton->setEnabled(enabled.cancel);
    UndoButton->setEnabled(enabled.undo);
    WholeButton->setEnabled(Plot->Zoomed());
    ClearButton->setEnabled(enabled.clear);
}

// Starts the computation for the chosen series; if the session declines, nothing on the screen
// changes. The total is read after the start, when the runner knows its number of points.
void CurveWindow::ComputeCurve()
{
    if (!session_.StartComputing())
        return;
    const Series* series = Chosen();
    Progress->setRange(0, session_.Runner().Total());
    Progress->setValue(0);
    Status->setText(Q(CurveSession::ComputingText(*series)));
    progressTimer_->start();
    UpdateButtons();
}

void CurveWindow::CancelCurve()
{
    // One button serves both computations, and the session decides which of them it stops. When
    // that is the map, a curve being computed goes on.
    if (CurveSession::WhatCancels(Map->computing()) == CurveSession::Cancelled::Map) {
        Map->cancel();  // held: the same map starts again only when asked for
        UpdateButtons();
        Status->setText(Q(CurveSession::MapCancelledText));
        return;
    }
    session_.CancelComputing();
    progressTimer_->stop();
    Progress->setValue(0);
    UpdateButtons();
    Rebuild(false);
    // Set last, because Rebuild has just written the idle status.
    Status->setText(Q(CurveSession::CancelledText));
}

void CurveWindow::UpdateProgress()
{
    // The worker counts its points in an atomic, read here by the timer, so it need not send a
    // signal for each point.
    Progress->setValue(session_.Runner().Done());
}

// Receives the worker's points on the window's thread. Axis and settings come back with them,
// because another series may have been chosen while the run went on.
void CurveWindow::OnCurveFinished(SettingKind axis, const ApparatusSetting& fixed, std::vector<ComputedPoint> points)
{
    progressTimer_->stop();
    // The timer may have stopped before it saw the last point, so the bar is filled by hand.
    Progress->setValue(Progress->maximum());
    session_.Finish(axis, fixed, std::move(points));
    UpdateButtons();
    Rebuild(true);
}

void CurveWindow::ClearSeries()
{
    // With no points there is nothing to ask about.
    if (Recorder().PointCount() == 0)
        return;
    if (!ConfirmDiscarding(this, Q(curve_texts::Title), Q(session_.ClearQuestion()), Q(CurveSession::ClearHint),
                           Caption(curve_texts::Clear), Q(curve_texts::ClearNo)))
        return;
    // Clearing stops the computation too.
    progressTimer_->stop();
    Progress->setValue(0);
    // The number of points removed is kept for the message, as the session no longer has them
    // afterwards.
    const std::size_t points = session_.Clear();
    Plot->ShowWhole();
    UpdateButtons();
    Rebuild(true);
    // After Rebuild, which would overwrite it with the idle status.
    Status->setText(Q(CurveSession::ClearedText(points)));
}

// Replaces the session's content by what `fill` puts in. The computation is stopped and the
// session reset first, so that `fill` starts from an empty one and no result of the old run
// arrives in the new.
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
    // With nothing to take back the diagram is left as it is.
    if (!session_.Undo())
        return;
    UpdateButtons();
    // The still part is drawn again, as an undo may touch more than the growing curve.
    Rebuild(true);
}

plot::PlotContent CurveWindow::PictureContent() const
{
    // Starts from the content as shown, with its zoom and cursor, and lets the session turn it
    // into what a picture holds.
    return CurveSession::PictureContent(Content());
}

// Returns an empty text on success, else the reason for the user. Saves what is in view, the map
// or the series.
QString CurveWindow::SaveTo(const QString& path, CurveFileFormat format)
{
    return SaveTo(path, format, CurveSession::SubjectOf(views_->currentWidget() == Map, false));
}

QString CurveWindow::SaveTo(const QString& path, CurveFileFormat format, CurveSession::SaveSubject subject)
{
    // The whole file is made in memory first, so that writing it is one
    // checked step by the same rules as the command line's outputs: a link
    // stays a link, a pipe or device is written into, a file only replaced
    // when the new one is complete, a read-only file left alone.
    QByteArray bytes;
    const bool csv = format == CurveFileFormat::Csv || format == CurveFileFormat::CsvGerman;
    if (subject == CurveSession::SaveSubject::Map) {
        // The map: its picture, or its points once all are computed.
        if (csv) {
            // A table with gaps would pass for a whole map, so the points wait for the last one.
            // The picture can be saved earlier.
            if (Map->computing() || Map->pointsDone() < Map->pointsTotal())
                return Q(CurveSession::MapIncompleteText);
            const bool german = format == CurveFileFormat::CsvGerman;
            // Headings follow the same choice as the number format, so the two do not mix
            // languages.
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
        // Takes its points from the session and not from the diagram, so a zoom does not shorten
        // the file.
        const std::string text = session_.Csv(format == CurveFileFormat::CsvGerman);
        bytes = QByteArray(text.data(), static_cast<qsizetype>(text.size()));
    } else {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        const plot::IntensityPlot plot(PictureContent(), fontFamily_);
        const QString failure = plot::WritePicture(
            plot, format == CurveFileFormat::Svg ? plot::PictureFormat::Svg : plot::PictureFormat::Png, PictureSize,
            buffer);
        // A picture that could not be made ends here, before the target file is opened.
        if (!failure.isEmpty())
            return failure;
    }
    files::SafeFile file;
    // A pipe nobody reads is refused at once: the window must not wait.
    int error = file.Open(QFile::encodeName(path).toStdString(), nullptr, files::SafeFile::ReaderWait::Never);
    // A step runs only if the one before it gave 0, so Commit is reached only after everything was
    // written. The first error is the one reported.
    if (error == 0)
        error = file.Write(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    if (error == 0)
        error = file.Commit();
    // The series count as saved once the file is complete, and only if subject and format hold
    // them; otherwise the question on quitting would be left out too early.
    if (error == 0 && CurveSession::SavesSeries(subject, csv))
        session_.MarkSaved();
    std::error_code ignored;
    // Opening a pipe without waiting gives ENXIO when nobody reads it. Devices can give the same
    // error, so the target's kind is checked before speaking of a missing reader.
    if (error == ENXIO && std::filesystem::is_fifo(file.target(), ignored))
        return QString::fromUtf8(files::SafeFile::NoReaderText);
    return error == 0 ? QString() : QString::fromStdString(files::SystemErrorText(error));
}

// A known ending typed by the user wins over the chosen filter: "kurve.PNG" becomes a picture even
// under a CSV filter. "kurve.csv" is written the German way unless the other CSV filter is chosen.
// Other endings stay part of the name, so "messung.2" keeps its ".2" and gets the filter's suffix
// after it.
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

bool CurveWindow::SaveWithDialog()
{
    return SaveWithDialog(CurveSession::SubjectOf(views_->currentWidget() == Map, false));
}

// For the question on quitting, which is about the series even while the map is in view.
bool CurveWindow::SaveSeriesWithDialog()
{
    return SaveWithDialog(CurveSession::SaveSubject::Series);
}

// True only if the file holds the series, which is what MayQuit needs to know; a map written
// without error need not give true.
bool CurveWindow::SaveWithDialog(CurveSession::SaveSubject subject)
{
    const QString title = Q(CurveSession::SaveTitle(subject));
    // The check is for the series alone; a map can be saved without any reading.
    if (Recorder().PointCount() == 0 && subject == CurveSession::SaveSubject::Series) {
        QMessageBox::information(this, title, Q(CurveSession::NothingToSaveText));
        return false;
    }
    QSettings settings = Remembered();
    QString folder = settings.value(QStringLiteral("Ordner")).toString();
    // The remembered folder may be gone, on a stick for instance. Then the documents folder is
    // tried, and the home folder if that is missing too.
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!QFileInfo(folder).isDir())
        folder = QDir::homePath();
    CurveFileFormat format = CurveFileFormat::CsvGerman;
    const QString key = settings.value(QStringLiteral("Format")).toString();
    // An unknown or missing key matches no entry and leaves the German CSV.
    for (const FileFilter& filter : Filters)
        if (key == QString::fromLatin1(filter.key))
            format = filter.format;

    QFileDialog dialog(this, title, folder);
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
    dialog.selectFile(Q(CurveSession::SaveName(subject)) + QString::fromLatin1(FilterOf(format).suffix));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return false;
    // The user may have changed the filter in the dialog, so it is read back before the name is
    // resolved.
    for (const FileFilter& filter : Filters)
        if (dialog.selectedNameFilter() == QString::fromUtf8(filter.text))
            format = filter.format;
    const SaveTarget target = ResolveSaveTarget(dialog.selectedFiles().constFirst(), format);
    const QFileInfo info(target.path);
    // Asked for the name with its ending: "kurve" may be new while "kurve.csv" exists. A link to a
    // missing file does not count as existing for Qt, hence the second test.
    if (info.exists() || info.isSymLink()) {
        const auto answer = QMessageBox::question(
            this, title,
            QStringLiteral("\u201E%1\u201C gibt es schon. Ersetzen?").arg(info.fileName()),
            QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
        if (answer != QMessageBox::Yes)
            return false;
    }
    const QString failure = SaveTo(target.path, target.format, subject);
    if (!failure.isEmpty()) {
        QMessageBox::warning(this, title,
                             QStringLiteral("\u201E%1\u201C wurde nicht gespeichert: %2").arg(target.path, failure));
        Status->setText(QStringLiteral("Nicht gespeichert: ") + failure);
        return false;
    }
    // Stored after success only, so that a folder that refused the file is not offered next time.
    // The format is the one written, which the typed ending may have changed.
    settings.setValue(QStringLiteral("Ordner"), info.absolutePath());
    settings.setValue(QStringLiteral("Format"), QString::fromLatin1(FilterOf(target.format).key));
    const bool picture = target.format == CurveFileFormat::Png || target.format == CurveFileFormat::Svg;
    Status->setText(Q(CurveSession::SavedText(target.path.toStdString(), picture)));
    toolkit::Speak(Status->text());  // "Gespeichert: …", once
    return CurveSession::SavesSeries(subject, target.format == CurveFileFormat::Csv ||
                                                  target.format == CurveFileFormat::CsvGerman);
}

void CurveWindow::CopyDiagram()
{
    // Painted anew at the size of the saved pictures, so the copy does not depend on the size of
    // the window.
    QImage image(PictureSize, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    plot::IntensityPlot(PictureContent(), fontFamily_).paint(painter, QRectF(QPointF(0, 0), QSizeF(PictureSize)));
    // The painter lets go of the image before the clipboard gets it.
    painter.end();
    QGuiApplication::clipboard()->setImage(image);
    Status->setText(QStringLiteral("Diagramm als Bild kopiert"));
}

// Puts the selected rows, or all of them if none is selected, on the clipboard under a line of
// headings.
void CurveWindow::CopyTable() const
{
    const Series* chosen = Chosen();
    if (chosen == nullptr)
        return;
    std::vector<int> rows;
    for (const QModelIndex& index : Table->selectionModel()->selectedIndexes())
        rows.push_back(index.row());
    // The selection gives one index per cell and in no fixed order: rows 4 and 2 with two columns
    // may come as 4, 4, 2, 2 and become 2, 4.
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    if (rows.empty())
        for (int row = 0; row < tableModel_->rowCount({}); ++row)
            rows.push_back(row);
    const int columns = tableModel_->columnCount({});
    // Tabs between the fields and a line break after each row, so that a spreadsheet puts them
    // into cells.
    const auto line = [&](const auto& field) {
        QString text;
        for (int column = 0; column < columns; ++column)
            text += (column > 0 ? QStringLiteral("\t") : QString()) + field(column);
        return text + QLatin1Char('\n');
    };
    QString text = line([&](int column) { return tableModel_->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString(); });
    for (int row : rows)
        text += line([&](int column) { return tableModel_->Text(row, column); });
    QGuiApplication::clipboard()->setText(text);
}

void CurveWindow::PaintPage(QPainter& painter, const QRectF& page) const
{
    PaintPage(painter, page, session_.LastPrint);
}

// Paints one page: the heading, the diagram in 55 % of the height, the series' lines and the
// table. Everything hangs on `page` and not on a printer, so the same layout comes out on any
// painter.
void CurveWindow::PaintPage(QPainter& painter, const QRectF& page, const CurveSession::PrintRequest& request) const
{
    // Lengths and type sizes are multiples of this unit, taken from the area of the diagram, so
    // the text grows with the page.
    const double unit = plot::style::UnitOf(plot::FromQt(QRectF(page.topLeft(), QSizeF(page.width(), page.height() * 0.55))));
    const draw::Font font = plot::style::FontOf(fontFamily_.toStdString(), 1.15 * unit);
    const draw::Font bold = plot::style::FontOf(fontFamily_.toStdString(), 1.15 * unit, true);
    draw::QtCanvas canvas(painter);
    const auto text = [&](QPointF at, unsigned alignment, const QString& words) {
        return plot::style::DrawText(canvas, plot::FromQt(at), alignment, words.toStdString());
    };
    // Lines that wrap inside the page; returns the bottom of the last.
    const auto paragraph = [&](double top, const draw::Font& type, const std::string& words) {
        canvas.SetFont(type);
        for (const std::string& line : plot::style::WrappedLines(canvas, type, words, page.width()))
            top = text(QPointF(page.left(), top), draw::AlignLeft | draw::AlignTop, QString::fromStdString(line)).bottom();
        return top;
    };
    canvas.Save();
    canvas.SetPen(draw::Pen(plot::style::Ink));
    double top = page.top();
    const std::string heading = CurveSession::PrintHeading(request);
    // Without a heading the diagram starts at the top edge.
    if (!heading.empty())
        top = paragraph(top, font, heading) + 0.5 * unit;
    const QRectF diagram(QPointF(page.left(), top), QSizeF(page.width(), page.height() * 0.55));
    plot::IntensityPlot(session_.PrintContent(request), fontFamily_).paint(painter, diagram);
    const Series* chosen = Chosen();
    // Without a chosen series the page ends after the diagram. The state saved above must be
    // restored on this way out as well.
    if (chosen == nullptr) {
        canvas.Restore();
        return;
    }
    // Below it the series' lines, then the table in as many columns as its
    // rows need, in a type the page's width allows.
    double y = diagram.bottom() + unit;
    const std::vector<std::string> lines = session_.PrintLines();
    // The first line is bold, and from the second on a small gap separates the lines.
    for (std::size_t i = 0; i < lines.size(); ++i)
        y = paragraph(y + (i > 0 ? 0.3 * unit : 0), i == 0 ? bold : font, lines[i]);
    y += unit;
    canvas.SetFont(font);
    const double row = plot::style::LineHeight(canvas, font);
    // One row is taken off for the headings: with 200 units left and rows of 12, 16 fit and 15
    // hold points. At least 1 is kept, because the next steps divide by it.
    const int perColumn = std::max(1, static_cast<int>((page.bottom() - y) / row) - 1);
    // A model of its own, without the computed points, so that the table on the screen is not
    // touched and two columns are enough.
    SeriesTableModel model(nullptr);
    model.SetRows(session_, false);
    const int rows = model.rowCount({});
    // At most six columns in a readable type; a longer series is cut short
    // with a note, the CSV file holds it whole.
    constexpr int MostColumns = 6;
    // Rounded up: 40 rows at 15 per column need (40 + 14) / 15 = 3 columns.
    const int columns = std::clamp((rows + perColumn - 1) / perColumn, 1, MostColumns);
    // If the rows do not fit, the last place is kept for the note: 100 rows in 6 columns of 15
    // print 89, and the note speaks of the other 11.
    const int printed = std::min(rows, columns * perColumn - (rows > columns * perColumn ? 1 : 0));
    // A short table is laid out as if it had four columns, so that its numbers stay close
    // together: on a page 480 wide one column is 120.
    const double width = page.width() / std::max(columns, 4);
    const auto line = [&](double x, double top, const QString& value, const QString& intensity) {
        // Both numbers end at fixed places: with a column of 120 and a unit of 6, the setting at
        // 48 and the intensity at 108.
        text(QPointF(x + 0.45 * width - unit, top), draw::AlignRight | draw::AlignTop, value);
        text(QPointF(x + 0.95 * width - unit, top), draw::AlignRight | draw::AlignTop, intensity);
    };
    for (int c = 0; c < columns; ++c) {
        const double x = page.left() + c * width;
        canvas.SetFont(bold);
        line(x, y, model.headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(),
             model.headerData(1, Qt::Horizontal, Qt::DisplayRole).toString());
        canvas.SetFont(font);
        // Columns are filled from top to bottom, the second starting with row 15 in the example
        // above. The second condition ends the last one early.
        for (int r = 0; r < perColumn && c * perColumn + r < printed; ++r)
            line(x, y + (r + 1) * row, model.Text(c * perColumn + r, 0), model.Text(c * perColumn + r, 1));
    }
    // Stands in the place left free in the last column.
    if (printed < rows)
        text(QPointF(page.left() + (columns - 1) * width, y + perColumn * row), draw::AlignLeft | draw::AlignTop,
             Q(CurveSession::MorePointsText(static_cast<std::size_t>(rows - printed))));
    canvas.Restore();
}

// Asks for the particulars of the printout, starting from those of the last one. Gives nothing
// when cancelled, and LastPrint then stays as it was.
std::optional<CurveSession::PrintRequest> CurveWindow::AskPrintRequest()
{
    CurveSession::PrintRequest request = session_.LastPrint;
    // Today's date is a proposal for an empty field; a date entered earlier comes back unchanged.
    if (request.date.empty())
        request.date = QDate::currentDate().toString(QStringLiteral("d.M.yyyy")).toStdString();
    QDialog dialog(this);
    dialog.setObjectName(QStringLiteral("Druckangaben"));
    dialog.setWindowTitle(Q(curve_texts::PrintTitle));
    auto* form = new QFormLayout;
    // Adds one labelled line to the form. The label's key letter leads to its field, and both
    // belong to the dialog.
    const auto field = [&](const curve_texts::Control& label, const std::string& value, const char* name) {
        auto* edit = new QLineEdit(Q(value), &dialog);
        edit->setObjectName(QString::fromLatin1(name));
        auto* caption = new QLabel(Caption(label), &dialog);
        caption->setBuddy(edit);
        form->addRow(caption, edit);
        return edit;
    };
    QLineEdit* name = field(curve_texts::PrintName, request.name, "Name");
    QLineEdit* group = field(curve_texts::PrintGroup, request.group, "Klasse");
    QLineEdit* date = field(curve_texts::PrintDate, request.date, "Datum");
    // Radio buttons with the same parent exclude each other in Qt, so reading one of them below is
    // enough.
    auto* chosen = new QRadioButton(Q(curve_texts::PrintChosen), &dialog);
    auto* along = new QRadioButton(Q(curve_texts::PrintAlong), &dialog);
    chosen->setObjectName(QStringLiteral("NurGewaehlte"));
    along->setObjectName(QStringLiteral("AlleDerAchse"));
    (request.allAlongAxis ? along : chosen)->setChecked(true);
    auto* which = new QVBoxLayout;
    which->addWidget(chosen);
    which->addWidget(along);
    form->addRow(new QLabel(Q(curve_texts::PrintWhich), &dialog), which);
    auto* buttons = new QDialogButtonBox(&dialog);
    buttons->addButton(Caption(curve_texts::PrintOk), QDialogButtonBox::AcceptRole)->setDefault(true);
    buttons->addButton(Q(curve_texts::PrintCancel), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    auto* layout = new QVBoxLayout(&dialog);
    layout->addLayout(form);
    layout->addWidget(buttons);
    name->setFocus();
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    // Read while the dialog still exists, since its fields go with it on return.
    request.name = name->text().trimmed().toStdString();
    request.group = group->text().trimmed().toStdString();
    request.date = date->text().trimmed().toStdString();
    request.allAlongAxis = along->isChecked();
    // Kept for the next dialog and for PaintPage without a request.
    session_.LastPrint = request;
    return request;
}

// Asks for the particulars first, then for the printer; cancelling either prints nothing.
// Particulars accepted in the first dialog are kept even if the second is cancelled.
void CurveWindow::PrintWithDialog()
{
    const std::optional<CurveSession::PrintRequest> request = AskPrintRequest();
    if (!request)
        return;
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setDocName(QStringLiteral("Messkurve"));
    QPrintDialog dialog(&printer, this);
    dialog.setWindowTitle(QStringLiteral("Messkurve drucken"));
    if (dialog.exec() != QDialog::Accepted)
        return;
    QPainter painter;
    // Fails, for instance, when the printer cannot be opened; nothing has been painted then.
    if (!painter.begin(&printer)) {
        QMessageBox::warning(this, QStringLiteral("Messkurve drucken"),
                             QStringLiteral("Der Drucker lie\u00DF sich nicht ansprechen."));
        return;
    }
    // Lay out in points, scaled to the printer's resolution.
    const QRectF page = printer.pageRect(QPrinter::DevicePixel);
    // At 600 dots per inch the factor is 600 / 72 = 8.33, and a printable width of 4800 dots
    // becomes 576 points.
    const double scale = printer.resolution() / 72.0;
    painter.scale(scale, scale);
    // The page starts at 0, 0 because the painter's origin is already the corner of the printable
    // area.
    PaintPage(painter, QRectF(0, 0, page.width() / scale, page.height() / scale), *request);
    // Ending the painter finishes the print job, so the message comes after it.
    painter.end();
    Status->setText(QStringLiteral("Gedruckt"));
}

}  // namespace beugung
