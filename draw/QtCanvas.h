// The drawing interface over a QPainter: the desktop's screen, PNG and SVG
// files and printing. Each call is the one QPainter call it names, so that a
// picture comes out as the painter would draw it by hand.
#pragma once

#include "Canvas.h"

#include <QFont>
#include <QString>

#include <vector>

class QPainter;

namespace beugung::draw {

QColor ToQColor(Color color);
Color FromQColor(const QColor& color);
// `family` empty: the default sans serif.
QFont ToQFont(const Font& font);
QString ToQString(std::string_view text);

class QtCanvas : public Canvas {
public:
    // Starts with the painter's state; its font stays the painter's until
    // SetFont.
    explicit QtCanvas(QPainter& painter);

    QPainter& Painter() { return painter_; }

    void Save() override;
    void Restore() override;
    void Translate(double dx, double dy) override;
    void Scale(double sx, double sy) override;
    void Rotate(double degrees) override;
    double DevicePixelsPerUnit() const override;
    void ClipRect(const Rect& rect) override;
    void ClipPath(const Path& path) override;
    void SetAntialiasing(bool on) override;
    bool Antialiasing() const override;
    void SetPen(const Pen& pen) override;
    void SetBrush(std::optional<Color> fill) override;
    void SetFont(const Font& font) override;
    const Font& CurrentFont() const override { return font_; }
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
    QPainter& painter_;
    Font font_;
    std::vector<Font> saved_;
};

}  // namespace beugung::draw
