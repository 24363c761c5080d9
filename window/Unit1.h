// The main window of the simulation and the handlers that tie its controls to
// the diffraction model, the meter and the apparatus drawing. The same source
// serves the desktop and the browser: it uses only what every back end of
// the toolkit offers (toolkit/TContract.h), and the desktop build compiles it
// once more against nothing but that contract. What only the desktop has
// (zoom, full screen, the context menu, the focus frame) is TForm1Desktop in
// Unit1Desktop.h; the few things each platform does its own way are
// PrepareWindow, CompleteWindow and SetToneOn, in Unit1Desktop.cpp and
// Unit1Browser.cpp.
#pragma once

#include "ApparatusDrawing.h"
#include "MeterTone.h"
#include "TButton.h"
#include "TEdit.h"
#include "TForm.h"
#include "TImage.h"
#include "TLabel.h"
#include "TPaintBox.h"
#include "TPanel.h"
#include "TProgressBar.h"
#include "TRadioButton.h"
#include "TScrollBar.h"
#include "TShape.h"

#include "Meter.h"
#include "ModelState.h"
#include "Settings.h"

#include <functional>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace layout {
struct Control;
}

class TForm1 : public toolkit::TForm {
public:
    // `tracing` records the handlers and routines from the start, FormCreate included.
    explicit TForm1(bool tracing = false);
    ~TForm1() override;

    // The controls, each created from the window definition.
    toolkit::TPanel* Panel2 = nullptr;
    toolkit::TPaintBox* PaintBox2 = nullptr;
    toolkit::TPanel* Panel4 = nullptr;
    toolkit::TProgressBar* ProgressBar1 = nullptr;
    toolkit::TPanel* Panel3 = nullptr;
    toolkit::TButton* Button3 = nullptr;
    toolkit::TEdit* Edit2 = nullptr;
    toolkit::TLabel* Label3 = nullptr;
    toolkit::TPanel* Panel1 = nullptr;
    toolkit::TScrollBar* ScrollBar2 = nullptr;
    toolkit::TEdit* Edit3 = nullptr;
    toolkit::TEdit* Edit4 = nullptr;
    toolkit::TLabel* Label1 = nullptr;
    toolkit::TLabel* Label2 = nullptr;
    toolkit::TButton* Button2 = nullptr;
    toolkit::TButton* Button4 = nullptr;
    toolkit::TLabel* Label6 = nullptr;
    toolkit::TLabel* Label7 = nullptr;
    toolkit::TPanel* Panel5 = nullptr;
    toolkit::TLabel* Label8 = nullptr;
    toolkit::TRadioButton* RadioButton3 = nullptr;
    toolkit::TRadioButton* RadioButton2 = nullptr;
    toolkit::TRadioButton* RadioButton1 = nullptr;
    toolkit::TImage* Image1 = nullptr;
    toolkit::TLabel* Label9 = nullptr;
    toolkit::TLabel* Label10 = nullptr;
    toolkit::TRadioButton* RadioButton4 = nullptr;
    toolkit::TRadioButton* RadioButton5 = nullptr;
    toolkit::TShape* Shape2 = nullptr;
    toolkit::TShape* Shape3 = nullptr;
    toolkit::TPanel* Panel6 = nullptr;
    toolkit::TScrollBar* ScrollBar3 = nullptr;
    toolkit::TEdit* Edit5 = nullptr;
    toolkit::TEdit* Edit1 = nullptr;
    toolkit::TScrollBar* ScrollBar1 = nullptr;
    toolkit::TButton* Button1 = nullptr;
    toolkit::TLabel* Label4 = nullptr;
    toolkit::TLabel* Label5 = nullptr;
    toolkit::TLabel* Label11 = nullptr;
    toolkit::TPanel* Panel7 = nullptr;
    toolkit::TButton* Button6 = nullptr;
    toolkit::TImage* Image2 = nullptr;
    toolkit::TLabel* Label12 = nullptr;
    toolkit::TButton* Button5 = nullptr;

    // Event handlers. Each receives the control that raised the event.
    void Button2Click(toolkit::TObject* sender);
    void FormCreate(toolkit::TObject* sender);
    void ScrollBar1Change(toolkit::TObject* sender);
    void ScrollBar2Change(toolkit::TObject* sender);
    void FormActivate(toolkit::TObject* sender);
    void ScrollBar3Change(toolkit::TObject* sender);
    void RadioButton1Click(toolkit::TObject* sender);
    void RadioButton2Click(toolkit::TObject* sender);
    void RadioButton3Click(toolkit::TObject* sender);
    void RadioButton4Click(toolkit::TObject* sender);
    void Button1Click(toolkit::TObject* sender);
    void Button3Click(toolkit::TObject* sender);
    void Button5Click(toolkit::TObject* sender);
    void RadioButton5Click(toolkit::TObject* sender);
    void Button4Click(toolkit::TObject* sender);
    void Button6Click(toolkit::TObject* sender);

    // The simulation routines, on the state below.
    void BuildLattice();
    void ComputeIntensity();
    void UpdateMeter();
    void DrawApparatus();

    // The crystal's inner potential in tenths of a volt (model/Refraction.h),
    // 0 by default. Set from outside the designed controls (the desktop's
    // menu, the browser's link and bar); while it is not 0 a line under
    // "Nickel-Kristall" says it, and the intensity is computed anew.
    void SetInnerPotential(int tenths);
    int InnerPotential() const { return innerPotential_; }
    // That line; hidden at 0, where the window is as designed.
    toolkit::TLabel* InnerPotentialLabel = nullptr;

    // After every ComputeIntensity, its readout and meter done: lets other
    // windows watch the readings without being part of any chain. Each
    // listener runs in the order it was added; none displaces another.
    // Returns the listener's number, for RemoveReadingListener.
    int AddReadingListener(std::function<void()> listener);
    void RemoveReadingListener(int number);
    // The setting a reading is taken at: the voltage, incidence and detector
    // bars, the crystal's mode and its inner potential, in the units beugung::ApparatusSetting
    // holds them.
    beugung::ApparatusSetting CurrentSetting() const;
    // Sets the voltage, then the detector angle, through their bars, as the
    // user's own two changes would: both handlers run, in that order.
    void SetVoltageThenDetector(int voltage, int detector);

    // The state of the run.
    const beugung::ModelState& Model() const { return *model_; }
    double Sensitivity = 0;          // meter gain: 100, 5 or 0.5
    std::int32_t PeakLevel = 0;      // highest meter level since the last reset
    ApparatusDrawing Apparatus;

    // "Ton": the meter as a sound, off by default (MeterTone.h). UpdateMeter
    // hands it every level; it runs no handler and changes no readout.
    MeterTone Tone{beugung::MeterMaximum};
    // Switches it, as F3 and the menu do, and remembers the choice for the
    // next start (QSettings on the desktop, localStorage in the browser).
    virtual void SetToneOn(bool on);

    // Names of the handlers and routines in the order they ran, while
    // `Tracing` is set; the tests follow the chains of user actions with it.
    bool Tracing = false;
    toolkit::TStringList Trace;

    // The zoom the controls are placed at: 1 in the browser, which zooms
    // the page itself; the desktop sets it through TForm1Desktop.
    double Zoom() const { return zoom_; }

protected:
    // The one way every control is placed and given its font: the window
    // definition's bounds and fonts times `zoom`, the marker at its level.
    // It runs no handler, moves no focus and changes no value.
    void PlaceControls(double zoom);
    toolkit::TWidget* ControlNamed(std::string_view name) const;

private:
    std::vector<std::pair<int, std::function<void()>>> readingListeners_;
    int nextListener_ = 0;

    // Title, icon, fonts and number format before the controls are made.
    void PrepareWindow();
    // After the controls are made, named and in tab order, before any
    // handler is bound: pictures, and what else the platform adds.
    void CompleteWindow();

    template <class T>
    T* Create(std::string_view name);
    // Sets a control's bounds and font to those of its definition times the
    // zoom; the marker stands at its level instead of its designed top.
    template <class T>
    void Place(T* control, const layout::Control& def) const;
    void BindHandlers();
    void SetTabOrder();
    void Note(const char* what);
    void PlaceMarker(int designTop);
    // How screen readers hear the bars and the meter.
    void SpeakValues();
    void DescribeValues();

    double zoom_ = 1.0;
    int markerTop_ = 0;  // the marker's Top in the window definition's pixels
    struct Placed {
        std::string_view name;
        toolkit::TWidget* control;
        std::function<void()> place;  // Place with the control's own type
    };
    std::vector<Placed> controls_;

    std::unique_ptr<beugung::ModelState> model_;
    std::string decimalSeparator_ = ".";
    bool announceReadings_ = false;  // from the first reading after the start on
    int innerPotential_ = 0;
    void PlaceInnerPotentialLabel();
};

// The single instance, created by the program's main block.
extern TForm1* Form1;
