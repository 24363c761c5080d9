// Diagrams as files: produced, well formed, not blank; and refused without a
// trace when the command line is wrong or the place unwritable.

#include "BeugungRun.h"
#include "IntensityPlot.h"
#include "Messages.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QSet>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <cerrno>
#include <csignal>
#include <cstdlib>

namespace beugung::cli::test {
namespace {

// Tells a drawn picture from a blank one: an evenly white image gives one distinct colour and an
// inked fraction of 0, so the tests ask for a minimum of both.
struct PixelCensus {
    int distinctColors = 0;
    double inkedFraction = 0;  // share of pixels that are not white
};

// The image must have pixels. With a width or height of 0 the fraction would be 0.0 / 0, a NaN
// that fails whatever bound it is compared with.
PixelCensus Census(const QImage& image)
{
    QSet<QRgb> colors;
    qint64 inked = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            // Forcing the alpha byte to opaque lets colour alone decide: white counts as white
            // whatever its transparency, while a fully transparent black pixel becomes 0xFF000000
            // and counts as ink.
            const QRgb pixel = image.pixel(x, y) | 0xFF000000u;
            colors.insert(pixel);
            if (pixel != 0xFFFFFFFFu)
                ++inked;
        }
    return {static_cast<int>(colors.size()), static_cast<double>(inked) / (image.width() * image.height())};
}

// Whether some pixel is close to `color`: the curves are drawn in their own
// colours, so a missing curve shows as a missing colour.
bool HasColor(const QImage& image, const QColor& color)
{
    // One matching pixel is enough, so this proves that a colour occurs somewhere, not that a
    // curve is complete or in the right place.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            // The three channel differences are summed and must stay below 12: differences of 4, 4
            // and 3 still match, 4, 4 and 4 do not. This leaves room for small shifts from drawing
            // and blending.
            if (std::abs(pixel.red() - color.red()) + std::abs(pixel.green() - color.green()) +
                    std::abs(pixel.blue() - color.blue()) <
                12)
                return true;
        }
    return false;
}

// Hidden files are listed too, so a leftover temporary file shows even if its name starts with a
// dot. Directories are left out. QDir sorts by name unless told otherwise, and comparisons with
// more than one file rely on that order.
QStringList FilesIn(const QTemporaryDir& dir)
{
    return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
}

TEST(PlotTest, PngHasTheRequestedSizeAndTheCurves)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("spannung.png"));
    // Two directions for --detector give two curves, which is why the colours of curves 0 and 1
    // are looked for below.
    const RunResult run = RunBeugung({"--scan", "voltage", "--from", "20", "--to", "120", "--step", "2", "--detector",
                                      "40/50.7", "--plot", path.toStdString(), "--size", "800x600"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(FilesIn(dir), QStringList{QStringLiteral("spannung.png")});  // no temporary file left

    const QImage image(path);
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.size(), QSize(800, 600));
    const PixelCensus census = Census(image);
    EXPECT_GT(census.distinctColors, 50);
    // Of the 480000 pixels of an 800x600 picture, more than 9600 must differ from white.
    EXPECT_GT(census.inkedFraction, 0.02);
    for (int curve : {0, 1})
        EXPECT_TRUE(HasColor(image, plot::IntensityPlot::curveColor(curve))) << curve;
}

TEST(PlotTest, SvgIsWellFormedAndDrawsThePolarDiagram)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("polar.svg"));
    const RunResult run = RunBeugung({"--scan", "detector", "--step", "1", "--voltage", "44,54,64", "--plot",
                                      path.toStdString()});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(FilesIn(dir), QStringList{QStringLiteral("polar.svg")});

    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray svg = file.readAll();
    QXmlStreamReader xml(svg);
    QStringList texts;
    while (!xml.atEnd()) {
        // Reading the element's text moves the reader on to its end tag, so the loop goes on
        // behind it. IncludeChildElements is needed because a nested element would otherwise be
        // reported as an error.
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == QLatin1String("text"))
            texts << xml.readElementText(QXmlStreamReader::IncludeChildElements);
    }
    // The loop also ends at the first syntax error, since atEnd() is true then; only this check
    // tells a complete document from one that broke off.
    ASSERT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    // Labels as a German worksheet has them, numbers with a comma.
    const QString all = texts.join(QLatin1Char('|'));
    EXPECT_TRUE(all.contains(QStringLiteral("Intensit\u00E4t"))) << all.toStdString();
    EXPECT_TRUE(all.contains(QStringLiteral("U = 64 V")));
    EXPECT_TRUE(all.contains(QStringLiteral("45\u00B0")));

    QSvgRenderer renderer(svg);
    ASSERT_TRUE(renderer.isValid());
    // No --size is given here, so this pins the default size of 1200 by 900.
    EXPECT_EQ(renderer.viewBox(), QRect(0, 0, 1200, 900));
    // Half the width and half the height of the view box, so the drawing keeps its proportions and
    // can be judged by the same census as the PNG.
    QImage image(600, 450, QImage::Format_RGB32);
    // A new QImage holds uninitialised pixels. Without the white ground, places the SVG leaves
    // unpainted would be counted as arbitrary ink.
    image.fill(Qt::white);
    QPainter painter(&image);
    renderer.render(&painter);
    painter.end();
    const PixelCensus census = Census(image);
    EXPECT_GT(census.distinctColors, 50);
    EXPECT_GT(census.inkedFraction, 0.02);
    for (int curve : {0, 1, 2})
        EXPECT_TRUE(HasColor(image, plot::IntensityPlot::curveColor(curve))) << curve;
}

TEST(PlotTest, AverageAddsDashedCurvesAndTheirLegend)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The texts and the dashed strokes of a short polar scan, with and
    // without the time-averaged curves.
    const auto draw = [&](bool average) {
        // Each variant gets its own file name, so the second run cannot be mistaken for the first
        // one's result.
        const QString path = dir.filePath(average ? QStringLiteral("mit.svg") : QStringLiteral("ohne.svg"));
        std::vector<std::string> arguments = {"--scan", "detector", "--from", "40", "--to", "60", "--voltage",
                                              "48,54", "--plot", path.toStdString()};
        if (average)
            arguments.push_back("--average");
        const RunResult run = RunBeugung(arguments);
        // Only EXPECT works in this lambda: a failing ASSERT returns without a value, which does
        // not compile where a QString is returned.
        EXPECT_EQ(run.exitCode, 0) << run.err;
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return QString::fromUtf8(file.readAll());
    };
    const QString with = draw(true);
    const QString without = draw(false);
    EXPECT_TRUE(with.contains(QStringLiteral("zeitlich gemittelt")));
    EXPECT_FALSE(without.contains(QStringLiteral("zeitlich gemittelt")));
    // One dashed curve per voltage and the legend's dashed line.
    EXPECT_GE(with.count(QStringLiteral("stroke-dasharray")), without.count(QStringLiteral("stroke-dasharray")) + 3);
}

TEST(PlotTest, TheBeamOf1927AndTheInnerPotentialAreNamed)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const auto draw = [&](std::vector<std::string> arguments) {
        // Each call writes to the same file. That works because the whole text is read and
        // returned before the next call replaces it.
        const QString path = dir.filePath(QStringLiteral("kurve.svg"));
        arguments.insert(arguments.end(), {"--from", "40", "--to", "60", "--plot", path.toStdString()});
        const RunResult run = RunBeugung(arguments);
        EXPECT_EQ(run.exitCode, 0) << run.err;
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return QString::fromUtf8(file.readAll());
    };
    const QString mark = QString::fromUtf8("Messung 1927: 54 V, 50°");
    // A detector scan at 54 V and normal incidence: the measured direction.
    const QString refracted = draw({"--scan", "detector", "--lattice", "space", "--inner-potential", "12.9"});
    EXPECT_TRUE(refracted.contains(mark));
    EXPECT_TRUE(refracted.contains(QString::fromUtf8("Inneres Potential V₀ = 12,9 V")));
    // The mark must be missing both when the voltage is off by one volt and, in the next line,
    // when 54 V is only one of two curves.
    EXPECT_FALSE(draw({"--scan", "detector", "--voltage", "55"}).contains(mark));
    EXPECT_FALSE(draw({"--scan", "detector", "--voltage", "54,55"}).contains(mark));
    EXPECT_FALSE(draw({"--scan", "detector"}).contains(QStringLiteral("Inneres Potential")));
}

TEST(PlotTest, RefusedPlotsLeaveNoFile)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string in = dir.path().toStdString() + "/";
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("ordner.svg")));
    const struct {
        // Each command line is paired with the option at fault, which is handed to ExpectRefused.
        std::vector<std::string> arguments;
        const char* named;
    } cases[] = {
        {{"--scan", "detector", "--plot", in + "bild.pdf"}, "--plot"},
        {{"--scan", "detector", "--plot", in + "bild"}, "--plot"},
        {{"--scan", "detector", "--plot", in + "bild.png", "--size", "100x100"}, "--size"},
        {{"--scan", "detector", "--plot", in + "bild.png", "--size", "1200x"}, "--size"},
        {{"--scan", "detector", "--plot", in + "bild.png", "--size", "1200*900"}, "--size"},
        {{"--scan", "detector", "--size", "800x600"}, "--size"},
        {{"--plot", in + "bild.svg"}, "--plot"},
        {{"--scan", "detector", "--detector", "40/50", "--plot", in + "bild.svg"}, "--detector"},
        {{"--scan", "detector", "--voltage", "44,54", "--incidence", "0,10", "--plot", in + "bild.svg"}, "--incidence"},
        {{"--scan", "detector", "--voltage", "44,7", "--plot", in + "bild.svg"}, "--voltage"},
        {{"--scan", "detector", "--voltage", "44,", "--plot", in + "bild.svg"}, "--voltage"},
        {{"--scan", "voltage", "--detector", "40,50.7", "--plot", in + "bild.svg"}, "--detector"},
        {{"--voltage", "44,54"}, "--voltage"},
        {{"--scan", "voltage", "--plot", in + "bild.svg", "--step", "0"}, "--step"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.arguments));
        ExpectRefused(RunBeugung(c.arguments), c.named);
        // The folder is shared by the cases and checked after each one, so a file left by one case
        // would also make the following ones fail. The subdirectory made above is not listed.
        EXPECT_EQ(FilesIn(dir), QStringList{});
    }
}

// The C library's text for an errno value as the program words it.
std::string SystemText(int error)
{
    // The wording comes from the program's own function, so the test checks which error is
    // reported, not how the text for it reads.
    return beugung::cli::SystemErrorText(error);
}

TEST(PlotTest, UnwritablePlacesAndFullDisksKeepTheOldFile)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string in = dir.path().toStdString() + "/";
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("ordner.svg")));
    const QByteArray before = "kein Bild, aber der alte Inhalt\n";
    const struct {
        std::vector<std::string> arguments;
        // The limit is -1 in the cases that fail because of the place itself, and 10240 where the
        // write has to break off partway.
        long long fileSizeLimit;  // bytes, as ulimit -f sets it
        int error;                // whose text ends the message
    } cases[] = {
        {{"--scan", "detector", "--plot", "/nonexistent/bild.svg"}, -1, ENOENT},
        {{"--scan", "detector", "--plot", in + "ordner.svg"}, -1, EISDIR},
        // The polar diagram of three curves is far larger than 10 KB.
        {{"--scan", "detector", "--voltage", "44,54,64", "--plot", in + "alt.svg"}, 10240, EFBIG},
        {{"--scan", "voltage", "--step", "10", "--plot", in + "alt.png"}, 10240, EFBIG},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.arguments));
        for (const char* name : {"alt.svg", "alt.png"}) {
            // Both files are written afresh for every case. The QFile closes at the end of the
            // loop body, so the old content is on disk before the program starts.
            QFile file(dir.filePath(QString::fromUtf8(name)));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(before);
        }
        RunOptions options;
        options.fileSizeLimit = c.fileSizeLimit;
        const RunResult run = RunBeugung(c.arguments, options);
        // Exceeding the file size limit raises SIGXFSZ, which by default kills the process. A
        // signal of 0 shows that the program outlives it and reports EFBIG as an ordinary write
        // error.
        EXPECT_EQ(run.signal, 0);
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_EQ(run.out, "");
        ASSERT_EQ(Lines(run.err).size(), 1u) << run.err;
        // The expected message is built from the last argument, so a new case must keep the path
        // of --plot at the end.
        const std::string path = c.arguments[c.arguments.size() - 1];
        EXPECT_EQ(run.err, "beugung: --plot: kann " + path + " nicht schreiben: " + SystemText(c.error) + "\n");
        for (const char* name : {"alt.svg", "alt.png"}) {
            QFile file(dir.filePath(QString::fromUtf8(name)));
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            EXPECT_EQ(file.readAll(), before) << name;
        }
        // Exactly the two old files, in name order: neither a temporary file nor a new picture was
        // added.
        EXPECT_EQ(FilesIn(dir), (QStringList{QStringLiteral("alt.png"), QStringLiteral("alt.svg")}));
    }
}

TEST(PlotTest, DrawsOffscreenWhateverPlatformIsAskedFor)
{
    // Drawing never needs a display: an unknown platform, or X11 without a
    // display, neither aborts nor leaves a temporary file.
    const std::vector<std::pair<std::string, std::string>> environments[] = {
        {{"QT_QPA_PLATFORM", "bogus"}},
        {{"QT_QPA_PLATFORM", "xcb"}, {"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}},
        {{"QT_QPA_PLATFORM_PLUGIN_PATH", "/nonexistent"}},
    };
    for (const auto& environment : environments) {
        // The trace names only the first variable, so each environment needs at least one entry.
        SCOPED_TRACE(environment.front().first + "=" + environment.front().second);
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const QString path = dir.filePath(QStringLiteral("einfall.svg"));
        RunOptions options;
        options.environment = environment;
        const RunResult run =
            RunBeugung({"--scan", "incidence", "--step", "10", "--plot", path.toStdString()}, options);
        EXPECT_EQ(run.signal, 0);
        EXPECT_EQ(run.exitCode, 0) << run.err;
        EXPECT_EQ(run.err, "");
        EXPECT_EQ(FilesIn(dir), QStringList{QStringLiteral("einfall.svg")});
        EXPECT_TRUE(QSvgRenderer(path).isValid());
    }
}

TEST(PlotTest, StoppedPlotLeavesNoFile)
{
    // Five full detector scans in the space lattice run for minutes; each
    // stop signal, sent once the progress bar shows, ends the program
    // without a picture and without its temporary file.
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
        SCOPED_TRACE(signal);
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const QString path = dir.filePath(QStringLiteral("polar.png"));
        RunOptions options;
        options.stopSignal = signal;
        const RunResult run = RunBeugung({"--scan", "detector", "--lattice", "space", "--voltage", "44,48,54,60,64",
                                          "--plot", path.toStdString()},
                                         options);
        EXPECT_EQ(run.signal, 0);
        // The program handles the signal and exits by itself, so the runner sees no signal but a
        // code of 128 plus its number: 130 for SIGINT, 143 for SIGTERM.
        EXPECT_EQ(run.exitCode, 128 + signal);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(FilesIn(dir), QStringList{});
    }
}

TEST(PlotTest, NumbersCarryADecimalComma)
{
    using plot::IntensityPlot;
    // Negative numbers carry the minus sign U+2212, not a hyphen, and a value that rounds to zero
    // loses its sign: -0.0001 with two decimals gives "0,00". 2.5 gives "3", where rounding ties
    // to even would give "2". 1e21 is beyond a 64-bit integer and still comes out in full, without
    // grouping.
    const struct {
        double value;
        int decimals;
        const char* text;
    } cases[] = {
        {1.5, 1, "1,5"},  {-20, 0, "\u221220"}, {0, 0, "0"},   {-0.0001, 2, "0,00"},
        {2.25, 2, "2,25"}, {600, 0, "600"},     {-7.5, 1, "\u22127,5"},
        // Ties of the binary value round away from zero; 0.15 lies just
        // below its tie and 9.995 just below 9.995.
        {2.5, 0, "3"},     {-0.125, 2, "\u22120,13"}, {0.15, 1, "0,1"}, {9.995, 2, "9,99"}, {1e21, 0, "1000000000000000000000"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IntensityPlot::formatNumber(c.value, c.decimals), std::string(c.text)) << c.value;
}

TEST(PlotTest, EmptyDiagramStillPaintsItsFrame)
{
    // The window may paint before the first scan has any points.
    for (plot::PlotKind kind : {plot::PlotKind::Polar, plot::PlotKind::Cartesian}) {
        // Only the kind and the texts are set; the content gets no curves.
        plot::PlotContent content;
        content.kind = kind;
        content.title = "Titel";
        content.xLabel = "x";
        content.yLabel = "y";
        QImage image(400, 300, QImage::Format_RGB32);
        // Black is the opposite of the expected background: if the paint call left the ground
        // untouched, nearly every pixel would count as ink and the upper bound below would fail.
        image.fill(Qt::black);
        QPainter painter(&image);
        plot::IntensityPlot(content).paint(painter, QRectF(0, 0, 400, 300));
        painter.end();
        const PixelCensus census = Census(image);
        // Of 120000 pixels, more than 600 must be inked, so a purely white area without frame or
        // labels fails.
        EXPECT_GT(census.inkedFraction, 0.005);
        EXPECT_LT(census.inkedFraction, 0.5);  // the white background was painted
    }
}

}  // namespace
}  // namespace beugung::cli::test
