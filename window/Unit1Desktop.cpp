// What only the desktop window has: its icon, fonts and pictures compiled
// in, zoom for projectors, full screen, the context menu with its shortcuts,
// the focus frame, and what screen readers need beyond the controls' names.
// PrepareWindow, CompleteWindow and TForm1::SetToneOn are the desktop's part
// of TForm1 itself; the rest is TForm1Desktop.
#include "Unit1Desktop.h"

#include "FormLayout.h"
#include "InnerPotentialPage.h"
#include "Refraction.h"
#include "Resources.h"
#include "Zoom.h"
#include "TAccessible.h"
#include "TFocusFrame.h"
#include "TZoomStyle.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTextBrowser>
#include <QVBoxLayout>
#include <QFont>
#include <QGuiApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QMenu>
#include <QScreen>
#include <QSettings>
#include <QShortcut>
#include <QStyle>
#include <QTranslator>

#include <algorithm>
#include <cmath>
#include <utility>

using namespace toolkit;

namespace {

// "Vergrößern" and "Verkleinern", in the menu and as keys, only where they
// would act: not at the largest and the smallest step, nor beyond them at a
// fitted or started zoom, where they would go the other way.
void EnableZoomSteps(QAction* enlarge, QAction* reduce, double zoom)
{
    enlarge->setEnabled(zoom::CanEnlarge(zoom));
    reduce->setEnabled(zoom::CanReduce(zoom));
}

// A disabled action gives its keys up to the focused control, and a readout
// would type the keypad's plus or minus (Ctrl with a keypad key is text to
// it). Meanwhile a shortcut of the window takes them and does nothing.
void KeepKeysWhileDisabled(QWidget* window, QAction* action)
{
    auto* keep = new QShortcut(window);
    keep->setKeys(action->shortcuts());
    keep->setContext(action->shortcutContext());
    keep->setEnabled(!action->isEnabled());
    QObject::connect(action, &QAction::enabledChanged, keep, [keep](bool enabled) { keep->setEnabled(!enabled); });
}

// The program's choices for the next start: ~/.config/<program>.conf.
QSettings ProgramSettings()
{
    return QSettings(QSettings::UserScope, QCoreApplication::applicationName());
}

const QString ToneKey = QStringLiteral("Ton");

}  // namespace

void TForm1::PrepareWindow()
{
    setWindowIcon(beugung::resources::ApplicationIcon());
    // The controls take the family from the form when they are made.
    setFont(QFont(beugung::resources::RegisterFonts()));
    decimalSeparator_ = QLocale().decimalPoint().toStdString();
    toolkit::InstallAccessibility();
}

void TForm1::CompleteWindow()
{
    Image1->SetPicture(&beugung::resources::CrystalPixmap);
    Image2->SetPicture(&beugung::resources::InfoPagePixmap);
    Image2->setAccessibleDescription(beugung::resources::InfoPageText());
    // The scrolling frame around the panels.
    QWidget* viewport = ClientArea()->parentWidget();
    ClientArea()->setAccessibleName(QStringLiteral("Versuch"));
    viewport->setAccessibleName(QStringLiteral("Sichtbarer Ausschnitt"));
    viewport->parentWidget()->setAccessibleName(QStringLiteral("Fensterinhalt"));
}

void TForm1::SetToneOn(bool on)
{
    Tone.SetEnabled(on);
    QSettings settings = ProgramSettings();
    settings.setValue(ToneKey, on);
}

TForm1Desktop::TForm1Desktop(bool tracing) : TForm1(tracing)
{
    CreateActions();
    KeepKeysWhileDisabled(this, ZoomInAction);
    KeepKeysWhileDisabled(this, ZoomOutAction);
    EnableZoomSteps(ZoomInAction, ZoomOutAction, Zoom());
    FocusFrame = new TFocusFrame(ClientArea(), [](const QWidget* w) {
        return qobject_cast<const TScrollBar*>(w) || qobject_cast<const TButton*>(w) ||
               qobject_cast<const TRadioButton*>(w) || qobject_cast<const TEdit*>(w);
    });
}

TForm1Desktop::~TForm1Desktop()
{
    // The controls outlive the members; none may keep the zoom style.
    if (zoomStyle_)
        for (QWidget* control : findChildren<QWidget*>())
            if (control->style() == zoomStyle_.get())
                control->setStyle(nullptr);
}

void ShowMainWindow(TForm1Desktop& form)
{
    QRect restored(layout::RestoredLeft, layout::RestoredTop, layout::RestoredWidth, layout::RestoredHeight);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        restored = restored.intersected(screen->availableGeometry());
    form.setGeometry(restored);
    form.showMaximized();
    form.activateWindow();
}

// --- Zoom, full screen, context menu ---------------------------------------

void TForm1Desktop::SetZoom(double factor)
{
    fitting_ = false;
    ApplyZoom(std::clamp(factor, zoom::Smallest, zoom::Largest));
}

void TForm1Desktop::ZoomIn() { SetZoom(zoom::Next(Zoom())); }
void TForm1Desktop::ZoomOut() { SetZoom(zoom::Previous(Zoom())); }
void TForm1Desktop::ZoomReset() { SetZoom(1.0); }

void TForm1Desktop::ZoomToFit()
{
    fitting_ = true;
    ApplyZoom(zoom::Fit(QSize(layout::ClientWidth, layout::ClientHeight), size()));
}

void TForm1Desktop::resizeEvent(QResizeEvent* event)
{
    TForm1::resizeEvent(event);
    if (fitting_) {
        const double fitted = zoom::Fit(QSize(layout::ClientWidth, layout::ClientHeight), size());
        if (fitted != Zoom())
            ApplyZoom(fitted);
    }
}

void TForm1Desktop::ApplyZoom(double zoom)
{
    // Only the look changes: places, sizes, fonts, line widths. Nothing here
    // sets a position, a selection, a text or the focus, so no handler runs.
    // The style in use stays alive until no control uses it any more.
    std::unique_ptr<TZoomStyle> previousStyle;
    if (zoom == 1.0)
        previousStyle = std::move(zoomStyle_);
    else if (!zoomStyle_ || zoomStyle_->Zoom() != zoom)
        previousStyle = std::exchange(zoomStyle_, std::make_unique<TZoomStyle>(QApplication::style()->name(), zoom));
    const int line = std::max(1, zoom::Edge(1, zoom));  // a one-pixel line of the design

    ClientArea()->setFixedSize(zoom::Edge(layout::ClientWidth, zoom), zoom::Edge(layout::ClientHeight, zoom));
    // Places and fonts as at the start, only at this zoom.
    PlaceControls(zoom);
    // A window of its own, which takes no font from the form; the menu is
    // read from as far away as the rest.
    ContextMenu->setFont(font());
    // What only Qt's controls need: the style's sizes and the widths of lines.
    for (const auto& def : layout::Controls) {
        QWidget* control = ControlNamed(def.name);
        if (qobject_cast<TScrollBar*>(control) || qobject_cast<TButton*>(control) || qobject_cast<TRadioButton*>(control))
            control->setStyle(zoomStyle_.get());  // nullptr: the application's style again
        if (auto* image = qobject_cast<TImage*>(control))
            image->SetZoom(zoom);
        else if (auto* shape = qobject_cast<TShape*>(control))
            shape->SetPenWidth(line);
        else if (auto* edit = qobject_cast<TEdit*>(control))
            edit->SetBorderWidth(line);
        else if (auto* panel = qobject_cast<TPanel*>(control)) {
            panel->SetBevelWidth(line);
            // Zoomed, panels land on fractions of a scaled screen's pixels;
            // at 100 % the window keeps its designed pixels.
            panel->SetBevelInside(zoom != 1.0);
        }
    }
    ProgressBar1->SetFrameWidth(line);
    FocusFrame->SetWidth(std::max(3, zoom::Edge(3, zoom)));
    PaintBox2->update();
    EnableZoomSteps(ZoomInAction, ZoomOutAction, zoom);
    // A copy: a listener may add or remove listeners.
    const auto listeners = zoomListeners_;
    for (const auto& [number, listener] : listeners)
        listener();
}

int TForm1Desktop::AddZoomListener(std::function<void()> listener)
{
    zoomListeners_.emplace_back(nextZoomListener_, std::move(listener));
    return nextZoomListener_++;
}

void TForm1Desktop::RemoveZoomListener(int number)
{
    std::erase_if(zoomListeners_, [number](const auto& entry) { return entry.first == number; });
}

double TForm1Desktop::CompanionZoom() const
{
    return FitsToWindow() ? std::max(1.0, Zoom()) : Zoom();
}

void TForm1Desktop::ToggleFullScreen()
{
    if (isFullScreen()) {
        LeaveFullScreen();
        return;
    }
    restoreMaximized_ = isMaximized();
    showFullScreen();
}

void TForm1Desktop::LeaveFullScreen()
{
    if (!isFullScreen())
        return;
    if (restoreMaximized_)
        showMaximized();
    else
        showNormal();
}

void TForm1Desktop::changeEvent(QEvent* event)
{
    TForm1::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange) {
        // Escape leaves full screen and is otherwise free for the controls.
        LeaveFullScreenAction->setEnabled(isFullScreen());
        FullScreenAction->setChecked(isFullScreen());
    }
}

void TForm1Desktop::SetMeasurementCurveHandler(std::function<void()> open)
{
    openMeasurementCurve_ = std::move(open);
    MeasurementCurveAction->setEnabled(bool(openMeasurementCurve_));
}

void TForm1Desktop::SetWorksheetHandler(std::function<void()> open)
{
    openWorksheet_ = std::move(open);
    WorksheetAction->setEnabled(bool(openWorksheet_));
}

void TForm1Desktop::CreateActions()
{
    auto action = [this](const char* text, QList<QKeySequence> keys, auto run) {
        auto* a = new QAction(QString::fromUtf8(text), this);
        a->setShortcuts(keys);
        a->setShortcutContext(Qt::WindowShortcut);
        connect(a, &QAction::triggered, this, run);
        addAction(a);  // the shortcuts work without the menu
        return a;
    };
    MeasurementCurveAction = action("Messkurve …", {QKeySequence(Qt::Key_F2)}, [this] {
        if (openMeasurementCurve_)
            openMeasurementCurve_();
    });
    MeasurementCurveAction->setEnabled(false);
    // F4, as F3 is the tone's: a function key reaches the form from every control.
    WorksheetAction = action("Aufgaben …", {QKeySequence(Qt::Key_F4)}, [this] {
        if (openWorksheet_)
            openWorksheet_();
    });
    WorksheetAction->setEnabled(false);
    // Ctrl+Plus as the layout gives it: with Shift on "=" (Qt also matches the
    // keypad's plus to it), and Ctrl+= without Shift.
    ZoomInAction = action("Vergrößern", {QKeySequence(Qt::CTRL | Qt::Key_Plus), QKeySequence(Qt::CTRL | Qt::Key_Equal)},
                          [this] { ZoomIn(); });
    ZoomOutAction = action("Verkleinern", {QKeySequence(Qt::CTRL | Qt::Key_Minus)}, [this] { ZoomOut(); });
    ZoomResetAction = action("Originalgröße", {QKeySequence(Qt::CTRL | Qt::Key_0)}, [this] { ZoomReset(); });
    ZoomFitAction = action("An Fenster anpassen", {QKeySequence(Qt::CTRL | Qt::Key_F)}, [this] { ZoomToFit(); });
    FullScreenAction = action("Vollbild", {QKeySequence(Qt::Key_F11)}, [this] { ToggleFullScreen(); });
    FullScreenAction->setCheckable(true);
    // The same as clicking "Info": its handler runs.
    InfoAction = action("Info", {QKeySequence(Qt::Key_F1)}, [this] { Button4->Click(); });
    LeaveFullScreenAction = action("Vollbild beenden", {QKeySequence(Qt::Key_Escape)}, [this] { LeaveFullScreen(); });
    LeaveFullScreenAction->setEnabled(false);
    // F3 beside F1 and F2: a function key reaches the form from every control
    // (the readouts take letters, Ctrl+T belongs to the browser), and no
    // screen reader needs it without its own modifier.
    ToneAction = action("Ton", {QKeySequence(Qt::Key_F3)}, [this] { SetToneOn(ToneAction->isChecked()); });
    ToneAction->setCheckable(true);
    ToneAction->setAutoRepeat(false);  // a held key switches once
    if (!toolkit::TTone::DeviceAvailable()) {
        // Said where the entry is, and otherwise nothing changes.
        ToneAction->setText(QStringLiteral("Ton (kein Audiogerät)"));
        ToneAction->setStatusTip(QStringLiteral("Kein Audiogerät gefunden"));
        ToneAction->setToolTip(QStringLiteral("Kein Audiogerät gefunden"));
        ToneAction->setEnabled(false);
    } else if (ProgramSettings().value(ToneKey, false).toBool()) {
        Tone.SetEnabled(true);
        ToneAction->setChecked(true);
    }

    InnerPotentialAction = action("Inneres Potential …", {}, [this] { OpenInnerPotentialDialog(); });
    InnerPotentialPageAction =
        action("Raumgitter und inneres Potential", {}, [this] { OpenInnerPotentialPage(); });

    ContextMenu = new QMenu(this);
    ContextMenu->setFont(font());
    ContextMenu->addAction(MeasurementCurveAction);
    ContextMenu->addAction(WorksheetAction);
    ContextMenu->addSeparator();
    ContextMenu->addActions({ZoomInAction, ZoomOutAction, ZoomResetAction, ZoomFitAction});
    ContextMenu->addSeparator();
    ContextMenu->addActions({FullScreenAction, InfoAction});
    ContextMenu->addSeparator();
    ContextMenu->addAction(ToneAction);
    ContextMenu->addSeparator();
    ContextMenu->addAction(InnerPotentialAction);
    ContextMenu->addAction(InnerPotentialPageAction);
}

void TForm1Desktop::OpenInnerPotentialPage()
{
    if (InnerPotentialPageWindow) {
        InnerPotentialPageWindow->raise();
        InnerPotentialPageWindow->activateWindow();
        return;
    }
    using namespace beugung::resources;
    const auto q = [](std::string_view text) {
        return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())).toHtmlEscaped();
    };
    QString html = "<h2>" + q(InnerPotentialPageTitle) + "</h2>";
    for (const PageSection& section : InnerPotentialPage) {
        html += "<h3>" + q(section.heading) + "</h3>";
        for (std::string_view paragraph : section.paragraphs)
            if (!paragraph.empty())
                html += "<p>" + q(paragraph) + "</p>";
    }
    auto* page = new QDialog(this);
    InnerPotentialPageWindow = page;
    page->setAttribute(Qt::WA_DeleteOnClose);
    page->setWindowTitle(q(InnerPotentialPageTitle));
    page->setFont(font());
    auto* text = new QTextBrowser;
    text->setObjectName(QStringLiteral("InnerPotentialText"));
    text->setHtml(html);
    text->setAccessibleName(q(InnerPotentialPageTitle));
    auto* close = new QDialogButtonBox(QDialogButtonBox::Close);
    connect(close, &QDialogButtonBox::rejected, page, &QDialog::reject);
    connect(page, &QObject::destroyed, this, [this] { InnerPotentialPageWindow = nullptr; });
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(text);
    layout->addWidget(close);
    page->resize(zoom::Edge(640, Zoom()), zoom::Edge(620, Zoom()));
    page->show();
    text->setFocus();
}

void TForm1Desktop::OpenInnerPotentialDialog()
{
    if (InnerPotentialDialog) {
        InnerPotentialDialog->raise();
        InnerPotentialDialog->activateWindow();
        return;
    }
    auto* dialog = new QDialog(this);
    InnerPotentialDialog = dialog;
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowTitle(QStringLiteral("Inneres Potential"));
    dialog->setWindowModality(Qt::WindowModal);
    dialog->setFont(font());

    auto* explanation = new QLabel(QStringLiteral(
        "Im Metall haben die Elektronen die um e\u00B7V\u2080 größere Energie e\u00B7(U + V\u2080): "
        "Sie werden an der Oberfläche gebrochen, und die Maxima des Raumgitters rücken zu kleineren "
        "Spannungen."));
    explanation->setWordWrap(true);

    auto* value = new QDoubleSpinBox;
    value->setObjectName(QStringLiteral("InnerPotentialValue"));
    value->setLocale(QLocale(QLocale::German, QLocale::Germany));
    value->setDecimals(1);
    value->setRange(0.0, beugung::InnerPotentialMax / 10.0);
    value->setSingleStep(0.1);
    value->setSuffix(QStringLiteral(" V"));
    value->setValue(InnerPotential() / 10.0);
    value->setAccessibleName(QStringLiteral("Inneres Potential V\u2080 in Volt"));
    auto* caption = new QLabel(QStringLiteral("Inneres &Potential V\u2080:"));
    caption->setBuddy(value);

    auto* off = new QPushButton(QStringLiteral("&aus"));
    off->setAutoDefault(false);
    connect(off, &QPushButton::clicked, value, [value] { value->setValue(0.0); });
    auto* nickel = new QPushButton(QStringLiteral("&Nickel (Literatur)"));
    nickel->setAutoDefault(false);
    nickel->setToolTip(QStringLiteral("12,9 V: legt das Maximum des Raumgitters auf 54 V wie in der Messung von "
                                      "1927; veröffentlichte Werte für Nickel liegen zwischen etwa 9 und 13,5 V"));
    connect(nickel, &QPushButton::clicked, value,
            [value] { value->setValue(beugung::NickelInnerPotential / 10.0); });

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    connect(dialog, &QDialog::accepted, this, [this, value] {
        const int tenths = static_cast<int>(std::lround(value->value() * 10));
        if (tenths != InnerPotential())
            SetInnerPotential(tenths);
    });
    connect(dialog, &QObject::destroyed, this, [this] { InnerPotentialDialog = nullptr; });

    auto* row = new QHBoxLayout;
    row->addWidget(caption);
    row->addWidget(value, 1);
    auto* choices = new QHBoxLayout;
    choices->addWidget(off);
    choices->addWidget(nickel);
    choices->addStretch(1);
    auto* layout = new QVBoxLayout(dialog);
    layout->addWidget(explanation);
    layout->addLayout(row);
    layout->addLayout(choices);
    layout->addWidget(buttons);
    dialog->resize(zoom::Edge(420, Zoom()), dialog->sizeHint().height());
    dialog->open();
    value->setFocus();
    value->selectAll();
}

void TForm1Desktop::SetToneOn(bool on)
{
    TForm1::SetToneOn(on);
    ToneAction->setChecked(on);
}

void TForm1Desktop::contextMenuEvent(QContextMenuEvent* event)
{
    // Readouts and scroll bars have menus of their own; a right click
    // anywhere else ends up here.
    ContextMenu->popup(event->globalPos());
    event->accept();
}

bool InstallGermanQtTexts()
{
    static QTranslator* translator = nullptr;
    if (translator)
        return true;
    auto* candidate = new QTranslator(QCoreApplication::instance());
    if (!candidate->load(QStringLiteral("qtbase_de"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete candidate;
        return false;
    }
    QCoreApplication::installTranslator(candidate);
    translator = candidate;
    return true;
}
