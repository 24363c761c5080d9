// "Ende" in the browser while series are unsaved asks as the desktop does:
// "Messreihen speichern?" with "Speichern …" (the panel's formats, the file
// a download), "Verwerfen" and "Abbrechen". The simulation ends only after
// a CSV of the series was saved or they were discarded on purpose. After the
// end the panel stays, F2 and the ended page's "Messkurve" open it, and its
// "Speichern …" saves, until the page is left; computations stop.
#pragma once

#include <emscripten/val.h>

class TForm1;

namespace beugung::web {

class BrowserRecovery;
class CurvePanel;

class EndQuestion {
public:
    // All three must outlive this.
    EndQuestion(TForm1& form, CurvePanel& panel, BrowserRecovery& recovery);
    EndQuestion(const EndQuestion&) = delete;
    EndQuestion& operator=(const EndQuestion&) = delete;

private:
    bool MayEnd();
    void Make();
    void Ended();

    TForm1& form_;
    CurvePanel& panel_;
    BrowserRecovery& recovery_;
    emscripten::val dialog_ = emscripten::val::undefined();
    bool answered_ = false;
};

}  // namespace beugung::web
