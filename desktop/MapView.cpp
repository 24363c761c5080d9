#include "MapView.h"

#include "Resources.h"

#include <QMouseEvent>
#include <QPainter>

#include <cmath>
#include <utility>

namespace beugung {

namespace {

// The picture follows the computation at most 25 times a second: each
// refresh copies and draws some 57 000 points.
constexpr int PollMilliseconds = 40;

}  // namespace

MapView::MapView(QWidget* parent) : QWidget(parent), diagram_(resources::RegisterFonts())
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    setCursor(Qt::CrossCursor);
    poll_.setInterval(PollMilliseconds);
    connect(&poll_, &QTimer::timeout, this, &MapView::poll);
    // Maps arrive on the starter's thread into the mailbox, which the poll
    // empties on this one: no data cross through Qt's event queue, whose
    // locks a thread sanitizer cannot see into.
    starter_ = std::make_unique<map::MapStarter>([this](std::uint64_t start, std::unique_ptr<map::MapComputation> made) {
        std::unique_ptr<map::MapComputation> unread;
        {
            const std::lock_guard lock(mailboxMutex_);
            unread = std::exchange(mailbox_, std::move(made));
            mailboxStart_ = start;
        }
        starter_->End(std::move(unread));
    });
}

MapView::~MapView()
{
    starter_.reset();
    computation_.reset();
}

void MapView::showMap(const map::MapGrid& grid)
{
    starter_->End(std::move(computation_));
    picture_.grid = grid;
    picture_.values.assign(grid.points(), std::nan(""));
    shownDone_ = 0;
    shownLevels_ = 0;
    shownFinished_ = false;
    starting_ = true;
    starter_->Start(grid);
    poll_.start();
    update();
}

void MapView::receive(std::uint64_t start, std::unique_ptr<map::MapComputation> computation)
{
    if (!starting_ || start != starter_->Latest()) {
        starter_->End(std::move(computation));  // asked for another since, or cancelled
        return;
    }
    starting_ = false;
    computation_ = std::move(computation);
    poll_.start();
}

void MapView::showMap(int incidence, bool surfaceOnly, int innerPotential)
{
    map::MapGrid grid;
    grid.incidence = incidence;
    grid.surfaceOnly = surfaceOnly;
    grid.innerPotential = innerPotential;
    showMap(grid);
}

void MapView::setCurrent(int voltage, int detector)
{
    picture_.currentVoltage = voltage;
    picture_.currentDetector = detector;
    update();
}

void MapView::clearCurrent()
{
    picture_.currentVoltage.reset();
    picture_.currentDetector.reset();
    update();
}

void MapView::cancel()
{
    if (starting_) {
        // Cancelled before its first point: an empty picture, finished.
        starting_ = false;
        starter_->Drop();
        shownFinished_ = true;
        emit finished();
        return;
    }
    if (!computation_)
        return;
    computation_->cancel();
    computation_->wait();
    poll();
}

bool MapView::computing() const
{
    return starting_ || (computation_ && !shownFinished_);
}

std::size_t MapView::pointsDone() const
{
    return shownDone_;
}

std::size_t MapView::pointsTotal() const
{
    return picture_.grid.points();
}

int MapView::completedLevels() const
{
    return shownLevels_;
}

QPointF MapView::pointOf(int voltage, int detector) const
{
    return diagram_.pointOf(voltage, detector, target(), picture_.grid);
}

void MapView::poll()
{
    if (starting_) {
        std::unique_ptr<map::MapComputation> arrived;
        std::uint64_t start = 0;
        {
            const std::lock_guard lock(mailboxMutex_);
            arrived = std::move(mailbox_);
            start = mailboxStart_;
        }
        if (arrived)
            receive(start, std::move(arrived));
        if (starting_)
            return;
    }
    if (!computation_) {
        poll_.stop();
        return;
    }
    // Read before the points: once the workers have ended, the points read
    // after it are all there are.
    const bool ended = computation_->finished();
    const std::size_t done = computation_->done();
    const int levels = computation_->completedLevels();
    if (done != shownDone_ || levels != shownLevels_) {
        // A level is counted complete just after its last points are
        // stored: the count may change with no new point to report.
        const bool newPoints = done != shownDone_;
        shownDone_ = done;
        shownLevels_ = levels;
        picture_.values = computation_->picture();
        update();
        if (newPoints)
            emit progressed(done, picture_.grid.points());
    }
    if (ended) {
        shownFinished_ = true;
        poll_.stop();
        emit finished();
    }
}

void MapView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    diagram_.paint(painter, target(), picture_);
}

void MapView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    const auto setting = diagram_.settingAt(event->position(), target(), picture_.grid);
    if (setting && pick_)
        pick_(setting->first, setting->second);
    event->accept();
}

}  // namespace beugung
