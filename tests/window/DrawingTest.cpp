/*
 * Checks the apparatus drawing first as numbers, then as pixels. The geometry tests call
 * FillOutlines once, then Rotate with angles in radians, and turn RotatedGun and RotatedDetector
 * into paint box points with ToScreen. The pixel tests drive the form itself, grab Panel2 or
 * Panel4 as an image and compare exact colours at fixed places, so they also depend on the
 * painting and the panel layout.
 */
#include "FiguresAtStart.h"
#include "WindowFixture.h"

#include <QImage>

#include <array>

namespace {

using figures::DetectorAtStart;
using figures::GunAtStart;
using Points = ScreenOutline;

TEST(ApparatusDrawingTest, ScreenPointsOfTheFigures)
{
    ApparatusDrawing drawing;
    drawing.FillOutlines(48);
    drawing.Rotate(0.0, 0.8848819307611251);  // incidence 0, detector 50.7 degrees
    EXPECT_EQ(ApparatusDrawing::ToScreen(drawing.RotatedGun, 529), GunAtStart);
    EXPECT_EQ(ApparatusDrawing::ToScreen(drawing.RotatedDetector, 529), DetectorAtStart);

    auto model = std::make_unique<beugung::ModelState>();
    // The model takes scroll bar positions: 90 - 50 gives an incidence of 40 degrees, and 400
    // tenths of a degree put the detector at 40 as well. Equal angles are what make the two
    // figures mirror images.
    beugung::SetIncidenceAngle(*model, 50);
    beugung::SetDetectorAngle(*model, 400);
    drawing.Rotate(model->IncidenceAngle, model->DetectorAngle);
    const ScreenOutline gun = ApparatusDrawing::ToScreen(drawing.RotatedGun, 529);
    const ScreenOutline detector = ApparatusDrawing::ToScreen(drawing.RotatedDetector, 529);
    // The mouths lie 253 pixels either side of the pivot's column: 440 - 253 = 187 and 440 + 253 =
    // 693.
    EXPECT_EQ(gun[9], (toolkit::TPoint{187, 148}));
    EXPECT_EQ(detector[9], (toolkit::TPoint{693, 148}));
    // Mirror images about the vertical through the pivot, where the outlines
    // match: the box openings (left and right swap) and the beams.
    EXPECT_EQ(gun[0].X + detector[5].X, 880);
    EXPECT_EQ(gun[5].X + detector[0].X, 880);
    EXPECT_EQ(gun[0].Y, detector[5].Y);
    EXPECT_EQ(gun[10], detector[10]);
}

TEST(ApparatusDrawingTest, FiguresStayInsideTheAreaAtEveryAngle)
{
    ApparatusDrawing drawing;
    drawing.FillOutlines(48);
    const double degree = 3.14159265358979323846 / 180.0;
    for (int a = 0; a <= 90; a += 1) {
        // One counter sweeps both ranges: incidence 0 to 90 degrees in steps of 1, detector -90 to
        // 90 in steps of 2. At a = 45, for example, the pair is 45 and 0.
        drawing.Rotate(a * degree, (a - 45) * 2 * degree);
        for (const auto* outline : {&drawing.RotatedGun, &drawing.RotatedDetector}) {
            for (const toolkit::TPoint& p : ApparatusDrawing::ToScreen(*outline, 529)) {
                EXPECT_GE(p.X, 12);
                EXPECT_LE(p.X, 840);
                EXPECT_GE(p.Y, 21);
                EXPECT_LE(p.Y, 459);
            }
        }
        EXPECT_EQ(ApparatusDrawing::ToScreen(drawing.RotatedGun, 529)[10], (toolkit::TPoint{440, 449}));
    }
}

class DrawingPixels : public WindowTest {
protected:
    QImage SimulationArea()
    {
        form->Button6->click();  // Zur Simulation
        // In RGB32 pixel() reports full alpha, as qRgb does, so the colours compare equal without
        // masking.
        return form->Panel2->grab().toImage().convertToFormat(QImage::Format_RGB32);
    }
    // A point of PaintBox2 in Panel2's pixels.
    static QRgb At(const QImage& image, toolkit::TPoint p) { return image.pixel(p.X, p.Y + 52); }

    static void ExpectFigure(const QImage& image, const Points& points)
    {
        for (int n = 0; n < 11; ++n) {
            const QRgb expected = n <= 5 ? qRgb(255, 255, 255) : qRgb(255, 255, 0);
            EXPECT_EQ(At(image, points[n]), expected) << "point " << n << " at " << points[n].X << "," << points[n].Y;
        }
    }
};

TEST_F(DrawingPixels, FiguresAtTheInitialAngles)
{
    const QImage image = SimulationArea();
    // The coordinates below hold only for this size. A device pixel ratio other than 1 would scale
    // the grab, so the test stops here instead of reading the wrong places.
    ASSERT_EQ(image.size(), QSize(870, 593));
    ExpectFigure(image, GunAtStart);
    ExpectFigure(image, DetectorAtStart);
    // Away from the figures the panel shows its own colour.
    EXPECT_EQ(image.pixel(100, 300), qRgb(36, 72, 74));
    // Row 30 lies above the 52 rows that At adds for PaintBox2, so it is read in Panel2's own
    // pixels.
    EXPECT_EQ(image.pixel(500, 30), qRgb(60, 0, 60));  // the angle strip
}

TEST_F(DrawingPixels, FiguresAtFortyDegrees)
{
    form->ScrollBar3->SetPosition(50);
    form->ScrollBar1->SetPosition(400);
    const QImage image = SimulationArea();
    EXPECT_EQ(At(image, {187, 148}), qRgb(255, 255, 0));
    EXPECT_EQ(At(image, {693, 148}), qRgb(255, 255, 0));
    EXPECT_EQ(At(image, {440, 449}), qRgb(255, 255, 0));
    // The upright gun of the start is gone.
    EXPECT_NE(At(image, {440, 150}), qRgb(255, 255, 0));
}

TEST_F(DrawingPixels, ARepaintBringsTheFiguresBack)
{
    SimulationArea();
    // repaint() paints at once, where update() would wait for the event loop. The call before it
    // only serves to switch to the simulation.
    form->PaintBox2->repaint();
    const QImage image = form->Panel2->grab().toImage().convertToFormat(QImage::Format_RGB32);
    ExpectFigure(image, GunAtStart);
}

class MeterPixels : public WindowTest {
protected:
    QImage Strip() { return form->Panel4->grab().toImage().convertToFormat(QImage::Format_RGB32); }
};

TEST_F(MeterPixels, DefaultLevelAndMarker)
{
    const QImage image = Strip();
    // Meter column: x 60..76, rows 72..521; marker rows 328 and 329.
    for (int x = 61; x <= 75; ++x) {
        // The start level is 188, which puts the marker's top at 516 - 188 = 328.
        EXPECT_EQ(image.pixel(x, 328), qRgb(255, 255, 255)) << x;
        EXPECT_EQ(image.pixel(x, 329), qRgb(255, 255, 255)) << x;
        EXPECT_EQ(image.pixel(x, 500), qRgb(255, 0, 0)) << x;  // the bar
        EXPECT_EQ(image.pixel(x, 200), qRgb(128, 128, 128)) << x;  // above it
    }
    // The rows just outside must differ, which pins the marker to exactly two rows.
    EXPECT_NE(image.pixel(68, 327), qRgb(255, 255, 255));
    EXPECT_NE(image.pixel(68, 330), qRgb(255, 255, 255));
}

TEST_F(MeterPixels, SaturatedMeter)
{
    form->ScrollBar3->SetPosition(50);
    form->ScrollBar1->SetPosition(400);
    form->ScrollBar2->SetPosition(62);
    const QImage image = Strip();
    // The level is capped at 440, so the marker's top is 516 - 440 = 76.
    EXPECT_EQ(image.pixel(68, 76), qRgb(255, 255, 255));
    EXPECT_EQ(image.pixel(68, 77), qRgb(255, 255, 255));
    EXPECT_EQ(image.pixel(68, 74), qRgb(255, 0, 0));   // full bar above the marker
    EXPECT_EQ(image.pixel(68, 519), qRgb(255, 0, 0));
}

}  // namespace
