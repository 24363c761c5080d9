// Zoom, full screen, the context menu, German Qt texts, accessible names and
// the focus frame, on the offscreen platform.
#include "WindowFixture.h"

#include "FormLayout.h"
#include "Zoom.h"
#include "TFocusFrame.h"

#include <QAccessible>
#include <QAction>
#include <QContextMenuEvent>
#include <QImage>
#include <QMenu>
#include <QPixmapCache>
#include <QStyleOptionSlider>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

namespace {

// --- The mapping from design pixels to zoomed ones ---------------------------

TEST(ZoomMapping, EdgesRoundHalvesUpAndSizesFollowTheEdges)
{
    struct Case {
        int design;
        double factor;
        int zoomed;
    } const cases[] = {
        {0, 1.25, 0}, {10, 1.0, 10}, {10, 1.25, 13}, {690, 1.25, 863}, {2, 1.25, 3}, {6, 1.75, 11},
        {1017, 3.0, 3051}, {699, 0.5, 350}, {1, 2.5, 3}, {516 - 188, 1.5, 492},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(zoom::Edge(c.design, c.factor), c.zoomed) << c.design << " x " << c.factor;
    }
    // Touching rectangles still touch: Panel2's bottom and the top of Panel1
    // leave their 3-pixel gap scaled, and the marker next to its meter keeps
    // its column, at every step and at an odd fitted factor.
    for (double factor : {1.0, 1.25, 1.5, 1.75, 2.0, 2.5, 3.0, 1.3719, 0.8333}) {
        const QRect a = zoom::Rect(QRect(4, 4, 870, 593), factor);
        const QRect b = zoom::Rect(QRect(4, 597, 870, 3), factor);
        const QRect c = zoom::Rect(QRect(4, 600, 870, 99), factor);
        EXPECT_EQ(a.bottom() + 1, b.top()) << factor;
        EXPECT_EQ(b.bottom() + 1, c.top()) << factor;
        EXPECT_EQ(zoom::Rect(QRect(60, 328, 17, 2), factor).left(), zoom::Rect(QRect(60, 72, 17, 450), factor).left());
        EXPECT_GE(zoom::FontPixels(11, factor), 1);
    }
}

TEST(ZoomMapping, StepsAndFit)
{
    EXPECT_EQ(zoom::Next(1.0), 1.25);
    EXPECT_EQ(zoom::Next(2.0), 2.5);
    EXPECT_EQ(zoom::Next(3.0), 3.0);          // the last step stays
    EXPECT_EQ(zoom::Next(1.3719), 1.5);       // from a fitted factor to the next step
    EXPECT_EQ(zoom::Next(1.2499999999), 1.5); // a rounding error is no step
    EXPECT_EQ(zoom::Previous(1.25), 1.0);
    EXPECT_EQ(zoom::Previous(1.3719), 1.25);
    EXPECT_EQ(zoom::Previous(1.0), 1.0);
    EXPECT_EQ(zoom::Previous(0.8), 1.0);      // below the steps, the first step

    const QSize design(layout::ClientWidth, layout::ClientHeight);
    struct Case {
        QSize available;
        double limitedBy;  // the factor of the tighter side
    } const cases[] = {
        {{1920, 1080 - 30}, 1050.0 / 699}, {{1280, 1024}, 1280.0 / 1017}, {{1093, 614 - 24}, 590.0 / 699},
        {{2034, 1398}, 2.0}, {{100000, 100000}, zoom::Largest}, {{50, 50}, zoom::Smallest},
    };
    for (const auto& c : cases) {
        const double f = zoom::Fit(design, c.available);
        EXPECT_NEAR(f, c.limitedBy, 1e-6) << c.available.width() << "x" << c.available.height();
        if (f > zoom::Smallest) {
            EXPECT_LE(zoom::Edge(design.width(), f), c.available.width());
            EXPECT_LE(zoom::Edge(design.height(), f), c.available.height());
        }
    }
}

TEST(ZoomMapping, EnlargingAndReducingEndAtTheLastSteps)
{
    struct Case {
        double factor;
        bool canEnlarge, canReduce;
    } const cases[] = {
        {1.0, true, false},  {1.25, true, true},         {2.5, true, true},           {3.0, false, true},
        {0.8, true, false},  {zoom::Smallest, true, false}, {3.5, false, true},        {zoom::Largest, false, true},
        {1.3719, true, true}, {1.0000000001, true, false}, {2.9999999999, false, true},  // rounding is no step
    };
    for (const auto& c : cases) {
        EXPECT_EQ(zoom::CanEnlarge(c.factor), c.canEnlarge) << c.factor;
        EXPECT_EQ(zoom::CanReduce(c.factor), c.canReduce) << c.factor;
    }
}

TEST(ZoomMapping, StartZoomOfTheCommandLine)
{
    struct Case {
        const char* text;
        bool valid, fit;
        double factor;
    } const cases[] = {
        {"150", true, false, 1.5}, {"150%", true, false, 1.5}, {"100", true, false, 1.0}, {"fit", true, true, 1.0},
        {"25", true, false, 0.25}, {"400", true, false, 4.0}, {"24", false, false, 0}, {"401", false, false, 0},
        {"1.5", false, false, 0}, {"", false, false, 0}, {"Fit", false, false, 0}, {"150x", false, false, 0},
    };
    for (const auto& c : cases) {
        const auto start = zoom::ParseStartZoom(QString::fromUtf8(c.text));
        ASSERT_EQ(start.has_value(), c.valid) << '"' << c.text << '"';
        if (start) {
            EXPECT_EQ(start->fit, c.fit) << c.text;
            EXPECT_EQ(start->factor, c.factor) << c.text;
        }
    }
}

// --- The window at every step ------------------------------------------------

class Zoomed : public WindowTest {
protected:
    QImage Client() { return form->ClientArea()->grab().toImage().convertToFormat(QImage::Format_RGB32); }
    static int E(int v, double z) { return zoom::Edge(v, z); }
};

const QRgb Grey = qRgb(128, 128, 128), Purple = qRgb(60, 0, 60), Teal = qRgb(36, 72, 74);
const QRgb White = qRgb(255, 255, 255), Red = qRgb(255, 0, 0), Yellow = qRgb(255, 255, 0);

TEST_F(Zoomed, CharacteristicPixelsAtEveryStep)
{
    // Points in the design's client area, and what they show: with the info
    // page, then the simulation.
    struct Probe {
        int x, y;
        QRgb colour;
        const char* what;
    };
    const Probe info[] = {
        {2, 2, Grey, "margin"}, {10, 690, Purple, "info panel"}, {510, 12, White, "info page paper"},
        {1012, 300, Purple, "info panel right of the page"}, {300, 695, Purple, "info panel below the page"},
    };
    const Probe simulation[] = {
        {100, 300, Teal, "Panel2"}, {100, 30, Purple, "angle strip"}, {10, 690, Purple, "Panel1"},
        {888, 300, Purple, "Panel4"}, {876, 300, Grey, "gap between Panel2 and Panel4"},
        {500, 598, Grey, "gap between Panel2 and Panel1"}, {536, 650, qRgb(212, 212, 212), "separator Shape2"},
        {878 + 68, 4 + 328, White, "marker at level 188"}, {878 + 68, 4 + 329, White, "marker, second row"},
        {878 + 68, 4 + 500, Red, "the bar"}, {878 + 68, 4 + 200, Grey, "the meter above the bar"},
        {4 + 384 + 1, 4 + 488 + 1, Teal, "crystal picture's background"},
    };
    const QImage designInfo = Client();
    for (int percent : zoom::StepsPercent) {
        const double z = percent / 100.0;
        form->SetZoom(z);
        form->Panel7->show();
        QImage image = Client();
        ASSERT_EQ(image.size(), QSize(E(1017, z), E(699, z))) << percent;
        for (const auto& p : info) {
            EXPECT_EQ(image.pixel(E(p.x, z), E(p.y, z)), p.colour) << percent << " % " << p.what;
        }
        form->Button6->click();
        image = Client();
        for (const auto& p : simulation) {
            EXPECT_EQ(image.pixel(E(p.x, z), E(p.y, z)), p.colour) << percent << " % " << p.what;
        }
        // The crystal block and the gun's vertical beam, at their scaled places.
        EXPECT_NE(image.pixel(E(4 + 384 + 62, z), E(4 + 488 + 50, z)), Teal) << percent;
        EXPECT_EQ(image.pixel(int(440 * z) + E(4, z), E(4 + 52 + 300, z)), Yellow) << percent << " % gun's beam";
        // Text is set at the scaled size, not enlarged.
        EXPECT_EQ(form->Label4->font().pixelSize(), zoom::FontPixels(13, z)) << percent;
        EXPECT_EQ(form->Edit2->font().pixelSize(), zoom::FontPixels(13, z)) << percent;
        EXPECT_EQ(form->Button2->font().pixelSize(), zoom::FontPixels(13, z)) << percent;
        EXPECT_EQ(form->Button3->font().pixelSize(), zoom::FontPixels(11, z)) << percent;
        EXPECT_EQ(form->ContextMenu->font().pixelSize(), zoom::FontPixels(11, z)) << percent;
    }
    form->ZoomReset();
    form->Panel7->show();
    EXPECT_EQ(Client(), designInfo) << "100 % after zooming differs from the start";
}

TEST_F(Zoomed, OriginalSizeBringsBackEveryDesignedPixel)
{
    form->Button6->click();
    form->ScrollBar1->setFocus();  // with a focus frame in view
    const QImage design = Client();
    form->ZoomIn();
    form->ZoomIn();
    ASSERT_NE(Client().size(), design.size());
    form->ZoomReset();
    EXPECT_EQ(Client(), design);
    // And from a fitted, odd factor.
    form->resize(1500, 950);
    form->ZoomToFit();
    ASSERT_GT(form->Zoom(), 1.3);
    form->ZoomReset();
    EXPECT_EQ(Client(), design);
    // And from one whose scroll bar buttons have the design's size, with
    // arrows drawn for it first, as after a start at this zoom (the style
    // keeps drawn arrows by the size of their button).
    QPixmapCache::clear();
    form->SetZoom(0.97);
    ASSERT_EQ(form->ScrollBar1->height(), 12);
    Client();
    form->ZoomReset();
    EXPECT_EQ(Client(), design);
}

TEST_F(Zoomed, TheMarkerRowIsTheScaledRowOfItsLevel)
{
    form->SetZoom(1.5);
    EXPECT_EQ(form->Panel3->y(), E(516 - 188, 1.5));
    form->RadioButton2->SetChecked(true);  // mittel: level 9, reset to it
    EXPECT_EQ(form->PeakLevel, 9);
    EXPECT_EQ(form->Panel3->y(), E(516 - 9, 1.5));
    EXPECT_EQ(form->Panel3->height(), E(516 - 9 + 2, 1.5) - E(516 - 9, 1.5));
    form->ZoomReset();
    EXPECT_EQ(form->Panel3->y(), 507);
}

TEST_F(Zoomed, ZoomKeysRunNoHandlerAndChangeNoValue)
{
    form->Button6->click();
    form->ScrollBar1->SetPosition(123);
    form->RadioButton5->SetChecked(true);
    form->Edit3->setFocus();
    form->Edit3->setSelection(0, 1);
    struct State {
        QStringList texts;
        QList<int> positions;
        bool space, medium;
        QString focus, selected;
        int level, peak;
        bool operator==(const State&) const = default;
    };
    auto state = [&] {
        return State{{form->Edit1->text(), form->Edit2->text(), form->Edit3->text(), form->Edit4->text(), form->Edit5->text()},
                     {form->ScrollBar1->Position(), form->ScrollBar2->Position(), form->ScrollBar3->Position()},
                     form->RadioButton5->Checked(), form->RadioButton2->Checked(), Focused(),
                     form->Edit3->selectedText(), form->ProgressBar1->Position(), form->PeakLevel};
    };
    const State before = state();
    const auto& figures = form->Apparatus.RotatedDetector;
    const double detectorX = figures[0].X;
    form->Trace.clear();

    struct Key {
        int key;
        Qt::KeyboardModifiers modifiers;
        double zoomAfter;
    } const keys[] = {
        {Qt::Key_Plus, Qt::ControlModifier, 1.25},
        {Qt::Key_Equal, Qt::ControlModifier, 1.5},
        {Qt::Key_Plus, Qt::ControlModifier | Qt::KeypadModifier, 1.75},
        {Qt::Key_Plus, Qt::ControlModifier, 2.0},
        {Qt::Key_Plus, Qt::ControlModifier, 2.5},
        {Qt::Key_Plus, Qt::ControlModifier, 3.0},
        {Qt::Key_Plus, Qt::ControlModifier, 3.0},
        {Qt::Key_Minus, Qt::ControlModifier, 2.5},
        {Qt::Key_Minus, Qt::ControlModifier | Qt::KeypadModifier, 2.0},
        {Qt::Key_0, Qt::ControlModifier, 1.0},
        {Qt::Key_Minus, Qt::ControlModifier, 1.0},
        {Qt::Key_F, Qt::ControlModifier, form->Zoom()},  // checked below
    };
    for (const auto& k : keys) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(k.key), k.modifiers);
        if (k.key == Qt::Key_F) {
            EXPECT_TRUE(form->FitsToWindow());
        } else {
            EXPECT_EQ(form->Zoom(), k.zoomAfter) << "after key " << k.key;
        }
        EXPECT_EQ(form->Trace, toolkit::TStringList{}) << "after key " << k.key;
        EXPECT_TRUE(state() == before) << "after key " << k.key;
    }
    EXPECT_EQ(form->Apparatus.RotatedDetector[0].X, detectorX);
}

TEST_F(Zoomed, FitFollowsTheWindowUntilAnotherZoomIsChosen)
{
    form->resize(1600, 1000);
    form->ZoomToFit();
    const double first = form->Zoom();
    EXPECT_NEAR(first, std::min(1600.0 / 1017, 1000.0 / 699), 1e-6);
    EXPECT_LE(form->ClientArea()->width(), form->width());
    EXPECT_LE(form->ClientArea()->height(), form->height());
    form->resize(1300, 1000);
    ASSERT_TRUE(QTest::qWaitFor([&] { return form->Zoom() != first; }, 5000));
    EXPECT_NEAR(form->Zoom(), 1300.0 / 1017, 1e-6);
    form->ZoomIn();  // leaves fitting: from 1.278 to the next step
    EXPECT_EQ(form->Zoom(), 1.5);
    EXPECT_FALSE(form->FitsToWindow());
    form->resize(1200, 900);
    QTest::qWait(0);
    EXPECT_EQ(form->Zoom(), 1.5);
}

TEST_F(Zoomed, EnlargeAndReduceAreDisabledAtTheirLimitsWhateverSetTheZoom)
{
    form->Button6->click();
    form->Edit3->setFocus();
    const QString voltage = form->Edit3->text();
    form->Trace.clear();
    const QSize design(layout::ClientWidth, layout::ClientHeight);
    auto key = [&](int k, Qt::KeyboardModifiers modifiers = Qt::ControlModifier) {
        return [=] { QTest::keyClick(QApplication::focusWidget(), Qt::Key(k), modifiers); };
    };
    auto menu = [](QAction* action) { return [=] { action->trigger(); }; };  // as the menu item does
    // The window resized, then fitted to it with Ctrl+F or, while fitting,
    // following it.
    auto resize = [&](QSize size, bool ctrlF) {
        return [=, this] {
            form->resize(size);
            ASSERT_TRUE(QTest::qWaitFor([&] { return form->size() == size; }, 5000));
            if (ctrlF)
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_F, Qt::ControlModifier);
            ASSERT_TRUE(QTest::qWaitFor([&] { return form->Zoom() == zoom::Fit(design, size); }, 5000));
        };
    };
    struct Step {
        const char* what;
        std::function<void()> act;
        double zoom;
        bool enlarge, reduce;  // enabled afterwards
    } const steps[] = {
        {"at the start", [] {}, 1.0, true, false},
        {"Ctrl+Plus", key(Qt::Key_Plus), 1.25, true, true},
        {"menu: Verkleinern", menu(form->ZoomOutAction), 1.0, true, false},
        {"Ctrl+Minus at 100 %", key(Qt::Key_Minus), 1.0, true, false},
        {"keypad Ctrl+Minus at 100 %", key(Qt::Key_Minus, Qt::ControlModifier | Qt::KeypadModifier), 1.0, true, false},
        {"as started with --zoom 250", [&] { form->SetZoom(2.5); }, 2.5, true, true},
        {"menu: Vergrößern", menu(form->ZoomInAction), 3.0, false, true},
        {"Ctrl+Plus at 300 %", key(Qt::Key_Plus), 3.0, false, true},
        {"keypad Ctrl+Plus at 300 %", key(Qt::Key_Plus, Qt::ControlModifier | Qt::KeypadModifier), 3.0, false, true},
        {"Ctrl+Minus", key(Qt::Key_Minus), 2.5, true, true},
        {"Ctrl+0", key(Qt::Key_0), 1.0, true, false},
        {"Ctrl+F above 300 %", resize({3200, 2200}, true), zoom::Fit(design, {3200, 2200}), false, true},
        {"following the window below 100 %", resize({800, 560}, false), zoom::Fit(design, {800, 560}), true, false},
        {"following the window", resize({1300, 1000}, false), zoom::Fit(design, {1300, 1000}), true, true},
        {"Ctrl+F in a window of the design size", resize(design, true), 1.0, true, false},
    };
    for (const auto& step : steps) {
        step.act();
        EXPECT_EQ(form->Zoom(), step.zoom) << step.what;
        EXPECT_EQ(form->ZoomInAction->isEnabled(), step.enlarge) << step.what << ", zoom " << form->Zoom();
        EXPECT_EQ(form->ZoomOutAction->isEnabled(), step.reduce) << step.what << ", zoom " << form->Zoom();
        // The key of a disabled item still belongs to the window: it types
        // nothing into the readout and runs no handler.
        EXPECT_EQ(form->Edit3->text(), voltage) << step.what;
        EXPECT_EQ(form->Trace, toolkit::TStringList{}) << step.what;
    }
}

TEST_F(Zoomed, FullScreenAndInfoKeys)
{
    form->Trace.clear();
    QTest::keyClick(form.get(), Qt::Key_F11);
    ASSERT_TRUE(QTest::qWaitFor([&] { return form->isFullScreen(); }, 5000));
    EXPECT_TRUE(form->FullScreenAction->isChecked());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !form->isFullScreen(); }, 5000));
    QTest::keyClick(form.get(), Qt::Key_F11);
    ASSERT_TRUE(QTest::qWaitFor([&] { return form->isFullScreen(); }, 5000));
    QTest::keyClick(form.get(), Qt::Key_F11);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !form->isFullScreen(); }, 5000));
    EXPECT_FALSE(form->LeaveFullScreenAction->isEnabled()) << "Escape is free again";
    EXPECT_EQ(form->Trace, toolkit::TStringList{});

    form->Button6->click();
    form->Trace.clear();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F1);
    EXPECT_EQ(form->Trace, toolkit::TStringList{"Button4Click"});
    EXPECT_TRUE(form->Panel7->isVisible());
}

// --- Zoomed scroll bars and panels -------------------------------------------

// A scroll bar as it is drawn, and where its style puts the parts.
struct DrawnBar {
    QImage image;
    QRect subLine, addLine, groove, thumb;
};

DrawnBar Draw(QScrollBar* bar)
{
    // What the bar itself gives its style (initStyleOption is protected).
    QStyleOptionSlider option;
    option.initFrom(bar);
    option.subControls = QStyle::SC_All;
    option.orientation = bar->orientation();
    option.state |= QStyle::State_Horizontal;
    option.minimum = bar->minimum();
    option.maximum = bar->maximum();
    option.sliderPosition = bar->sliderPosition();
    option.sliderValue = bar->value();
    option.singleStep = bar->singleStep();
    option.pageStep = bar->pageStep();
    auto part = [&](QStyle::SubControl sc) { return bar->style()->subControlRect(QStyle::CC_ScrollBar, &option, sc, bar); };
    return {bar->grab().toImage().convertToFormat(QImage::Format_RGB32), part(QStyle::SC_ScrollBarSubLine),
            part(QStyle::SC_ScrollBarAddLine), part(QStyle::SC_ScrollBarGroove), part(QStyle::SC_ScrollBarSlider)};
}

// The width and height of the arrow in a button, in pixels with fractions:
// each column and row of the glyph counts by its darkest pixel, from the
// button's ground (the lightest pixel of its row) to the arrow's colour (the
// darkest pixel of all), so that antialiased edges count in part.
QSizeF ArrowSize(const QImage& image, const QRect& button)
{
    const QRect inside = button.adjusted(2, 2, -2, -2);  // clear of the outline
    int darkest = 255;
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            darkest = std::min(darkest, qGray(image.pixel(x, y)));
    std::vector<double> columns(inside.width(), 0.0);
    double height = 0;
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        int ground = 0;
        for (int x = inside.left(); x <= inside.right(); ++x)
            ground = std::max(ground, qGray(image.pixel(x, y)));
        double row = 0;
        for (int x = inside.left(); x <= inside.right(); ++x) {
            const double ink = std::clamp(double(ground - qGray(image.pixel(x, y))) / (ground - darkest), 0.0, 1.0);
            row = std::max(row, ink);
            columns[x - inside.left()] = std::max(columns[x - inside.left()], ink);
        }
        height += row;
    }
    double width = 0;
    for (double column : columns)
        width += column;
    return {width, height};
}

// WCAG 2: the relative luminance of an sRGB colour, and the contrast ratio.
double RelativeLuminance(QRgb colour)
{
    auto linear = [](int channel) {
        const double c = channel / 255.0;
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(qRed(colour)) + 0.7152 * linear(qGreen(colour)) + 0.0722 * linear(qBlue(colour));
}

double ContrastRatio(QRgb a, QRgb b)
{
    const double la = RelativeLuminance(a), lb = RelativeLuminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// On a 1366 x 768 screen at 125 %, a maximised window of 1093 x 599
// logical pixels.
const QSize LaptopAt125(1093, 599);

TEST_F(Zoomed, ScrollBarArrowsGrowWithTheZoom)
{
    form->Button6->click();
    const DrawnBar designBar = Draw(form->ScrollBar1);
    const QSizeF design = ArrowSize(designBar.image, designBar.subLine);
    ASSERT_GT(design.height(), 4.0) << "no arrow found at the design size";
    const QSize client(layout::ClientWidth, layout::ClientHeight);
    for (double z : {1.25, 1.5, 1.75, 2.0, 2.5, 3.0, zoom::Fit(client, {1500, 950})}) {
        form->SetZoom(z);
        for (QScrollBar* bar : {form->ScrollBar1, form->ScrollBar2, form->ScrollBar3}) {
            const DrawnBar drawn = Draw(bar);
            for (const QRect& button : {drawn.subLine, drawn.addLine}) {
                const QSizeF arrow = ArrowSize(drawn.image, button);
                // The base style sizes its arrows in whole pixels, which
                // keeps the proportions only roughly.
                EXPECT_GE(arrow.width() / (design.width() * z), 0.85) << z << ' ' << bar->objectName().toStdString();
                EXPECT_LE(arrow.width() / (design.width() * z), 1.3) << z << ' ' << bar->objectName().toStdString();
                EXPECT_GE(arrow.height() / (design.height() * z), 0.85) << z << ' ' << bar->objectName().toStdString();
                EXPECT_LE(arrow.height() / (design.height() * z), 1.3) << z << ' ' << bar->objectName().toStdString();
            }
        }
    }
}

TEST_F(Zoomed, TheScrollBarThumbStandsOutFromItsTrackWhenZoomed)
{
    ASSERT_DOUBLE_EQ(ContrastRatio(qRgb(0, 0, 0), qRgb(255, 255, 255)), 21.0);
    form->Button6->click();
    auto contrast = [](const DrawnBar& drawn) {
        // The track beside the thumb, on the side with more of it.
        const QRect& t = drawn.thumb;
        const QRect& g = drawn.groove;
        const int x = t.left() - g.left() > g.right() - t.right() ? (g.left() + t.left()) / 2 : (t.right() + g.right()) / 2;
        return ContrastRatio(drawn.image.pixel(t.center()), drawn.image.pixel(x, t.center().y()));
    };
    const QSize client(layout::ClientWidth, layout::ClientHeight);
    for (double z : {1.25, 1.5, 1.75, 2.0, 2.5, 3.0, zoom::Fit(client, LaptopAt125), zoom::Fit(client, {1500, 950})}) {
        form->SetZoom(z);
        for (QScrollBar* bar : {form->ScrollBar1, form->ScrollBar2, form->ScrollBar3})
            EXPECT_GE(contrast(Draw(bar)), 3.0) << z << ' ' << bar->objectName().toStdString();
    }
    // Dragged, it turns darker and stands out all the more.
    form->SetZoom(2.0);
    toolkit::TScrollBar* bar = form->ScrollBar2;
    const DrawnBar rest = Draw(bar);
    QTest::mousePress(bar, Qt::LeftButton, {}, rest.thumb.center());
    const DrawnBar pressed = Draw(bar);
    EXPECT_LT(RelativeLuminance(pressed.image.pixel(pressed.thumb.center())),
              RelativeLuminance(rest.image.pixel(rest.thumb.center())));
    EXPECT_GE(contrast(pressed), contrast(rest)) << "dragged";
    QTest::mouseRelease(bar, Qt::LeftButton, {}, rest.thumb.center());
    EXPECT_EQ(bar->Position(), 54);
}

// The frame of "Empfindlichkeit" (Panel5) on screens scaled by a fraction,
// at zooms the fit gives: a panel lands on fractions of screen pixels there,
// and its upper and left edges were lost where it began past the middle of
// one. The window sizes are such cases on a 125 % screen, at each width of
// the bevel.
TEST_F(Zoomed, TheSensitivityFrameIsWholeAtFittedZoomsOnScaledScreens)
{
    form->Button6->click();
    const QSize windows[] = {
        LaptopAt125, {1400, 703}, {1400, 708}, {1400, 709}, {1400, 720}, {1600, 1050},
        {1600, 1055}, {1600, 1062}, {2600, 1749}, {2600, 1751}, {2600, 1764}, {1280, 1024}, {2600, 2600},
    };
    QWidget* client = form->ClientArea();
    const QRgb light = qRgb(255, 255, 255), shadow = qRgb(160, 160, 160);
    for (const QSize& window : windows) {
        form->resize(window);
        ASSERT_TRUE(QTest::qWaitFor([&] { return form->size() == window; }, 5000));
        form->ZoomToFit();
        ASSERT_NE(form->Zoom(), 1.0);
        // Fitted, the client area begins at the window's corner, so the
        // panel's place in it is its place in the window's pixels.
        const QRect panel(form->Panel5->mapTo(client, QPoint()), form->Panel5->size());
        for (double scale : {1.25, 1.5, 1.75}) {
            // Drawn as on the screen, in a picture that begins a multiple of
            // four pixels before the panel: at these scales that is a whole
            // number of screen pixels, and the panel's fractions stay.
            const QPoint origin(panel.x() / 4 * 4, panel.y() / 4 * 4);
            // The screen pixel where an edge begins, rounded as Qt rounds a
            // widget's edges.
            auto screen = [&](int x) { return int(std::floor(x * scale + 0.5)); };
            QImage image(screen(panel.right() + 2 - origin.x()), screen(panel.bottom() + 2 - origin.y()),
                         QImage::Format_RGB32);
            image.setDevicePixelRatio(scale);
            image.fill(Qt::black);
            client->render(&image, panel.topLeft() - origin, QRegion(panel));
            // The screen pixels the panel owns, and where the highlight on top
            // and left gives way to the shadow on the right and bottom.
            const int left = screen(panel.left() - origin.x()), top = screen(panel.top() - origin.y());
            const int right = screen(panel.right() + 1 - origin.x()) - 1, bottom = screen(panel.bottom() + 1 - origin.y()) - 1;
            const int lightRight = screen(panel.right() - origin.x()) - 1, lightBottom = screen(panel.bottom() - origin.y()) - 1;
            int missing[4] = {};  // top, left, bottom, right
            for (int x = left; x <= lightRight; ++x)
                missing[0] += image.pixel(x, top) != light;
            for (int y = top; y <= lightBottom; ++y)
                missing[1] += image.pixel(left, y) != light;
            for (int x = left; x <= right; ++x)
                missing[2] += image.pixel(x, bottom) != shadow;
            for (int y = top; y <= bottom; ++y)
                missing[3] += image.pixel(right, y) != shadow;
            const std::string where = std::to_string(window.width()) + "x" + std::to_string(window.height()) + " at " +
                                      std::to_string(int(scale * 100)) + " %, zoom " + std::to_string(form->Zoom());
            EXPECT_EQ(missing[0], 0) << "top, " << where;
            EXPECT_EQ(missing[1], 0) << "left, " << where;
            EXPECT_EQ(missing[2], 0) << "bottom, " << where;
            EXPECT_EQ(missing[3], 0) << "right, " << where;
        }
    }
}

// --- The context menu ---------------------------------------------------------

QStringList Items(const QMenu* menu)
{
    QStringList items;
    for (const QAction* a : menu->actions())
        if (!a->isSeparator())
            items << a->text() + QLatin1Char('\t') + a->shortcut().toString();
    return items;
}

TEST_F(Zoomed, RightClickOffersTheGermanMenu)
{
    for (QWidget* target : {static_cast<QWidget*>(form->PaintBox2), static_cast<QWidget*>(form->ProgressBar1),
                            static_cast<QWidget*>(form->Panel4), form->ClientArea(), static_cast<QWidget*>(form->Label3)}) {
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), target->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(target, &event);
        ASSERT_TRUE(QTest::qWaitFor([&] { return form->ContextMenu->isVisible(); }, 5000)) << target->objectName().toStdString();
        form->ContextMenu->hide();
    }
    // "Ton" names the missing sound device where there is none.
    const QString tone = toolkit::TTone::DeviceAvailable() ? "Ton\tF3" : "Ton (kein Audiogerät)\tF3";
    EXPECT_EQ(Items(form->ContextMenu),
              (QStringList{"Messkurve …\tF2", "Aufgaben …\tF4",
                           "Vergrößern\tCtrl++", "Verkleinern\tCtrl+-", "Originalgröße\tCtrl+0",
                           "An Fenster anpassen\tCtrl+F", "Vollbild\tF11", "Info\tF1", tone,
                           "Inneres Potential …\t", "Raumgitter und inneres Potential\t"}));

    // Info through the menu is the click of Button4.
    form->Button6->click();
    form->Trace.clear();
    form->InfoAction->trigger();
    EXPECT_EQ(form->Trace, toolkit::TStringList{"Button4Click"});

    // Messkurve waits for its window.
    EXPECT_FALSE(form->MeasurementCurveAction->isEnabled());
    int opened = 0;
    form->SetMeasurementCurveHandler([&] { ++opened; });
    EXPECT_TRUE(form->MeasurementCurveAction->isEnabled());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F2);
    EXPECT_EQ(opened, 1);
    form->SetMeasurementCurveHandler(nullptr);
    EXPECT_FALSE(form->MeasurementCurveAction->isEnabled());
}

TEST_F(Zoomed, QtsOwnMenusSpeakGerman)
{
    ASSERT_TRUE(InstallGermanQtTexts()) << "qtbase_de.qm missing (qt6-translations-l10n)";
    auto plain = [](const QMenu* menu) {
        QStringList texts;
        for (const QAction* a : menu->actions())
            texts << a->text().remove(QLatin1Char('&')).section(QLatin1Char('\t'), 0, 0);
        return texts;
    };
    std::unique_ptr<QMenu> editMenu(form->Edit3->createStandardContextMenu());
    EXPECT_TRUE(plain(editMenu.get()).contains("Alles auswählen")) << plain(editMenu.get()).join('|').toStdString();
    EXPECT_EQ(QKeySequence(Qt::CTRL | Qt::Key_Plus).toString(QKeySequence::NativeText), "Strg++");
}

// --- Screen readers and the focus frame ------------------------------------

TEST_F(Zoomed, EveryControlHasAGermanNameAndTheValuesAreDescribed)
{
    for (const auto& def : layout::Controls) {
        auto* control = form->findChild<QWidget*>(QString::fromUtf8(def.name.data(), int(def.name.size())));
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(control);
        ASSERT_NE(a, nullptr) << def.name;
        EXPECT_FALSE(a->text(QAccessible::Name).isEmpty()) << def.name;
    }
    auto text = [](QWidget* w, QAccessible::Text t) { return QAccessible::queryAccessibleInterface(w)->text(t); };
    EXPECT_EQ(text(form->ScrollBar1, QAccessible::Name), "Winkel des Detektors");
    EXPECT_EQ(text(form->ScrollBar1, QAccessible::Description), "50.7 Grad");
    EXPECT_EQ(text(form->ScrollBar3, QAccessible::Description), "0 Grad");
    EXPECT_EQ(text(form->ScrollBar2, QAccessible::Description), "54 Volt");
    form->ScrollBar1->SetPosition(-1);
    form->ScrollBar2->SetPosition(640);
    form->ScrollBar3->SetPosition(40);
    EXPECT_EQ(text(form->ScrollBar1, QAccessible::Description), "-0.1 Grad");
    EXPECT_EQ(text(form->ScrollBar2, QAccessible::Description), "640 Volt");
    EXPECT_EQ(text(form->ScrollBar3, QAccessible::Description), "50 Grad");
    EXPECT_EQ(text(form->PaintBox2, QAccessible::Description),
              "Elektronenquelle 50 Grad links vom Lot, Detektor 0.1 Grad links vom Lot");
    EXPECT_EQ(text(form->Edit2, QAccessible::Name), "Intensität");

    QAccessibleInterface* meter = QAccessible::queryAccessibleInterface(form->ProgressBar1);
    EXPECT_EQ(meter->role(), QAccessible::ProgressBar);
    EXPECT_EQ(meter->text(QAccessible::Name), "Intensitätsanzeige");
    ASSERT_NE(meter->valueInterface(), nullptr);
    EXPECT_EQ(meter->valueInterface()->currentValue().toInt(), form->ProgressBar1->Position());
    EXPECT_EQ(meter->valueInterface()->maximumValue().toInt(), 440);
    EXPECT_EQ(meter->text(QAccessible::Description), QStringLiteral("Stufe %1 von 440").arg(form->ProgressBar1->Position()));
    EXPECT_EQ(text(form->Panel3, QAccessible::Description), QStringLiteral("Höchstwert bei Stufe %1").arg(form->PeakLevel));
    EXPECT_TRUE(text(form->Image2, QAccessible::Description).contains("64 000 Atome"));
}

TEST_F(Zoomed, TheFocusFrameIsPlainOnThePanelsAndFollowsZoomAndFocus)
{
    form->Button6->click();
    ASSERT_EQ(Focused(), "ScrollBar3");
    for (double z : {1.0, 2.0}) {
        form->SetZoom(z);
        const QRect bar = form->ScrollBar3->geometry();
        ASSERT_EQ(form->FocusFrame->Target(), form->ScrollBar3);
        EXPECT_EQ(form->FocusFrame->geometry(), bar.adjusted(-form->FocusFrame->Width(), -form->FocusFrame->Width(),
                                                              form->FocusFrame->Width(), form->FocusFrame->Width()));
        EXPECT_GE(form->FocusFrame->Width(), 3 * z);
        const QImage strip = form->Panel6->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const int y = bar.center().y();
        EXPECT_EQ(strip.pixel(bar.left() - form->FocusFrame->Width(), y), qRgb(255, 214, 0)) << z;
        EXPECT_EQ(strip.pixel(bar.left() - 1, y), qRgb(0, 0, 0)) << z;
        EXPECT_EQ(strip.pixel(bar.left() - form->FocusFrame->Width() - 1, y), Purple) << z;
    }
    form->Button1->setFocus();
    EXPECT_EQ(form->FocusFrame->Target(), form->Button1);
    const QImage strip = form->Panel6->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QRect bar = form->ScrollBar3->geometry();
    EXPECT_EQ(strip.pixel(bar.left() - 2, bar.center().y()), Purple) << "the old frame is gone";
}

}  // namespace
