// What the curve window's diagram shows, read from its pixels and from the
// texts a drawing paints: the widget's picture against the same content
// drawn afresh, and the numbers under a Cartesian diagram's x axis.
#pragma once

#include "CurvePlotWidget.h"
#include "IntensityPlot.h"
#include "QtCanvas.h"

#include <QImage>
#include <QPainter>
#include <QRegularExpression>

#include <string>
#include <vector>

namespace beugung::testing_picture {

// A Qt canvas that keeps every text it paints and where.
class TextRecorder : public draw::QtCanvas {
public:
    using draw::QtCanvas::QtCanvas;
    struct Drawn {
        draw::Rect box;
        std::string text;
    };
    std::vector<Drawn> texts;
    void DrawText(const draw::Rect& box, std::string_view text) override
    {
        texts.push_back({box, std::string(text)});
        draw::QtCanvas::DrawText(box, text);
    }
};

// The widget's content drawn afresh in one pass, as its pixels should be.
inline QImage Fresh(const CurvePlotWidget& plot)
{
    const qreal ratio = plot.devicePixelRatioF();
    QImage image((QSizeF(plot.size()) * ratio).toSize(), QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.scale(plot.Scale(), plot.Scale());
    plot.PaintTo(painter, QRectF(0, 0, plot.width() / plot.Scale(), plot.height() / plot.Scale()));
    return image;
}

// The widget as it paints itself: its kept static layer and the live one.
inline QImage Shown(CurvePlotWidget& plot)
{
    return plot.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// The numbers along the x axis of a Cartesian diagram drawn from `content`
// in `size`, left to right: "30", "35", … as painted.
inline std::vector<std::string> XAxisNumbers(const plot::PlotContent& content, const QString& fontFamily, QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    QPainter painter(&image);
    TextRecorder canvas(painter);
    const plot::Placement placed =
        plot::IntensityPlot(content, fontFamily.toStdString())
            .paint(canvas, draw::Rect(0, 0, size.width(), size.height()));
    std::vector<std::pair<double, std::string>> numbers;
    const QRegularExpression number(QStringLiteral("^\u2212?[0-9]+(,[0-9]+)?$"));
    for (const TextRecorder::Drawn& drawn : canvas.texts)
        if (drawn.box.y >= placed.plot.bottom() && number.match(QString::fromStdString(drawn.text)).hasMatch())
            numbers.emplace_back(drawn.box.center().x, drawn.text);
    std::sort(numbers.begin(), numbers.end());
    std::vector<std::string> texts;
    for (const auto& n : numbers)
        texts.push_back(n.second);
    return texts;
}

}  // namespace beugung::testing_picture
