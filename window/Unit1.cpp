#include "Unit1.h"

#include "FormLayout.h"
#include "Resources.h"

#include "Geometry.h"
#include "Intensity.h"
#include "Lattice.h"
#include "Meter.h"

#include <QFont>
#include <QGuiApplication>
#include <QLocale>
#include <QScreen>

#include <stdexcept>
#include <type_traits>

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
QFont FontFor(layout::Font font, const QString& family)
{
    QFont f(family);
    f.setStyleStrategy(QFont::PreferAntialias);
    switch (font) {
    case layout::Font::Form:
        f.setPixelSize(11);
        break;
    case layout::Font::Bold13White:
    case layout::Font::Bold13Text:
        f.setPixelSize(13);
        f.setBold(true);
        break;
    case layout::Font::Regular13White:
        f.setPixelSize(13);
        break;
    case layout::Font::Bold11White:
    case layout::Font::Bold11Text:
        f.setPixelSize(11);
        f.setBold(true);
        break;
    case layout::Font::Greek16Text:
        f.setPixelSize(16);
        break;
    case layout::Font::Greek16BoldWhite:
        f.setPixelSize(16);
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
    setFont(FontFor(layout::Font::Form, beugung::resources::RegisterFonts()));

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
    PaintBox2->OnPaint = [this](QPainter& painter) { Apparatus.Paint(painter, PaintBox2->height()); };
    SetTabOrder();

    // Bound only now, so that none of the initial values above ran a handler.
    BindHandlers();
    FormCreate(this);
}

TForm1::~TForm1() = default;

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
}

void TForm1::UpdateMeter()
{
    ProgressBar1->SetPosition(beugung::MeterLevel(model_->Intensity, Sensitivity));
    // The meter limits the level to its range; what it holds is what counts.
    const std::int32_t level = ProgressBar1->Position();
    if (level > PeakLevel) {
        Panel3->move(Panel3->x(), layout::MarkerBaseTop - level);
        PeakLevel = level;
    }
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
    Panel3->move(Panel3->x(), layout::MarkerBaseTop - PeakLevel);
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
