// The drawing interface over a canvas element's 2D context
// (CanvasRenderingContext2D), for the browser edition. Lengths are those of
// the context's transformation when the canvas was made; `devicePixels` says
// how many of the canvas's own pixels one unit covers.
#pragma once

#include "Canvas.h"

#include <emscripten/val.h>

#include <vector>

namespace beugung::draw {

// "rgba(30,30,30,1)"
std::string CssColor(Color color);
// "bold 15px \"Liberation Sans\", sans-serif"
std::string CssFont(const Font& font);

class DomCanvas : public Canvas {
public:
    DomCanvas(emscripten::val context, double devicePixels);

    emscripten::val Context() const { return context_; }

    void Save() override;
    void Restore() override;
    void Translate(double dx, double dy) override;
    void Scale(double sx, double sy) override;
    void Rotate(double degrees) override;
    double DevicePixelsPerUnit() const override { return state_.devicePixels; }
    void ClipRect(const Rect& rect) override;
    void ClipPath(const Path& path) override;
    void SetAntialiasing(bool on) override { state_.antialiasing = on; }
    bool Antialiasing() const override { return state_.antialiasing; }
    void SetPen(const Pen& pen) override;
    void SetBrush(std::optional<Color> fill) override;
    void SetFont(const Font& font) override;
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
    struct State {
        double devicePixels = 1;
        bool antialiasing = false;
        Pen pen;
        std::optional<Color> brush;
        Font font;
    };

    void AddPath(const Path& path) const;
    // Fills with the brush, then strokes with the pen, the path just built.
    void FillAndStroke(bool closed) const;
    void Stroke() const;

    // Measuring sets the font for a moment: a change of no lasting effect.
    mutable emscripten::val context_;
    State state_;
    std::vector<State> saved_;
};

}  // namespace beugung::draw
