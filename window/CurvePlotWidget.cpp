/*
 * Shows a diagram that can be zoomed and walked through point by point, and keeps its static part
 * as a picture. The content as given stays untouched in whole_; Compose lays the zoom ranges and
 * the cursor over a copy, shown_, which is what gets painted. paintEvent renews the picture when
 * it no longer fits, paints the live part over it and leaves behind the placement that turns mouse
 * pixels into values. ZoomBy and the mouse handlers depend on that placement and hold back until
 * the first paint. Changes of zoom and cursor are reported through the optional callbacks
 * ZoomChanged and CursorChanged.
 */
#include "CurvePlotWidget.h"

#include "CurveCursor.h"

#include "IntensityPlot.h"
#include "QtGeometry.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QRubberBand>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace beugung {

namespace {

// One wheel notch or one key press of + or -.
constexpr double WheelFactor = 1.25;
constexpr double KeyFactor = 1.5;
// The narrowest range a zoom goes down to, as a part of the whole.
constexpr double NarrowestPart = 1.0 / 500;
// How near, in pixels at 100 %, the mouse must come to a point to put the
// cursor on it.
constexpr double HoverReach = 14;
// A dragged box smaller than this, in pixels, is a click, not a zoom.
constexpr int SmallestBox = 6;

// [from, to] zoomed by `factor` about `at`, kept inside [low, high]; none
// where it would cover all of it.
std::optional<std::pair<double, double>> ZoomedRange(double from, double to, double at, double factor, double low,
                                                     double high)
{
    // The value `at` keeps its relative place in the range. Zooming [0, 100] by 1.25 about 25
    // gives a width of 80 and a start of 25 - 25 / 1.25 = 5, so [5, 85], with 25 still a quarter
    // of the way in. The clamp then shifts the range, without changing its width, where it would
    // leave the whole; its bounds are in order because the width is below the whole here.
    const double whole = high - low;
    double width = std::max((to - from) / factor, whole * NarrowestPart);
    if (width >= whole * (1 - 1e-9))
        return std::nullopt;
    double start = at - (at - from) / factor;
    start = std::clamp(start, low, high - width);
    return std::pair{start, start + width};
}

}  // namespace

CurvePlotWidget::CurvePlotWidget(QString fontFamily, QWidget* parent)
    : QWidget(parent), fontFamily_(std::move(fontFamily))
{
    // Qt then does not clear the background before a paint, so paintEvent has to cover the whole
    // widget; the cached picture has the widget's full size.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMinimumSize(360, 280);
    setFocusPolicy(Qt::StrongFocus);
    // Without tracking, moves arrive only while a button is held, and the cursor could not follow
    // a hovering mouse.
    setMouseTracking(true);
    band_ = new QRubberBand(QRubberBand::Rectangle, this);
}

void CurvePlotWidget::SetContent(plot::PlotContent content, bool staticChanged)
{
    // A zoom belongs to the axes of one kind of diagram, so it is dropped when the kind changes,
    // and the picture has to be renewed even if the caller did not ask for it.
    if (content.kind != whole_.kind) {
        xRange_.reset();
        yRange_.reset();
        staticChanged = true;
    }
    whole_ = std::move(content);
    Compose(staticChanged);
}

void CurvePlotWidget::Compose(bool staticChanged)
{
    // Starting from whole_ each time lets a removed zoom or cursor vanish without being undone.
    shown_ = whole_;
    if (xRange_ && shown_.kind == plot::PlotKind::Cartesian) {
        shown_.xMin = xRange_->first;
        shown_.xMax = xRange_->second;
    }
    if (yRange_) {
        shown_.yMin = yRange_->first;
        shown_.yMax = yRange_->second;
    }
    if (cursor_ && *cursor_ < cursorPoints_.size()) {
        const CursorPoint& point = cursorPoints_[*cursor_];
        shown_.cursor = plot::FromQt(point.value);
        shown_.cursorText = CursorText ? CursorText(*cursor_).toStdString() : std::string();
        shown_.cursorColorIndex = point.colorIndex;
    }
    if (staticChanged)
        layer_.Forget();
    update();
}

void CurvePlotWidget::SetScale(double factor)
{
    if (factor == scale_)
        return;
    scale_ = factor;
    layer_.Forget();
    update();
}

// The diagram is laid out in unscaled units and enlarged by the painter: at scale 2 a widget 800
// wide is laid out as 400.
QRectF CurvePlotWidget::Target() const
{
    return QRectF(0, 0, width() / scale_, height() / scale_);
}

void CurvePlotWidget::SetRanges(std::optional<std::pair<double, double>> x, std::optional<std::pair<double, double>> y)
{
    xRange_ = x;
    yRange_ = y;
    Compose(true);
    if (ZoomChanged)
        ZoomChanged();
}

void CurvePlotWidget::ZoomBy(double factor, std::optional<QPointF> around)
{
    if (!painted_)
        return;
    const plot::Placement& p = placement_;
    const plot::style::Scale& s = p.scale;
    // The whole range: what the content spans, and the intensity scale drawn
    // without a zoom.
    const double wholeTop = whole_.logarithmic == s.logarithmic && !yRange_ ? s.top : wholeScale_.top;
    const double wholeBottom = whole_.logarithmic == s.logarithmic && !yRange_ ? s.bottom : wholeScale_.bottom;
    if (p.kind == plot::PlotKind::Polar) {
        // The rim comes in: the angles stay, the radius grows.
        std::optional<std::pair<double, double>> y;
        // On a logarithmic scale the decades up to the rim shrink by the factor: with bottom 1,
        // top 1e6 and factor 1.5 the new top is 1e4. The range keeps at least one decade, or on a
        // linear scale a 500th of the whole.
        const double top = s.logarithmic ? s.bottom * std::pow(s.top / s.bottom, 1 / factor) : s.top / factor;
        if (top < wholeTop * (1 - 1e-9))
            y = std::pair{s.bottom, std::max(top, s.logarithmic ? s.bottom * 10 : wholeTop * NarrowestPart)};
        SetRanges(std::nullopt, y);
        return;
    }
    // `around` is a point in values, not pixels; without one the zoom goes about the middle of the
    // plot.
    const QPointF at = around.value_or(plot::ToQt(p.ToValue(p.plot.center())));
    const auto x = ZoomedRange(p.xMin, p.xMax, at.x(), factor, whole_.xMin, whole_.xMax);
    std::optional<std::pair<double, double>> y;
    if (s.logarithmic) {
        // Zooming in decades makes equal steps look equal on the logarithmic axis. The value is
        // raised to the bottom of the scale first, as zero has no logarithm.
        const auto decades = ZoomedRange(std::log10(s.bottom), std::log10(s.top), std::log10(std::max(at.y(), s.bottom)),
                                    factor, std::log10(wholeBottom), std::log10(wholeTop));
        if (decades)
            y = std::pair{std::pow(10.0, decades->first), std::pow(10.0, decades->second)};
    } else {
        y = ZoomedRange(s.bottom, s.top, at.y(), factor, wholeBottom, wholeTop);
    }
    SetRanges(x, y);
}

void CurvePlotWidget::ZoomTo(const QRectF& box)
{
    if (whole_.kind != plot::PlotKind::Cartesian || !(box.width() > 0) || !(box.height() > 0))
        return;
    // The box is in values, so top() is the lower intensity and bottom() the upper one. On a
    // logarithmic scale the lower end must stay above zero.
    const QRectF b = box.normalized();
    SetRanges(std::pair{std::max(b.left(), whole_.xMin), std::min(b.right(), whole_.xMax)},
              std::pair{std::max(b.top(), whole_.logarithmic ? 1e-300 : 0.0), b.bottom()});
}

void CurvePlotWidget::ShowWhole()
{
    if (Zoomed())
        SetRanges(std::nullopt, std::nullopt);
}

void CurvePlotWidget::SetCursorPoints(std::vector<CursorPoint> points)
{
    // The index loses its meaning when points are added or replaced, so the x value of the marked
    // point is read before the exchange and handed to KeptCursor to find its place among the new
    // points.
    std::optional<double> x;
    if (cursor_ && *cursor_ < cursorPoints_.size())
        x = cursorPoints_[*cursor_].value.x();
    cursorPoints_ = std::move(points);
    const std::optional<std::size_t> kept = KeptCursor(x, Values());
    const bool moved = kept != cursor_;
    cursor_ = kept;
    Compose(false);
    if (moved && CursorChanged)
        CursorChanged();
}

std::vector<plot::Point> CurvePlotWidget::Values() const
{
    std::vector<plot::Point> values;
    values.reserve(cursorPoints_.size());
    for (const CursorPoint& point : cursorPoints_)
        values.push_back(plot::FromQt(point.value));
    return values;
}

void CurvePlotWidget::SetCursorIndex(std::optional<std::size_t> index)
{
    if (index && *index >= cursorPoints_.size())
        index.reset();
    // Hovering calls this on every mouse move near a point; an unchanged index causes no repaint
    // and no callback.
    if (index == cursor_)
        return;
    cursor_ = index;
    Compose(false);
    if (CursorChanged)
        CursorChanged();
}

void CurvePlotWidget::PaintTo(QPainter& painter, const QRectF& target) const
{
    plot::IntensityPlot(shown_, fontFamily_).paint(painter, target);
}

void CurvePlotWidget::resizeEvent(QResizeEvent* event)
{
    layer_.Forget();
    QWidget::resizeEvent(event);
}

void CurvePlotWidget::paintEvent(QPaintEvent*)
{
    const plot::IntensityPlot plot(shown_, fontFamily_);
    const QRectF target = Target();
    const qreal ratio = devicePixelRatioF();
    const draw::Size area{target.width(), target.height()};
    // The pixel ratio can change without a resize, for example when the window moves to another
    // screen. The pixmap is made in device pixels so that it stays sharp there.
    if (!layer_.Serves(shown_, area) || cache_.devicePixelRatio() != ratio) {
        cache_ = QPixmap((QSizeF(size()) * ratio).toSize());
        cache_.setDevicePixelRatio(ratio);
        QPainter painter(&cache_);
        painter.scale(scale_, scale_);
        layer_.Drawn(shown_, plot.paint(painter, target, plot::Layer::Static), area);
        ++staticRenders_;
        // Remembered only without an intensity zoom, so that ZoomBy still knows the full scale
        // while a part of it is shown.
        if (!yRange_)
            wholeScale_ = layer_.Placed().scale;
    }
    QPainter painter(this);
    // The picture already contains the scaling, so it is drawn before the painter is scaled for
    // the live part.
    painter.drawPixmap(0, 0, cache_);
    painter.scale(scale_, scale_);
    // The live part uses the scale of the picture, so that its points agree with the axes drawn
    // there.
    plot.paint(painter, target, plot::Layer::Live, &layer_.Placed().scale);

    // Mouse positions come in widget pixels, so the lengths of the placement are multiplied by the
    // scale; the value ranges stay as they are.
    placement_ = layer_.Placed();
    placement_.plot = plot::Rect{placement_.plot.x * scale_, placement_.plot.y * scale_, placement_.plot.width * scale_,
                                 placement_.plot.height * scale_};
    placement_.centre = placement_.centre * scale_;
    placement_.radius *= scale_;
    painted_ = true;
}

void CurvePlotWidget::wheelEvent(QWheelEvent* event)
{
    // A notch counts 120. Smaller movements give 0 and are passed on; 240 gives two notches, a
    // factor of 1.25 squared, and -120 gives 1 / 1.25.
    const int notches = event->angleDelta().y() / 120;
    if (notches == 0 || !painted_) {
        event->ignore();
        return;
    }
    ZoomBy(std::pow(WheelFactor, notches), plot::ToQt(placement_.ToValue(plot::FromQt(event->position()))));
    event->accept();
}

void CurvePlotWidget::mousePressEvent(QMouseEvent* event)
{
    setFocus(Qt::MouseFocusReason);
    if (event->button() == Qt::LeftButton && whole_.kind == plot::PlotKind::Cartesian && painted_ &&
        placement_.plot.contains(plot::FromQt(event->position()))) {
        pressedAt_ = event->position().toPoint();
        band_->setGeometry(QRect(pressedAt_, QSize()));
        band_->show();
    }
    QWidget::mousePressEvent(event);
}

void CurvePlotWidget::mouseMoveEvent(QMouseEvent* event)
{
    // While a box is being dragged the cursor stays where it is.
    if (band_->isVisible() && (event->buttons() & Qt::LeftButton)) {
        band_->setGeometry(QRect(pressedAt_, event->position().toPoint()).normalized());
        return;
    }
    if (!painted_)
        return;
    const auto nearest = PointedAt(placement_, Values(), plot::FromQt(event->position()), HoverReach * scale_);
    if (nearest)
        SetCursorIndex(nearest);
}

void CurvePlotWidget::mouseReleaseEvent(QMouseEvent* event)
{
    if (band_->isVisible()) {
        band_->hide();
        const QRect box = QRect(pressedAt_, event->position().toPoint()).normalized();
        if (box.width() >= SmallestBox && box.height() >= SmallestBox) {
            // Pixels count downwards and intensities upwards, so the bottom right corner carries
            // the lower intensity. Swapping the y values gives ZoomTo the positive height it
            // insists on.
            const QPointF a = plot::ToQt(placement_.ToValue(plot::FromQt(QPointF(box.topLeft()))));
            const QPointF b = plot::ToQt(placement_.ToValue(plot::FromQt(QPointF(box.bottomRight()))));
            ZoomTo(QRectF(QPointF(a.x(), b.y()), QPointF(b.x(), a.y())));
        }
    }
    QWidget::mouseReleaseEvent(event);
}

void CurvePlotWidget::keyPressEvent(QKeyEvent* event)
{
    // Tested before the modifiers, because the copy shortcut usually includes Ctrl and would
    // otherwise be passed on below.
    if (event->matches(QKeySequence::Copy)) {
        if (CopyRequested)
            CopyRequested();
        return;
    }
    const auto step = [&](CursorMove move) {
        // No result from MovedCursor leaves the cursor as it is, whereas passing it on would
        // remove the cursor.
        if (const auto to = MovedCursor(cursor_, cursorPoints_.size(), move))
            SetCursorIndex(to);
    };
    if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) {
        QWidget::keyPressEvent(event);
        return;
    }
    switch (event->key()) {
    case Qt::Key_Plus:
    case Qt::Key_Equal:
        ZoomBy(KeyFactor);
        return;
    case Qt::Key_Minus:
        ZoomBy(1 / KeyFactor);
        return;
    case Qt::Key_0:
        ShowWhole();
        return;
    case Qt::Key_Left:
    case Qt::Key_Down:
        step(CursorMove::Previous);
        return;
    case Qt::Key_Right:
    case Qt::Key_Up:
        step(CursorMove::Next);
        return;
    case Qt::Key_Home:
        step(CursorMove::First);
        return;
    case Qt::Key_End:
        step(CursorMove::Last);
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}

}  // namespace beugung
