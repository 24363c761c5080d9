/*
 * Carries drawing calls straight to a browser's 2D context through emscripten's val. The context
 * holds the transformation, clip and styles; state_ keeps what must be read back or tested, such
 * as pen, brush, font and device pixels per unit. Save and Restore move both stacks together, so
 * they must stay paired. One rule binds the methods: while a brush is set, the context's fillStyle
 * is its colour, and a method that borrows fillStyle puts it back.
 */
#include "DomCanvas.h"

#include <emscripten/val.h>

#include <cmath>
#include <numbers>
#include <string>

namespace beugung::draw {

using emscripten::val;

namespace {

constexpr double Radians = std::numbers::pi / 180;

// std::to_string writes six decimals and no exponent: 128 / 255 gives 0.501961.
std::string Number(double v)
{
    // Enough digits for a colour's alpha; CSS wants a point.
    std::string text = std::to_string(v);
    return text;
}

}  // namespace

std::string CssColor(Color color)
{
    return "rgba(" + std::to_string(color.red) + "," + std::to_string(color.green) + "," + std::to_string(color.blue) +
           "," + Number(color.alpha / 255.0) + ")";
}

// The parts stand in the order CSS's font shorthand demands: bold 12px "Arial", sans-serif. A size
// below 1 is raised to 1; a negative one would make the string invalid, and the context would keep
// its last font.
std::string CssFont(const Font& font)
{
    std::string css;
    if (font.italic)
        css += "italic ";
    if (font.bold)
        css += "bold ";
    css += std::to_string(std::max(1, font.pixelSize)) + "px ";
    if (!font.family.empty())
        css += "\"" + font.family + "\", ";
    return css + "sans-serif";
}

DomCanvas::DomCanvas(val context, double devicePixels) : context_(std::move(context))
{
    state_.devicePixels = devicePixels;
    context_.set("lineCap", "square");
    context_.set("lineJoin", "bevel");
    // Puts the context on the same font as state_, on which MeasureText relies when it decides
    // whether to switch.
    context_.set("font", CssFont(state_.font));
}

void DomCanvas::Save()
{
    context_.call<void>("save");
    saved_.push_back(state_);
}

void DomCanvas::Restore()
{
    context_.call<void>("restore");
    if (!saved_.empty()) {
        state_ = saved_.back();
        saved_.pop_back();
    }
}

void DomCanvas::Translate(double dx, double dy)
{
    context_.call<void>("translate", dx, dy);
}

void DomCanvas::Scale(double sx, double sy)
{
    context_.call<void>("scale", sx, sy);
    // Follows the x factor only; Rotate and Translate leave it alone.
    state_.devicePixels *= sx;
}

void DomCanvas::Rotate(double degrees)
{
    context_.call<void>("rotate", degrees * Radians);
}

void DomCanvas::ClipRect(const Rect& rect)
{
    // Without beginPath the pieces of the last drawn path would join the clip. A new clip only
    // narrows the present one; Restore widens it again.
    context_.call<void>("beginPath");
    context_.call<void>("rect", rect.x, rect.y, rect.width, rect.height);
    context_.call<void>("clip");
}

void DomCanvas::ClipPath(const Path& path)
{
    context_.call<void>("beginPath");
    AddPath(path);
    context_.call<void>("clip");
}

void DomCanvas::SetPen(const Pen& pen)
{
    state_.pen = pen;
    // The context keeps its old stroke style here; Stroke tests the flag and draws nothing until a
    // visible pen comes.
    if (!pen.visible)
        return;
    context_.set("strokeStyle", CssColor(pen.color));
    context_.set("lineWidth", pen.width);
    // Indexed by enum value, so the order must match the declared cap and join kinds.
    static constexpr const char* caps[] = {"butt", "square", "round"};
    static constexpr const char* joins[] = {"miter", "bevel", "round"};
    context_.set("lineCap", caps[static_cast<int>(pen.cap)]);
    context_.set("lineJoin", joins[static_cast<int>(pen.join)]);
    // Dash lengths in pen widths, as on the desktop.
    val dashes = val::array();
    if (pen.dash == Dash::Dashed) {
        dashes.call<void>("push", 4 * pen.width);
        dashes.call<void>("push", 2 * pen.width);
    } else if (pen.dash == Dash::Pattern) {
        for (double d : pen.pattern)
            dashes.call<void>("push", d * pen.width);
    }
    // Called for solid pens too: the empty array clears the dashes of the pen before. A Dashed pen
    // of width 2 sets 8 and 4.
    context_.call<void>("setLineDash", dashes);
}

void DomCanvas::SetBrush(std::optional<Color> fill)
{
    state_.brush = fill;
    if (fill)
        context_.set("fillStyle", CssColor(*fill));
}

void DomCanvas::SetFont(const Font& font)
{
    state_.font = font;
    context_.set("font", CssFont(font));
}

void DomCanvas::Stroke() const
{
    if (state_.pen.visible)
        context_.call<void>("stroke");
}

// Closing comes first so that the outline includes the last edge, and the fill comes before the
// stroke so that it does not cover the inner half of the outline. Callers pass false where the
// path closes itself or must stay as built.
void DomCanvas::FillAndStroke(bool closed) const
{
    if (closed)
        context_.call<void>("closePath");
    if (state_.brush)
        context_.call<void>("fill", val("evenodd"));
    Stroke();
}

void DomCanvas::DrawLine(Point from, Point to)
{
    context_.call<void>("beginPath");
    context_.call<void>("moveTo", from.x, from.y);
    context_.call<void>("lineTo", to.x, to.y);
    Stroke();
}

void DomCanvas::DrawLines(const std::vector<Point>& ends)
{
    context_.call<void>("beginPath");
    for (std::size_t i = 1; i < ends.size(); i += 2) {
        context_.call<void>("moveTo", ends[i - 1].x, ends[i - 1].y);
        context_.call<void>("lineTo", ends[i].x, ends[i].y);
    }
    Stroke();
}

void DomCanvas::DrawPolyline(const std::vector<Point>& points)
{
    if (points.size() < 2)
        return;
    context_.call<void>("beginPath");
    context_.call<void>("moveTo", points[0].x, points[0].y);
    for (std::size_t i = 1; i < points.size(); ++i)
        context_.call<void>("lineTo", points[i].x, points[i].y);
    Stroke();
}

void DomCanvas::DrawPolygon(const std::vector<Point>& points)
{
    if (points.empty())
        return;
    context_.call<void>("beginPath");
    context_.call<void>("moveTo", points[0].x, points[0].y);
    for (std::size_t i = 1; i < points.size(); ++i)
        context_.call<void>("lineTo", points[i].x, points[i].y);
    FillAndStroke(true);
}

void DomCanvas::DrawRect(const Rect& rect)
{
    context_.call<void>("beginPath");
    context_.call<void>("rect", rect.x, rect.y, rect.width, rect.height);
    FillAndStroke(false);
}

void DomCanvas::DrawRoundedRect(const Rect& rect, double rx, double ry)
{
    // arcTo knows only circular corners, so the smallest of both radii and both half sides serves
    // for all four: 40 x 10 with radii 8 and 6 gives 5.
    const double r = std::min({rx, ry, rect.width / 2, rect.height / 2});
    context_.call<void>("beginPath");
    context_.call<void>("moveTo", rect.left() + r, rect.top());
    context_.call<void>("arcTo", rect.right(), rect.top(), rect.right(), rect.bottom(), r);
    context_.call<void>("arcTo", rect.right(), rect.bottom(), rect.left(), rect.bottom(), r);
    context_.call<void>("arcTo", rect.left(), rect.bottom(), rect.left(), rect.top(), r);
    context_.call<void>("arcTo", rect.left(), rect.top(), rect.right(), rect.top(), r);
    FillAndStroke(true);
}

void DomCanvas::DrawEllipse(Point centre, double rx, double ry)
{
    context_.call<void>("beginPath");
    context_.call<void>("ellipse", centre.x, centre.y, rx, ry, 0, 0, 2 * std::numbers::pi);
    FillAndStroke(true);
}

void DomCanvas::DrawArc(const Rect& box, double start, double sweep)
{
    // Counter-clockwise on screen is against the context's angles.
    context_.call<void>("beginPath");
    // Start 0 and sweep 90 run from 0 to minus a quarter turn, with the last argument true for
    // counter-clockwise, and so end at the top.
    context_.call<void>("ellipse", box.center().x, box.center().y, box.width / 2, box.height / 2, 0, -start * Radians,
                        -(start + sweep) * Radians, sweep > 0);
    Stroke();
}

// The caller must call beginPath first. An ellipse call joins its start to the present point by a
// straight line, which links an arc to what precedes it, as PathData does in SvgCanvas.
void DomCanvas::AddPath(const Path& path) const
{
    for (const Path::Element& e : path.Elements()) {
        switch (e.kind) {
        case Path::Kind::Move:
            context_.call<void>("moveTo", e.to.x, e.to.y);
            break;
        case Path::Kind::Line:
            context_.call<void>("lineTo", e.to.x, e.to.y);
            break;
        case Path::Kind::Arc:
            context_.call<void>("ellipse", e.box.center().x, e.box.center().y, e.box.width / 2, e.box.height / 2, 0,
                                -e.start * Radians, -(e.start + e.sweep) * Radians, e.sweep > 0);
            break;
        case Path::Kind::Close:
            context_.call<void>("closePath");
            break;
        }
    }
}

void DomCanvas::DrawPath(const Path& path)
{
    context_.call<void>("beginPath");
    AddPath(path);
    FillAndStroke(false);
}

void DomCanvas::FillRect(const Rect& rect, Color color)
{
    context_.set("fillStyle", CssColor(color));
    context_.call<void>("fillRect", rect.x, rect.y, rect.width, rect.height);
    if (state_.brush)
        context_.set("fillStyle", CssColor(*state_.brush));
}

void DomCanvas::FillRectGradient(const Rect& rect, Point from, Point to, const std::vector<GradientStop>& stops)
{
    val gradient = context_.call<val>("createLinearGradient", from.x, from.y, to.x, to.y);
    // `at` must lie within 0 to 1; addColorStop throws outside it.
    for (const GradientStop& stop : stops)
        gradient.call<void>("addColorStop", stop.at, CssColor(ToColor(stop.color)));
    context_.set("fillStyle", gradient);
    context_.call<void>("fillRect", rect.x, rect.y, rect.width, rect.height);
    if (state_.brush)
        context_.set("fillStyle", CssColor(*state_.brush));
}

TextMetrics DomCanvas::MeasureText(const Font& font, std::string_view text) const
{
    // Setting the context's font is skipped when it already matches. Otherwise it must be put back
    // after measuring, or the next text would come out in the measured font.
    const bool other = !(font == state_.font);
    if (other)
        context_.set("font", CssFont(font));
    const val metrics = context_.call<val>("measureText", std::string(text));
    if (other)
        context_.set("font", CssFont(state_.font));
    TextMetrics result;
    result.width = metrics["width"].as<double>();
    // A missing property reads as undefined, which is not a number, so each is tested by itself.
    // At 16 pixels the fallback height is 14.48 + 3.392 = 17.872.
    const val ascent = metrics["fontBoundingBoxAscent"];
    const val descent = metrics["fontBoundingBoxDescent"];
    // Browsers without the font's box: the usual proportions of a sans serif.
    result.ascent = ascent.isNumber() ? ascent.as<double>() : 0.905 * font.pixelSize;
    result.descent = descent.isNumber() ? descent.as<double>() : 0.212 * font.pixelSize;
    result.height = result.ascent + result.descent;
    return result;
}

void DomCanvas::DrawText(const Rect& box, std::string_view text)
{
    const TextMetrics metrics = MeasureText(state_.font, text);
    context_.set("fillStyle", CssColor(state_.pen.color));
    // The context centres the line across, so only the height and ascent of the metrics are used.
    // DrawTextAt sets its own alignment, as this one stays in force.
    context_.set("textAlign", "center");
    context_.set("textBaseline", "alphabetic");
    const double baseline = box.top() + (box.height - metrics.height) / 2 + metrics.ascent;
    context_.call<void>("fillText", std::string(text), box.center().x, baseline);
    if (state_.brush)
        context_.set("fillStyle", CssColor(*state_.brush));
}

void DomCanvas::DrawTextAt(Point baseline, std::string_view text)
{
    context_.set("fillStyle", CssColor(state_.pen.color));
    context_.set("textAlign", "left");
    context_.set("textBaseline", "alphabetic");
    context_.call<void>("fillText", std::string(text), baseline.x, baseline.y);
    if (state_.brush)
        context_.set("fillStyle", CssColor(*state_.brush));
}

void DomCanvas::DrawImage(const Rect& target, const Image& image)
{
    if (image.width <= 0 || image.height <= 0)
        return;
    // ImageData takes bytes in the order red, green, blue, alpha and demands exactly width *
    // height * 4 of them, so `pixels` must hold one entry per cell.
    std::vector<unsigned char> rgba(image.pixels.size() * 4);
    for (std::size_t i = 0; i < image.pixels.size(); ++i) {
        const std::uint32_t p = image.pixels[i];
        rgba[4 * i] = static_cast<unsigned char>(p >> 16);
        rgba[4 * i + 1] = static_cast<unsigned char>(p >> 8);
        rgba[4 * i + 2] = static_cast<unsigned char>(p);
        rgba[4 * i + 3] = static_cast<unsigned char>(p >> 24);
    }
    // The view is copied into the array before `rgba` goes.
    const val bytes = val::global("Uint8ClampedArray").new_(emscripten::typed_memory_view(rgba.size(), rgba.data()));
    const val data = val::global("ImageData").new_(bytes, image.width, image.height);
    // putImageData ignores transformation and clip and cannot stretch, so the cells go one to one
    // onto a canvas of their own, which drawImage then scales to the target. This needs the page's
    // document.
    val cells = val::global("document").call<val>("createElement", val("canvas"));
    cells.set("width", image.width);
    cells.set("height", image.height);
    cells.call<val>("getContext", val("2d")).call<void>("putImageData", data, 0, 0);
    // Confines the smoothing switch to this image; the context's own save is used, so saved_ is
    // not involved.
    context_.call<void>("save");
    context_.set("imageSmoothingEnabled", false);
    context_.call<void>("drawImage", cells, target.x, target.y, target.width, target.height);
    context_.call<void>("restore");
}

}  // namespace beugung::draw
