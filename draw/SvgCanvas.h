// The drawing interface as SVG text, free of any toolkit: texts stay <text>
// elements in the font family they are drawn in, so a browser or office
// program sets them in the reader's copy of the font. The text's widths
// come from the caller (in the browser the canvas's measureText), since
// only the caller knows the fonts at hand.
#pragma once

#include "Canvas.h"

#include <array>
#include <functional>
#include <string>
#include <vector>

namespace beugung::draw {

class SvgCanvas : public Canvas {
public:
    using Measure = std::function<TextMetrics(const Font&, std::string_view)>;

    // A picture `width` x `height` pixels (CSS pixels: its size on a page).
    SvgCanvas(double width, double height, Measure measure);

    // The whole document, with `title` and `description` for screen readers
    // and file browsers.
    std::string Document(std::string_view title, std::string_view description) const;

    void Save() override;
    void Restore() override;
    void Translate(double dx, double dy) override;
    void Scale(double sx, double sy) override;
    void Rotate(double degrees) override;
    double DevicePixelsPerUnit() const override;
    void ClipRect(const Rect& rect) override;
    void ClipPath(const Path& path) override;
    void SetAntialiasing(bool on) override { state_.antialiasing = on; }
    bool Antialiasing() const override { return state_.antialiasing; }
    void SetPen(const Pen& pen) override { state_.pen = pen; }
    void SetBrush(std::optional<Color> fill) override { state_.brush = fill; }
    void SetFont(const Font& font) override { state_.font = font; }
    const Font& CurrentFont() const override { return state_.font; }
    void DrawLine(Point from, Point to) override;
    void DrawLines(const std::vector<Point>& ends) override;
    void DrawPolyline(const std::vector<Point>& points) override;
    void DrawPolygon(const std::vector<Point>& points) override;
    void DrawRect(const Rect& rect) override;
    void DrawRoundedRect(const Rect& rect, double rx, double ry) override;
    void DrawEllipse(Point centre, double rx, double ry) override;
    void DrawArc(const Rect& box, double start, double sweep) override;
    void DrawPath(const Path& path) override;
    void FillRect(const Rect& rect, Color color) override;
    void FillRectGradient(const Rect& rect, Point from, Point to, const std::vector<GradientStop>& stops) override;
    TextMetrics MeasureText(const Font& font, std::string_view text) const override;
    void DrawText(const Rect& box, std::string_view text) override;
    void DrawTextAt(Point baseline, std::string_view text) override;
    void DrawImage(const Rect& target, const Image& image) override;

private:
    // x' = a x + c y + e, y' = b x + d y + f
    using Matrix = std::array<double, 6>;

    struct State {
        Matrix matrix{1, 0, 0, 1, 0, 0};
        int clip = 0;  // the <clipPath> in force, 0 for none
        bool antialiasing = false;
        Pen pen;
        std::optional<Color> brush;
        Font font;
    };

    // transform="..." and clip-path="..." of the present state.
    std::string Placement() const;
    std::string StrokeAttributes() const;
    std::string FillAttributes() const;
    // An element with the pen and brush: `shape` is its name and geometry.
    void Shape(const std::string& shape, bool filled);
    void AddClip(const std::string& shape);
    std::string PathData(const Path& path) const;

    double width_;
    double height_;
    Measure measure_;
    State state_;
    std::vector<State> saved_;
    std::string defs_;
    std::string body_;
    int nextId_ = 1;
};

// "12.5", "-3", "0.001": at most three decimals, a point, no exponent.
std::string SvgNumber(double value);
// The text with &, <, > and quotes escaped.
std::string XmlEscaped(std::string_view text);
// The image as a PNG file (uncompressed), each pixel 0xAARRGGBB.
std::string PngOf(const Image& image);
std::string Base64(std::string_view bytes);

}  // namespace beugung::draw
