// The main window as the desktop program has it: TForm1 with what only a
// desktop window offers, for the classroom. Zoom scales every control, font,
// picture, the drawing and the meter from the window definition; full
// screen; the right-click menu with its shortcuts; the frame around the
// focused control; the menu entry of the measurement-curve window.
#pragma once

#include "Unit1.h"

#include <functional>
#include <memory>
#include <utility>
#include <vector>

class QAction;
class QDialog;
class QMenu;

namespace toolkit {
class TFocusFrame;
class TZoomStyle;
}  // namespace toolkit

class TForm1Desktop : public TForm1 {
public:
    // `tracing` records the handlers and routines from the start, FormCreate included.
    explicit TForm1Desktop(bool tracing = false);
    ~TForm1Desktop() override;

    // Zooming runs no handler, moves no focus and changes no value.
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

    // Also checks the menu's entry.
    void SetToneOn(bool on) override;

    // The measurement-curve window is opened through this; the menu item and
    // F2 stay disabled until it is set.
    void SetMeasurementCurveHandler(std::function<void()> open);
    // The same for the worksheet window "Aufgaben" (F4).
    void SetWorksheetHandler(std::function<void()> open);
    // After every change of the zoom: lets other windows follow it. Each
    // listener runs in the order it was added; none displaces another.
    // Returns the listener's number, for RemoveZoomListener.
    int AddZoomListener(std::function<void()> listener);
    void RemoveZoomListener(int number);
    // The zoom a window beside this one takes: a zoom the user chose, and a
    // fitted one only where it enlarges (fitted into half a screen beside the
    // other window, this one's type would shrink the other's).
    double CompanionZoom() const;

    // The right-click menu of the simulation, the meter strip and the grey
    // of the form, and its items (their shortcuts work anywhere in the window).
    QMenu* ContextMenu = nullptr;
    QAction* MeasurementCurveAction = nullptr;  // F2
    QAction* WorksheetAction = nullptr;         // F4
    QAction* ZoomInAction = nullptr;            // Ctrl++, Ctrl+=
    QAction* ZoomOutAction = nullptr;           // Ctrl+-
    QAction* ZoomResetAction = nullptr;         // Ctrl+0
    QAction* ZoomFitAction = nullptr;           // Ctrl+F
    QAction* FullScreenAction = nullptr;        // F11
    QAction* InfoAction = nullptr;              // F1, clicks Button4
    QAction* LeaveFullScreenAction = nullptr;   // Escape, only in full screen
    QAction* ToneAction = nullptr;              // F3, checkable; disabled without a sound device
    QAction* InnerPotentialAction = nullptr;    // opens InnerPotentialDialog
    QAction* InnerPotentialPageAction = nullptr;  // the second info page

    // The small dialog of "Inneres Potential …" while it is open (window
    // modal, not blocking): its value, "aus", "Nickel (Literatur)", OK and
    // Abbrechen. OK sets the value through SetInnerPotential.
    QDialog* InnerPotentialDialog = nullptr;
    void OpenInnerPotentialDialog();
    // "Raumgitter und inneres Potential", the second info page, in a window
    // of its own beside the simulation (not modal); one at a time.
    QDialog* InnerPotentialPageWindow = nullptr;
    void OpenInnerPotentialPage();

    // Where the frame of the focused control stands; nullptr without one.
    toolkit::TFocusFrame* FocusFrame = nullptr;

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void ApplyZoom(double zoom);
    void CreateActions();

    bool fitting_ = false;
    bool restoreMaximized_ = true;  // how to leave full screen
    std::unique_ptr<toolkit::TZoomStyle> zoomStyle_;
    std::function<void()> openMeasurementCurve_;
    std::function<void()> openWorksheet_;
    std::vector<std::pair<int, std::function<void()>>> zoomListeners_;
    int nextZoomListener_ = 0;
};

// Shows the window maximised over its designed restored bounds (kept on the
// screen) and asks for the keyboard focus.
void ShowMainWindow(TForm1Desktop& form);

// Loads Qt's own German texts (context menus of the readouts and scroll bars,
// "Strg" in shortcuts), whatever the user's locale: the program is German.
// Returns whether they were found.
bool InstallGermanQtTexts();
