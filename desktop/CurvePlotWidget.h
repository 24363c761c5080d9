// The diagram of the window "Messkurve". While the user drags, only the
// current series grows: the rest of the diagram (axes, grid, titles, legend,
// the other series) is kept as a picture and only the growing series, the
// mark of the current reading and the cursor are painted over it. The
// picture is renewed whenever what it holds would differ from the diagram
// drawn afresh (StaticLayer.h): a new range of the axes, a new scale, a
// new size.
//
// The user reads the diagram with it: the mouse wheel, a dragged box and the
// keys + and - zoom, 0 shows the whole curve again; hovering a point or
// stepping through the points with the arrow keys puts the cursor on it.
#pragma once

#include "Diagram.h"
#include "PlotContent.h"
#include "PlotStyle.h"
#include "StaticLayer.h"
#include "CurveZoom.h"

#include <QPixmap>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

class QRubberBand;

namespace beugung {

class CurvePlotWidget : public QWidget {
    Q_OBJECT
public:
    explicit CurvePlotWidget(QString fontFamily, QWidget* parent = nullptr);

    // New content, its axes spanning all it shows. `staticChanged`: more
    // than the live curves and the current reading differ from the content
    // before. A zoom the user chose stays.
    void SetContent(plot::PlotContent content, bool staticChanged);
    // The content as shown: zoomed, with the cursor.
    const plot::PlotContent& Content() const { return shown_; }

    // Every length of the diagram times `factor`: the window's zoom.
    void SetScale(double factor);
    double Scale() const { return scale_; }
    const QString& FontFamily() const { return fontFamily_; }

    // Zoom: `factor` > 1 enlarges about `around` (a value: x and
    // intensity), or about the middle.
    void ZoomBy(double factor, std::optional<QPointF> around = std::nullopt);
    // Shows the values inside `box` (x and intensity), Cartesian only.
    void ZoomTo(const QRectF& box);
    void ShowWhole();
    bool Zoomed() const { return zoom_.Zoomed(); }
    std::function<void()> ZoomChanged;

    // The points the cursor visits, in their order along the axis, drawn in
    // palette entry `colorIndex`. The cursor stays on the point with the
    // same x when the list changes. Only the point under the cursor gets
    // its text, from CursorText: the list is renewed with every refresh
    // while the user drags, and may hold 1801 points.
    struct CursorPoint {
        QPointF value;
        int colorIndex = 0;
    };
    std::function<QString(std::size_t index)> CursorText;
    void SetCursorPoints(std::vector<CursorPoint> points);
    std::optional<std::size_t> CursorIndex() const { return cursor_; }
    void SetCursorIndex(std::optional<std::size_t> index);
    std::function<void()> CursorChanged;
    // Ctrl+C in the diagram.
    std::function<void()> CopyRequested;

    // Paints the whole diagram as the widget shows it, for tests, files,
    // printing and benchmarks that need no screen.
    void PaintTo(QPainter& painter, const QRectF& target) const;
    // Where the last paint put the values, in widget pixels.
    const plot::Placement& LastPlacement() const { return placement_; }

    // How often the static picture was renewed.
    int StaticRenders() const { return staticRenders_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void Compose(bool staticChanged);
    QRectF Target() const;
    QPointF ValueAt(const QPointF& pixel) const;
    void SetRanges(std::optional<std::pair<double, double>> x, std::optional<std::pair<double, double>> y);
    std::vector<plot::Point> Values() const;

    plot::PlotContent whole_;
    plot::PlotContent shown_;
    QString fontFamily_;
    double scale_ = 1;
    ZoomRanges zoom_;
    std::vector<CursorPoint> cursorPoints_;
    std::optional<std::size_t> cursor_;
    QPixmap cache_;
    plot::StaticLayer layer_;
    plot::Placement placement_;
    plot::style::Scale wholeScale_;  // the intensity scale without a zoom
    bool painted_ = false;
    int staticRenders_ = 0;
    QRubberBand* band_ = nullptr;
    QPoint pressedAt_;
};

}  // namespace beugung
