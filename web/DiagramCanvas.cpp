#include "DiagramCanvas.h"

#include "DomCanvas.h"
#include "SvgCanvas.h"

#include <emscripten/bind.h>

#include <cmath>
#include <functional>

namespace beugung::web {

namespace {

using emscripten::val;

// A canvas returns the same 2d context object on every call, so the transform Fit sets still holds
// when a painter fetches the context again.
val Context(const val& canvas)
{
    return canvas.call<val>("getContext", val("2d"));
}

// Makes the canvas's pixels those of the screen for its CSS box, cleared;
// returns the CSS size and the ratio.
struct Surface {
    double width;
    double height;
    double ratio;
};

Surface Fit(val canvas)
{
    // Device pixels per CSS pixel: the screen's ratio times any CSS zoom
    // of the page around the canvas, as the window's paint box counts them.
    const val zoom = canvas["currentCSSZoom"];
    const double ratio = val::global("devicePixelRatio").as<double>() * (zoom.isNumber() ? zoom.as<double>() : 1.0);
    double width = canvas["clientWidth"].as<double>();
    double height = canvas["clientHeight"].as<double>();
    if (!(width > 0) || !(height > 0)) {
        // Not laid out (not in the page, or hidden): its own size.
        width = canvas["width"].as<double>() / ratio;
        height = canvas["height"].as<double>() / ratio;
    }
    const int deviceWidth = static_cast<int>(std::lround(width * ratio));
    const int deviceHeight = static_cast<int>(std::lround(height * ratio));
    if (canvas["width"].as<int>() != deviceWidth || canvas["height"].as<int>() != deviceHeight) {
        canvas.set("width", deviceWidth);
        canvas.set("height", deviceHeight);
    }
    val context = Context(canvas);
    context.call<void>("setTransform", ratio, 0, 0, ratio, 0, 0);
    context.call<void>("clearRect", 0, 0, width, height);
    return {width, height, ratio};
}

val PictureCanvas()
{
    val canvas = val::global("document").call<val>("createElement", val("canvas"));
    canvas.set("width", PictureWidth);
    canvas.set("height", PictureHeight);
    return canvas;
}

std::string DataUrl(const std::function<void(draw::Canvas&, const draw::Rect&)>& paint)
{
    val canvas = PictureCanvas();
    draw::DomCanvas surface(Context(canvas), 1);
    paint(surface, draw::Rect(0, 0, PictureWidth, PictureHeight));
    return canvas.call<std::string>("toDataURL", val("image/png"));
}

// The measuring canvas serves only for text widths and nothing is painted on it. It is declared
// before the SVG canvas because the measuring callback holds a reference to it and must not
// outlive it.
std::string Svg(const std::function<void(draw::Canvas&, const draw::Rect&)>& paint, const std::string& title,
                const std::string& description)
{
    // The browser's own widths: those of the fonts the page loaded.
    const draw::DomCanvas measuring(Context(PictureCanvas()), 1);
    draw::SvgCanvas svg(PictureWidth, PictureHeight, [&measuring](const draw::Font& font, std::string_view text) {
        return measuring.MeasureText(font, text);
    });
    paint(svg, draw::Rect(0, 0, PictureWidth, PictureHeight));
    return svg.Document(title, description);
}

}  // namespace

plot::Placement PaintPlot(val canvas, const plot::PlotContent& content, const std::string& fontFamily,
                          plot::Layer layer, const plot::style::Scale* pinned)
{
    const Surface surface = Fit(canvas);
    draw::DomCanvas drawing(Context(canvas), surface.ratio);
    return plot::IntensityPlot(content, fontFamily)
        .paint(drawing, draw::Rect(0, 0, surface.width, surface.height), layer, pinned);
}

draw::Rect PaintMap(val canvas, const plot::MapPicture& picture, const std::string& fontFamily)
{
    const Surface surface = Fit(canvas);
    draw::DomCanvas drawing(Context(canvas), surface.ratio);
    const plot::MapDiagram diagram(fontFamily);
    const draw::Rect target(0, 0, surface.width, surface.height);
    diagram.paint(drawing, target, picture);
    return diagram.plotArea(drawing, target);
}

std::string PlotPngDataUrl(const plot::PlotContent& content, const std::string& fontFamily)
{
    return DataUrl([&](draw::Canvas& canvas, const draw::Rect& target) {
        plot::IntensityPlot(content, fontFamily).paint(canvas, target);
    });
}

std::string MapPngDataUrl(const plot::MapPicture& picture, const std::string& fontFamily)
{
    return DataUrl([&](draw::Canvas& canvas, const draw::Rect& target) {
        plot::MapDiagram(fontFamily).paint(canvas, target, picture);
    });
}

std::string PlotSvg(const plot::PlotContent& content, const std::string& fontFamily)
{
    return Svg([&](draw::Canvas& canvas,
                   const draw::Rect& target) { plot::IntensityPlot(content, fontFamily).paint(canvas, target); },
               content.title, content.subtitle);
}

std::string MapSvg(const plot::MapPicture& picture, const std::string& fontFamily)
{
    return Svg([&](draw::Canvas& canvas,
                   const draw::Rect& target) { plot::MapDiagram(fontFamily).paint(canvas, target, picture); },
               plot::MapDiagram::titleText(), plot::MapDiagram::subtitleText(picture.grid));
}

namespace {

// For the page's tests (Beugung.diagram): a diagram from a plain object
// {kind: "polar"|"cartesian", title, xMin, xMax, curves: [{label, points:
// [[x, y], ...]}]}, drawn into `canvas`; returns every point's place in CSS
// pixels and the PNG and SVG files of the same diagram.
val Pair(double a, double b)
{
    val pair = val::array();
    pair.call<void>("push", a);
    pair.call<void>("push", b);
    return pair;
}

// {kind: "map", voltage: [from, to, step], detector: [from, to, step] in
// tenths of a degree, values: [...] in Intensity units, NaN for none}: the
// map drawn into `canvas`; returns each cell's middle in CSS pixels with
// whether it has a value, and the colour of the scale's top.
val DrawMap(val canvas, val request)
{
    plot::MapPicture picture;
    picture.grid.voltage = {request["voltage"][0].as<int>(), request["voltage"][1].as<int>(), request["voltage"][2].as<int>()};
    picture.grid.detector = {request["detector"][0].as<int>(), request["detector"][1].as<int>(),
                             request["detector"][2].as<int>()};
    const val values = request["values"];
    for (int i = 0; i < values["length"].as<int>(); ++i)
        picture.values.push_back(values[i].as<double>());
    const draw::Rect plot = PaintMap(canvas, picture);
    val cells = val::array();
    const int voltages = picture.grid.voltage.count();
    for (int d = 0; d < picture.grid.detector.count(); ++d)
        for (int v = 0; v < voltages; ++v) {
            const draw::Point at =
                plot::MapDiagram::pointOf(picture.grid.voltage.at(v), picture.grid.detector.at(d), plot, picture.grid);
            val cell = Pair(at.x, at.y);
            cell.call<void>("push", !std::isnan(picture.values[static_cast<std::size_t>(d) * voltages + v]));
            cells.call<void>("push", cell);
        }
    const draw::Color top = plot::Viridis(1);
    val result = val::object();
    result.set("cells", cells);
    val colour = Pair(top.red, top.green);
    colour.call<void>("push", top.blue);
    result.set("top", colour);
    result.set("svg", MapSvg(picture));
    return result;
}

val DrawDiagram(val canvas, val request)
{
    if (request["kind"].as<std::string>() == "map")
        return DrawMap(canvas, request);
    plot::PlotContent content;
    content.kind = request["kind"].as<std::string>() == "polar" ? plot::PlotKind::Polar : plot::PlotKind::Cartesian;
    content.title = request["title"].as<std::string>();
    content.xLabel = "x";
    content.yLabel = "Intensit\u00E4t";
    content.xMin = request["xMin"].as<double>();
    content.xMax = request["xMax"].as<double>();
    const val curves = request["curves"];
    for (int c = 0; c < curves["length"].as<int>(); ++c) {
        plot::PlotCurve curve;
        curve.label = curves[c]["label"].as<std::string>();
        const val points = curves[c]["points"];
        for (int i = 0; i < points["length"].as<int>(); ++i)
            curve.points.push_back({points[i][0].as<double>(), points[i][1].as<double>()});
        content.curves.push_back(std::move(curve));
    }
    const plot::Placement placement = PaintPlot(canvas, content);
    val places = val::array();
    for (const plot::PlotCurve& curve : content.curves) {
        val line = val::array();
        for (const plot::Point& p : curve.points) {
            const plot::Point at = placement.ToPixel(p);
            line.call<void>("push", Pair(at.x, at.y));
        }
        places.call<void>("push", line);
    }
    val result = val::object();
    result.set("places", places);
    result.set("png", PlotPngDataUrl(content));
    result.set("svg", PlotSvg(content));
    return result;
}

}  // namespace

EMSCRIPTEN_BINDINGS(diagram)
{
    emscripten::function("drawDiagram", &DrawDiagram);
}

}  // namespace beugung::web
