/*
 * Carries out the drawing calls of Canvas on a QPainter, converting points, colours, fonts, pens
 * and paths to Qt's types on the way. Pen, brush, clip and transformation live in the painter
 * alone; the font is also kept in font_, in the toolkit-free form. Save and Restore therefore move
 * the painter's state and a stack of fonts in step, and must be called in pairs. The painter is
 * borrowed and has to outlive the canvas.
 */
#include "QtCanvas.h"

#include <QFontMetricsF>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QVarLengthArray>

#include <algorithm>
#include <cmath>

namespace beugung::draw {

namespace {

QPointF Q(Point p)
{
    return {p.x, p.y};
}

QRectF Q(const Rect& r)
{
    return {r.x, r.y, r.width, r.height};
}

QPolygonF Polygon(const std::vector<Point>& points)
{
    QPolygonF polygon;
    polygon.reserve(static_cast<qsizetype>(points.size()));
    for (const Point& p : points)
        polygon << Q(p);
    return polygon;
}

QPainterPath ToQPath(const Path& path)
{
    QPainterPath q;
    for (const Path::Element& e : path.Elements()) {
        switch (e.kind) {
        case Path::Kind::Move:
            q.moveTo(Q(e.to));
            break;
        case Path::Kind::Line:
            q.lineTo(Q(e.to));
            break;
        // QPainterPath takes whole degrees, counter-clockwise from 3 o'clock, just as Path holds
        // them, so nothing is converted. It also draws the joining line to the arc's start.
        case Path::Kind::Arc:
            q.arcTo(Q(e.box), e.start, e.sweep);
            break;
        case Path::Kind::Close:
            q.closeSubpath();
            break;
        }
    }
    return q;
}

}  // namespace

// Channels must lie within 0 to 255; QColor turns invalid otherwise.
QColor ToQColor(Color color)
{
    return QColor(color.red, color.green, color.blue, color.alpha);
}

Color FromQColor(const QColor& color)
{
    return {color.red(), color.green(), color.blue(), color.alpha()};
}

// An empty family starts from the application's default font, with sans serif as a hint for the
// matching. Qt rejects pixel sizes of 0 or less, hence the lower bound of 1.
QFont ToQFont(const Font& font)
{
    QFont q = font.family.empty() ? QFont() : QFont(ToQString(font.family));
    if (font.family.empty())
        q.setStyleHint(QFont::SansSerif);
    q.setPixelSize(std::max(1, font.pixelSize));
    q.setBold(font.bold);
    // Only when asked: an explicit upright style would change how the font
    // is matched.
    if (font.italic)
        q.setItalic(true);
    return q;
}

QString ToQString(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Takes over the font the painter already has, without changing the painter. QFont reports a pixel
// size of -1 when its size was set in points; 12 then stands in.
QtCanvas::QtCanvas(QPainter& painter) : painter_(painter)
{
    const QFont& current = painter.font();
    font_.family = current.family().toStdString();
    font_.pixelSize = current.pixelSize() > 0 ? current.pixelSize() : 12;
    font_.bold = current.bold();
    font_.italic = current.italic();
}

void QtCanvas::Save()
{
    painter_.save();
    saved_.push_back(font_);
}

void QtCanvas::Restore()
{
    painter_.restore();
    // A Restore without a Save finds the stack empty, where back() would be undefined; font_ then
    // stays as it is.
    if (!saved_.empty()) {
        font_ = saved_.back();
        saved_.pop_back();
    }
}

void QtCanvas::Translate(double dx, double dy)
{
    painter_.translate(dx, dy);
}

void QtCanvas::Scale(double sx, double sy)
{
    painter_.scale(sx, sy);
}

void QtCanvas::Rotate(double degrees)
{
    painter_.rotate(degrees);
}

double QtCanvas::DevicePixelsPerUnit() const
{
    return painter_.device()->devicePixelRatioF() * painter_.worldTransform().m11();
}

void QtCanvas::ClipRect(const Rect& rect)
{
    // Intersecting keeps an earlier clip in force: 0 to 100 followed by 50 to 150 leaves 50 to
    // 100. With no clip set, the rectangle becomes the clip. The painter's restore brings the
    // wider one back.
    painter_.setClipRect(Q(rect), painter_.hasClipping() ? Qt::IntersectClip : Qt::ReplaceClip);
}

void QtCanvas::ClipPath(const Path& path)
{
    painter_.setClipPath(ToQPath(path), painter_.hasClipping() ? Qt::IntersectClip : Qt::ReplaceClip);
}

void QtCanvas::SetAntialiasing(bool on)
{
    painter_.setRenderHint(QPainter::Antialiasing, on);
    // Switching off touches only the edges of shapes; the hint for text is left as it was.
    if (on)
        painter_.setRenderHint(QPainter::TextAntialiasing);
}

bool QtCanvas::Antialiasing() const
{
    return painter_.testRenderHint(QPainter::Antialiasing);
}

void QtCanvas::SetPen(const Pen& pen)
{
    if (!pen.visible) {
        painter_.setPen(Qt::NoPen);
        return;
    }
    // Both tables are indexed by the enum values, so their order must match Cap and Join in
    // Canvas.h: Cap::Round is 2 and picks Qt::RoundCap.
    static constexpr Qt::PenCapStyle caps[] = {Qt::FlatCap, Qt::SquareCap, Qt::RoundCap};
    static constexpr Qt::PenJoinStyle joins[] = {Qt::MiterJoin, Qt::BevelJoin, Qt::RoundJoin};
    QPen q(ToQColor(pen.color), pen.width, pen.dash == Dash::Dashed ? Qt::DashLine : Qt::SolidLine,
           caps[static_cast<int>(pen.cap)], joins[static_cast<int>(pen.join)]);
    // The pen was made solid above; setting a pattern switches it to Qt's custom dash style.
    if (pen.dash == Dash::Pattern)
        q.setDashPattern(QList<qreal>(pen.pattern.begin(), pen.pattern.end()));
    painter_.setPen(q);
}

void QtCanvas::SetBrush(std::optional<Color> fill)
{
    if (fill)
        painter_.setBrush(ToQColor(*fill));
    else
        painter_.setBrush(Qt::NoBrush);
}

void QtCanvas::SetFont(const Font& font)
{
    // Both copies change together. font_ keeps the size as requested, even where ToQFont raises it
    // to 1 for the painter.
    font_ = font;
    painter_.setFont(ToQFont(font));
}

void QtCanvas::DrawLine(Point from, Point to)
{
    painter_.drawLine(Q(from), Q(to));
}

void QtCanvas::DrawLines(const std::vector<Point>& ends)
{
    QVarLengthArray<QLineF, 256> lines;
    // Steps over the second point of each pair, so an odd last point is dropped: five points give
    // the segments 0-1 and 2-3. Up to 256 segments need no heap memory.
    for (std::size_t i = 1; i < ends.size(); i += 2)
        lines.append(QLineF(Q(ends[i - 1]), Q(ends[i])));
    painter_.drawLines(lines.data(), static_cast<int>(lines.size()));
}

void QtCanvas::DrawPolyline(const std::vector<Point>& points)
{
    painter_.drawPolyline(Polygon(points));
}

void QtCanvas::DrawPolygon(const std::vector<Point>& points)
{
    painter_.drawPolygon(Polygon(points));
}

void QtCanvas::DrawRect(const Rect& rect)
{
    painter_.drawRect(Q(rect));
}

void QtCanvas::DrawRoundedRect(const Rect& rect, double rx, double ry)
{
    painter_.drawRoundedRect(Q(rect), rx, ry);
}

void QtCanvas::DrawEllipse(Point centre, double rx, double ry)
{
    painter_.drawEllipse(Q(centre), rx, ry);
}

void QtCanvas::DrawArc(const Rect& box, double start, double sweep)
{
    // QPainter takes sixteenths of a degree.
    painter_.drawArc(Q(box), static_cast<int>(std::lround(start * 16)), static_cast<int>(std::lround(sweep * 16)));
}

void QtCanvas::DrawPath(const Path& path)
{
    painter_.drawPath(ToQPath(path));
}

void QtCanvas::FillRect(const Rect& rect, Color color)
{
    painter_.fillRect(Q(rect), ToQColor(color));
}

void QtCanvas::FillRectGradient(const Rect& rect, Point from, Point to, const std::vector<GradientStop>& stops)
{
    // The points share the rectangle's coordinates. Beyond them Qt continues the end colours, so
    // they need not span the whole rectangle.
    QLinearGradient gradient(Q(from), Q(to));
    for (const GradientStop& stop : stops)
        gradient.setColorAt(stop.at, QColor::fromRgbF(stop.color.red, stop.color.green, stop.color.blue, stop.color.alpha));
    painter_.fillRect(Q(rect), gradient);
}

// Measures in the font passed in, not the present one; the result fits DrawText only if the same
// font has been set.
TextMetrics QtCanvas::MeasureText(const Font& font, std::string_view text) const
{
    const QFontMetricsF metrics(ToQFont(font));
    return {metrics.horizontalAdvance(ToQString(text)), metrics.ascent(), metrics.descent(), metrics.height()};
}

void QtCanvas::DrawText(const Rect& box, std::string_view text)
{
    painter_.drawText(Q(box), Qt::AlignCenter, ToQString(text));
}

void QtCanvas::DrawTextAt(Point baseline, std::string_view text)
{
    painter_.drawText(Q(baseline), ToQString(text));
}

void QtCanvas::DrawImage(const Rect& target, const Image& image)
{
    // An image without transparency gets the format that lacks alpha, so Qt need not blend its
    // pixels.
    const bool opaque =
        std::all_of(image.pixels.begin(), image.pixels.end(), [](std::uint32_t p) { return (p >> 24) == 0xFF; });
    QImage q(image.width, image.height, opaque ? QImage::Format_RGB32 : QImage::Format_ARGB32);
    // Rows are copied one by one into the lines QImage lays out itself; `pixels` must hold width
    // times height values. The offset is widened before the multiplication so that it cannot
    // overflow an int.
    for (int y = 0; y < image.height; ++y)
        std::copy_n(image.pixels.begin() + static_cast<std::ptrdiff_t>(y) * image.width, image.width,
                    reinterpret_cast<QRgb*>(q.scanLine(y)));
    // Keeps the changed smoothing hint to this one image. The painter's own save is enough, as
    // font_ is not touched.
    painter_.save();
    painter_.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter_.drawImage(Q(target), q);
    painter_.restore();
}

}  // namespace beugung::draw
