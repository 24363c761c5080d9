#include "CurveComputation.h"

#include "CurveStepper.h"


#ifdef __linux__
#include <sys/resource.h>
#include <unistd.h>
#endif

namespace beugung {

namespace {

// How soon a finished curve is taken in.
constexpr int CollectMilliseconds = 15;

}  // namespace

CurveComputation::CurveComputation(QObject* parent) : QObject(parent)
{
    collect_.setInterval(CollectMilliseconds);
    connect(&collect_, &QTimer::timeout, this, &CurveComputation::Collect);
}

bool CurveComputation::WorkerActive() const
{
    if (workerActive_.load())
        return true;
    const std::lock_guard lock(resultMutex_);
    return result_.has_value();
}

void CurveComputation::Collect()
{
    std::optional<Result> result;
    {
        const std::lock_guard lock(resultMutex_);
        result.swap(result_);
    }
    if (!result) {
        if (!workerActive_.load())
            collect_.stop();
        return;
    }
    if (result->generation != generation_ || stop_)
        return;
    running_ = false;
    emit Finished(result->axis, result->fixed, std::move(result->points));
}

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
        const std::lock_guard lock(resultMutex_);
        result_ = Result{generation, axis, fixed, stepper.TakePoints()};
    });
    collect_.start();
}

}  // namespace beugung
