// The window of the browser edition: made when the page that hosts it loads,
// and the hooks that let tests follow its handlers.
//
// The page hosts the window when its <body> carries the attribute
// data-beugung-window (index.html does); a page of one's own that includes
// beugung.js only for Beugung.compute gets no window. With "?trace" in the
// page's address the window records its handlers from its creation on,
// FormCreate and FormActivate included.
#include "BrowserJournal.h"
#include "CurvePanel.h"
#include "DiagramCanvas.h"
#include "EndQuestion.h"
#include "LearningPlatform.h"
#include "Page.h"
#include "Unit1.h"
#include "WorksheetPanel.h"

#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <cstdlib>

namespace {

using emscripten::val;

beugung::web::CurvePanel* Panel = nullptr;
beugung::web::WorksheetPanel* Worksheet = nullptr;
beugung::web::LearningPlatform* Platform = nullptr;

// The bytes of a "data:…;base64," address as a Blob of its type.
val BlobOfDataUrl(const std::string& address)
{
    static const val convert = val::global("Function").new_(
        val("address"), val("const comma = address.indexOf(',');"
                            "const type = address.slice(5, address.indexOf(';'));"
                            "const text = atob(address.slice(comma + 1));"
                            "const bytes = new Uint8Array(text.length);"
                            "for (let i = 0; i < text.length; ++i) bytes[i] = text.charCodeAt(i);"
                            "return new Blob([bytes], {type});"));
    return convert(val(address));
}

// The panel's diagram drawn by the desktop's plot code, and its pictures.
void ConnectDiagram(beugung::web::CurvePanel& panel)
{
    using namespace beugung;
    panel.DrawDiagram = [](val canvas, const plot::PlotContent& content, plot::Layer layer,
                           const plot::style::Scale* pinned) {
        return web::PaintPlot(canvas, content, web::DiagramFont, layer, pinned);
    };
    panel.PictureBlob = [](const plot::PlotContent& content, bool svg) {
        if (!svg)
            return BlobOfDataUrl(web::PlotPngDataUrl(content));
        val parts = val::array();
        parts.call<void>("push", val(web::PlotSvg(content)));
        val options = val::object();
        options.set("type", std::string("image/svg+xml"));
        return val::global("Blob").new_(parts, options);
    };
    panel.PictureSvg = [](const plot::PlotContent& content) { return web::PlotSvg(content); };
    panel.DrawMap = [](val canvas, const plot::MapPicture& picture) { return web::PaintMap(canvas, picture); };
    panel.MapBlob = [](const plot::MapPicture& picture, bool svg) {
        if (!svg)
            return BlobOfDataUrl(web::MapPngDataUrl(picture));
        val parts = val::array();
        parts.call<void>("push", val(web::MapSvg(picture)));
        val options = val::object();
        options.set("type", std::string("image/svg+xml"));
        return val::global("Blob").new_(parts, options);
    };
}

// The curve panel's texts, rows, readings and computation (CurvePanel::Describe);
// null without a window.
val CurvePanelState() { return Panel ? Panel->Describe() : val::null(); }

// The worksheet panel's state (WorksheetPanel::Describe); null without a
// window.
val WorksheetPanelState() { return Worksheet ? Worksheet->Describe() : val::null(); }

// The learning platform the page reports to (LearningPlatform::Describe);
// {connected: false} outside one.
val LearningPlatformState()
{
    if (Platform)
        return Platform->Describe();
    val state = val::object();
    state.set("connected", false);
    return state;
}

// Where the panel's map draws the setting (volts, tenths of a degree); null
// without a window or before the map was drawn.
val CurvePanelMapPoint(int voltage, int detector) { return Panel ? Panel->MapPointOf(voltage, detector) : val::null(); }

#ifdef BEUGUNG_TEST_HOOKS
// The panel's diagram drawn afresh into `canvas`, for the tests that
// compare it with what the panel's canvases show.
void CurvePanelDrawAfresh(val canvas)
{
    if (Panel)
        Panel->DrawAfresh(canvas);
}

// One reading of the present setting at `voltage` through the panel, up to
// date at once: the benchmark's unit of the panel's cost.
void CurvePanelRecord(int voltage)
{
    if (Panel)
        Panel->RecordNow(voltage);
}
#endif

// The handler trace as an array of names; empty without a window or "?trace".
val WindowTrace()
{
    val names = val::array();
    if (Form1)
        for (const std::string& name : Form1->Trace)
            names.call<void>("push", name);
    return names;
}

void ClearWindowTrace()
{
    if (Form1)
        Form1->Trace.clear();
}

// "Ton" as the page plays it (toolkit::TTone::Describe) with the pitch the
// meter's level asks for and the marker tones so far; null without a window.
val WindowTone()
{
    if (!Form1)
        return val::null();
    val state = Form1->Tone.Output().Describe();
    state.set("on", Form1->Tone.Enabled());
    state.set("levelFrequency", Form1->Tone.CurrentFrequency());
    state.set("markerTones", Form1->Tone.MarkerTones());
    return state;
}

// Stops the module as an error inside it would: the page's way of showing
// it is tested with this.
void AbortForTests() { std::abort(); }

}  // namespace

EMSCRIPTEN_BINDINGS(window)
{
    emscripten::function("windowTrace", &WindowTrace);
    emscripten::function("clearWindowTrace", &ClearWindowTrace);
    emscripten::function("windowTone", &WindowTone);
    emscripten::function("curvePanel", &CurvePanelState);
    emscripten::function("worksheetPanel", &WorksheetPanelState);
    emscripten::function("learningPlatform", &LearningPlatformState);
#ifdef BEUGUNG_TEST_HOOKS
    emscripten::function("curvePanelRecord", &CurvePanelRecord);
    emscripten::function("curvePanelDrawAfresh", &CurvePanelDrawAfresh);
#endif
    emscripten::function("curvePanelMapPoint", &CurvePanelMapPoint);
    emscripten::function("abortForTests", &AbortForTests);
}

int main()
{
    const val document = val::global("document");
    if (document["body"].isNull() || !document["body"].call<bool>("hasAttribute", val("data-beugung-window")))
        return 0;
    const val loading = document.call<val>("getElementById", val("Laden"));
    if (!loading.isNull())
        loading.call<void>("remove");
    const bool tracing = val::global("URLSearchParams")
                             .new_(val::global("location")["search"])
                             .call<bool>("has", val("trace"));
    Form1 = new TForm1(tracing);
    // Both live as long as the page, as the window does.
    auto* page = new beugung::web::Page(*Form1);
    Panel = new beugung::web::CurvePanel(*Form1);
    ConnectDiagram(*Panel);
    page->SetCurvePanel(Panel);
    Worksheet = new beugung::web::WorksheetPanel(*Form1, *Panel);
    page->SetWorksheetPanel(Worksheet);
    Platform = beugung::web::LearningPlatform::Connect(*Worksheet).release();
    auto* recovery = new beugung::web::BrowserRecovery(*Panel, *page);
    new beugung::web::EndQuestion(*Form1, *Panel, *recovery);
    Form1->Show();
    return 0;
}
