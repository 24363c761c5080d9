// The diagram of the window "Messkurve". While the user drags, only the
// current series grows: the rest of the diagram (axes, grid, titles, legend,
// the other series) is kept as a picture and only the growing series and the
// mark of the current reading are painted over it. The picture is renewed
// when anything else changes, when the size changes, and when a new point
// rises above the top of its intensity scale.
#pragma once

#include "PlotContent.h"
#include "PlotStyle.h"

#include <QPixmap>
#include <QWidget>

namespace beugung {

class CurvePlotWidget : public QWidget {
    Q_OBJECT
public:
    explicit CurvePlotWidget(QString fontFamily, QWidget* parent = nullptr);

    // New content. `staticChanged`: more than the live curves and the current
    // reading differ from the content before.
    void SetContent(plot::PlotContent content, bool staticChanged);
    const plot::PlotContent& Content() const { return content_; }

    // Paints the whole diagram as the widget shows it, for tests and
    // benchmarks that need no screen.
    void PaintTo(QPainter& painter, const QRectF& target) const;

    // How often the static picture was renewed.
    int StaticRenders() const { return staticRenders_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    plot::PlotContent content_;
    QString fontFamily_;
    QPixmap cache_;
    bool cacheValid_ = false;
    plot::style::Scale cachedScale_;
    int staticRenders_ = 0;
};

// The largest intensity of all curves.
double MaximumOf(const plot::PlotContent& content);

}  // namespace beugung
