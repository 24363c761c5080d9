#include "Unit1.h"

#include "FormLayout.h"
#include "Resources.h"
#include "Zoom.h"
#include "TAccessible.h"
#include "TFocusFrame.h"
#include "TZoomStyle.h"

#include "Geometry.h"
#include "Intensity.h"
#include "Lattice.h"
#include "Meter.h"
#include "NumberFormat.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QFont>
#include <QGuiApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QMenu>
#include <QScreen>
#include <QStyle>
#include <QTranslator>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <type_traits>
#include <utility>

TForm1* Form1 = nullptr;

using namespace toolkit;

namespace {

constexpr int OutlineLiftPixels = 48;  // raises the figures so the boxes clear the top strip

const layout::Control& Definition(std::string_view name)
{
    for (const auto& control : layout::Controls)
        if (control.name == name)
            return control;
    throw std::logic_error("no control named " + std::string(name));
}

const layout::ScrollRange& RangeOf(std::string_view name)
{
    for (const auto& range : layout::ScrollRanges)
        if (range.name == name)
            return range;
    throw std::logic_error("no scroll range for " + std::string(name));
}

// Heights are those of the design: a negative font height in the window
// definition is the character height in pixels without internal leading,
// which is Qt's pixel size.
// At a zoom the pixel height is scaled, so that text is set afresh at the
// larger size rather than enlarged.
QFont FontFor(layout::Font font, const QString& family, double zoom = 1.0)
{
    QFont f(family);
    f.setStyleStrategy(QFont::PreferAntialias);
    auto pixels = [&](int design) { f.setPixelSize(zoom::FontPixels(design, zoom)); };
    switch (font) {
    case layout::Font::Form:
        pixels(11);
        break;
    case layout::Font::Bold13White:
    case layout::Font::Bold13Text:
        pixels(13);
        f.setBold(true);
        break;
    case layout::Font::Regular13White:
        pixels(13);
        break;
    case layout::Font::Bold11White:
    case layout::Font::Bold11Text:
        pixels(11);
        f.setBold(true);
        break;
    case layout::Font::Greek16Text:
        pixels(16);
        break;
    case layout::Font::Greek16BoldWhite:
        pixels(16);
        f.setBold(true);
        break;
    }
    return f;
}

TColor FontColor(layout::Font font)
{
    switch (font) {
    case layout::Font::Bold13White:
    case layout::Font::Regular13White:
    case layout::Font::Bold11White:
    case layout::Font::Greek16BoldWhite:
        return clWhite;
    default:
        return clWindowText;
    }
}

QString Text(const std::string& utf8) { return QString::fromStdString(utf8); }

}  // namespace

TForm1::TForm1(bool tracing)
    : TForm(layout::ClientWidth, layout::ClientHeight, clGray),
      Tracing(tracing),
      model_(std::make_unique<beugung::ModelState>()),
      decimalSeparator_(QLocale().decimalPoint().toStdString())
{
    setWindowTitle(QString::fromUtf8(layout::FormCaption.data(), int(layout::FormCaption.size())));
    setWindowIcon(beugung::resources::ApplicationIcon());
    fontFamily_ = beugung::resources::RegisterFonts();
    setFont(FontFor(layout::Font::Form, fontFamily_));

    // Each parent before its children, the children in the order of the
    // definition; a later sibling lies over an earlier one.
    Panel2 = Create<TPanel>("Panel2");
    Image1 = Create<TImage>("Image1");
    PaintBox2 = Create<TPaintBox>("PaintBox2");
    Label3 = Create<TLabel>("Label3");
    Panel6 = Create<TPanel>("Panel6");
    Label4 = Create<TLabel>("Label4");
    Label5 = Create<TLabel>("Label5");
    ScrollBar3 = Create<TScrollBar>("ScrollBar3");
    Edit5 = Create<TEdit>("Edit5");
    Edit1 = Create<TEdit>("Edit1");
    ScrollBar1 = Create<TScrollBar>("ScrollBar1");
    Button1 = Create<TButton>("Button1");

    Panel4 = Create<TPanel>("Panel4");
    Label7 = Create<TLabel>("Label7");
    ProgressBar1 = Create<TProgressBar>("ProgressBar1");
    Panel3 = Create<TPanel>("Panel3");
    Button3 = Create<TButton>("Button3");
    Edit2 = Create<TEdit>("Edit2");
    Panel5 = Create<TPanel>("Panel5");
    Label8 = Create<TLabel>("Label8");
    RadioButton3 = Create<TRadioButton>("RadioButton3");
    RadioButton2 = Create<TRadioButton>("RadioButton2");
    RadioButton1 = Create<TRadioButton>("RadioButton1");

    Panel1 = Create<TPanel>("Panel1");
    Label1 = Create<TLabel>("Label1");
    Label2 = Create<TLabel>("Label2");
    Label6 = Create<TLabel>("Label6");
    Label9 = Create<TLabel>("Label9");
    Label10 = Create<TLabel>("Label10");
    Shape2 = Create<TShape>("Shape2");
    Shape3 = Create<TShape>("Shape3");
    Label11 = Create<TLabel>("Label11");
    ScrollBar2 = Create<TScrollBar>("ScrollBar2");
    Edit3 = Create<TEdit>("Edit3");
    Edit4 = Create<TEdit>("Edit4");
    Button2 = Create<TButton>("Button2");
    Button4 = Create<TButton>("Button4");
    RadioButton4 = Create<TRadioButton>("RadioButton4");
    RadioButton5 = Create<TRadioButton>("RadioButton5");
    Button5 = Create<TButton>("Button5");

    Panel7 = Create<TPanel>("Panel7");
    Image2 = Create<TImage>("Image2");
    Label12 = Create<TLabel>("Label12");
    Button6 = Create<TButton>("Button6");

    // Design values that are not places.
    Image1->SetPicture(&beugung::resources::CrystalPixmap);
    Image2->SetPicture(&beugung::resources::InfoPagePixmap);
    ProgressBar1->SetRange(layout::MeterMin, layout::MeterMax);
    ProgressBar1->SetPosition(layout::MeterDesignLevel);
    Panel3->SetBevelRaised(false);
    RadioButton3->SetChecked(true);
    RadioButton4->SetChecked(true);
    Button5->setVisible(false);
    PaintBox2->OnPaint = [this](QPainter& painter) {
        // Zoomed, the figures are drawn in the design's pixels, scaled as
        // vectors; the picture beneath is scaled alike.
        if (zoom_ == 1.0) {
            Apparatus.Paint(painter, PaintBox2->height());
            return;
        }
        painter.scale(zoom_, zoom_);
        Apparatus.Paint(painter, Definition("PaintBox2").height);
    };
    markerTop_ = Definition("Panel3").top;
    SetTabOrder();
    NameControls();
    CreateActions();
    FocusFrame = new TFocusFrame(ClientArea(), [](const QWidget* w) {
        return qobject_cast<const TScrollBar*>(w) || qobject_cast<const TButton*>(w) ||
               qobject_cast<const TRadioButton*>(w) || qobject_cast<const TEdit*>(w);
    });

    // Bound only now, so that none of the initial values above ran a handler.
    BindHandlers();
    FormCreate(this);

    // The screen reader's value texts follow the scroll bars; connected after
    // the handlers, so they describe the state a chain has left.
    for (TScrollBar* bar : {ScrollBar1, ScrollBar2, ScrollBar3})
        connect(bar, &QAbstractSlider::valueChanged, this, [this] { DescribeValues(); });
    DescribeValues();
}

TForm1::~TForm1()
{
    // The controls outlive the members; none may keep the zoom style.
    if (zoomStyle_)
        for (QWidget* control : findChildren<QWidget*>())
            if (control->style() == zoomStyle_.get())
                control->setStyle(nullptr);
}

template <class T>
T* TForm1::Create(std::string_view name)
{
    const layout::Control& def = Definition(name);
    QWidget* parent = def.parent == "Form1" ? ClientArea() : findChild<QWidget*>(QString::fromUtf8(def.parent.data(), int(def.parent.size())));
    if (!parent)
        throw std::logic_error("parent not created before " + std::string(name));
    auto* control = new T(parent);
    control->setObjectName(QString::fromUtf8(name.data(), int(name.size())));
    control->setGeometry(def.left, def.top, def.width, def.height);

    // What is drawn on the parent's colour takes the colour of the panel it sits on.
    TColor background = def.color;
    if (background == layout::ParentColor) {
        for (QWidget* p = parent; p; p = p->parentWidget())
            if (auto* panel = qobject_cast<TPanel*>(p)) {
                background = panel->Color();
                break;
            }
    }
    const QString caption = QString::fromUtf8(def.caption);
    if (def.font != layout::Font::Form)
        control->setFont(FontFor(def.font, font().family()));

    if constexpr (std::is_same_v<T, TPanel>) {
        control->SetColor(def.color);
    } else if constexpr (std::is_same_v<T, TLabel>) {
        control->SetColors(FontColor(def.font), background);
        control->SetCaption(caption);
    } else if constexpr (std::is_same_v<T, TRadioButton>) {
        control->SetColors(FontColor(def.font), background);
        control->setText(caption);
    } else if constexpr (std::is_same_v<T, TButton>) {
        control->setText(caption);
    } else if constexpr (std::is_same_v<T, TEdit>) {
        control->SetText(caption);
    } else if constexpr (std::is_same_v<T, TShape>) {
        control->SetPenColor(def.color);
    } else if constexpr (std::is_same_v<T, TProgressBar>) {
        control->SetBackgroundColor(def.color);
    } else if constexpr (std::is_same_v<T, TScrollBar>) {
        const layout::ScrollRange& range = RangeOf(name);
        control->SetRange(range.min, range.max);
        control->SetSmallChange(1);
        control->SetLargeChange(range.largeChange);
        control->SetPosition(range.position);
    }
    return control;
}

void TForm1::BindHandlers()
{
    OnActivate = [this](QObject* s) { FormActivate(s); };
    ScrollBar3->OnChange = [this](QObject* s) { ScrollBar3Change(s); };
    ScrollBar1->OnChange = [this](QObject* s) { ScrollBar1Change(s); };
    ScrollBar2->OnChange = [this](QObject* s) { ScrollBar2Change(s); };
    Button1->OnClick = [this](QObject* s) { Button1Click(s); };
    Button3->OnClick = [this](QObject* s) { Button3Click(s); };
    RadioButton3->OnClick = [this](QObject* s) { RadioButton3Click(s); };
    RadioButton2->OnClick = [this](QObject* s) { RadioButton2Click(s); };
    RadioButton1->OnClick = [this](QObject* s) { RadioButton1Click(s); };
    Button2->OnClick = [this](QObject* s) { Button2Click(s); };
    Button4->OnClick = [this](QObject* s) { Button4Click(s); };
    RadioButton4->OnClick = [this](QObject* s) { RadioButton4Click(s); };
    RadioButton5->OnClick = [this](QObject* s) { RadioButton5Click(s); };
    Button5->OnClick = [this](QObject* s) { Button5Click(s); };
    Button6->OnClick = [this](QObject* s) { Button6Click(s); };
}

void TForm1::SetTabOrder()
{
    QWidget* previous = nullptr;
    for (std::string_view name : layout::TabOrder) {
        auto* widget = findChild<QWidget*>(QString::fromUtf8(name.data(), int(name.size())));
        if (previous)
            QWidget::setTabOrder(previous, widget);
        previous = widget;
    }
    // When the window is first shown the focus is on the first tab stop, even
    // though the info panel covers it.
    ScrollBar3->setFocus();
}

void TForm1::Note(const char* what)
{
    if (Tracing)
        Trace << QString::fromLatin1(what);
}

void ShowMainWindow(TForm1& form)
{
    QRect restored(layout::RestoredLeft, layout::RestoredTop, layout::RestoredWidth, layout::RestoredHeight);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        restored = restored.intersected(screen->availableGeometry());
    form.setGeometry(restored);
    form.showMaximized();
    form.activateWindow();
}

// --- Simulation routines -------------------------------------------------

void TForm1::BuildLattice()
{
    Note("BuildLattice");
    beugung::BuildLattice(*model_, RadioButton4->Checked());
}

void TForm1::ComputeIntensity()
{
    Note("ComputeIntensity");
    Edit2->SetText(Text(beugung::ComputeIntensity(*model_, ScrollBar2->Position(), decimalSeparator_)));
    UpdateMeter();
    emit IntensityComputed();
}

void TForm1::UpdateMeter()
{
    ProgressBar1->SetPosition(beugung::MeterLevel(model_->Intensity, Sensitivity));
    // The meter limits the level to its range; what it holds is what counts.
    const std::int32_t level = ProgressBar1->Position();
    if (level > PeakLevel) {
        PlaceMarker(layout::MarkerBaseTop - level);
        PeakLevel = level;
    }
    DescribeValues();
}

void TForm1::DrawApparatus()
{
    Note("DrawApparatus");
    Apparatus.Rotate(model_->IncidenceAngle, model_->DetectorAngle);
    PaintBox2->update();
}

// --- Start-up ------------------------------------------------------------

void TForm1::FormCreate(QObject*)
{
    Note("FormCreate");
    PeakLevel = 0;
    Sensitivity = beugung::SensitivityHigh;
    ProgressBar1->SetBackgroundColor(clGray);
    ProgressBar1->SetBarColor(clRed);
    Edit1->SetText(Text(beugung::SetDetectorAngle(*model_, ScrollBar1->Position(), decimalSeparator_)));
    Edit5->SetText(Text(beugung::SetIncidenceAngle(*model_, ScrollBar3->Position(), decimalSeparator_)));
    const beugung::VoltageTexts texts = beugung::SetVoltage(*model_, ScrollBar2->Position(), decimalSeparator_);
    Edit3->SetText(Text(texts.voltage));
    Edit4->SetText(Text(texts.wavelength));
    Apparatus.FillOutlines(OutlineLiftPixels);
}

void TForm1::FormActivate(QObject*)
{
    Note("FormActivate");
    BuildLattice();
    DrawApparatus();
    ComputeIntensity();
}

// --- Handlers --------------------------------------------------------------

void TForm1::ScrollBar2Change(QObject*)
{
    Note("ScrollBar2Change");
    const beugung::VoltageTexts texts = beugung::SetVoltage(*model_, ScrollBar2->Position(), decimalSeparator_);
    Edit3->SetText(Text(texts.voltage));
    Edit4->SetText(Text(texts.wavelength));
    ComputeIntensity();
}

void TForm1::ScrollBar1Change(QObject*)
{
    Note("ScrollBar1Change");
    Edit1->SetText(Text(beugung::SetDetectorAngle(*model_, ScrollBar1->Position(), decimalSeparator_)));
    DrawApparatus();
    ComputeIntensity();
}

void TForm1::ScrollBar3Change(QObject*)
{
    Note("ScrollBar3Change");
    Edit5->SetText(Text(beugung::SetIncidenceAngle(*model_, ScrollBar3->Position(), decimalSeparator_)));
    // Slow electrons falling along the normal hardly enter the crystal: there
    // the surface alone scatters; at any slant the deeper layers join in. The
    // source is already placed, so a rebuild inside the click handler computes
    // with it.
    if (model_->IncidenceAngle != 0)
        RadioButton5->SetChecked(true);
    else
        RadioButton4->SetChecked(true);
    DrawApparatus();
    ComputeIntensity();
}

void TForm1::Button1Click(QObject*)
{
    Note("Button1Click");
    // Mirror position: the detector at the angle of incidence.
    ScrollBar1->SetPosition((90 - ScrollBar3->Position()) * 10);
    ScrollBar2->setFocus();
}

void TForm1::RadioButton4Click(QObject*)
{
    Note("RadioButton4Click");
    BuildLattice();
    ComputeIntensity();
    Button3->Click();
    ScrollBar2->setFocus();
}

void TForm1::RadioButton5Click(QObject*)
{
    Note("RadioButton5Click");
    BuildLattice();
    ComputeIntensity();
    Button3->Click();
    ScrollBar2->setFocus();
}

void TForm1::RadioButton1Click(QObject*)
{
    Note("RadioButton1Click");
    Sensitivity = beugung::SensitivityLow;
    ComputeIntensity();
    Button3->Click();
}

void TForm1::RadioButton2Click(QObject*)
{
    Note("RadioButton2Click");
    Sensitivity = beugung::SensitivityMedium;
    ComputeIntensity();
    Button3->Click();
}

void TForm1::RadioButton3Click(QObject*)
{
    Note("RadioButton3Click");
    Sensitivity = beugung::SensitivityHigh;
    ComputeIntensity();
    Button3->Click();
}

void TForm1::Button3Click(QObject*)
{
    Note("Button3Click");
    // The marker goes to the current level, up or down.
    PeakLevel = ProgressBar1->Position();
    PlaceMarker(layout::MarkerBaseTop - PeakLevel);
}

void TForm1::Button4Click(QObject*)
{
    Note("Button4Click");
    Panel7->show();
}

void TForm1::Button6Click(QObject*)
{
    Note("Button6Click");
    Panel7->hide();
    DrawApparatus();
}

void TForm1::Button2Click(QObject*)
{
    Note("Button2Click");
    Close();
}

void TForm1::Button5Click(QObject*)
{
    Note("Button5Click");
    // At a detector angle of 0 no voltage puts the first order there; then
    // nothing changes.
    if (const auto volts = beugung::FirstOrderVoltage(*model_))
        ScrollBar2->SetPosition(*volts);
}

// --- For the classroom: zoom, full screen, context menu, screen readers ----

void TForm1::PlaceMarker(int designTop)
{
    markerTop_ = designTop;
    const layout::Control& def = Definition("Panel3");
    Panel3->setGeometry(zoom::Rect(QRect(def.left, markerTop_, def.width, def.height), zoom_));
    DescribeValues();
}

void TForm1::SetZoom(double factor)
{
    fitting_ = false;
    zoom_ = std::clamp(factor, zoom::Smallest, zoom::Largest);
    ApplyZoom();
}

void TForm1::ZoomIn() { SetZoom(zoom::Next(zoom_)); }
void TForm1::ZoomOut() { SetZoom(zoom::Previous(zoom_)); }
void TForm1::ZoomReset() { SetZoom(1.0); }

void TForm1::ZoomToFit()
{
    zoom_ = zoom::Fit(QSize(layout::ClientWidth, layout::ClientHeight), size());
    fitting_ = true;
    ApplyZoom();
}

void TForm1::resizeEvent(QResizeEvent* event)
{
    TForm::resizeEvent(event);
    if (fitting_) {
        const double fitted = zoom::Fit(QSize(layout::ClientWidth, layout::ClientHeight), size());
        if (fitted != zoom_) {
            zoom_ = fitted;
            ApplyZoom();
        }
    }
}

void TForm1::ApplyZoom()
{
    // Only the look changes: places, sizes, fonts, line widths. Nothing here
    // sets a position, a selection, a text or the focus, so no handler runs.
    // The style in use stays alive until no control uses it any more.
    std::unique_ptr<TZoomStyle> previousStyle;
    if (zoom_ == 1.0)
        previousStyle = std::move(zoomStyle_);
    else if (!zoomStyle_ || zoomStyle_->Zoom() != zoom_)
        previousStyle = std::exchange(zoomStyle_, std::make_unique<TZoomStyle>(QApplication::style()->name(), zoom_));
    const int line = std::max(1, zoom::Edge(1, zoom_));  // a one-pixel line of the design

    ClientArea()->setFixedSize(zoom::Edge(layout::ClientWidth, zoom_), zoom::Edge(layout::ClientHeight, zoom_));
    setFont(FontFor(layout::Font::Form, fontFamily_, zoom_));
    // A window of its own, which takes no font from the form; the menu is
    // read from as far away as the rest.
    ContextMenu->setFont(font());
    for (const auto& def : layout::Controls) {
        auto* control = findChild<QWidget*>(QString::fromUtf8(def.name.data(), int(def.name.size())));
        const int top = control == Panel3 ? markerTop_ : def.top;
        control->setGeometry(zoom::Rect(QRect(def.left, top, def.width, def.height), zoom_));
        if (def.font != layout::Font::Form)
            control->setFont(FontFor(def.font, fontFamily_, zoom_));
        if (qobject_cast<TScrollBar*>(control) || qobject_cast<TButton*>(control) || qobject_cast<TRadioButton*>(control))
            control->setStyle(zoomStyle_.get());  // nullptr: the application's style again
        if (auto* label = qobject_cast<TLabel*>(control))
            label->adjustSize();
        else if (auto* image = qobject_cast<TImage*>(control))
            image->SetZoom(zoom_);
        else if (auto* shape = qobject_cast<TShape*>(control))
            shape->SetPenWidth(line);
        else if (auto* edit = qobject_cast<TEdit*>(control))
            edit->SetBorderWidth(line);
        else if (auto* panel = qobject_cast<TPanel*>(control))
            panel->SetBevelWidth(line);
    }
    ProgressBar1->SetFrameWidth(line);
    FocusFrame->SetWidth(std::max(3, zoom::Edge(3, zoom_)));
    PaintBox2->update();
}

void TForm1::ToggleFullScreen()
{
    if (isFullScreen()) {
        LeaveFullScreen();
        return;
    }
    restoreMaximized_ = isMaximized();
    showFullScreen();
}

void TForm1::LeaveFullScreen()
{
    if (!isFullScreen())
        return;
    if (restoreMaximized_)
        showMaximized();
    else
        showNormal();
}

void TForm1::changeEvent(QEvent* event)
{
    TForm::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange) {
        // Escape leaves full screen and is otherwise free for the controls.
        LeaveFullScreenAction->setEnabled(isFullScreen());
        FullScreenAction->setChecked(isFullScreen());
    }
}

void TForm1::SetMeasurementCurveHandler(std::function<void()> open)
{
    openMeasurementCurve_ = std::move(open);
    MeasurementCurveAction->setEnabled(bool(openMeasurementCurve_));
}

void TForm1::CreateActions()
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

    ContextMenu = new QMenu(this);
    ContextMenu->setFont(font());
    ContextMenu->addAction(MeasurementCurveAction);
    ContextMenu->addSeparator();
    ContextMenu->addActions({ZoomInAction, ZoomOutAction, ZoomResetAction, ZoomFitAction});
    ContextMenu->addSeparator();
    ContextMenu->addActions({FullScreenAction, InfoAction});
}

void TForm1::contextMenuEvent(QContextMenuEvent* event)
{
    // Readouts and scroll bars have menus of their own; a right click
    // anywhere else ends up here.
    ContextMenu->popup(event->globalPos());
    event->accept();
}

void TForm1::NameControls()
{
    toolkit::InstallAccessibility();
    for (const auto& text : layout::AccessibleTexts) {
        auto* control = findChild<QWidget*>(QString::fromUtf8(text.control.data(), int(text.control.size())));
        if (!control)
            throw std::logic_error("no control named " + std::string(text.control));
        control->setAccessibleName(QString::fromUtf8(text.name));
        control->setAccessibleDescription(QString::fromUtf8(text.description));
    }
    Image2->setAccessibleDescription(beugung::resources::InfoPageText());
    // The scrolling frame around the panels.
    QWidget* viewport = ClientArea()->parentWidget();
    ClientArea()->setAccessibleName(QStringLiteral("Versuch"));
    viewport->setAccessibleName(QStringLiteral("Sichtbarer Ausschnitt"));
    viewport->parentWidget()->setAccessibleName(QStringLiteral("Fensterinhalt"));
}

namespace {

QString Side(double degrees, const std::string& separator, const char* positive, const char* negative)
{
    if (degrees == 0)
        return QStringLiteral("auf dem Lot");
    return QStringLiteral("%1 Grad %2 vom Lot")
        .arg(Text(beugung::FormatGeneral(std::abs(degrees), separator)), QString::fromUtf8(degrees > 0 ? positive : negative));
}

}  // namespace

void TForm1::DescribeValues()
{
    // Angles and voltage as the readouts show them, with their units.
    const long double detector = ScrollBar1->Position() / 10.0L;
    const int incidence = 90 - ScrollBar3->Position();
    auto describe = [](QWidget* w, const QString& text) {
        if (w->accessibleDescription() != text)
            w->setAccessibleDescription(text);
    };
    describe(ScrollBar1, Text(beugung::FormatGeneral(detector, decimalSeparator_)) + QStringLiteral(" Grad"));
    describe(ScrollBar3, QString::number(incidence) + QStringLiteral(" Grad"));
    describe(ScrollBar2, QString::number(ScrollBar2->Position()) + QStringLiteral(" Volt"));
    describe(PaintBox2, QStringLiteral("Elektronenquelle %1, Detektor %2")
                            .arg(Side(incidence, decimalSeparator_, "links", "rechts"),
                                 Side(double(detector), decimalSeparator_, "rechts", "links")));
    describe(ProgressBar1, QStringLiteral("Stufe %1 von %2").arg(ProgressBar1->Position()).arg(ProgressBar1->Max()));
    describe(Panel3, QStringLiteral("Höchstwert bei Stufe %1").arg(layout::MarkerBaseTop - markerTop_));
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
