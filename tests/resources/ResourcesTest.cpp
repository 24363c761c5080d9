// Tests of the resources library: fonts, crystal picture, info page, icon.
// Run on the offscreen platform (set by CTest), so they need no display.

#include "Crystal.h"
#include "InfoPage.h"
#include "Resources.h"

#include "Geometry.h"
#include "Intensity.h"
#include "Lattice.h"
#include "ModelState.h"
#include "NumberFormat.h"

#include <QFile>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QImage>
#include <QLineF>
#include <QPainter>
#include <QRegularExpression>
#include <QSet>
#include <QSvgRenderer>
#include <QXmlStreamReader>
#include <QtTest>

#include <cmath>
#include <memory>

namespace res = beugung::resources;

namespace {

QColor At(const QImage& image, int x, int y)
{
    return image.pixelColor(x, y);
}

QString Describe(const QColor& c)
{
    return QStringLiteral("rgba(%1,%2,%3,%4)").arg(c.red()).arg(c.green()).arg(c.blue()).arg(c.alpha());
}

bool SameRgb(const QColor& a, const QColor& b)
{
    return a.red() == b.red() && a.green() == b.green() && a.blue() == b.blue() && a.alpha() == b.alpha();
}

// The first border pixel of `image` that is not `expected`, as text; empty if
// there is none.
QString BorderMismatch(const QImage& image, const QColor& expected)
{
    const int w = image.width(), h = image.height();
    auto check = [&](int x, int y) -> QString {
        const QColor c = At(image, x, y);
        if (!SameRgb(c, expected))
            return QStringLiteral("(%1,%2) is %3").arg(x).arg(y).arg(Describe(c));
        return {};
    };
    for (int x = 0; x < w; ++x) {
        for (const int y : {0, h - 1}) {
            if (const QString m = check(x, y); !m.isEmpty())
                return m;
        }
    }
    for (int y = 0; y < h; ++y) {
        for (const int x : {0, w - 1}) {
            if (const QString m = check(x, y); !m.isEmpty())
                return m;
        }
    }
    return {};
}

qreal DistanceToSegment(QPointF p, QPointF a, QPointF b)
{
    const QPointF ab = b - a;
    const qreal t = std::clamp(QPointF::dotProduct(p - a, ab) / QPointF::dotProduct(ab, ab), 0.0, 1.0);
    const QPointF q = a + t * ab;
    return std::hypot(p.x() - q.x(), p.y() - q.y());
}

int Luminance(const QColor& c)
{
    return (c.red() * 299 + c.green() * 587 + c.blue() * 114) / 1000;
}

// The info page's numbers, recomputed from the model: the atom table the
// model builds, its constants and its operations. Each row is a phrase of the
// page with the number in it and, where it has a unit, that number with its
// unit alone.
struct PageQuantity {
    const char* name;
    QString phrase;
    QString quantity;  // empty: no unit
};

// German notation, as on the page.
QString German(long double value, int decimals)
{
    return QString::fromStdString(beugung::FormatFixed(value, decimals, 15, ","));
}

// Thousands set off by a space ("352 400").
QString Grouped(long long value)
{
    QString digits = QString::number(value);
    for (int i = digits.size() - 3; i > 0; i -= 3)
        digits.insert(i, QLatin1Char(' '));
    return digits;
}

const std::vector<PageQuantity>& PageQuantities()
{
    static const std::vector<PageQuantity> quantities = [] {
        using namespace beugung;
        const auto model = std::make_unique<ModelState>();
        BuildLattice(*model, false);
        const auto& atoms = model->AtomTable;
        const Atom& origin = atoms[0];  // i = j = 1 of the surface
        // Neighbours along i, along j, and in the next layer down.
        const Atom& alongI = atoms[1];
        const Atom& alongJ = atoms[AtomsPerRow];
        const Atom& below = atoms[AtomsPerLayer];
        const long double a0 = std::hypot(alongI.X - origin.X, alongI.Y - origin.Y);
        const long double cube = a0 * std::sqrt(2.0L);
        // Rows of atoms run along j; the next row lies one step along i away.
        const long double rowX = alongJ.X - origin.X, rowY = alongJ.Y - origin.Y;
        const long double rowSpacing =
            std::fabs((alongI.X - origin.X) * rowY - (alongI.Y - origin.Y) * rowX) / std::hypot(rowX, rowY);
        const long double layerSpacing = origin.Z - below.Z;
        const long double decay = -std::log(below.Amplitude);
        const long double halfAt = std::round(std::log(2.0L) / decay);

        const long double lambda54 = WavelengthForVoltage(54);
        const long double sinBeta = lambda54 / rowSpacing;
        const long double beta = std::asin(sinBeta) * 180 / Pi;

        const QString pm = QStringLiteral(" pm"), volt = QStringLiteral(" V");
        const QString n = QString::number(AtomsPerRow), layers = QString::number(LayerCount);
        const QString incidence = QString::fromStdString(SetIncidenceAngle(*model, IncidencePositionMax, ","));
        const QString shortest = German(WavelengthForVoltage(VoltageMax), 1) + pm;
        const QString longest = German(WavelengthForVoltage(VoltageMin), 1) + pm;
        // The page's example: the voltage that puts the first order at the
        // detector angle the page names, as the model finds it.
        SetDetectorAngle(*model, static_cast<int>(std::lround(beta * 10)));
        const QString example = QString::number(FirstOrderVoltage(*model).value_or(0)) + volt;
        return std::vector<PageQuantity>{
            {"cube edge", QStringLiteral("Würfelkante a = ") + German(cube, 1) + pm, German(cube, 1) + pm},
            {"a0", QStringLiteral("a/√2 = ") + German(a0, 1) + pm, German(a0, 1) + pm},
            {"row spacing", QStringLiteral("Gitterkonstante d = ") + German(rowSpacing, 1) + pm,
             German(rowSpacing, 1) + pm},
            {"row spacing from a0", QStringLiteral("√0,75 · a0 = ") + German(rowSpacing, 1) + pm, {}},
            {"grating constant of the model", QStringLiteral("d = ") + German(SurfaceRowSpacing / MetresPerPicometre, 1) + pm,
             {}},
            {"layer spacing", QStringLiteral("Netzebenenabstand ") + German(layerSpacing, 2) + pm,
             German(layerSpacing, 2) + pm},
            {"layer spacing from a0", QStringLiteral("√(2/3) · a0 = ") + German(layerSpacing, 2) + pm, {}},
            {"wavelength at 54 V", QStringLiteral("Bei 54 V ist λ = ") + German(lambda54, 1) + pm,
             German(lambda54, 1) + pm},
            {"example voltage", QStringLiteral("Bei U = ") + example + QStringLiteral(" ist λ = ") + German(lambda54, 1) + pm,
             example},
            {"first order", QStringLiteral("sin β = ") + German(sinBeta, 4), {}},
            {"first-order angle", QStringLiteral("Detektorwinkel von β = ") + German(beta, 1) + QStringLiteral("°"),
             German(beta, 1) + QStringLiteral("°")},
            {"first-order setting", QStringLiteral("Einfallswinkel ") + incidence + QStringLiteral("°, ") + example +
                                        QStringLiteral(" und Detektor auf ") + German(beta, 1) + QStringLiteral("°"),
             incidence + QStringLiteral("°")},
            {"radius", QStringLiteral("Radius ") + German(ApparatusRadius / 1000, 1) + QStringLiteral(" nm (") +
                           Grouped(static_cast<long long>(ApparatusRadius)) + QStringLiteral(" pm)"),
             German(ApparatusRadius / 1000, 1) + QStringLiteral(" nm")},
            {"radius in pm", Grouped(static_cast<long long>(ApparatusRadius)) + pm,
             Grouped(static_cast<long long>(ApparatusRadius)) + pm},
            {"voltage range",
             QStringLiteral("von %1 V bis %2 V").arg(VoltageMin).arg(VoltageMax), QString::number(VoltageMin) + volt},
            {"highest voltage", QString::number(VoltageMax) + volt, QString::number(VoltageMax) + volt},
            {"wavelength range", QStringLiteral("von ") + longest + QStringLiteral(" bis ") + shortest, longest},
            {"shortest wavelength", shortest, shortest},
            {"layers of atoms", layers + QStringLiteral(" Lagen zu ") + n + QStringLiteral(" × ") + n + QStringLiteral(" Atomen"),
             {}},
            {"atom count", QStringLiteral("%1 · %2 · %3 = ").arg(layers, n, n) + Grouped(model->AtomCount) +
                               QStringLiteral(" Atome"),
             {}},
            {"space lattice", QStringLiteral("alle ") + layers + QStringLiteral(" Lagen"), {}},
            {"layer indices", QStringLiteral("p = 0 … %1").arg(LayerCount - 1), {}},
            {"row indices", QStringLiteral("i, j = 1 … %1").arg(AtomsPerRow), {}},
            {"amplitude", QStringLiteral("Ap = e−") + German(decay, 5) + QStringLiteral(" · p"), {}},
            {"half amplitude", QStringLiteral("Lage p = %1 kommt nur noch die halbe Amplitude").arg(int(halfAt)), {}},
            {"time steps", QStringLiteral("k = 1 … %1").arg(IntensitySteps), {}},
            {"time step", QStringLiteral("tk = k/%1").arg(IntensitySteps), {}},
        };
    }();
    return quantities;
}

}  // namespace

class ResourcesTest : public QObject {
    Q_OBJECT

private slots:
    void fontsRegister();
    void captionsFit_data();
    void captionsFit();

    void crystalPixmap_data();
    void crystalPixmap();
    void crystalBeamPointLiesWellInsideTheTopFace();

    void infoPagePixmap_data();
    void infoPagePixmap();
    void infoPageLayoutFitsThePage_data();
    void infoPageLayoutFitsThePage();
    void infoPageNamesTheKeysOfItsEdition();
    void infoPageNumbers_data();
    void infoPageNumbers();
    void infoPageHasNoOtherQuantities();

    void svgPictures_data();
    void svgPictures();
    void infoPageSvgHasTheTextOfThePage();
    void infoPageRunsKeepTheirWidthInEveryBrowser();

    void iconDrawing();
    void iconRenderings_data();
    void iconRenderings();
};

void ResourcesTest::fontsRegister()
{
    const QString family = res::RegisterFonts();
    QCOMPARE(family, QStringLiteral("Liberation Sans"));
    QCOMPARE(res::RegisterFonts(), family);  // loaded once, same answer
    QVERIFY(QFontDatabase::families().contains(family));

    // Both weights come from the embedded files and carry the Greek letters
    // the labels need.
    for (const bool bold : {false, true}) {
        QFont font(family);
        font.setPixelSize(13);
        font.setBold(bold);
        QCOMPARE(QFontInfo(font).family(), family);
        QCOMPARE(QFontInfo(font).bold(), bold);
        const QFontMetrics metrics(font);
        for (const QChar letter : QStringLiteral("αβλπ√·−₁₂"))
            QVERIFY2(metrics.inFont(letter), qPrintable(QStringLiteral("missing %1").arg(letter)));
    }
}

void ResourcesTest::captionsFit_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("pixelSize");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<int>("box");  // width available, pixels

    QTest::newRow("detector angle") << QStringLiteral("Winkel des Detektors (zum Lot)") << 13 << true << 215;
    QTest::newRow("intensity") << QStringLiteral("Intensität") << 13 << true << 63;
    QTest::newRow("voltage") << QStringLiteral("Beschleunigungsspannung U") << 13 << true << 201;
    QTest::newRow("incidence") << QStringLiteral("Einfallswinkel (zum Lot)") << 13 << true << 161;
    QTest::newRow("wavelength") << QStringLiteral("de-Broglie-Wellenlänge") << 13 << true << 166;
    QTest::newRow("crystal group") << QStringLiteral("Nickelkristall") << 13 << true << 91;
    QTest::newRow("crystal") << QStringLiteral("Nickel-Kristall") << 13 << false << 81;
    // Radio buttons: the text follows a 16-pixel circle.
    QTest::newRow("surface radio") << QStringLiteral("als 2D-Reflexionsgitter") << 13 << false << 161 - 16;
    QTest::newRow("lattice radio") << QStringLiteral("als Raumgitter") << 13 << false << 113 - 16;
    QTest::newRow("sensitivity") << QStringLiteral("Empfindlichkeit") << 11 << true << 87;
}

void ResourcesTest::captionsFit()
{
    QFETCH(QString, text);
    QFETCH(int, pixelSize);
    QFETCH(bool, bold);
    QFETCH(int, box);

    QFont font(res::RegisterFonts());
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    QCOMPARE(QFontInfo(font).family(), res::RegisterFonts());
    const int width = QFontMetrics(font).horizontalAdvance(text);
    QVERIFY2(width <= box, qPrintable(QStringLiteral("%1 px wide, box %2 px").arg(width).arg(box)));
    QVERIFY(width > 0);
}

void ResourcesTest::crystalPixmap_data()
{
    QTest::addColumn<qreal>("ratio");
    QTest::newRow("100 %") << 1.0;
    QTest::newRow("150 %") << 1.5;
    QTest::newRow("200 %") << 2.0;
}

void ResourcesTest::crystalPixmap()
{
    QFETCH(qreal, ratio);
    const QPixmap pixmap = res::CrystalPixmap(ratio);
    QCOMPARE(pixmap.devicePixelRatio(), ratio);
    const QSizeF logical = pixmap.deviceIndependentSize();
    QCOMPARE(QSize(qRound(logical.width()), qRound(logical.height())), QSize(125, 101));
    // Whole device pixels that cover the logical area.
    QCOMPARE(pixmap.width(), int(std::ceil(125 * ratio)));
    QCOMPARE(pixmap.height(), int(std::ceil(101 * ratio)));

    const QImage image = pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
    const QString border = BorderMismatch(image, res::PanelColor);
    QVERIFY2(border.isEmpty(), qPrintable(border));

    // The window lets the beams meet at pixel (56, 13): that pixel shows the
    // top face, and so does its surrounding.
    QCOMPARE(QPoint(res::CrystalBeamPointX, res::CrystalBeamPointY), QPoint(56, 13));
    const QPointF beam(56.5, 13.5);
    for (int dy = -2; dy <= 2; ++dy) {
        for (int dx = -2; dx <= 2; ++dx) {
            const QPointF p = (beam + QPointF(dx, dy)) * ratio;
            const QColor c = At(image, int(p.x()), int(p.y()));
            QVERIFY2(SameRgb(c, res::crystal::TopFaceColor),
                     qPrintable(QStringLiteral("offset (%1,%2): %3").arg(dx).arg(dy).arg(Describe(c))));
        }
    }

    // A block is drawn: a good part of the picture is crystal, with black
    // edges and with faces in other greys than the top.
    int crystal = 0, edges = 0, otherFaces = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = At(image, x, y);
            if (SameRgb(c, res::PanelColor))
                continue;
            ++crystal;
            if (Luminance(c) < 40)
                ++edges;
            else if (Luminance(c) > 140 && !SameRgb(c, res::crystal::TopFaceColor) && c.red() == c.green())
                ++otherFaces;
        }
    }
    const int area = image.width() * image.height();
    QVERIFY2(crystal > area / 4, qPrintable(QString::number(crystal)));
    QVERIFY2(edges > area / 50, qPrintable(QString::number(edges)));
    QVERIFY2(otherFaces > area / 8, qPrintable(QString::number(otherFaces)));
}

void ResourcesTest::crystalBeamPointLiesWellInsideTheTopFace()
{
    const QPolygonF face = res::crystal::TopFaceOutline();
    QCOMPARE(face.size(), 3);
    const QPointF beam(56.5, 13.5);
    QVERIFY(face.containsPoint(beam, Qt::OddEvenFill));
    for (int i = 0; i < 3; ++i) {
        const qreal d = DistanceToSegment(beam, face[i], face[(i + 1) % 3]);
        QVERIFY2(d >= 4, qPrintable(QStringLiteral("edge %1 only %2 px away").arg(i).arg(d)));
    }
    // A surface seen slightly from above: wider than deep, and nothing of the
    // block rises far above it (the face is the top of the picture).
    const QRectF bounds = face.boundingRect();
    QVERIFY(bounds.width() > 1.8 * bounds.height());
    QVERIFY(bounds.top() >= 2);

    const QImage image = res::CrystalPixmap(1).toImage();
    for (int y = 0; y < int(bounds.top()) - 1; ++y) {
        for (int x = 0; x < image.width(); ++x)
            QVERIFY2(SameRgb(At(image, x, y), res::PanelColor), qPrintable(QStringLiteral("(%1,%2)").arg(x).arg(y)));
    }
}

void ResourcesTest::infoPagePixmap_data()
{
    QTest::addColumn<qreal>("ratio");
    QTest::newRow("100 %") << 1.0;
    QTest::newRow("150 %") << 1.5;
    QTest::newRow("200 %") << 2.0;
}

void ResourcesTest::infoPagePixmap()
{
    QFETCH(qreal, ratio);
    const QPixmap pixmap = res::InfoPagePixmap(ratio);
    QCOMPARE(pixmap.devicePixelRatio(), ratio);
    const QSizeF logical = pixmap.deviceIndependentSize();
    QCOMPARE(QSize(qRound(logical.width()), qRound(logical.height())), QSize(1002, 650));

    const QImage image = pixmap.toImage().convertToFormat(QImage::Format_RGB32);
    // The two columns the frame does not show stay blank.
    for (int x = int(std::floor(1000 * ratio)); x < image.width(); ++x) {
        for (int y = 0; y < image.height(); ++y)
            QVERIFY2(At(image, x, y) == QColor(Qt::white), qPrintable(QStringLiteral("(%1,%2)").arg(x).arg(y)));
    }
    // Black text on white: dark pixels in both columns, and the page is
    // mostly white.
    int dark[2] = {0, 0}, white = 0;
    const int half = int(500 * ratio);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < int(1000 * ratio); ++x) {
            const QColor c = At(image, x, y);
            if (Luminance(c) < 100)
                ++dark[x < half ? 0 : 1];
            else if (c == QColor(Qt::white))
                ++white;
        }
    }
    const int columnArea = half * image.height();
    for (const int d : dark)
        QVERIFY2(d > columnArea / 40, qPrintable(QStringLiteral("%1 dark pixels").arg(d)));
    QVERIFY(white > image.width() * image.height() / 2);
}

void ResourcesTest::infoPageLayoutFitsThePage_data()
{
    QTest::addColumn<res::Edition>("edition");
    QTest::newRow("desktop") << res::Edition::Desktop;
    QTest::newRow("browser") << res::Edition::Browser;
    QTest::newRow("touch") << res::Edition::Touch;
}

void ResourcesTest::infoPageLayoutFitsThePage()
{
    QFETCH(res::Edition, edition);
    QImage image(res::InfoPageWidth, res::InfoPageHeight, QImage::Format_RGB32);
    QPainter painter(&image);
    const res::infopage::Layout layout = res::infopage::PaintAndReport(painter, edition);
    painter.end();

    const QRectF visible(0, 0, 1000, res::InfoPageHeight);
    for (int c = 0; c < 2; ++c)
        QVERIFY(visible.contains(layout.columns[c]));
    QVERIFY(layout.columns[0].right() < layout.columns[1].left());
    QVERIFY(layout.blocks.size() > 10);

    constexpr qreal slack = 0.5;
    qreal bottom[2] = {layout.columns[0].top(), layout.columns[1].top()};
    for (const auto& block : layout.blocks) {
        const QString what = block.what + QStringLiteral(" at ") + QString::number(block.rect.top());
        QVERIFY2(!block.rect.isEmpty(), qPrintable(what));
        QVERIFY2(visible.adjusted(-slack, -slack, slack, slack).contains(block.rect), qPrintable(what));
        if (block.column < 0) {
            // The heading lies above both columns.
            QVERIFY2(block.rect.bottom() <= layout.columns[0].top(), qPrintable(what));
            continue;
        }
        const QRectF column = layout.columns[block.column].adjusted(-slack, -slack, slack, slack);
        QVERIFY2(column.contains(block.rect), qPrintable(what + QStringLiteral(" leaves its column")));
        bottom[block.column] = std::max(bottom[block.column], block.rect.bottom());
    }
    // Pieces of one column do not overlap: a text and the diagram beside it
    // share rows but not columns.
    for (size_t i = 0; i < layout.blocks.size(); ++i) {
        for (size_t j = i + 1; j < layout.blocks.size(); ++j) {
            const auto& a = layout.blocks[i];
            const auto& b = layout.blocks[j];
            if (a.column != b.column)
                continue;
            const QRectF overlap = a.rect.intersected(b.rect);
            QVERIFY2(overlap.width() <= slack || overlap.height() <= slack,
                     qPrintable(a.what + QStringLiteral(" overlaps ") + b.what));
        }
    }
    // Both columns are filled to a good part.
    for (int c = 0; c < 2; ++c)
        QVERIFY(bottom[c] > layout.columns[c].top() + 0.7 * layout.columns[c].height());
}

void ResourcesTest::infoPageNumbers_data()
{
    QTest::addColumn<QString>("phrase");
    for (const PageQuantity& q : PageQuantities())
        QTest::newRow(q.name) << q.phrase;
}

void ResourcesTest::infoPageNumbers()
{
    QFETCH(QString, phrase);
    // Lines of type joined: a phrase may run over a line break.
    const QString text = res::InfoPageText();
    if (!text.simplified().contains(phrase))
        qInfo().noquote() << "The page reads:\n" << text;
    QVERIFY2(text.simplified().contains(phrase), qPrintable(QStringLiteral("\"%1\" is not on the page").arg(phrase)));
}

// Every number with a unit on the page is one of the quantities checked
// above; a number added later must be added there too.
void ResourcesTest::infoPageHasNoOtherQuantities()
{
    QSet<QString> known;
    for (const PageQuantity& q : PageQuantities())
        if (!q.quantity.isEmpty())
            known.insert(q.quantity);
    const QString page = res::InfoPageText().simplified();
    static const QRegularExpression quantity(
        QStringLiteral("(?<![\\d,])−?\\d{1,3}(?: \\d{3})*(?:,\\d+)? ?(?:[pnµmck]?m|k?V|°)(?!\\w)"));
    QSet<QString> seen;
    for (const QRegularExpressionMatch& match : quantity.globalMatch(page)) {
        seen.insert(match.captured());
        QVERIFY2(known.contains(match.captured()), qPrintable(match.captured() + QStringLiteral(" is not checked")));
    }
    for (const QString& q : known)
        QVERIFY2(seen.contains(q), qPrintable(q + QStringLiteral(" is not on the page")));
}

namespace {

// The root element's width and height, every font family named, and the
// texts of the <text> elements in document order.
struct SvgContents {
    QString width, height;
    QSet<QString> families;
    QStringList texts;
};

SvgContents ReadSvg(const QByteArray& svg)
{
    SvgContents contents;
    QXmlStreamReader xml(svg);
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        const QXmlStreamAttributes attributes = xml.attributes();
        if (xml.name() == QLatin1String("svg")) {
            contents.width = attributes.value(QLatin1String("width")).toString();
            contents.height = attributes.value(QLatin1String("height")).toString();
        }
        if (attributes.hasAttribute(QLatin1String("font-family")))
            contents.families.insert(attributes.value(QLatin1String("font-family")).toString());
        if (xml.name() == QLatin1String("text"))
            contents.texts << xml.readElementText(QXmlStreamReader::IncludeChildElements);
    }
    if (xml.hasError())
        contents.texts = QStringList{QStringLiteral("XML error: ") + xml.errorString()};
    return contents;
}

QString WithoutSpaces(QString text)
{
    text.removeIf([](QChar c) { return c.isSpace(); });  // the non-breaking ones too
    return text;
}

}  // namespace

// Each edition names only keys it has: the browser has the curve panel on
// F2 but no menu of its own.
void ResourcesTest::infoPageNamesTheKeysOfItsEdition()
{
    const QString desktop = res::InfoPageText(res::Edition::Desktop).simplified();
    const QString browser = res::InfoPageText(res::Edition::Browser).simplified();
    for (const char* key : {"F2 Messkurve", "rechte Maustaste: Menü", "F11 Vollbild", "Strg + Plus/Minus Zoom"})
        QVERIFY2(desktop.contains(QString::fromUtf8(key)), key);
    for (const char* key : {"F2 Messkurve", "F11 Vollbild", "Strg + Plus/Minus Zoom", "Finger"})
        QVERIFY2(browser.contains(QString::fromUtf8(key)), key);
    for (const char* key : {"rechte Maustaste", "Menü"})
        QVERIFY2(!browser.contains(QString::fromUtf8(key)), key);
    // A tablet has none of these keys: the bar's buttons and gestures.
    const QString touch = res::InfoPageText(res::Edition::Touch).simplified();
    for (const char* key : {"F2", "F11", "Strg", "Pfeiltasten", "Maustaste"})
        QVERIFY2(!touch.contains(QString::fromUtf8(key)), key);
    for (const char* words : {"Messkurve und Zoom: Knöpfe neben dem Fenster", "tippen oder ziehen"})
        QVERIFY2(touch.contains(QString::fromUtf8(words)), words);
    // All else is the same page.
    const QString line = QStringLiteral("Bedienung");
    QCOMPARE(touch.left(touch.indexOf(line)), browser.left(browser.indexOf(line)));
}

static QImage BrowserInfoPage(res::Edition edition = res::Edition::Browser)
{
    QImage image(res::InfoPageWidth, res::InfoPageHeight, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    res::PaintInfoPage(painter, edition);
    return image;
}

void ResourcesTest::svgPictures_data()
{
    QTest::addColumn<QByteArray>("svg");
    QTest::addColumn<QImage>("pixmap");
    QTest::addColumn<double>("largestMismatch");
    // Rendered back, the SVG gives the picture the desktop shows, but for the
    // smoothing of edges and glyphs and the placing of glyphs within a
    // pixel. An empty page would differ in a third of the page's squares.
    QTest::newRow("crystal") << res::CrystalSvg() << res::CrystalPixmap(1.0).toImage() << 0.01;
    QTest::newRow("info page") << res::InfoPageSvg() << BrowserInfoPage() << 0.01;
    QTest::newRow("info page by touch") << res::InfoPageSvg(res::Edition::Touch)
                                        << BrowserInfoPage(res::Edition::Touch) << 0.01;
}

void ResourcesTest::svgPictures()
{
    QFETCH(QByteArray, svg);
    QFETCH(QImage, pixmap);
    QFETCH(double, largestMismatch);
    const QSize size = pixmap.size();

    // Width and height in CSS pixels, the desktop's logical size.
    const SvgContents contents = ReadSvg(svg);
    QCOMPARE(contents.width, QString::number(size.width()));
    QCOMPARE(contents.height, QString::number(size.height()));
    QCOMPARE(contents.families, QSet<QString>{QStringLiteral("Liberation Sans")});

    QSvgRenderer renderer(svg);
    QVERIFY(renderer.isValid());
    QCOMPARE(renderer.defaultSize(), size);
    QCOMPARE(renderer.viewBox(), QRect(QPoint(0, 0), size));
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::magenta);
    {
        QPainter painter(&image);
        renderer.render(&painter);
    }
    const QImage expected = pixmap.convertToFormat(QImage::Format_RGB32);
    // Compared in squares of 8 x 8 pixels: their mean colours agree where
    // the same shapes and glyphs lie, whatever the smoothing of their edges.
    constexpr int Square = 8;
    int squares = 0, different = 0;
    for (int top = 0; top + Square <= size.height(); top += Square) {
        for (int left = 0; left + Square <= size.width(); left += Square) {
            int sum[2][3] = {};
            for (int y = top; y < top + Square; ++y) {
                for (int x = left; x < left + Square; ++x) {
                    const QColor c[2] = {At(image, x, y), At(expected, x, y)};
                    for (int i = 0; i < 2; ++i) {
                        sum[i][0] += c[i].red();
                        sum[i][1] += c[i].green();
                        sum[i][2] += c[i].blue();
                    }
                }
            }
            int deviation = 0;
            for (int k = 0; k < 3; ++k)
                deviation = std::max(deviation, std::abs(sum[0][k] - sum[1][k]) / (Square * Square));
            ++squares;
            if (deviation > 32)
                ++different;
        }
    }
    const double share = double(different) / squares;
    QVERIFY2(share <= largestMismatch, qPrintable(QStringLiteral("%1 of the squares differ").arg(share)));
}

void ResourcesTest::infoPageSvgHasTheTextOfThePage()
{
    const SvgContents contents = ReadSvg(res::InfoPageSvg());
    QString joined = contents.texts.join(QLatin1Char(' '));
    joined.replace(QChar::Nbsp, QLatin1Char(' '));
    QVERIFY2(joined.contains(QStringLiteral("Elektronenbeugung am Nickel-Kristall")), qPrintable(joined.left(200)));
    QVERIFY2(joined.contains(QStringLiteral("64 000")), qPrintable(joined.left(200)));
    // Every piece of type, in the order the page draws it, as text.
    QCOMPARE(WithoutSpaces(contents.texts.join(QString())), WithoutSpaces(res::InfoPageText(res::Edition::Browser)));
}

// A line set in several runs (a Greek letter, a formula) keeps its runs
// apart in a browser whose font widths differ a little: each run says how
// wide it is, and that width ends where the next run starts, never beyond.
void ResourcesTest::infoPageRunsKeepTheirWidthInEveryBrowser()
{
    struct Run {
        double x, y, length;
        QString text;
    };
    QList<Run> runs;
    QXmlStreamReader xml(res::InfoPageSvg());
    QPointF shift;
    static const QRegularExpression matrix(QStringLiteral(R"re(matrix\(([^,]+),([^,]+),([^,]+),([^,]+),([^,]+),([^)]+)\))re"));
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        const QXmlStreamAttributes a = xml.attributes();
        if (xml.name() == QLatin1String("g")) {
            const QRegularExpressionMatch m = matrix.match(a.value(QLatin1String("transform")).toString());
            shift = m.hasMatch() ? QPointF(m.captured(5).toDouble(), m.captured(6).toDouble()) : QPointF();
        } else if (xml.name() == QLatin1String("text")) {
            const double x = a.value(QLatin1String("x")).toDouble() + shift.x();
            const double y = a.value(QLatin1String("y")).toDouble() + shift.y();
            const double length = a.hasAttribute(QLatin1String("textLength"))
                                      ? a.value(QLatin1String("textLength")).toDouble() : -1;
            runs.append({x, y, length, xml.readElementText(QXmlStreamReader::IncludeChildElements)});
        }
    }
    QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
    int following = 0;
    bool sentenceSeen = false;
    for (qsizetype i = 0; i < runs.size(); ++i) {
        const Run& run = runs[i];
        if (!run.text.trimmed().isEmpty())
            QVERIFY2(run.length > 0, qPrintable(QStringLiteral("no width for ") + run.text));
        if (i + 1 == runs.size())
            break;
        const Run& next = runs[i + 1];
        if (qAbs(next.y - run.y) > 0.01 || next.x <= run.x)
            continue;
        ++following;
        QVERIFY2(run.x + run.length <= next.x + 0.01,
                 qPrintable(QStringLiteral("\"%1\" ends at %2, \"%3\" starts at %4")
                                .arg(run.text).arg(run.x + run.length).arg(next.text).arg(next.x)));
        if (run.text.endsWith(QStringLiteral("Bei 54\u00A0V ist ")) && next.text.startsWith(QChar(0x03BB))) {
            sentenceSeen = true;
            QVERIFY(qAbs(run.x + run.length - next.x) < 0.01);  // set on, not apart
        }
    }
    QVERIFY2(following > 20, qPrintable(QString::number(following)));
    QVERIFY(sentenceSeen);
}

void ResourcesTest::iconDrawing()
{
    const QColor frame(243, 242, 252), letters(197, 201, 197);
    QSvgRenderer renderer(QStringLiteral(":/beugung/icons/elektronenbeugung.svg"));
    QVERIFY(renderer.isValid());
    QCOMPARE(renderer.defaultSize(), QSize(32, 32));

    QImage image(32, 32, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        renderer.render(&painter, QRectF(0, 0, 32, 32));
    }
    const QString border = BorderMismatch(image, frame);
    QVERIFY2(border.isEmpty(), qPrintable(border));

    // Inside the frame: black, and the two letters in light grey, B in the
    // upper left quarter, S in the lower right, each 10 x 11 pixels.
    QRect box[4];  // quarters: upper left, upper right, lower left, lower right
    for (int y = 1; y < 31; ++y) {
        for (int x = 1; x < 31; ++x) {
            const QColor c = At(image, x, y);
            QCOMPARE(c.alpha(), 255);
            QVERIFY2(c.red() <= letters.red() && c.green() <= letters.green() && c.blue() <= letters.blue(),
                     qPrintable(Describe(c)));
            if (c == QColor(Qt::black))
                continue;
            QRect& b = box[(y >= 16 ? 2 : 0) + (x >= 16 ? 1 : 0)];
            b = b.united(QRect(x, y, 1, 1));
        }
    }
    QVERIFY(box[1].isNull());
    QVERIFY(box[2].isNull());
    QCOMPARE(box[0].size(), QSize(10, 11));
    QCOMPARE(box[3].size(), QSize(10, 11));
    // The straight strokes hit whole pixels in the exact colour.
    QCOMPARE(At(image, 3, 8), letters);   // stem of the B
    QCOMPARE(At(image, 24, 22), letters); // middle bar of the S
}

void ResourcesTest::iconRenderings_data()
{
    QTest::addColumn<int>("size");
    for (const int size : {16, 22, 24, 32, 48, 64, 128, 256})
        QTest::addRow("%d", size) << size;
}

void ResourcesTest::iconRenderings()
{
    QFETCH(int, size);
    // The PNG made at build time is compiled in, opaque and of its size.
    const QImage png(QStringLiteral(":/beugung/icons/elektronenbeugung-%1.png").arg(size));
    QVERIFY(!png.isNull());
    QCOMPARE(png.size(), QSize(size, size));
    const QImage rgba = png.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x)
            QVERIFY2(At(rgba, x, y).alpha() == 255, qPrintable(QStringLiteral("(%1,%2)").arg(x).arg(y)));
    }
    // Where the frame covers whole pixels, they have its colour.
    if (size % 32 == 0) {
        const QString border = BorderMismatch(rgba, QColor(243, 242, 252));
        QVERIFY2(border.isEmpty(), qPrintable(border));
    }

    // The icon the program uses yields the same opaque picture.
    const QImage fromIcon = res::ApplicationIcon().pixmap(QSize(size, size), 1.0).toImage()
                                .convertToFormat(QImage::Format_ARGB32);
    QCOMPARE(fromIcon.size(), QSize(size, size));
    QCOMPARE(At(fromIcon, 0, 0).alpha(), 255);
    QCOMPARE(At(fromIcon, size / 2, size / 2).alpha(), 255);
}

QTEST_MAIN(ResourcesTest)
#include "ResourcesTest.moc"
