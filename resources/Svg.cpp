#include "Resources.h"

#include <QBuffer>
#include <QFont>
#include <QFontMetricsF>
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

// The advance each run of text has here, as the desktop sets it, given to
// the browser as the run's textLength: a page of text set in runs at
// positions from these metrics (a formula, a Greek letter within a line)
// keeps them whatever widths another engine's text layout gives the same
// font, without overlap ("Bei 54 V ist λ = 166,9 pm" in WebKit). Only the
// spacing between the letters gives way, by a fraction of a pixel.
QString FixRunLengths(const QString& svg)
{
    static const QRegularExpression run(QStringLiteral(R"re((<text\b[^>]*?)(\s*>)([^<]*)</text>)re"));
    static const QRegularExpression attribute(QStringLiteral(R"re(\b(font-family|font-size|font-weight|font-style)="([^"]*)")re"));
    QString out;
    out.reserve(svg.size() + svg.size() / 8);
    qsizetype done = 0;
    for (QRegularExpressionMatchIterator it = run.globalMatch(svg); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        QString family = QStringLiteral("Liberation Sans");
        double pixels = 12;
        int weight = 400;
        bool italic = false;
        for (QRegularExpressionMatchIterator a = attribute.globalMatch(m.captured(1)); a.hasNext();) {
            const QRegularExpressionMatch am = a.next();
            const QString name = am.captured(1), value = am.captured(2);
            if (name == u"font-family")
                family = value;
            else if (name == u"font-size")
                pixels = value.toDouble();
            else if (name == u"font-weight")
                weight = value.toInt();
            else
                italic = value == u"italic" || value == u"oblique";
        }
        QString content = m.captured(3);
        content.replace(QStringLiteral("&lt;"), QStringLiteral("<")).replace(QStringLiteral("&gt;"), QStringLiteral(">")).replace(QStringLiteral("&quot;"), QStringLiteral("\""))
            .replace(QStringLiteral("&apos;"), QStringLiteral("'")).replace(QStringLiteral("&amp;"), QStringLiteral("&"));
        QFont font(family);
        font.setPixelSize(qRound(pixels));
        font.setWeight(QFont::Weight(weight));
        font.setItalic(italic);
        const double advance = QFontMetricsF(font).horizontalAdvance(content);
        out += QStringView(svg).mid(done, m.capturedStart() - done);
        out += m.captured(1);
        if (advance > 0 && !content.trimmed().isEmpty())
            out += QStringLiteral(R"( textLength="%1" lengthAdjust="spacing")").arg(advance, 0, 'f', 3);
        out += m.captured(2) + m.captured(3) + QStringLiteral("</text>");
        done = m.capturedEnd();
    }
    out += QStringView(svg).mid(done);
    return out;
}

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
    return FixRunLengths(text).toUtf8();
}

}  // namespace

QByteArray CrystalSvg()
{
    return Svg(CrystalWidth, CrystalHeight, QStringLiteral("Nickelkristall"), QString(), PaintCrystal);
}

QByteArray InfoPageSvg(Edition edition)
{
    return Svg(InfoPageWidth, InfoPageHeight, QStringLiteral("Elektronenbeugung – Info"), InfoPageText(edition),
               [edition](QPainter& painter) { PaintInfoPage(painter, edition); });
}

}  // namespace beugung::resources
