// Points, sizes and rectangles in target pixels (or in values: degrees or
// volts across, intensity up), free of any toolkit. The arithmetic of each
// operation is that of Qt's QPointF and QRectF, term for term, so that a
// layout computed here lands on the same pixels as one computed there.
#pragma once

namespace beugung::draw {

struct Point {
    double x = 0;
    double y = 0;

    friend bool operator==(const Point&, const Point&) = default;
    friend Point operator+(Point a, Point b) { return {a.x + b.x, a.y + b.y}; }
    friend Point operator-(Point a, Point b) { return {a.x - b.x, a.y - b.y}; }
    friend Point operator*(Point a, double factor) { return {a.x * factor, a.y * factor}; }
};

struct Size {
    double width = 0;
    double height = 0;

    friend bool operator==(const Size&, const Size&) = default;
    friend Size operator+(Size a, Size b) { return {a.width + b.width, a.height + b.height}; }
};

// x, y: the top-left corner, y growing downwards as on a screen.
struct Rect {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;

    Rect() = default;
    Rect(double left, double top, double w, double h) : x(left), y(top), width(w), height(h) {}
    Rect(Point topLeft, Size size) : x(topLeft.x), y(topLeft.y), width(size.width), height(size.height) {}
    Rect(Point topLeft, Point bottomRight)
        : x(topLeft.x), y(topLeft.y), width(bottomRight.x - topLeft.x), height(bottomRight.y - topLeft.y)
    {
    }

    double left() const { return x; }
    double top() const { return y; }
    double right() const { return x + width; }
    double bottom() const { return y + height; }
    Point topLeft() const { return {x, y}; }
    Point topRight() const { return {x + width, y}; }
    Point bottomLeft() const { return {x, y + height}; }
    Point bottomRight() const { return {x + width, y + height}; }
    Point center() const { return {x + width / 2, y + height / 2}; }
    Size size() const { return {width, height}; }

    // Moving one edge keeps the others.
    void setLeft(double left)
    {
        const double d = left - x;
        x += d;
        width -= d;
    }
    void setTop(double top)
    {
        const double d = top - y;
        y += d;
        height -= d;
    }
    void setRight(double right) { width = right - x; }
    void setBottom(double bottom) { height = bottom - y; }
    // Moving the whole rectangle keeps its size.
    void moveLeft(double left) { x = left; }
    void moveTop(double top) { y = top; }
    void moveRight(double right) { x = right - width; }
    void moveBottom(double bottom) { y = bottom - height; }

    Rect adjusted(double dx1, double dy1, double dx2, double dy2) const
    {
        return {x + dx1, y + dy1, width + dx2 - dx1, height + dy2 - dy1};
    }

    // Edges included; an empty rectangle contains nothing.
    bool contains(Point p) const
    {
        double l = x, r = x;
        (width < 0 ? l : r) += width;
        if (l == r || p.x < l || p.x > r)
            return false;
        double t = y, b = y;
        (height < 0 ? t : b) += height;
        return t != b && p.y >= t && p.y <= b;
    }

    friend bool operator==(const Rect&, const Rect&) = default;
};

}  // namespace beugung::draw
