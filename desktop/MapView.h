// The map of the time-averaged intensity over voltage and detector angle as
// a widget: it computes the map for an incidence and a crystal mode on the
// map's worker threads (map/MeanIntensityMap.h) and shows it as it fills,
// coarse to fine, with the surface grating's orders and the current setting
// marked. A click in the map reports the setting under the cursor, in held
// units (whole volts, tenths of a degree), to whoever asked for it.
//
// A new map is started, and the last one ended, on the starter's thread
// (map/MapStarter.h): an incidence key while the map is shown costs the
// window no wait for workers or a lattice.
#pragma once

#include "MapDiagram.h"
#include "MapStarter.h"
#include "MeanIntensityMap.h"

#include <QTimer>
#include <QWidget>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>

namespace beugung {

class MapView : public QWidget {
    Q_OBJECT

public:
    explicit MapView(QWidget* parent = nullptr);
    ~MapView() override;

    // Computes the map of `grid` afresh, cancelling one still running; the
    // picture is empty until the new map's first points. The default grid
    // covers the whole scales (8 to 640 V in steps of 2 V, -90 to 90
    // degrees in steps of 1 degree).
    void showMap(const map::MapGrid& grid);
    // The same on the default grid for an incidence (degrees), mode and
    // inner potential (tenths of a volt).
    void showMap(int incidence, bool surfaceOnly, int innerPotential = 0);

    // Marks the setting (volts, tenths of a degree); no mark without one.
    void setCurrent(int voltage, int detector);
    void clearCurrent();

    // Stops the computation; what it has computed stays shown.
    void cancel();
    // What the picture holds, which follows the workers up to a poll later:
    // computing until the picture has taken the last point (or the cancel),
    // and the points and complete levels in it. Saving the shown values once
    // the map is no longer computing therefore saves every point.
    bool computing() const;
    std::size_t pointsDone() const;
    std::size_t pointsTotal() const;
    int completedLevels() const;
    const map::MapGrid& grid() const { return picture_.grid; }
    // What is shown: column by column, missing points filled from the
    // coarser levels, NaN before the first.
    const std::vector<double>& shownValues() const { return picture_.values; }

    // What paintEvent draws, for pictures and files.
    const plot::MapPicture& picture() const { return picture_; }
    void paintTo(QPainter& painter, const QRectF& target) const { diagram_.paint(painter, target, picture_); }

    // Called with (volts, tenths of a degree) when the map is clicked.
    void setPickHandler(std::function<void(int voltage, int detector)> handler) { pick_ = std::move(handler); }

    // The widget point at which the setting (volts, tenths of a degree)
    // is drawn.
    QPointF pointOf(int voltage, int detector) const;

    QSize sizeHint() const override { return {800, 600}; }

signals:
    // The picture took in new points: `done` of `total`.
    void progressed(qulonglong done, qulonglong total);
    // Every point computed, or the computation cancelled.
    void finished();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void poll();
    void receive(std::uint64_t start, std::unique_ptr<map::MapComputation> computation);
    QRectF target() const { return QRectF(rect()); }

    plot::MapDiagram diagram_;
    plot::MapPicture picture_;
    std::unique_ptr<map::MapComputation> computation_;
    bool starting_ = false;  // a start asked for, its map not yet here
    std::size_t shownDone_ = 0;
    int shownLevels_ = 0;
    bool shownFinished_ = false;
    QTimer poll_;
    std::function<void(int, int)> pick_;
    // The map the starter built last, until the poll takes it.
    std::mutex mailboxMutex_;
    std::unique_ptr<map::MapComputation> mailbox_;
    std::uint64_t mailboxStart_ = 0;
    // Last: its thread ends first, before what it hands maps to.
    std::unique_ptr<map::MapStarter> starter_;
};

}  // namespace beugung
