// Points and rectangles in target pixels (or in values: degrees or volts
// across, intensity up), free of any toolkit so that code without Qt can
// build a diagram's content and read where a diagram put its values.
#pragma once

namespace beugung::plot {

struct Point {
    double x = 0;
    double y = 0;

    friend bool operator==(const Point&, const Point&) = default;
    friend Point operator+(Point a, Point b) { return {a.x + b.x, a.y + b.y}; }
    friend Point operator-(Point a, Point b) { return {a.x - b.x, a.y - b.y}; }
    friend Point operator*(Point a, double factor) { return {a.x * factor, a.y * factor}; }
};

// x, y: the top-left corner, y growing downwards as on a screen.
struct Rect {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;

    double left() const { return x; }
    double top() const { return y; }
    double right() const { return x + width; }
    double bottom() const { return y + height; }
    Point topLeft() const { return {x, y}; }
    Point bottomRight() const { return {x + width, y + height}; }
    Point center() const { return {x + width / 2, y + height / 2}; }
    // Edges included, as QRectF::contains counts them.
    bool contains(Point p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }

    friend bool operator==(const Rect&, const Rect&) = default;
};

}  // namespace beugung::plot
