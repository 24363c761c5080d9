#include "Unit1.h"

#include "TBackEnd.h"

#include "FormLayout.h"
#include "ZoomEdge.h"

#include "Geometry.h"
#include "Intensity.h"
#include "Lattice.h"
#include "Meter.h"
#include "NumberFormat.h"
#include "Refraction.h"
#include "Settings.h"

#include <algorithm>
#include <cmath>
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

const layout::AccessibleText* AccessibleTextOf(std::string_view name)
{
    for (const auto& text : layout::AccessibleTexts)
        if (text.control == name)
            return &text;
    return nullptr;
}

const layout::ScrollRange& RangeOf(std::string_view name)
{
    for (const auto& range : layout::ScrollRanges)
        if (range.name == name)
            return range;
    throw std::logic_error("no scroll range for " + std::string(name));
}

// At a zoom the pixel height is scaled, so that text is set afresh at the
// larger size rather than enlarged.
TFont FontFor(layout::Font font, double zoom)
{
    const TFont design = layout::FontOf(font);
    return {zoom::FontPixels(design.pixels, zoom), design.bold};
}

}  // namespace

TForm1::TForm1(bool tracing)
    : TForm(layout::ClientWidth, layout::ClientHeight, clGray),
      Tracing(tracing),
      model_(std::make_unique<beugung::ModelState>())
{
    SetCaption(std::string(layout::FormCaption));
    PrepareWindow();
    SetFont(FontFor(layout::Font::Form, zoom_));
    markerTop_ = Definition("Panel3").top;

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
    ProgressBar1->SetRange(layout::MeterMin, layout::MeterMax);
    ProgressBar1->SetPosition(layout::MeterDesignLevel);
    Panel3->SetBevelRaised(false);
    RadioButton3->SetChecked(true);
    RadioButton4->SetChecked(true);
    Button5->Hide();
    PaintBox2->OnPaint = [this](TCanvas& canvas) {
        // Zoomed, the figures are drawn in the design's pixels, scaled as
        // vectors; the picture beneath is scaled alike.
        if (zoom_ != 1.0)
            canvas.Scale(zoom_);
        Apparatus.Paint(canvas, Definition("PaintBox2").height);
    };
    // Not in the window definition: shown only while the inner potential is
    // not 0, so that the designed window stays as it is.
    InnerPotentialLabel = new TLabel(Panel2);
    InnerPotentialLabel->SetName("InnerPotentialLabel");
    InnerPotentialLabel->SetColors(layout::FontColorOf(layout::Font::Regular13White), Panel2->Color());
    InnerPotentialLabel->Hide();
    PlaceInnerPotentialLabel();
    SetTabOrder();
    CompleteWindow();

    SpeakValues();

    // Bound only now, so that none of the initial values above ran a handler.
    BindHandlers();
    FormCreate(this);
    DescribeValues();
}

template <class T>
T* TForm1::Create(std::string_view name)
{
    const layout::Control& def = Definition(name);
    TWidget* parent = def.parent == "Form1" ? ClientArea() : ControlNamed(def.parent);
    auto* control = new T(parent);
    control->SetName(name);
    Place(control, def);
    controls_.push_back({def.name, control, [this, control, &def] { Place(control, def); }});

    // What is drawn on the parent's colour takes the colour of the panel it sits on.
    TColor background = def.color;
    if (background == layout::ParentColor) {
        for (std::string_view p = def.parent; p != "Form1"; p = Definition(p).parent)
            if (auto* panel = dynamic_cast<TPanel*>(ControlNamed(p))) {
                background = panel->Color();
                break;
            }
    }
    if (const layout::AccessibleText* text = AccessibleTextOf(name)) {
        control->SetAccessibleName(text->name);
        control->SetAccessibleDescription(text->description);
    }

    if constexpr (std::is_same_v<T, TPanel>) {
        control->SetColor(def.color);
    } else if constexpr (std::is_same_v<T, TLabel> || std::is_same_v<T, TRadioButton>) {
        control->SetColors(layout::FontColorOf(def.font), background);
        control->SetCaption(def.caption);
    } else if constexpr (std::is_same_v<T, TButton>) {
        control->SetCaption(def.caption);
    } else if constexpr (std::is_same_v<T, TEdit>) {
        control->SetText(std::string(def.caption));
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

TWidget* TForm1::ControlNamed(std::string_view name) const
{
    for (const Placed& placed : controls_)
        if (placed.name == name)
            return placed.control;
    throw std::logic_error("no control created yet named " + std::string(name));
}

template <class T>
void TForm1::Place(T* control, const layout::Control& def) const
{
    // Edges rather than sizes are scaled, so that neighbours stay flush.
    const int top = def.name == "Panel3" ? markerTop_ : def.top;
    const int left = zoom::Edge(def.left, zoom_);
    const int upper = zoom::Edge(top, zoom_);
    control->SetBounds(left, upper, zoom::Edge(def.left + def.width, zoom_) - left,
                       zoom::Edge(top + def.height, zoom_) - upper);
    // The others take the form's font.
    if (def.font != layout::Font::Form)
        control->SetFont(FontFor(def.font, zoom_));
}

void TForm1::PlaceControls(double zoom)
{
    zoom_ = zoom;
    SetFont(FontFor(layout::Font::Form, zoom_));
    for (const Placed& placed : controls_)
        placed.place();
    PlaceInnerPotentialLabel();
}

void TForm1::PlaceInnerPotentialLabel()
{
    // Under "Nickel-Kristall", in its font, clear of the crystal's picture.
    const layout::Control& crystal = Definition("Label3");
    const int top = crystal.top + crystal.height + 4;
    const int width = 330;
    const int left = zoom::Edge(crystal.left, zoom_);
    const int upper = zoom::Edge(top, zoom_);
    InnerPotentialLabel->SetBounds(left, upper, zoom::Edge(crystal.left + width, zoom_) - left,
                                   zoom::Edge(top + crystal.height, zoom_) - upper);
    InnerPotentialLabel->SetFont(FontFor(crystal.font, zoom_));
}

void TForm1::SetInnerPotential(int tenths)
{
    Note("SetInnerPotential");
    innerPotential_ = std::clamp(tenths, 0, beugung::InnerPotentialMax);
    model_->InnerPotential = beugung::InnerPotentialVolts(innerPotential_);
    if (innerPotential_ == 0) {
        InnerPotentialLabel->Hide();
    } else {
        const std::string text =
            "Inneres Potential V\u2080 = " + beugung::InnerPotentialText(innerPotential_, ",") + " V";
        InnerPotentialLabel->SetCaption(text);
        InnerPotentialLabel->SetAccessibleName(text);
        InnerPotentialLabel->Show();
    }
    ComputeIntensity();
}

TForm1::~TForm1() = default;

void TForm1::BindHandlers()
{
    OnActivate = [this](TObject* s) { FormActivate(s); };
    ScrollBar3->OnChange = [this](TObject* s) { ScrollBar3Change(s); };
    ScrollBar1->OnChange = [this](TObject* s) { ScrollBar1Change(s); };
    ScrollBar2->OnChange = [this](TObject* s) { ScrollBar2Change(s); };
    Button1->OnClick = [this](TObject* s) { Button1Click(s); };
    Button3->OnClick = [this](TObject* s) { Button3Click(s); };
    RadioButton3->OnClick = [this](TObject* s) { RadioButton3Click(s); };
    RadioButton2->OnClick = [this](TObject* s) { RadioButton2Click(s); };
    RadioButton1->OnClick = [this](TObject* s) { RadioButton1Click(s); };
    Button2->OnClick = [this](TObject* s) { Button2Click(s); };
    Button4->OnClick = [this](TObject* s) { Button4Click(s); };
    RadioButton4->OnClick = [this](TObject* s) { RadioButton4Click(s); };
    RadioButton5->OnClick = [this](TObject* s) { RadioButton5Click(s); };
    Button5->OnClick = [this](TObject* s) { Button5Click(s); };
    Button6->OnClick = [this](TObject* s) { Button6Click(s); };
}

void TForm1::SetTabOrder()
{
    std::vector<TWidget*> order;
    for (std::string_view name : layout::TabOrder)
        order.push_back(ControlNamed(name));
    toolkit::SetTabOrder(order);
    // When the window is first shown the focus is on the first tab stop, even
    // though the info panel covers it.
    ScrollBar3->SetFocus();
}

void TForm1::Note(const char* what)
{
    if (Tracing)
        AddString(Trace, what);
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
    const std::string reading = beugung::ComputeIntensity(*model_, ScrollBar2->Position(), decimalSeparator_);
    Edit2->SetText(reading);
    UpdateMeter();
    // Heard without moving to the readout, as German speaks the number
    // whatever the readouts' separator; the first reading, beneath the info
    // page, is not news.
    if (announceReadings_) {
        std::string spoken = reading;
        std::replace(spoken.begin(), spoken.end(), '.', ',');
        Announce("Intensität " + spoken);
    }
    // A copy: a listener may add or remove listeners.
    const auto listeners = readingListeners_;
    for (const auto& [number, listener] : listeners)
        listener();
}

int TForm1::AddReadingListener(std::function<void()> listener)
{
    readingListeners_.emplace_back(nextListener_, std::move(listener));
    return nextListener_++;
}

void TForm1::RemoveReadingListener(int number)
{
    std::erase_if(readingListeners_, [number](const auto& entry) { return entry.first == number; });
}

void TForm1::SetVoltageThenDetector(int voltage, int detector)
{
    ScrollBar2->SetPosition(voltage);
    ScrollBar1->SetPosition(detector);
}

beugung::ApparatusSetting TForm1::CurrentSetting() const
{
    beugung::ApparatusSetting setting;
    setting.voltage = ScrollBar2->Position();
    setting.incidence = beugung::ValueAtPosition(beugung::IncidenceSetting, ScrollBar3->Position());
    setting.detector = ScrollBar1->Position();
    setting.surfaceOnly = RadioButton4->Checked();
    setting.innerPotential = innerPotential_;
    return setting;
}

void TForm1::UpdateMeter()
{
    ProgressBar1->SetPosition(beugung::MeterLevel(model_->Intensity, Sensitivity));
    // The meter limits the level to its range; what it holds is what counts.
    const std::int32_t level = ProgressBar1->Position();
    // The marker before it moves: the tone sounds it when the level gets there.
    Tone.SetLevel(level, PeakLevel);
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
    PaintBox2->Invalidate();
}

// --- Start-up ------------------------------------------------------------

void TForm1::FormCreate(TObject*)
{
    Note("FormCreate");
    PeakLevel = 0;
    Sensitivity = beugung::SensitivityHigh;
    ProgressBar1->SetBackgroundColor(clGray);
    ProgressBar1->SetBarColor(clRed);
    Edit1->SetText(beugung::SetDetectorAngle(*model_, ScrollBar1->Position(), decimalSeparator_));
    Edit5->SetText(beugung::SetIncidenceAngle(*model_, ScrollBar3->Position(), decimalSeparator_));
    const beugung::VoltageTexts texts = beugung::SetVoltage(*model_, ScrollBar2->Position(), decimalSeparator_);
    Edit3->SetText(texts.voltage);
    Edit4->SetText(texts.wavelength);
    Apparatus.FillOutlines(OutlineLiftPixels);
}

void TForm1::FormActivate(TObject*)
{
    Note("FormActivate");
    BuildLattice();
    DrawApparatus();
    ComputeIntensity();
    announceReadings_ = true;
}

// --- Handlers --------------------------------------------------------------

void TForm1::ScrollBar2Change(TObject*)
{
    Note("ScrollBar2Change");
    const beugung::VoltageTexts texts = beugung::SetVoltage(*model_, ScrollBar2->Position(), decimalSeparator_);
    Edit3->SetText(texts.voltage);
    Edit4->SetText(texts.wavelength);
    ComputeIntensity();
}

void TForm1::ScrollBar1Change(TObject*)
{
    Note("ScrollBar1Change");
    Edit1->SetText(beugung::SetDetectorAngle(*model_, ScrollBar1->Position(), decimalSeparator_));
    DrawApparatus();
    ComputeIntensity();
}

void TForm1::ScrollBar3Change(TObject*)
{
    Note("ScrollBar3Change");
    Edit5->SetText(beugung::SetIncidenceAngle(*model_, ScrollBar3->Position(), decimalSeparator_));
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

void TForm1::Button1Click(TObject*)
{
    Note("Button1Click");
    // Mirror position: the detector at the angle of incidence.
    ScrollBar1->SetPosition((90 - ScrollBar3->Position()) * 10);
    ScrollBar2->SetFocus();
}

void TForm1::RadioButton4Click(TObject*)
{
    Note("RadioButton4Click");
    BuildLattice();
    ComputeIntensity();
    Button3->Click();
    ScrollBar2->SetFocus();
}

void TForm1::RadioButton5Click(TObject*)
{
    Note("RadioButton5Click");
    BuildLattice();
    ComputeIntensity();
    Button3->Click();
    ScrollBar2->SetFocus();
}

void TForm1::RadioButton1Click(TObject*)
{
    Note("RadioButton1Click");
    Sensitivity = beugung::SensitivityLow;
    ComputeIntensity();
    Button3->Click();
}

void TForm1::RadioButton2Click(TObject*)
{
    Note("RadioButton2Click");
    Sensitivity = beugung::SensitivityMedium;
    ComputeIntensity();
    Button3->Click();
}

void TForm1::RadioButton3Click(TObject*)
{
    Note("RadioButton3Click");
    Sensitivity = beugung::SensitivityHigh;
    ComputeIntensity();
    Button3->Click();
}

void TForm1::Button3Click(TObject*)
{
    Note("Button3Click");
    // The marker goes to the current level, up or down.
    PeakLevel = ProgressBar1->Position();
    PlaceMarker(layout::MarkerBaseTop - PeakLevel);
}

void TForm1::Button4Click(TObject*)
{
    Note("Button4Click");
    Panel7->Show();
}

void TForm1::Button6Click(TObject*)
{
    Note("Button6Click");
    Panel7->Hide();
    DrawApparatus();
}

void TForm1::Button2Click(TObject*)
{
    Note("Button2Click");
    Close();
}

void TForm1::Button5Click(TObject*)
{
    Note("Button5Click");
    // At a detector angle of 0 no voltage puts the first order there; then
    // nothing changes.
    if (const auto volts = beugung::FirstOrderVoltage(*model_))
        ScrollBar2->SetPosition(*volts);
}

// --- The marker and what screen readers hear -------------------------------

void TForm1::PlaceMarker(int designTop)
{
    markerTop_ = designTop;
    Place(Panel3, Definition("Panel3"));
    DescribeValues();
}

namespace {

std::string Side(double degrees, const std::string& separator, const char* positive, const char* negative)
{
    if (degrees == 0)
        return "auf dem Lot";
    return beugung::FormatGeneral(std::abs(degrees), separator) + " Grad " + (degrees > 0 ? positive : negative) +
           " vom Lot";
}

}  // namespace

void TForm1::SpeakValues()
{
    // The bars in degrees and volts as the readouts show them, the meter in
    // its levels. The texts are made when told, so that they follow the
    // number format the window has by then.
    const auto setting = [this](const beugung::SettingDescription& d) {
        toolkit::TSpokenValue spoken{d.positionOffset, d.positionSign, d.unitsPerShown, {}};
        spoken.text = [this, &d](int position) {
            const long double value = (long double)((position - d.positionOffset) * d.positionSign) / d.unitsPerShown;
            return beugung::FormatGeneral(value, decimalSeparator_) + " " + std::string(d.spokenUnit);
        };
        return spoken;
    };
    ScrollBar3->SetSpokenValue(setting(beugung::IncidenceSetting));
    ScrollBar1->SetSpokenValue(setting(beugung::DetectorSetting));
    ScrollBar2->SetSpokenValue(setting(beugung::VoltageSetting));
    toolkit::TSpokenValue level;
    level.text = [this](int position) {
        return "Stufe " + std::to_string(position) + " von " + std::to_string(ProgressBar1->Max());
    };
    ProgressBar1->SetSpokenValue(std::move(level));
}

void TForm1::DescribeValues()
{
    // Where gun and detector stand, in the readouts' number format.
    const long double detector = ScrollBar1->Position() / 10.0L;
    const int incidence = 90 - ScrollBar3->Position();
    PaintBox2->SetAccessibleDescription("Elektronenquelle " + Side(incidence, decimalSeparator_, "links", "rechts") +
                                        ", Detektor " +
                                        Side(double(detector), decimalSeparator_, "rechts", "links"));
    Panel3->SetAccessibleDescription("Höchstwert bei Stufe " + std::to_string(layout::MarkerBaseTop - markerTop_));
}
