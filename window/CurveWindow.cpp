#include "CurveWindow.h"

#include "CurvePlotWidget.h"
#include "Unit1.h"

#include "Intensity.h"
#include "IntensityPlot.h"
#include "PictureWriter.h"
#include "Resources.h"
#include "SafeFile.h"

#include <QBuffer>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFile>
#include <QFileDialog>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QStandardPaths>
#include <QTimer>
#include <QVBoxLayout>

namespace beugung {

namespace {

QString Q(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

// Intensity in the units of the readout.
double Readout(double intensity) { return intensity / static_cast<double>(ReadoutDivisor); }

// How often the progress bar follows the worker: often enough to look
// smooth, rare enough to cost nothing.
constexpr int ProgressIntervalMs = 100;

// The pictures' size: that of the command line's diagrams.
constexpr QSize PictureSize(1200, 900);

}  // namespace

CurveWindow::CurveWindow(TForm1& form) : form_(form), fontFamily_(resources::RegisterFonts())
{
    setWindowTitle(QStringLiteral("Messkurve \u2013 Elektronenbeugung"));
    setWindowIcon(resources::ApplicationIcon());
    // The program ends with its main window, whatever this one does.
    setAttribute(Qt::WA_QuitOnClose, false);

    Plot = new CurvePlotWidget(fontFamily_, this);
    ComputeButton = new QPushButton(QStringLiteral("Kurve berechnen"), this);
    CancelButton = new QPushButton(QStringLiteral("Abbrechen"), this);
    Progress = new QProgressBar(this);
    MeanBox = new QCheckBox(QStringLiteral("zeitlich gemittelt"), this);
    ClearButton = new QPushButton(QStringLiteral("L\u00F6schen"), this);
    SaveButton = new QPushButton(QStringLiteral("Speichern \u2026"), this);
    Status = new QLabel(this);
    Progress->setRange(0, 1);
    Progress->setValue(0);
    Progress->setTextVisible(true);
    ComputeButton->setToolTip(QStringLiteral("berechnet die ganze Kurve der aktuellen Reihe \u00FCber den vollen Bereich"));
    MeanBox->setToolTip(QStringLiteral("zeigt gestrichelt die \u00FCber eine Schwingung gemittelte Intensit\u00E4t der "
                                       "berechneten Kurven"));

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(ComputeButton);
    buttons->addWidget(Progress, 1);
    buttons->addWidget(CancelButton);
    buttons->addSpacing(12);
    buttons->addWidget(MeanBox);
    buttons->addSpacing(12);
    buttons->addWidget(ClearButton);
    buttons->addWidget(SaveButton);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(Plot, 1);
    layout->addWidget(Status);

    // A drag in the space lattice brings a new reading every 15 ms or so;
    // the diagram follows at most 40 times a second, so that redrawing
    // takes little from the simulation and a point still appears without a
    // delay the eye could see.
    refreshTimer_ = new QTimer(this);
    refreshTimer_->setSingleShot(true);
    refreshTimer_->setInterval(RefreshIntervalMs);
    connect(refreshTimer_, &QTimer::timeout, this, [this] { Refresh(false); });
    progressTimer_ = new QTimer(this);
    progressTimer_->setInterval(ProgressIntervalMs);
    connect(progressTimer_, &QTimer::timeout, this, &CurveWindow::UpdateProgress);
    connect(ComputeButton, &QPushButton::clicked, this, &CurveWindow::ComputeCurve);
    connect(CancelButton, &QPushButton::clicked, this, &CurveWindow::CancelCurve);
    connect(ClearButton, &QPushButton::clicked, this, &CurveWindow::ClearSeries);
    connect(SaveButton, &QPushButton::clicked, this, &CurveWindow::SaveWithDialog);
    // Rebuilding takes in the readings the refresh was waiting for; the
    // buttons follow them as after a refresh.
    connect(MeanBox, &QCheckBox::toggled, this, [this] { Refresh(true); });
    connect(&computation_, &CurveComputation::Finished, this, &CurveWindow::OnCurveFinished);

    // Watching, not handling: runs after ComputeIntensity has finished its
    // work, inside the same chain, and changes nothing of the main window.
    form_.OnIntensityComputed = [this] { OnIntensityComputed(); };
    form_.installEventFilter(this);
    // F2 and the context menu's "Messkurve …" are the form's one action.
    form_.SetMeasurementCurveHandler([this] { ShowCurveWindow(); });

    Rebuild(true);
    UpdateButtons();
}

CurveWindow::~CurveWindow()
{
    form_.removeEventFilter(this);
    form_.OnIntensityComputed = nullptr;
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

bool CurveWindow::eventFilter(QObject* watched, QEvent* event)
{
    // "Ende", the close box or Alt+F4 on the main window close this one too.
    if (watched == &form_ && event->type() == QEvent::Close) {
        computation_.Cancel();
        close();
    }
    return QWidget::eventFilter(watched, event);
}

void CurveWindow::ShowCurveWindow()
{
    if (!placed_) {
        // Beside the main window: the right part of its screen.
        const QScreen* screen = form_.screen() ? form_.screen() : QGuiApplication::primaryScreen();
        const QRect available = screen ? screen->availableGeometry() : QRect(0, 0, 1280, 1024);
        const QSize size(std::min(900, available.width() - 40), std::min(640, available.height() - 60));
        resize(size);
        move(available.right() - size.width() - 20, available.top() + 40);
        placed_ = true;
    }
    show();
    raise();
    activateWindow();
}

void CurveWindow::OnIntensityComputed()
{
    ApparatusSetting setting;
    setting.voltage = form_.ScrollBar2->Position();
    setting.incidence = ValueAtPosition(IncidenceSetting, form_.ScrollBar3->Position());
    setting.detector = form_.ScrollBar1->Position();
    setting.surfaceOnly = form_.RadioButton4->Checked();
    const CurveRecorder::Change change = recorder_.Record(setting, form_.Model().Intensity);
    staticPending_ = staticPending_ || change == CurveRecorder::Change::Series;
    if (!refreshTimer_->isActive())
        refreshTimer_->start();
}

void CurveWindow::Refresh(bool staticChanged)
{
    Rebuild(staticChanged);
    UpdateButtons();
}

// Takes in every reading recorded since the last time.
void CurveWindow::Rebuild(bool staticChanged)
{
    refreshTimer_->stop();
    staticChanged = staticChanged || staticPending_;
    staticPending_ = false;
    plot::PlotContent content;
    const Series* current = recorder_.Current();
    const SettingKind axis = current ? current->axis : SettingKind::Detector;
    const SettingDescription& description = Describe(axis);
    content.kind = axis == SettingKind::Detector ? plot::PlotKind::Polar : plot::PlotKind::Cartesian;
    content.title = Q(description.plotTitle);
    content.subtitle = QStringLiteral("Messreihen: jede Ablesung ein Punkt, der Kreis die aktuelle");
    content.xLabel = Q(description.label) + QStringLiteral(" in ") + Q(description.unitName);
    content.yLabel = QStringLiteral("Intensit\u00E4t");
    content.xMin = Shown(description, description.min);
    content.xMax = Shown(description, description.max);
    content.dashedLegend = QStringLiteral("zeitlich gemittelt");
    content.segmentStrokes = true;
    if (current && axis == SettingKind::Detector)
        content.beamAngle = current->fixed.incidence;

    const auto add = [&](const Series& series) {
        const bool live = &series == current;
        if (!series.computed.empty()) {
            plot::PlotCurve computed;
            computed.colorIndex = series.colorIndex;
            for (const ComputedPoint& p : series.computed)
                computed.points.emplace_back(Shown(description, p.value), Readout(p.intensity));
            content.curves.push_back(std::move(computed));
            if (ShowsMean()) {
                plot::PlotCurve mean;
                mean.colorIndex = series.colorIndex;
                mean.dashed = true;
                for (const ComputedPoint& p : series.computed)
                    mean.points.emplace_back(Shown(description, p.value), Readout(p.meanIntensity));
                content.curves.push_back(std::move(mean));
            }
        }
        plot::PlotCurve measured;
        measured.label = QString::fromStdString(FixedSettingsText(series));
        measured.colorIndex = series.colorIndex;
        measured.pointMarks = true;
        measured.live = live;
        measured.points.reserve(series.measured.size());
        for (const MeasuredPoint& p : series.measured)
            measured.points.emplace_back(Shown(description, p.value), Readout(p.intensity));
        content.curves.push_back(std::move(measured));
    };
    for (const Series& series : recorder_.AllSeries())
        if (series.axis == axis)
            add(series);

    if (current && recorder_.LastSetting()) {
        const ApparatusSetting last = *recorder_.LastSetting();
        const auto at = std::lower_bound(current->measured.begin(), current->measured.end(), ValueOf(last, axis),
                                         [](const MeasuredPoint& p, int v) { return p.value < v; });
        if (at != current->measured.end())
            content.current = QPointF(Shown(description, at->value), Readout(at->intensity));
        content.currentColorIndex = current->colorIndex;
    }
    Plot->SetContent(std::move(content), staticChanged);

    std::size_t points = 0;
    for (const Series& series : recorder_.AllSeries())
        points += series.measured.size();
    if (!Computing()) {
        const std::size_t series = recorder_.AllSeries().size();
        Status->setText((points == 1 ? QStringLiteral("1 Punkt") : QStringLiteral("%1 Punkte").arg(points)) +
                        (series == 1 ? QStringLiteral(" in 1 Reihe") : QStringLiteral(" in %1 Reihen").arg(series)));
    }
}

void CurveWindow::UpdateButtons()
{
    ComputeButton->setEnabled(!Computing() && recorder_.Current() != nullptr);
    CancelButton->setEnabled(Computing());
}

void CurveWindow::ComputeCurve()
{
    const Series* current = recorder_.Current();
    if (current == nullptr)
        return;
    computation_.Start(current->axis, current->fixed);
    Progress->setRange(0, computation_.Total());
    Progress->setValue(0);
    Status->setText(QStringLiteral("Berechne die Kurve bei ") + QString::fromStdString(FixedSettingsText(*current)) +
                    QStringLiteral(" \u2026"));
    progressTimer_->start();
    UpdateButtons();
}

void CurveWindow::CancelCurve()
{
    computation_.Cancel();
    progressTimer_->stop();
    Progress->setValue(0);
    UpdateButtons();
    Rebuild(false);
    Status->setText(QStringLiteral("Berechnung abgebrochen"));
}

void CurveWindow::UpdateProgress()
{
    Progress->setValue(computation_.Done());
}

void CurveWindow::OnCurveFinished(SettingKind axis, const ApparatusSetting& fixed, std::vector<ComputedPoint> points)
{
    progressTimer_->stop();
    Progress->setValue(Progress->maximum());
    recorder_.SetComputed(axis, fixed, std::move(points));
    UpdateButtons();
    Rebuild(true);
}

void CurveWindow::ClearSeries()
{
    computation_.Cancel();
    progressTimer_->stop();
    Progress->setValue(0);
    recorder_.Clear();
    UpdateButtons();
    Rebuild(true);
}

QString CurveWindow::SaveTo(const QString& path, CurveFileFormat format)
{
    // The whole file is made in memory first, so that writing it is one
    // checked step by the same rules as the command line's outputs: a link
    // stays a link, a pipe or device is written into, a file only replaced
    // when the new one is complete, a read-only file left alone.
    QByteArray bytes;
    if (format == CurveFileFormat::Csv || format == CurveFileFormat::CsvGerman) {
        const std::string text = SeriesCsv(recorder_.AllSeries(), format == CurveFileFormat::CsvGerman);
        bytes = QByteArray(text.data(), static_cast<qsizetype>(text.size()));
    } else {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        const plot::IntensityPlot plot(Content(), fontFamily_);
        const QString failure = plot::WritePicture(
            plot, format == CurveFileFormat::Svg ? plot::PictureFormat::Svg : plot::PictureFormat::Png, PictureSize,
            buffer);
        if (!failure.isEmpty())
            return failure;
    }
    files::SafeFile file;
    int error = file.Open(QFile::encodeName(path).toStdString());
    if (error == 0)
        error = file.Write(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    if (error == 0)
        error = file.Commit();
    return error == 0 ? QString() : QString::fromStdString(files::SystemErrorText(error));
}

void CurveWindow::SaveWithDialog()
{
    const QString csv = QStringLiteral("CSV mit Komma und Dezimalpunkt (*.csv)");
    const QString csvGerman = QStringLiteral("CSV f\u00FCr deutsche Tabellenkalkulation, Semikolon und "
                                             "Dezimalkomma (*.csv)");
    const QString png = QStringLiteral("PNG-Bild (*.png)");
    const QString svg = QStringLiteral("SVG-Grafik (*.svg)");
    QString filter = csvGerman;
    QString path = QFileDialog::getSaveFileName(
        this, QStringLiteral("Messkurve speichern"),
        QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) + QStringLiteral("/messkurve.csv"),
        QStringList{csvGerman, csv, png, svg}.join(QStringLiteral(";;")), &filter);
    if (path.isEmpty())
        return;
    CurveFileFormat format = CurveFileFormat::CsvGerman;
    QString suffix = QStringLiteral(".csv");
    if (filter == csv) {
        format = CurveFileFormat::Csv;
    } else if (filter == png) {
        format = CurveFileFormat::Png;
        suffix = QStringLiteral(".png");
    } else if (filter == svg) {
        format = CurveFileFormat::Svg;
        suffix = QStringLiteral(".svg");
    }
    if (!path.endsWith(suffix, Qt::CaseInsensitive))
        path += suffix;
    const QString failure = SaveTo(path, format);
    Status->setText(failure.isEmpty() ? QStringLiteral("Gespeichert: ") + path
                                      : QStringLiteral("Nicht gespeichert: ") + failure);
}

}  // namespace beugung
