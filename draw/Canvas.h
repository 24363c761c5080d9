// A surface to draw on, free of any toolkit: the diagrams and the apparatus
// drawing paint through it, and each target has its back end (QPainter for
// the desktop's screen, PNG and printing; a canvas element in the browser;
// SVG text). Lengths are pixels of the target, y downward, angles in
// degrees; texts are UTF-8.
#pragma once

#include "Shapes.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace beugung::draw {

struct Color {
    int red = 0;
    int green = 0;
    int blue = 0;
    int alpha = 255;

    friend bool operator==(const Color&, const Color&) = default;
};

inline constexpr Color White{255, 255, 255};
inline constexpr Color Black{0, 0, 0};

enum class Cap { Flat, Square, Round };
enum class Join { Miter, Bevel, Round };

enum class Dash {
    Solid,
    // Dashes 4 pen widths long with gaps of 2.
    Dashed,
    // `Pen::pattern`: dash, gap, dash, ... in pen widths.
    Pattern,
};

struct Pen {
    Color color;
    double width = 1;
    Dash dash = Dash::Solid;
    std::vector<double> pattern;
    Cap cap = Cap::Square;
    Join join = Join::Bevel;
    bool visible = true;

    Pen() = default;
    Pen(Color c, double w = 1, Dash d = Dash::Solid, Cap k = Cap::Square, Join j = Join::Bevel)
        : color(c), width(w), dash(d), cap(k), join(j)
    {
    }
    // Strokes nothing: shapes are only filled.
    static Pen None()
    {
        Pen pen;
        pen.visible = false;
        return pen;
    }
    Pen& Pattern(std::vector<double> dashes)
    {
        dash = Dash::Pattern;
        pattern = std::move(dashes);
        return *this;
    }
};

struct Font {
    std::string family;  // empty: the target's default sans serif
    int pixelSize = 12;
    bool bold = false;
    bool italic = false;

    friend bool operator==(const Font&, const Font&) = default;
};

struct TextMetrics {
    double width = 0;    // the advance of the whole text
    double ascent = 0;   // of the font, above the base line
    double descent = 0;  // below it
    double height = 0;   // a line's height: what a text box is tall
};

// Outlines for filling, stroking and clipping.
class Path {
public:
    enum class Kind { Move, Line, Arc, Close };
    struct Element {
        Kind kind;
        Point to;            // Move, Line
        Rect box;            // Arc: the ellipse's bounding box
        double start = 0;    // Arc: from 3 o'clock, counter-clockwise on screen
        double sweep = 0;
    };

    void MoveTo(Point p) { elements_.push_back({Kind::Move, p, {}, 0, 0}); }
    void LineTo(Point p) { elements_.push_back({Kind::Line, p, {}, 0, 0}); }
    // A line from the current point to the arc's start, then the arc.
    void ArcTo(const Rect& box, double start, double sweep) { elements_.push_back({Kind::Arc, {}, box, start, sweep}); }
    void Close() { elements_.push_back({Kind::Close, {}, {}, 0, 0}); }

    bool Empty() const { return elements_.empty(); }
    const std::vector<Element>& Elements() const { return elements_; }

private:
    std::vector<Element> elements_;
};

// Pixels row by row from the top, each 0xAARRGGBB.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;
};

// A colour of finer steps, each channel 0 to 1: a gradient's stops.
struct ColorF {
    float red = 0;
    float green = 0;
    float blue = 0;
    float alpha = 1;
};

// To 8 bits a channel, by way of 16: as Qt's QColor::fromRgbF and red().
constexpr Color ToColor(ColorF c)
{
    const auto channel = [](float v) {
        const int wide = static_cast<int>(v * 65535.0f + 0.5f);
        return (wide + 128) / 257;
    };
    return {channel(c.red), channel(c.green), channel(c.blue), channel(c.alpha)};
}

struct GradientStop {
    double at = 0;  // 0 at `from`, 1 at `to`
    ColorF color;
};

enum Align : unsigned {
    AlignLeft = 1,
    AlignRight = 2,
    AlignHCenter = 4,
    AlignTop = 0x20,
    AlignBottom = 0x40,
    AlignVCenter = 0x80,
    AlignCenter = AlignHCenter | AlignVCenter,
};

class Canvas {
public:
    virtual ~Canvas() = default;

    // The pen, brush, font, transformation, clip and smoothing.
    virtual void Save() = 0;
    virtual void Restore() = 0;

    virtual void Translate(double dx, double dy) = 0;
    virtual void Scale(double sx, double sy) = 0;
    // Clockwise on screen.
    virtual void Rotate(double degrees) = 0;
    // Device pixels per unit of the present transformation: the screen's
    // ratio times any scale.
    virtual double DevicePixelsPerUnit() const = 0;

    // Narrows what may be drawn on until the matching Restore.
    virtual void ClipRect(const Rect& rect) = 0;
    virtual void ClipPath(const Path& path) = 0;

    // Smoothed edges; text is smoothed whatever this says.
    virtual void SetAntialiasing(bool on) = 0;
    virtual bool Antialiasing() const = 0;

    virtual void SetPen(const Pen& pen) = 0;
    // Nothing: shapes are only stroked.
    virtual void SetBrush(std::optional<Color> fill) = 0;
    virtual void SetFont(const Font& font) = 0;
    virtual const Font& CurrentFont() const = 0;

    virtual void DrawLine(Point from, Point to) = 0;
    // Separate segments: points 0-1, 2-3, ...
    virtual void DrawLines(const std::vector<Point>& ends) = 0;
    virtual void DrawPolyline(const std::vector<Point>& points) = 0;
    virtual void DrawPolygon(const std::vector<Point>& points) = 0;
    virtual void DrawRect(const Rect& rect) = 0;
    virtual void DrawRoundedRect(const Rect& rect, double rx, double ry) = 0;
    virtual void DrawEllipse(Point centre, double rx, double ry) = 0;
    // The outline of an ellipse from `start` over `sweep` degrees (Path).
    virtual void DrawArc(const Rect& box, double start, double sweep) = 0;
    virtual void DrawPath(const Path& path) = 0;
    // Without pen or brush.
    virtual void FillRect(const Rect& rect, Color color) = 0;
    virtual void FillRectGradient(const Rect& rect, Point from, Point to, const std::vector<GradientStop>& stops) = 0;

    virtual TextMetrics MeasureText(const Font& font, std::string_view text) const = 0;
    // The text in the pen's colour and the present font, centred in `box`
    // both ways.
    virtual void DrawText(const Rect& box, std::string_view text) = 0;
    // The text starting at `baseline`: its left end on the base line.
    virtual void DrawTextAt(Point baseline, std::string_view text) = 0;

    // Each image pixel a block of `target`, without smoothing.
    virtual void DrawImage(const Rect& target, const Image& image) = 0;
};

// The code points of a UTF-8 text, each as its own UTF-8 string.
std::vector<std::string> Characters(std::string_view text);

// 0xAARRGGBB
constexpr std::uint32_t Argb(Color c)
{
    return (std::uint32_t(c.alpha) << 24) | (std::uint32_t(c.red) << 16) | (std::uint32_t(c.green) << 8) |
           std::uint32_t(c.blue);
}

}  // namespace beugung::draw
