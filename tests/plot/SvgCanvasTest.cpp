// The SVG back end without any toolkit: the diagrams come out as a
// well-formed document whose texts are <text> elements, in the curves'
// colours, with the map's cells as an embedded PNG.
#include "IntensityPlot.h"
#include "MapDiagram.h"
#include "SvgCanvas.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace beugung::draw {
namespace {

// Widths as a sans serif has them on average: enough for the layout.
TextMetrics Proportional(const Font& font, std::string_view text)
{
    // Counts characters, not bytes, by skipping UTF-8 continuation bytes (10xxxxxx): "90°" has
    // four bytes but three characters, so at 20 pixels it is 0.55 * 20 * 3 = 33 wide.
    std::size_t characters = 0;
    for (unsigned char c : text)
        characters += (c & 0xC0) != 0x80 ? 1 : 0;
    const double size = font.pixelSize;
    return {0.55 * size * static_cast<double>(characters), 0.9 * size, 0.25 * size, 1.15 * size};
}

// The element names in the order they close, or the first fault: a closing
// tag that does not match, an unquoted attribute, a bare '<' or '&'.
std::string WellFormedness(const std::string& svg)
{
    // The elements still open, innermost last. A start tag pushes its name, an end tag must match
    // the top and pops it, and a self-closing tag leaves the stack alone.
    std::vector<std::string> open;
    std::size_t at = 0;
    int roots = 0;
    while (at < svg.size()) {
        const std::size_t lt = svg.find('<', at);
        const std::string text = svg.substr(at, lt == std::string::npos ? std::string::npos : lt - at);
        // A reference needs its semicolon within six bytes of the ampersand and before the next
        // tag; "&quot;" has it at five.
        for (std::size_t amp = text.find('&'); amp != std::string::npos; amp = text.find('&', amp + 1))
            if (text.find(';', amp) == std::string::npos || text.find(';', amp) - amp > 6)
                return "bare & in text";
        if (lt == std::string::npos)
            break;
        const std::size_t gt = svg.find('>', lt);
        if (gt == std::string::npos)
            return "unclosed tag";
        const std::string tag = svg.substr(lt + 1, gt - lt - 1);
        // The tag reaches to the next '>', so a '<' within it means that one of the two was a
        // stray character.
        if (tag.find('<') != std::string::npos)
            return "'<' inside a tag";
        // A '>' inside a quoted value would cut the tag short there and leave an odd number of
        // quotes, so it is reported here too.
        if (std::count(tag.begin(), tag.end(), '"') % 2 != 0)
            return "unbalanced quotes in <" + tag + ">";
        if (tag.front() == '?') {
            if (lt != 0)
                return "declaration not at the start";
        } else if (tag.front() == '/') {
            if (open.empty() || open.back() != tag.substr(1))
                return "</" + tag.substr(1) + "> closes " + (open.empty() ? "nothing" : open.back());
            open.pop_back();
        } else if (tag.back() != '/') {
            if (open.empty())
                ++roots;
            // The name ends at the first space or line break; a tag without attributes is taken
            // whole, because substr accepts npos as the length.
            open.push_back(tag.substr(0, tag.find_first_of(" \n")));
        } else if (open.empty()) {
            return "element outside the root";
        }
        at = gt + 1;
    }
    if (!open.empty())
        return "<" + open.back() + "> left open";
    // The empty string means well-formed, so callers compare with "" and a failure prints the
    // fault itself.
    return roots == 1 ? "" : "not one root element";
}

// The contents of every <text> element.
std::vector<std::string> Texts(const std::string& svg)
{
    std::vector<std::string> texts;
    for (std::size_t at = svg.find("<text"); at != std::string::npos; at = svg.find("<text", at + 1)) {
        // Skips the attributes to the end of the start tag. The contents are returned as written,
        // with references still escaped, so expected texts must be given in escaped form.
        const std::size_t start = svg.find('>', at) + 1;
        texts.push_back(svg.substr(start, svg.find("</text>", start) - start));
    }
    return texts;
}

// Compares whole texts, never parts: the axis label "100" has to be an element of its own.
bool Contains(const std::vector<std::string>& texts, const std::string& wanted)
{
    return std::find(texts.begin(), texts.end(), wanted) != texts.end();
}

// Two measured curves, "U = 44 V" and "U = 54 V", each followed by a dashed twin with the same
// points, which makes four curves in all.
plot::PlotContent Scan(plot::PlotKind kind)
{
    plot::PlotContent content;
    content.kind = kind;
    // The characters &, < and > are there to force escaping, both in the painted title and in the
    // document's <title>.
    content.title = "Intensit\u00E4t & Winkel <Test>";
    content.subtitle = "Nickelkristall als 2D-Reflexionsgitter";
    content.xLabel = kind == plot::PlotKind::Polar ? "Winkel" : "Spannung U in V";
    content.yLabel = "Intensit\u00E4t";
    content.xMin = 20;
    content.xMax = 200;
    content.dashedLegend = "zeitlich gemittelt";
    if (kind == plot::PlotKind::Polar)
        content.beamAngle = 0;
    for (int i = 0; i < 2; ++i) {
        plot::PlotCurve curve;
        curve.label = "U = " + std::to_string(44 + 10 * i) + " V";
        for (int step = 0; step <= 180; ++step) {
            const double x = kind == plot::PlotKind::Polar ? step - 90.0 : 20.0 + step;
            curve.points.push_back({x, 3 + 2 * std::sin(step / 9.0 + i)});
        }
        // Only the first Cartesian curve gets a mark; its label is one of the texts the test looks
        // for.
        if (kind == plot::PlotKind::Cartesian && i == 0) {
            curve.markX = 54;
            curve.markLabel = "1. Ordnung: 54 V";
        }
        content.curves.push_back(curve);
        // The same object is reused for the twin, so the label and the mark have to be cleared, or
        // both would appear twice.
        curve.label.clear();
        curve.markX.reset();
        curve.dashed = true;
        // The twin names its colour explicitly, because its position in the list differs from that
        // of its pair: the second twin is at position 3 but takes colour 1.
        curve.colorIndex = i;
        content.curves.push_back(curve);
    }
    return content;
}

TEST(SvgCanvasTest, DiagramsAreWellFormedWithTheirTexts)
{
    // "Nickelkristall" must appear as a text of its own; the subtitle that begins with the same
    // word does not satisfy the search. The negative angle is written with U+2212.
    const struct {
        plot::PlotKind kind;
        std::vector<std::string> texts;
    } cases[] = {
        {plot::PlotKind::Polar, {"Elektronenstrahl", "90\u00B0", "\u221245\u00B0", "Nickelkristall", "U = 44 V"}},
        {plot::PlotKind::Cartesian, {"Spannung U in V", "1. Ordnung: 54 V", "100", "U = 54 V", "zeitlich gemittelt"}},
    };
    for (const auto& c : cases) {
        SvgCanvas canvas(1200, 900, Proportional);
        const plot::IntensityPlot plot(Scan(c.kind), "Liberation Sans");
        plot.paint(canvas, Rect(0, 0, 1200, 900));
        // The document is assembled after painting. The title passed here goes into <title>,
        // separately from the one painted as <text>.
        const std::string svg = canvas.Document(plot.content().title, plot.content().subtitle);
        // Only the beginning of the document is shown on failure, to keep the message readable.
        SCOPED_TRACE(svg.substr(0, 2000));
        EXPECT_EQ(WellFormedness(svg), "");
        const std::vector<std::string> texts = Texts(svg);
        EXPECT_TRUE(Contains(texts, "Intensit\u00E4t &amp; Winkel &lt;Test&gt;"));
        EXPECT_TRUE(Contains(texts, "Nickelkristall als 2D-Reflexionsgitter"));
        EXPECT_TRUE(Contains(texts, "Intensit\u00E4t"));
        for (const std::string& wanted : c.texts)
            EXPECT_TRUE(Contains(texts, wanted)) << wanted;
        EXPECT_NE(svg.find("<title>Intensit\u00E4t &amp; Winkel &lt;Test&gt;</title>"), std::string::npos);
        EXPECT_NE(svg.find("font-family=\"Liberation Sans, sans-serif\""), std::string::npos);
        // The first two palette colours stroke the curves, solid and dashed.
        for (const char* colour : {"stroke=\"#0072b2\"", "stroke=\"#d55e00\""})
            EXPECT_NE(svg.find(colour), std::string::npos) << colour;
        EXPECT_NE(svg.find("stroke-dasharray"), std::string::npos);
    }
}

TEST(SvgCanvasTest, MapHasItsCellsAsPngAndItsScaleAsGradient)
{
    plot::MapPicture picture;
    picture.grid.voltage = {20, 120, 20};
    picture.grid.detector = {-600, 600, 300};
    picture.grid.surfaceOnly = true;
    // The grid has 6 voltages and 5 detector angles, so 30 points. Every third is NaN, the mark of
    // a point not computed yet, and the others run from 2e5 to 3e6; the picture must cope with
    // gaps.
    for (std::size_t i = 0; i < picture.grid.points(); ++i)
        picture.values.push_back(i % 3 == 0 ? std::nan("") : 1e5 * static_cast<double>(i + 1));
    // The current setting, 54 V and 50.7 degrees, lies between the grid's points, which are 20 V
    // and 30 degrees apart.
    picture.currentVoltage = 54;
    picture.currentDetector = 507;
    SvgCanvas canvas(1200, 900, Proportional);
    const plot::MapDiagram diagram("Liberation Sans");
    diagram.paint(canvas, Rect(0, 0, 1200, 900), picture);
    const std::string svg = canvas.Document(plot::MapDiagram::titleText(), plot::MapDiagram::subtitleText(picture.grid));
    EXPECT_EQ(WellFormedness(svg), "");
    EXPECT_TRUE(Contains(Texts(svg), plot::MapDiagram::titleText()));
    EXPECT_TRUE(Contains(Texts(svg), "1. Ordnung"));
    // The cells are embedded as a data URI, so the SVG needs no image file beside it.
    const std::size_t image = svg.find("href=\"data:image/png;base64,iVBORw0KGgo");
    EXPECT_NE(image, std::string::npos);
    EXPECT_NE(svg.find("<linearGradient"), std::string::npos);
    EXPECT_NE(svg.find("<clipPath"), std::string::npos);
}

TEST(SvgCanvasTest, NumbersAndTextsAreWrittenPlainly)
{
    // At most three decimals, without trailing zeros or an exponent: 1234.5678 rounds to 1234.568.
    // What rounds to zero is written without a sign, and NaN becomes 0, since SVG has no number
    // for it.
    const struct {
        double value;
        const char* text;
    } numbers[] = {
        {12.5, "12.5"}, {-3, "-3"}, {0.0004, "0"}, {-0.0004, "0"}, {1234.5678, "1234.568"}, {0.001, "0.001"},
        {-0.25, "-0.25"}, {1e9, "1000000000"}, {std::nan(""), "0"},
    };
    for (const auto& n : numbers)
        EXPECT_EQ(SvgNumber(n.value), n.text) << n.value;
    EXPECT_EQ(XmlEscaped("a<b & \"c\" 'd'>"), "a&lt;b &amp; &quot;c&quot; &apos;d&apos;&gt;");
    EXPECT_EQ(Base64(""), "");
    // One, two and three bytes cover each padding case: two equals signs, one, and none.
    EXPECT_EQ(Base64("M"), "TQ==");
    EXPECT_EQ(Base64("Ma"), "TWE=");
    EXPECT_EQ(Base64("Man"), "TWFu");
}

TEST(SvgCanvasTest, PngHasItsSizeAndChecksums)
{
    Image image;
    image.width = 3;
    image.height = 2;
    // Pixels are 0xAARRGGBB, while the file stores red, green, blue, alpha: 0x80FFFFFF becomes FF
    // FF FF 80. Different alphas and colours reveal a swapped channel.
    image.pixels = {0xFF0000FF, 0xFF00FF00, 0xFFFF0000, 0x80FFFFFF, 0xFF000000, 0x00000000};
    const std::string png = PngOf(image);
    // The signature takes 8 bytes and the IHDR chunk 25: length 4, type 4, data 13, checksum 4.
    // The fixed offsets below rely on this.
    ASSERT_GT(png.size(), 33u);
    EXPECT_EQ(png.substr(0, 8), "\x89PNG\r\n\x1a\n");
    EXPECT_EQ(png.substr(12, 4), "IHDR");
    // Width and height are big-endian in bytes 16 to 19 and 20 to 23, so a small value shows in
    // the last byte.
    EXPECT_EQ(static_cast<unsigned char>(png[19]), 3);  // width
    EXPECT_EQ(static_cast<unsigned char>(png[23]), 2);  // height
    // IEND and its fixed checksum close the file.
    EXPECT_EQ(png.substr(png.size() - 12), std::string("\0\0\0\0IEND\xAE\x42\x60\x82", 12));
    // The rows stored as they are: a filter byte and four bytes a pixel.
    const std::string rows = std::string("\0", 1) + std::string("\0\0\xFF\xFF\0\xFF\0\xFF\xFF\0\0\xFF", 12) +
                             std::string("\0", 1) + std::string("\xFF\xFF\xFF\x80\0\0\0\xFF\0\0\0\0", 12);
    // Both rows, 2 * 13 = 26 bytes, must appear in one piece, which holds only while the pixel
    // data is stored uncompressed in a single block.
    EXPECT_NE(png.find(rows), std::string::npos);
}

}  // namespace
}  // namespace beugung::draw
