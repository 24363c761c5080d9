#include "CurveComputation.h"

#include "CurveStepper.h"

#include <QMetaObject>


#ifdef __linux__
#include <sys/resource.h>
#include <unistd.h>
#endif

namespace beugung {

CurveComputation::CurveComputation(QObject* parent) : QObject(parent) {}

CurveComputation::~CurveComputation()
{
    Cancel();
    Join();
}

void CurveComputation::Join()
{
    if (worker_.joinable())
        worker_.join();
}

void CurveComputation::Cancel()
{
    stop_ = true;
    running_ = false;
}

void CurveComputation::Start(SettingKind axis, const ApparatusSetting& fixed)
{
    Cancel();
    Join();
    stop_ = false;
    done_ = 0;
    total_ = CurveStepper::PointsAlong(axis);
    running_ = true;
    const unsigned generation = ++generation_;

    workerActive_ = true;
    worker_ = std::thread([this, axis, fixed, generation] {
        struct Ended {
            std::atomic<bool>& active;
            ~Ended() { active = false; }
        } ended{workerActive_};
#ifdef __linux__
        // Behind the window's own work: on a machine with few cores the
        // user's drag gets the processor first. The step threads of the
        // intensity sum inherit the lower priority.
        setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), 10);
#endif
        // The same per-point code as the browser's, one point per step so
        // that Cancel takes effect between any two.
        CurveStepper stepper;
        stepper.Start(axis, fixed);
        while (!stepper.Complete()) {
            if (stop_)
                return;
            stepper.Step(1);
            ++done_;
        }
        std::vector<ComputedPoint> points = stepper.TakePoints();
        QMetaObject::invokeMethod(
            this,
            [this, axis, fixed, generation, points = std::move(points)]() mutable {
                if (generation != generation_ || stop_)
                    return;
                running_ = false;
                emit Finished(axis, fixed, std::move(points));
            },
            Qt::QueuedConnection);
    });
}

}  // namespace beugung
