// What the window "Messkurve" adds while the user drags the detector bar in
// the space lattice: recording the new point and redrawing the diagram,
// against the main window's detector chain alone, both measured in the same
// run on two windows of the same size. And what drawing a whole series of
// 1801 points costs the diagram (the rest of it kept as a picture), against
// drawing the whole diagram afresh.
#include "MedianCollector.h"

#include "CurvePlotWidget.h"
#include "CurveWindow.h"
#include "IntensityPlot.h"
#include "WindowSetup.h"
#include "Unit1.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QStyleFactory>
#include <QTest>

#include <cmath>
#include <cstdio>
#include <memory>

namespace {

TForm1* alone = nullptr;       // the main window by itself
TForm1* watched = nullptr;     // the same with the curve window open
beugung::CurvePlotWidget* series = nullptr;

// A drag: every iteration a new detector position, through the whole range.
int NextPosition(int& counter)
{
    return -900 + (counter++ * 7) % 1801;
}

void DragOn(benchmark::State& state, TForm1& form, int& counter)
{
    for (auto _ : state) {
        form.ScrollBar1->SetPosition(NextPosition(counter));  // ScrollBar1Change, in full
        QApplication::processEvents();  // the repaints it asked for, the curve window's too
    }
}

// The counters go on over the repetitions: the recorded series keeps
// growing, as in a long drag.
void BM_DetectorChain(benchmark::State& state)
{
    static int counter = 0;
    DragOn(state, *alone, counter);
}
void BM_DetectorChainRecorded(benchmark::State& state)
{
    static int counter = 0;
    DragOn(state, *watched, counter);
}

// The polar diagram with one growing series of 1801 points.
beugung::plot::PlotContent SeriesOf1801()
{
    beugung::plot::PlotContent content;
    content.kind = beugung::plot::PlotKind::Polar;
    content.segmentStrokes = true;  // as the window draws
    content.title = "Intensit\u00E4t in Abh\u00E4ngigkeit vom Winkel des Detektors";
    content.xLabel = "Winkel des Detektors (zum Lot) in Grad";
    content.yLabel = "Intensit\u00E4t";
    beugung::plot::PlotCurve curve;
    curve.label = "U = 54 V, Einfallswinkel 0\u00B0, 2D-Reflexionsgitter";
    curve.live = true;
    curve.pointMarks = true;
    for (int tenths = -900; tenths <= 900; ++tenths) {
        const double degrees = tenths / 10.0;
        curve.points.push_back({degrees, 5 + 4 * std::sin(degrees / 3)});
    }
    content.current = curve.points[1300];
    content.curves.push_back(std::move(curve));
    return content;
}

// Only the live layer changes: the series is drawn over the kept picture.
void BM_DrawSeries1801(benchmark::State& state)
{
    const beugung::plot::PlotContent content = SeriesOf1801();
    series->SetContent(content, true);
    series->repaint();
    for (auto _ : state) {
        series->SetContent(content, false);
        series->repaint();
    }
}

// The live layer alone, into an image: what the diagram code costs apart
// from the widget's repaint.
void BM_LiveLayerOnly(benchmark::State& state)
{
    const beugung::plot::IntensityPlot plot(SeriesOf1801());
    QImage image(760, 540, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        QPainter painter(&image);
        plot.paint(painter, QRectF(0, 0, 760, 540), beugung::plot::Layer::Live);
    }
}

// Everything afresh, as a change of series or size needs.
void BM_DrawWholeDiagram(benchmark::State& state)
{
    const beugung::plot::PlotContent content = SeriesOf1801();
    for (auto _ : state) {
        series->SetContent(content, true);
        series->repaint();
    }
}

BENCHMARK(BM_DetectorChain)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(60)->Repetitions(9)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_DetectorChainRecorded)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(60)->Repetitions(9)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_DrawSeries1801)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(9)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_LiveLayerOnly)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(9)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_DrawWholeDiagram)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(9)
    ->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv)
{
    bench::UseOffscreenUnlessAsked();
    QApplication application(argc, argv);
    if (!bench::StartBenchmark(argc, argv))
        return 1;

    TForm1 first;
    TForm1 second;
    beugung::CurveWindow curves(second);
    if (!bench::ShowSimulation(first) || !bench::ShowSimulation(second))
        return 1;
    curves.ShowCurveWindow();
    curves.resize(780, 620);
    QApplication::processEvents();
    alone = &first;
    watched = &second;

    beugung::CurvePlotWidget plot(QString{});
    plot.resize(760, 540);
    plot.show();
    QApplication::processEvents();
    series = &plot;

    bench::MedianCollector reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double chain = reporter.Median("BM_DetectorChain/");
    const double recorded = reporter.Median("BM_DetectorChainRecorded");
    const double live = reporter.Median("BM_DrawSeries1801");
    const double whole = reporter.Median("BM_DrawWholeDiagram");
    std::printf("\nDrag of the detector bar in the space lattice: median %.2f ms per new position with the curve "
                "window, %.2f ms without; added %.1f %% of the chain (%zu points recorded)\n",
                recorded, chain, 100 * (recorded - chain) / chain,
                curves.Recorder().Current() ? curves.Recorder().Current()->measured.size() : std::size_t{0});
    std::printf("Drawing a series of 1801 points over the kept diagram: median %.2f ms; the whole diagram afresh "
                "%.2f ms\n",
                live, whole);
    benchmark::Shutdown();
    return 0;
}
