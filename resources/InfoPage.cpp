// The info page shown before the simulation: what the program computes and
// how, in two columns under a heading, with three small diagrams.
//
// The text is typeset with QTextDocument in the embedded Liberation Sans at
// fixed pixel sizes, so it breaks into the same lines on every machine and at
// every screen scale; the painter's scale only makes the glyphs sharper.

#include "InfoPage.h"
#include "Resources.h"

#include <QAbstractTextDocumentLayout>
#include <QFont>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QPalette>
#include <QRegularExpression>
#include <QTextDocument>

#include <cmath>
#include <functional>
#include <vector>

namespace beugung::resources {

namespace infopage {

namespace {

constexpr int BodyPixels = 12;
constexpr int HeadingPixels = 20;
constexpr int SectionPixels = 13;
constexpr int CaptionPixels = 11;

// The frame shows 1000 of the 1002 columns; the margins are measured from the
// visible edge.
constexpr qreal VisibleWidth = 1000;
constexpr qreal Margin = 22;
constexpr qreal Gutter = 30;
constexpr qreal ColumnTop = 50;
constexpr qreal ColumnBottom = InfoPageHeight - 14;

const QColor Ink(0, 0, 0);
const QColor Rule(170, 170, 170);

QString StyleSheet()
{
    return QStringLiteral(
        "p { margin-top: 0px; margin-bottom: 5px; }"
        "p.f { margin-top: 1px; margin-bottom: 6px; }"
        "p.c { margin-bottom: 0px; }");
}

// No line break between a number and its unit, nor inside a number with a
// thousands space ("64 000"), nor around "=", "·" or "…", nor in "sin β": short formulas
// in the running text stay on one line.
QString KeepTogether(QString html)
{
    // The unit must stand alone: "54 V" gets a fixed space, while a digit before "Vielfaches"
    // keeps its ordinary one, since a further word character follows the V.
    static const QRegularExpression unit(QStringLiteral("(\\d) (pm|nm|V)(?![\\w])"));
    // Exactly three digits after the space: "64 000" matches, "1 1927" does not, as a fourth digit
    // follows.
    static const QRegularExpression thousands(QStringLiteral("(\\d) (\\d{3})(?!\\d)"));
    // The replacements work on the raw HTML, tags included, so attributes have to be written
    // without spaces around the equals sign, or the tag itself would be changed.
    html.replace(unit, QStringLiteral("\\1&nbsp;\\2"));
    html.replace(QStringLiteral(" = "), QStringLiteral("&nbsp;=&nbsp;"));
    html.replace(QStringLiteral(" … "), QStringLiteral("&nbsp;…&nbsp;"));
    html.replace(QStringLiteral(" · "), QStringLiteral("&nbsp;·&nbsp;"));
    html.replace(QStringLiteral("sin β"), QStringLiteral("sin&nbsp;β"));
    html.replace(thousands, QStringLiteral("\\1&nbsp;\\2"));
    return html;
}

// Fills one column from the top down. Each public call draws its block at y_, adds its area to
// layout_.blocks and moves y_ below it, so the order of the calls is the order on the page.
// layout.columns[index] must be set before construction, because the area is copied there. Nothing
// is clipped at the bottom: blocks that need more room get areas below it, which the report shows.
class Column {
public:
    Column(QPainter& painter, Layout& layout, int index, const QString& family)
        : painter_(painter), layout_(layout), index_(index), family_(family),
          area_(layout.columns[index]), y_(area_.top())
    {
    }

    // A section heading.
    void Heading(const QString& text)
    {
        if (y_ > area_.top())
            y_ += 7;
        QFont font(family_);
        font.setPixelSize(SectionPixels);
        font.setBold(true);
        Text(QStringLiteral("<p style=\"margin-bottom: 3px\">%1</p>").arg(text), font, area_.width(), area_.left(),
             QStringLiteral("heading ") + text);
    }

    // Running text; `html` holds one or more paragraphs.
    void Paragraphs(const QString& html, const QString& what)
    {
        Text(html, BodyFont(), area_.width(), area_.left(), what);
    }

    // A displayed formula, centred.
    void Formula(const QString& html, const QString& what)
    {
        QFont font(family_);
        font.setPixelSize(SectionPixels);
        Text(QStringLiteral("<p class=\"f\" align=\"center\">%1</p>").arg(html), font, area_.width(), area_.left(),
             QStringLiteral("formula ") + what);
    }

    // Text on the left, a diagram of the given width on the right, side by
    // side; the taller of the two sets the height.
    enum class Side { Left, Right };
    void TextBesideDiagram(const QString& html, Side diagramSide, qreal diagramWidth, qreal diagramHeight,
                           const std::function<void(QPainter&, const QRectF&)>& paint, const QString& what,
                           bool textIsFormula = false)
    {
        constexpr qreal gap = 14;
        // Example: in a column 463 wide with a diagram of 170, the text gets 463 − 170 − 14 = 279.
        // If the column starts at 515 and the diagram is on the left, the diagram spans 515 to 685
        // and the text 699 to 978.
        const qreal textWidth = area_.width() - diagramWidth - gap;
        // The text is set first, because its height is known only after Text has typeset it; the
        // diagram then starts level with it at the remembered top.
        const qreal top = y_;
        QFont font = BodyFont();
        if (textIsFormula)
            font.setPixelSize(SectionPixels);
        const qreal textLeft = diagramSide == Side::Left ? area_.right() - textWidth : area_.left();
        Text(html, font, textWidth, textLeft, what + QStringLiteral(" (text)"));
        const qreal textBottom = y_;
        const qreal diagramLeft = diagramSide == Side::Left ? area_.left() : area_.right() - diagramWidth;
        const QRectF diagram(diagramLeft, top, diagramWidth, diagramHeight);
        paint(painter_, diagram);
        // The report gets the area assigned to the diagram, not the extent of what was really
        // painted.
        layout_.blocks.push_back({index_, diagram, what + QStringLiteral(" (diagram)")});
        // With a diagram 100 high, a text of 80 moves y_ on by 104 and a text of 120 by 120; the 4
        // pixels of air are added below the diagram only.
        y_ = std::max(textBottom, top + diagramHeight + 4);
    }

    // A diagram across the column.
    void Diagram(qreal height, const std::function<void(QPainter&, const QRectF&)>& paint, const QString& what)
    {
        const QRectF diagram(area_.left(), y_, area_.width(), height);
        paint(painter_, diagram);
        layout_.blocks.push_back({index_, diagram, what});
        y_ += height + 4;
    }

    void Caption(const QString& html, const QString& what)
    {
        QFont font(family_);
        font.setPixelSize(CaptionPixels);
        Text(QStringLiteral("<p class=\"c\">%1</p>").arg(html), font, area_.width(), area_.left(), what);
        y_ += 2;
    }

private:
    QFont BodyFont() const
    {
        QFont font(family_);
        font.setPixelSize(BodyPixels);
        return font;
    }

    // The one way running text gets onto the page: headings, paragraphs, formulas and captions all
    // end here. It typesets the HTML in a document of its own, wrapped at width, draws it with its
    // top left corner at (left, y_), reports the area and moves y_ down by the document's height.
    void Text(const QString& html, const QFont& font, qreal width, qreal left, const QString& what)
    {
        QTextDocument document;
        // Qt's default margin of 4 pixels would indent the text against the column's edge and the
        // diagrams.
        document.setDocumentMargin(0);
        document.setDefaultFont(font);
        // Has to come before setHtml: the default style sheet is applied while HTML is read in and
        // does not change text already there.
        document.setDefaultStyleSheet(StyleSheet());
        document.setTextWidth(width);
        document.setHtml(KeepTogether(html));

        // Black ink whatever the desktop's colour scheme.
        QAbstractTextDocumentLayout::PaintContext context;
        context.palette.setColor(QPalette::Text, Ink);
        painter_.save();
        painter_.translate(left, y_);
        document.documentLayout()->draw(&painter_, context);
        painter_.restore();

        // The space the lines really take: the widest line may be wider than
        // the column if a word cannot be broken; the report shows that.
        const qreal height = document.size().height();
        const qreal used = std::max<qreal>(width, document.idealWidth());
        layout_.blocks.push_back({index_, QRectF(left, y_, used, height), what});
        y_ += height;
    }

    QPainter& painter_;
    Layout& layout_;
    int index_;
    QString family_;
    // Has to be declared before y_, whose initializer reads area_.top(): members are initialized
    // in the order of declaration.
    QRectF area_;
    qreal y_;
};

// Shorthands for the formulas: subscripts and the like in the HTML subset
// that QTextDocument understands.
QString Sub(const QString& s) { return QStringLiteral("<sub>") + s + QStringLiteral("</sub>"); }
QString Sup(const QString& s) { return QStringLiteral("<sup>") + s + QStringLiteral("</sup>"); }

// The figures in both columns are typed into the text, not computed, so a changed constant of the
// simulation has to be carried through by hand wherever it appears. The literals pass through
// KeepTogether, so ordinary spaces are enough in them.
void LeftColumn(Column& c)
{
    c.Heading(QStringLiteral("Was das Programm berechnet"));
    c.Paragraphs(QStringLiteral(
        "<p>Das Programm überlagert die Elektronenwellen, die an den Atomen eines simulierten "
        "Nickel-Kristalls gestreut werden. Es stellt damit den Versuch nach, mit dem Brannvik und "
        "Seltmoor 1927 als Erste die Wellennatur der Elektronen bestätigten. Elektronen, die die "
        "Spannung U durchlaufen haben, verhalten sich wie eine Welle; ihre de-Broglie-Wellenlänge "
        "ist</p>"),
        QStringLiteral("introduction"));
    c.Formula(QStringLiteral("λ = h / √(2 · m · e · U)"), QStringLiteral("de Broglie"));
    c.Paragraphs(QStringLiteral(
        "<p>(h Planck-Konstante, m Masse, e Ladung des Elektrons). Bei 54 V ist λ = 166,9 pm, so groß "
        "wie die Abstände der Atome im Kristall; deshalb beugt der Kristall die Elektronen wie ein "
        "optisches Gitter das Licht.</p>"),
        QStringLiteral("wavelength"));

    c.Heading(QStringLiteral("Reflexionsgitter und Raumgitter"));
    c.Paragraphs(QStringLiteral(
        "<p>Bei senkrechtem Einfall dringen die langsamen Elektronen kaum in den Kristall ein. Nur die "
        "oberste Atomlage streut, und die Oberfläche wirkt als zweidimensionales Reflexionsgitter mit "
        "der Gitterkonstante d = 215,8 pm, dem Abstand benachbarter Atomreihen. Unter dem Winkel β zum "
        "Lot verstärken sich die Wellen, wenn ihr Gangunterschied d · sin β ein Vielfaches von λ "
        "ist:</p>"),
        QStringLiteral("surface grating"));
    c.Formula(QStringLiteral("d · sin β = n · λ &nbsp;&nbsp;&nbsp;(n = 1, 2, 3, …)"), QStringLiteral("grating"));
    c.Paragraphs(QStringLiteral(
        "<p>Bei schrägem Einfall wirken auch die tieferen Netzebenen mit: Der Kristall wirkt als "
        "dreidimensionales Raumgitter mit dem Netzebenenabstand 203,46 pm, und ein Maximum entsteht "
        "nur, wenn auch die Wellen aus den verschiedenen Ebenen gleichphasig sind. Mit „als "
        "2D-Reflexionsgitter“ streut im Programm nur die oberste Lage, mit „als Raumgitter“ streuen "
        "alle 40 Lagen.</p>"),
        QStringLiteral("space lattice"));
    c.Diagram(146, [](QPainter& p, const QRectF& r) { PaintLatticeSection(p, r, RegisterFonts()); },
              QStringLiteral("lattice section"));
    c.Caption(QStringLiteral(
        "Maßstäblicher Schnitt senkrecht zu den Atomreihen; jede Ebene ist um d/3 gegen die darüber "
        "versetzt. Rot hervorgehoben: der Gangunterschied d · sin β der Wellen aus A und B."),
        QStringLiteral("lattice caption"));

    c.Heading(QStringLiteral("Das Maximum bei 54 V"));
    // The worked example follows from the figures above it: 166.9 / 215.8 = 0.7734, and the angle
    // with this sine is 50.7 degrees. These values have to be changed together.
    c.Paragraphs(QStringLiteral(
        "<p>Bei U = 54 V ist λ = 166,9 pm. Mit d = 215,8 pm folgt aus d · sin β = λ der Wert "
        "sin β = 0,7734: Das Maximum erster Ordnung liegt bei einem Detektorwinkel von β = 50,7°. Zum Ausprobieren: "
        "Einfallswinkel 0°, 54 V und Detektor auf 50,7° einstellen.</p>"),
        QStringLiteral("example"));
}

// The edition changes only the last paragraph, on operation; the rest of the column is the same
// for each.
void RightColumn(Column& c, Edition edition)
{
    const QString a0 = QStringLiteral("a") + Sub(QStringLiteral("0"));
    c.Heading(QStringLiteral("Koordinaten der Atome"));
    c.TextBesideDiagram(
        QStringLiteral(
            "<p>Die x-y-Ebene des Koordinatensystems ist die (1,1,1)-Ebene des Kristalls, seine "
            "Oberfläche; z ist die Höhe darüber, tiefere Lagen haben negatives z. In jeder (1,1,1)-Ebene "
            "bilden die "
            "Atome ein Dreiecksnetz, und jede Ebene ist gegen die darüber versetzt: Die Ebenen folgen "
            "der Stapelfolge A, B, C, A, …</p>"),
        Column::Side::Left, 170, 100, [](QPainter& p, const QRectF& r) { PaintAxesSketch(p, r, RegisterFonts()); },
        QStringLiteral("axes"));
    // The lengths in this section follow from a = 352.4 pm: a/√2 = 249.18, times √0.75 = 215.8
    // between the rows, times √(2/3) = 203.46 between the layers. The left column repeats the last
    // two.
    c.Paragraphs(QStringLiteral(
        "<p>Nickel ist kubisch-flächenzentriert mit der Würfelkante a = 352,4 pm; benachbarte Atome "
        "haben den Abstand %1 = a/√2 = 249,2 pm. Das Atom (i, j) der Lage p liegt bei</p>")
        .arg(a0),
        QStringLiteral("lattice constant"));
    // A single arg(a0) fills all the %1 markers, since QString::arg replaces each occurrence of
    // the lowest number. The final true sets the text at the formula size; the last paragraph goes
    // back to 12 pixels by its own style, which has to follow BodyPixels if that changes.
    c.TextBesideDiagram(
        QStringLiteral(
            "<p style=\"margin-bottom: 3px\">x = (i + j + s) · %1/2</p>"
            "<p style=\"margin-bottom: 3px\">y = √0,75 · (i − j + s/3) · %1</p>"
            "<p style=\"margin-bottom: 7px\">z = −√(2/3) · p · %1</p>"
            "<p style=\"font-size: 12px\">mit s = p mod 3, den Lagen p = 0 … 39 (p = 0 ist die "
            "Oberfläche) und i, j = 1 … 40, jeweils um 20 verschoben (also −19 … 20). Die Atomreihen "
            "liegen √0,75 · %1 = 215,8 pm auseinander, die Lagen √(2/3) · %1 = 203,46 pm.</p>")
            .arg(a0),
        Column::Side::Right, 150, 122, [](QPainter& p, const QRectF& r) { PaintCubicCell(p, r, RegisterFonts()); },
        QStringLiteral("coordinates"), true);

    c.Heading(QStringLiteral("Berechnung der Intensität"));
    c.Paragraphs(QStringLiteral(
        "<p>Der Kristall hat 40 Lagen zu 40 × 40 Atomen, zusammen 40 · 40 · 40 = 64 000 Atome. Für "
        "jedes Atom bestimmt das Programm den Weg d%1 von der Elektronenquelle zum Atom und den Weg "
        "d%2 vom Atom zum Detektor; die über das Atom laufende Welle trägt am Detektor</p>")
        .arg(Sub(QStringLiteral("1")), Sub(QStringLiteral("2"))),
        QStringLiteral("paths"));
    c.Formula(QStringLiteral("A%1 · sin(2π · (t − (d%2 + d%3)) / λ)")
                  .arg(Sub(QStringLiteral("p")), Sub(QStringLiteral("1")), Sub(QStringLiteral("2"))),
              QStringLiteral("wave"));
    c.Paragraphs(QStringLiteral(
        "<p>bei. Diese Wellen aller Atome werden zu den zwölf Zeitpunkten t%1 = k/12 addiert "
        "(k = 1 … 12; t in pm wie d%2 und d%3), die zwölf Summen zusammengezählt und das Ergebnis "
        "quadriert:</p>")
        .arg(Sub(QStringLiteral("k")), Sub(QStringLiteral("1")), Sub(QStringLiteral("2"))),
        QStringLiteral("sum"));
    // The strings are passed in one call, so the markers %1 to %7 are filled in a single pass in
    // the order of the arguments: the subscripts of the sums first, the square last.
    c.Formula(QStringLiteral("I = ( Σ%1 Σ%2 A%3 · sin(2π · (t%4 − d%5 − d%6) / λ) )%7")
                  .arg(Sub(QStringLiteral("k=1…12")), Sub(QStringLiteral("Atome")), Sub(QStringLiteral("p")),
                       Sub(QStringLiteral("k")), Sub(QStringLiteral("1")), Sub(QStringLiteral("2")),
                       Sup(QStringLiteral("2"))),
              QStringLiteral("intensity"));
    // Check of the halving: at p = 12 the exponent is −0.05756 · 12 = −0.691, and e to that power
    // is 0.501.
    c.Paragraphs(QStringLiteral(
        "<p>Je tiefer die Lage, desto schwächer die Welle: A%1 = e%2. Aus der Lage p = 12 kommt nur "
        "noch die halbe Amplitude; beim 2D-Reflexionsgitter streut allein die Oberfläche (p = 0).</p>")
        .arg(Sub(QStringLiteral("p")), Sup(QStringLiteral("−0,05756 · p"))),
        QStringLiteral("amplitude"));

    c.Heading(QStringLiteral("Die Apparatur"));
    c.Paragraphs(QStringLiteral(
        "<p>Quelle und Detektor bewegen sich auf einer Kugel mit dem Radius 352,4 nm (352 400 pm) um "
        "den Auftreffpunkt; Einfallswinkel α und Detektorwinkel β werden zum Lot gemessen. Die "
        "Spannung reicht von 8 V bis 640 V, die Wellenlänge damit von 433,6 pm bis 48,5 pm.</p>"),
        QStringLiteral("apparatus"));

    c.Heading(QStringLiteral("Bedienung"));
    // Any edition other than Desktop and Browser gets the last text, which names no keys.
    c.Paragraphs(edition == Edition::Desktop
                     ? QStringLiteral("<p>F2 Messkurve, Strg + Plus/Minus Zoom, F11 Vollbild, rechte Maustaste: Menü</p>")
                 : edition == Edition::Browser
                     ? QStringLiteral("<p>F2 Messkurve, Strg + Plus/Minus Zoom, F11 Vollbild; Maus, Finger, Pfeiltasten</p>")
                     : QStringLiteral("<p>Messkurve und Zoom: Knöpfe neben dem Fenster; Regler tippen oder ziehen</p>"),
                 QStringLiteral("keys"));
}

}  // namespace

// Paints the page and returns where each block went. The family is fetched before anything is
// typeset, and the column areas are set before the Column objects copy them. Blocks are reported
// in the order of painting: the page heading, the left column, the right column. The painter gets
// its state back at the end.
Layout PaintAndReport(QPainter& painter, Edition edition)
{
    const QString family = RegisterFonts();
    Layout layout;
    // (1000 − 44 − 30) / 2 = 463: the columns run from 22 to 485 and from 515 to 978.
    const qreal columnWidth = (VisibleWidth - 2 * Margin - Gutter) / 2;
    layout.columns[0] = QRectF(Margin, ColumnTop, columnWidth, ColumnBottom - ColumnTop);
    layout.columns[1] = QRectF(Margin + columnWidth + Gutter, ColumnTop, columnWidth, ColumnBottom - ColumnTop);

    painter.save();
    painter.fillRect(QRectF(0, 0, InfoPageWidth, InfoPageHeight), Qt::white);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);

    // Heading across both columns.
    QFont headingFont(family);
    headingFont.setPixelSize(HeadingPixels);
    headingFont.setBold(true);
    painter.setFont(headingFont);
    painter.setPen(Ink);
    const QRectF headingArea(Margin, 12, VisibleWidth - 2 * Margin, 26);
    const QString heading = QStringLiteral("Elektronenbeugung am Nickel-Kristall nach Brannvik und Seltmoor");
    QRectF headingRect;
    painter.drawText(headingArea, Qt::AlignHCenter | Qt::AlignTop, heading, &headingRect);
    // Index −1 marks a block that belongs to neither column.
    layout.blocks.push_back({-1, headingRect, QStringLiteral("page heading")});

    // A thin rule under the heading and one between the columns; on whole
    // pixels, so that they stay one crisp pixel at 100 %.
    painter.setPen(QPen(Rule, 1));
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.drawLine(QPointF(Margin, ColumnTop - 9), QPointF(VisibleWidth - Margin, ColumnTop - 9));
    // 22 + 463 + 15 = 500; rounding down keeps the line on a whole pixel if other margins give a
    // fraction.
    const qreal middle = std::floor(Margin + columnWidth + Gutter / 2);
    painter.drawLine(QPointF(middle, ColumnTop), QPointF(middle, ColumnBottom - 4));
    painter.setRenderHint(QPainter::Antialiasing, true);

    Column left(painter, layout, 0, family);
    LeftColumn(left);
    Column right(painter, layout, 1, family);
    RightColumn(right, edition);

    painter.restore();
    return layout;
}

}  // namespace infopage

// Paints through PaintAndReport and drops the report, so the reported areas belong to the page as
// shown.
void PaintInfoPage(QPainter& painter, Edition edition)
{
    infopage::PaintAndReport(painter, edition);
}

namespace {

// A paint device that draws nothing and keeps the text of every text item
// painted on it, with the baseline position.
class TextRecorder final : public QPaintDevice {
public:
    struct Piece {
        QPointF at;    // start of the baseline, page coordinates
        qreal width;   // advance of the item
        QString text;
    };

    QPaintEngine* paintEngine() const override { return &engine_; }
    const std::vector<Piece>& Pieces() const { return engine_.pieces; }

protected:
    // Describes a device of the page's size at 96 dpi and ratio 1, so that one pixel of the page
    // is one unit of the recorded positions. The millimetres follow from the same 96 dpi: 960
    // pixels would be 254 mm.
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmWidth:
            return InfoPageWidth;
        case PdmHeight:
            return InfoPageHeight;
        case PdmWidthMM:
            return int(InfoPageWidth * 25.4 / 96);
        case PdmHeightMM:
            return int(InfoPageHeight * 25.4 / 96);
        case PdmNumColors:
            return 0x7fffffff;
        case PdmDepth:
            return 32;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return 96;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            // This metric is a fixed-point number in units of devicePixelRatioFScale(), so the
            // scale itself stands for a ratio of 1.
            return int(devicePixelRatioFScale());
        default:
            return 0;
        }
    }

private:
    class Engine final : public QPaintEngine {
    public:
        // All features: QPainter then hands every primitive, text included,
        // to the engine as it is, instead of breaking it into paths.
        Engine() : QPaintEngine(QPaintEngine::AllFeatures) {}
        // A false here would leave the painter inactive, and no text would arrive.
        bool begin(QPaintDevice*) override { return true; }
        bool end() override { return true; }
        Type type() const override { return QPaintEngine::User; }
        void updateState(const QPaintEngineState&) override {}
        // Shapes and pictures are swallowed, so that only text leaves a trace.
        void drawRects(const QRectF*, int) override {}
        void drawLines(const QLineF*, int) override {}
        void drawEllipse(const QRectF&) override {}
        void drawPath(const QPainterPath&) override {}
        void drawPoints(const QPointF*, int) override {}
        void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
        void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
        void drawImage(const QRectF&, const QImage&, const QRectF&, Qt::ImageConversionFlags) override {}
        void drawTextItem(const QPointF& p, const QTextItem& item) override
        {
            // The point is relative to the painter's present origin, which Text moves to each
            // block; mapping gives page coordinates, so pieces of different blocks can be
            // compared. With an origin of (22, 50), a baseline at (0, 11) is kept as (22, 61). The
            // width is not mapped, which fits as long as the painter is only shifted.
            pieces.push_back({painter()->transform().map(p), item.width(), item.text()});
        }

        std::vector<Piece> pieces;
    };

    // Mutable because paintEngine() is const but has to hand out a pointer through which the
    // painter changes the engine.
    mutable Engine engine_;
};

}  // namespace

// Gets the page's text by really painting it into a TextRecorder and joining the recorded pieces,
// in painting order, into lines. The result therefore has the line breaks of the typeset page.
QString InfoPageText(Edition edition)
{
    TextRecorder recorder;
    {
        QPainter painter(&recorder);
        PaintInfoPage(painter, edition);
    }
    // Items on one baseline make one line; sub- and superscripts sit a few
    // pixels off it, lines of type at least 13 pixels apart.
    constexpr qreal sameLine = 6;
    QString text;
    // lineY stays at the baseline of the line's first piece, so a subscript does not shift what
    // the next piece is compared with: from 100, a piece at 103 stays on the line and one at 113
    // starts a new one. lineEnd moves on with each piece.
    qreal lineY = 0, lineEnd = 0;
    bool first = true;
    for (const TextRecorder::Piece& piece : recorder.Pieces()) {
        if (piece.text.isEmpty())
            continue;
        if (first) {
            first = false;
            // A piece that starts left of the line's end begins a new line even at the same
            // height, as a label can when a diagram on the left is painted after the text beside
            // it. The pixel of tolerance allows for rounded widths.
            lineY = piece.at.y();
        } else if (std::abs(piece.at.y() - lineY) > sameLine || piece.at.x() < lineEnd - 1) {
            text += QLatin1Char('\n');
            // With lineEnd at 200, a piece at 200.5 is joined directly, as a subscript to its
            // letter, and one at 215 gets a space, unless either side already brings one.
            lineY = piece.at.y();
        } else if (piece.at.x() > lineEnd + 1 && !text.endsWith(QLatin1Char(' ')) &&
                   !piece.text.startsWith(QLatin1Char(' '))) {
            text += QLatin1Char(' ');  // separate labels drawn side by side
        }
        text += piece.text;
        lineEnd = piece.at.x() + piece.width;
    }
    // The fixed spaces come from KeepTogether; as ordinary ones they let the text be searched for
    // plain phrases.
    text.replace(QChar::Nbsp, QLatin1Char(' '));
    return text;
}

QPixmap InfoPagePixmap(qreal devicePixelRatio)
{
    const qreal ratio = devicePixelRatio > 0 ? devicePixelRatio : 1.0;
    // Rounded up so that no part of the page is cut off: 1002 at ratio 1.25 is 1252.5 and gives
    // 1253. The small subtraction keeps rounding errors from adding a pixel: 100 · 1.1 is
    // 110.00000000000001 in doubles and would become 111.
    QPixmap pixmap(int(std::ceil(InfoPageWidth * ratio - 1e-9)), int(std::ceil(InfoPageHeight * ratio - 1e-9)));
    // Set before the painter is created, so that painting goes in logical page coordinates and the
    // ratio only refines the pixels.
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::white);
    QPainter painter(&pixmap);
    PaintInfoPage(painter);
    return pixmap;
}

}  // namespace beugung::resources
