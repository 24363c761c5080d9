// The main window of the simulation and the handlers that tie its controls to
// the diffraction model, the meter and the apparatus drawing.
#pragma once

#include "ApparatusDrawing.h"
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

#include "ModelState.h"

#include <QStringList>

#include <functional>

#include <cstdint>
#include <memory>
#include <string>

class QAction;
class QMenu;

namespace toolkit {
class TFocusFrame;
class TZoomStyle;
}  // namespace toolkit

class TForm1 : public toolkit::TForm {
    Q_OBJECT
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
    void Button2Click(QObject* sender);
    void FormCreate(QObject* sender);
    void ScrollBar1Change(QObject* sender);
    void ScrollBar2Change(QObject* sender);
    void FormActivate(QObject* sender);
    void ScrollBar3Change(QObject* sender);
    void RadioButton1Click(QObject* sender);
    void RadioButton2Click(QObject* sender);
    void RadioButton3Click(QObject* sender);
    void RadioButton4Click(QObject* sender);
    void Button1Click(QObject* sender);
    void Button3Click(QObject* sender);
    void Button5Click(QObject* sender);
    void RadioButton5Click(QObject* sender);
    void Button4Click(QObject* sender);
    void Button6Click(QObject* sender);

    // The simulation routines, on the state below.
    void BuildLattice();
    void ComputeIntensity();
    void UpdateMeter();
    void DrawApparatus();

signals:
    // After every ComputeIntensity, its readout and meter done: lets another
    // window watch the readings without being part of any chain.
    void IntensityComputed();

public:
    // The state of the run.
    const beugung::ModelState& Model() const { return *model_; }
    double Sensitivity = 0;          // meter gain: 100, 5 or 0.5
    std::int32_t PeakLevel = 0;      // highest meter level since the last reset
    ApparatusDrawing Apparatus;

    // Names of the handlers and routines in the order they ran, while
    // `Tracing` is set; the tests follow the chains of user actions with it.
    bool Tracing = false;
    QStringList Trace;

    // --- For the classroom: zoom, full screen, context menu ------------------
    // Zooming scales every control, font, picture, the drawing and the meter
    // from the window definition. It runs no handler, moves no focus and
    // changes no value.
    double Zoom() const { return zoom_; }
    void SetZoom(double factor);  // limited to zoom::Smallest .. zoom::Largest; stops fitting
    void ZoomIn();                // the next step of zoom::StepsPercent
    void ZoomOut();
    void ZoomReset();             // 100 %, the designed pixels
    // The largest zoom at which the designed client area fits the window, and
    // again whenever the window changes size, until another zoom is chosen.
    void ZoomToFit();
    bool FitsToWindow() const { return fitting_; }
    void ToggleFullScreen();
    void LeaveFullScreen();

    // The measurement-curve window is opened through this; the menu item and
    // F2 stay disabled until it is set.
    void SetMeasurementCurveHandler(std::function<void()> open);

    // The right-click menu of the simulation, the meter strip and the grey
    // of the form, and its items (their shortcuts work anywhere in the window).
    QMenu* ContextMenu = nullptr;
    QAction* MeasurementCurveAction = nullptr;  // F2
    QAction* ZoomInAction = nullptr;            // Ctrl++, Ctrl+=
    QAction* ZoomOutAction = nullptr;           // Ctrl+-
    QAction* ZoomResetAction = nullptr;         // Ctrl+0
    QAction* ZoomFitAction = nullptr;           // Ctrl+F
    QAction* FullScreenAction = nullptr;        // F11
    QAction* InfoAction = nullptr;              // F1, clicks Button4
    QAction* LeaveFullScreenAction = nullptr;   // Escape, only in full screen

    // Where the frame of the focused control stands; nullptr without one.
    toolkit::TFocusFrame* FocusFrame = nullptr;

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    template <class T>
    T* Create(std::string_view name);
    void BindHandlers();
    void SetTabOrder();
    void Note(const char* what);
    void PlaceMarker(int designTop);
    void ApplyZoom();
    void CreateActions();
    void NameControls();
    void DescribeValues();

    double zoom_ = 1.0;
    bool fitting_ = false;
    bool restoreMaximized_ = true;  // how to leave full screen
    int markerTop_ = 0;             // the marker's Top in the window definition's pixels
    QString fontFamily_;
    std::unique_ptr<toolkit::TZoomStyle> zoomStyle_;
    std::function<void()> openMeasurementCurve_;

    std::unique_ptr<beugung::ModelState> model_;
    std::string decimalSeparator_;
};

// The single instance, created by the program's main block.
extern TForm1* Form1;

// Shows the window maximised over its designed restored bounds (kept on the
// screen) and asks for the keyboard focus.
void ShowMainWindow(TForm1& form);

// Loads Qt's own German texts (context menus of the readouts and scroll bars,
// "Strg" in shortcuts), whatever the user's locale: the program is German.
// Returns whether they were found.
bool InstallGermanQtTexts();
