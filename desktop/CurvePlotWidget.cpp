/*
 * Shows the curve diagram as a cached still picture with the growing curve and the cursor painted
 * over it, and turns mouse and keys into zooms and cursor moves. The content stays unzoomed in
 * whole_; Compose derives shown_ from it with the zoom and the cursor, and paintEvent draws
 * shown_. A paint also records where the values lie in widget pixels. Wheel, box, zoom keys and
 * hovering need that record, so they do nothing before the first paint. The user's zooms end in
 * SetRanges and cursor moves in SetCursorIndex, which tell the window through callbacks.
 */
#include "CurvePlotWidget.h"

#include "CurveCursor.h"
#include "CurveZoom.h"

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

// How near, in pixels at 100 %, the mouse must come to a point to put the
// cursor on it.
constexpr double HoverReach = 14;

}  // namespace

CurvePlotWidget::CurvePlotWidget(QString fontFamily, QWidget* parent)
    : QWidget(parent), fontFamily_(std::move(fontFamily))
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMinimumSize(360, 280);
    setFocusPolicy(Qt::StrongFocus);
    // Without tracking, Qt reports moves only while a button is held, and hovering could not place
    // the cursor.
    setMouseTracking(true);
    band_ = new QRubberBand(QRubberBand::Rectangle, this);
}

void CurvePlotWidget::SetContent(plot::PlotContent content, bool staticChanged)
{
    // Ranges chosen on one kind of diagram mean nothing on the axes of another.
    if (content.kind != whole_.kind) {
        zoom_ = {};
        staticChanged = true;
    }
    whole_ = std::move(content);
    Compose(staticChanged);
}

void CurvePlotWidget::Compose(bool staticChanged)
{
    // Starting from whole_ again keeps a new zoom from being applied to content already cut down
    // by the last one.
    shown_ = whole_;
    ApplyZoom(shown_, zoom_);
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

QRectF CurvePlotWidget::Target() const
{
    // The painter is scaled by scale_, so the area is given in unscaled units: 720 pixels at a
    // scale of 1.5 are 480 units.
    return QRectF(0, 0, width() / scale_, height() / scale_);
}

void CurvePlotWidget::SetRanges(std::optional<std::pair<double, double>> x, std::optional<std::pair<double, double>> y)
{
    zoom_ = {x, y};
    Compose(true);
    if (ZoomChanged)
        ZoomChanged();
}

void CurvePlotWidget::ZoomBy(double factor, std::optional<QPointF> around)
{
    if (!painted_)
        return;
    std::optional<plot::Point> at;
    if (around)
        at = plot::FromQt(*around);
    const ZoomRanges ranges = ZoomedBy(whole_, placement_, wholeScale_, zoom_, factor, at);
    SetRanges(ranges.x, ranges.y);
}

void CurvePlotWidget::ZoomTo(const QRectF& box)
{
    if (const auto ranges = ZoomedTo(whole_, plot::FromQt(box.topLeft()), plot::FromQt(box.bottomRight())))
        SetRanges(ranges->x, ranges->y);
}

void CurvePlotWidget::ShowWhole()
{
    if (Zoomed())
        SetRanges(std::nullopt, std::nullopt);
}

void CurvePlotWidget::SetCursorPoints(std::vector<CursorPoint> points)
{
    // The x is read before the list goes, as the same index may mean another point in the new one.
    std::optional<double> x;
    if (cursor_ && *cursor_ < cursorPoints_.size())
        x = cursorPoints_[*cursor_].value.x();
    cursorPoints_ = std::move(points);
    const std::optional<std::size_t> kept = KeptCursor(x, Values());
    const bool moved = kept != cursor_;
    cursor_ = kept;
    // Composed even if the index stayed, because its point may have a new intensity.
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
    // An index past the end means no cursor: 5 is dropped when there are five points.
    if (index && *index >= cursorPoints_.size())
        index.reset();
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
    // The pixel ratio changes when the window moves to a screen of another density. At ratio 2 a
    // widget of 400 by 300 needs a picture of 800 by 600.
    if (!layer_.Serves(shown_, area) || cache_.devicePixelRatio() != ratio) {
        cache_ = QPixmap((QSizeF(size()) * ratio).toSize());
        cache_.setDevicePixelRatio(ratio);
        QPainter painter(&cache_);
        painter.scale(scale_, scale_);
        layer_.Drawn(shown_, plot.paint(painter, target, plot::Layer::Static), area);
        ++staticRenders_;
        // A drawing zoomed in intensity does not tell the scale of the whole, so the last unzoomed
        // one is kept for ZoomBy.
        if (!zoom_.y)
            wholeScale_ = layer_.Placed().scale;
    }
    QPainter painter(this);
    painter.drawPixmap(0, 0, cache_);
    painter.scale(scale_, scale_);
    // The live curves take the scale of the cached axes, or they would not fit the grid beneath
    // them.
    plot.paint(painter, target, plot::Layer::Live, &layer_.Placed().scale);

    // Turned from layout units into widget pixels, so that mouse positions compare directly: 100
    // at a scale of 1.5 becomes 150.
    placement_ = layer_.Placed();
    placement_.plot = plot::Rect{placement_.plot.x * scale_, placement_.plot.y * scale_, placement_.plot.width * scale_,
                                 placement_.plot.height * scale_};
    placement_.centre = placement_.centre * scale_;
    placement_.radius *= scale_;
    painted_ = true;
}

void CurvePlotWidget::wheelEvent(QWheelEvent* event)
{
    // Qt reports 120 per notch of a common wheel. Less than a notch, such as 60, gives 0 and is
    // left to the parent widget.
    const int notches = event->angleDelta().y() / 120;
    if (notches == 0 || !painted_) {
        event->ignore();
        return;
    }
    ZoomBy(std::pow(WheelZoomFactor, notches), plot::ToQt(placement_.ToValue(plot::FromQt(event->position()))));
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
    if (band_->isVisible() && (event->buttons() & Qt::LeftButton)) {
        band_->setGeometry(QRect(pressedAt_, event->position().toPoint()).normalized());
        return;
    }
    if (!painted_)
        return;
    // With no point in reach the cursor stays where it was.
    const auto nearest = PointedAt(placement_, Values(), plot::FromQt(event->position()), HoverReach * scale_);
    if (nearest)
        SetCursorIndex(nearest);
}

void CurvePlotWidget::mouseReleaseEvent(QMouseEvent* event)
{
    if (band_->isVisible()) {
        band_->hide();
        const QRect box = QRect(pressedAt_, event->position().toPoint()).normalized();
        if (box.width() >= SmallestZoomBox && box.height() >= SmallestZoomBox) {
            const QPointF a = plot::ToQt(placement_.ToValue(plot::FromQt(QPointF(box.topLeft()))));
            const QPointF b = plot::ToQt(placement_.ToValue(plot::FromQt(QPointF(box.bottomRight()))));
            // Pixels grow downwards, intensity upwards, so the y values change places: pixel
            // corners at (10, 0.8) and (20, 0.2) give a box from (10, 0.2) to (20, 0.8).
            ZoomTo(QRectF(QPointF(a.x(), b.y()), QPointF(b.x(), a.y())));
        }
    }
    QWidget::mouseReleaseEvent(event);
}

void CurvePlotWidget::keyPressEvent(QKeyEvent* event)
{
    if (event->matches(QKeySequence::Copy)) {
        if (CopyRequested)
            CopyRequested();
        return;
    }
    const auto step = [&](CursorMove move) {
        if (const auto to = MovedCursor(cursor_, cursorPoints_.size(), move))
            SetCursorIndex(to);
    };
    // Keys with Ctrl or Alt are not the diagram's own, so Ctrl and + does not also zoom the curve.
    if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) {
        QWidget::keyPressEvent(event);
        return;
    }
    switch (event->key()) {
    case Qt::Key_Plus:
    case Qt::Key_Equal:
        ZoomBy(KeyZoomFactor);
        return;
    case Qt::Key_Minus:
        ZoomBy(1 / KeyZoomFactor);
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
