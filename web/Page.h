// What the page adds around the window: the zoom of the whole window, fitted
// to the browser's window by default as the desktop's "An Fenster anpassen",
// a bar with "An Fenster anpassen", the zoom steps, "Link kopieren" and
// "Messkurve" (CurvePanel.h, laid out below the window), and the settings in
// the page's address (SettingLink.h).
//
//   ?zoom=100, ?zoom=150%, ?zoom=fit   the zoom at the start, as the
//                                      desktop's --zoom (fit without it)
//   Ctrl+Plus, Ctrl+Minus, Ctrl+0      the desktop's zoom keys; in the curve
//                                      panel the panel's own, as in the
//                                      desktop's curve window
//   #spannung=…&einfall=…&…            applied after the start through the
//                                      scroll bars and radio buttons, as the
//                                      user's own changes; kept up to date
//                                      as the user changes them
//
// The zoom is CSS zoom of the window's element: text, pictures and controls
// are laid out afresh at the larger size, and the drawing gets the finer
// pixels, so that nothing is a stretched bitmap. It runs no handler and moves
// no focus.
#pragma once

#include "SettingLink.h"

#include <emscripten/val.h>

#include <optional>
#include <string>

class TForm1;

namespace beugung::web {

class CurvePanel;

class Page {
public:
    explicit Page(TForm1& form);

    // The panel the bar's "Messkurve" opens; the page places it.
    void SetCurvePanel(CurvePanel* panel);

    double Zoom() const { return zoom_; }
    bool Fitting() const { return fitting_; }
    void SetZoom(double factor);  // stops fitting
    void ZoomToFit();

    // The settings of the link in the address, applied to the window.
    void ApplyLink();
    // The link of the present settings into the address, without a new
    // entry in the browser's history.
    void WriteLink();
    void CopyLink();

    // A short message in the bar, for screen readers too.
    void Note(const std::string& text);

private:
    void MakeBar();
    void Layout();
    void Key(emscripten::val event);
    double FitFactor() const;
    // Upright on a phone the meter panel with the intensity's readout stands
    // below the control strip at the left, where the screen shows it after
    // "Zur Simulation" (the window's width is scrolled); otherwise where the
    // window definition puts it.
    void StackMeter(bool stacked);

    TForm1& form_;
    emscripten::val bar_ = emscripten::val::undefined();
    emscripten::val note_ = emscripten::val::undefined();
    emscripten::val fitButton_ = emscripten::val::undefined();
    emscripten::val enlarge_ = emscripten::val::undefined();
    emscripten::val reduce_ = emscripten::val::undefined();
    emscripten::val shown_ = emscripten::val::undefined();
    emscripten::val curveButton_ = emscripten::val::undefined();
    emscripten::val innerPotential_ = emscripten::val::undefined();  // the number field, in volts
    CurvePanel* curvePanel_ = nullptr;
    double zoom_ = 1;
    std::optional<double> panelZoom_;  // the curve panel's own, once its Ctrl+Plus, Minus or 0 chose it
    bool fitting_ = true;
    bool started_ = false;    // the window has activated and the link is applied
    bool applying_ = false;   // a link's settings are being applied
    bool meterStacked_ = false;
    int meterLeft_ = 0, meterTop_ = 0;  // the meter panel's place in the definition, while stacked
};

}  // namespace beugung::web
