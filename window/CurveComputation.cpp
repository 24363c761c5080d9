#include "CurveComputation.h"

#include "Geometry.h"
#include "Intensity.h"
#include "Lattice.h"
#include "MeanIntensity.h"

#include <QMetaObject>

#include <memory>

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
    const SettingDescription& description = Describe(axis);
    total_ = (description.max - description.min) / description.smallChange + 1;
    running_ = true;
    const unsigned generation = ++generation_;

    workerActive_ = true;
    worker_ = std::thread([this, axis, fixed, generation, description] {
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
        auto model = std::make_unique<ModelState>();
        BuildLattice(*model, fixed.surfaceOnly);
        std::vector<ComputedPoint> points;
        points.reserve(static_cast<std::size_t>(total_));
        IntensityStepSums sums;
        for (int value = description.min; value <= description.max; value += description.smallChange) {
            if (stop_)
                return;
            ApparatusSetting setting = fixed;
            SetValue(setting, axis, value);
            SetIncidenceAngle(*model, ScrollPosition(IncidenceSetting, setting.incidence));
            SetDetectorAngle(*model, setting.detector);
            ComputeIntensitySums(*model, setting.voltage, sums);
            points.push_back({value, model->Intensity, MeanIntensity(*model, setting.voltage)});
            ++done_;
        }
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
