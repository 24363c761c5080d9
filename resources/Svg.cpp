#include "Resources.h"

#include <QBuffer>
#include <QFont>
#include <QPainter>
#include <QRegularExpression>
#include <QSvgGenerator>

#include <functional>

namespace beugung::resources {

namespace {

// The generator works at 96 dots per inch, the CSS pixel's, so that one unit
// of the drawing is one pixel in the browser, as one logical pixel on the
// desktop.
constexpr int CssDotsPerInch = 96;

// `description`: the picture's text in reading order, kept in the file's
// <desc> for those who cannot see it.
QByteArray Svg(int width, int height, const QString& title, const QString& description,
               const std::function<void(QPainter&)>& paint)
{
    QByteArray svg;
    QBuffer buffer(&svg);
    buffer.open(QIODevice::WriteOnly);
    QSvgGenerator generator;
    generator.setOutputDevice(&buffer);
    generator.setResolution(CssDotsPerInch);
    generator.setSize(QSize(width, height));
    generator.setViewBox(QRect(0, 0, width, height));
    generator.setTitle(title);
    generator.setDescription(description);
    {
        QPainter painter(&generator);
        // The generator names the painter's font on every element, text or
        // not; the program's family, so that nothing asks for another.
        painter.setFont(QFont(RegisterFonts()));
        paint(painter);
    }
    buffer.close();

    // The generator gives the size in millimetres, rounded: 125 pixels come
    // back as 124.99 or 125.01 in the browser. Plain numbers are CSS pixels,
    // exactly the logical size.
    static const QRegularExpression size(QStringLiteral(R"(<svg([^>]*?) width="[^"]*" height="[^"]*")"));
    QString text = QString::fromUtf8(svg);
    const QRegularExpressionMatch match = size.match(text);
    if (match.hasMatch())
        text.replace(match.capturedStart(), match.capturedLength(),
                     QStringLiteral(R"(<svg%1 width="%2" height="%3")").arg(match.captured(1)).arg(width).arg(height));
    return text.toUtf8();
}

}  // namespace

QByteArray CrystalSvg()
{
    return Svg(CrystalWidth, CrystalHeight, QStringLiteral("Nickelkristall"), QString(), PaintCrystal);
}

QByteArray InfoPageSvg()
{
    return Svg(InfoPageWidth, InfoPageHeight, QStringLiteral("Elektronenbeugung – Info"),
               InfoPageText(Edition::Browser), [](QPainter& painter) { PaintInfoPage(painter, Edition::Browser); });
}

}  // namespace beugung::resources
