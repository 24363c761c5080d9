/*
 * Computes a curve point by point on a model created at first use and kept between runs. Start
 * fixes the axis and settings; Step, or Append with points computed elsewhere, then fills points_
 * until done_ reaches total_. TakePoints or Cancel ends the run.
 */
#include "CurveStepper.h"

#include "Geometry.h"
#include "Lattice.h"
#include "MeanIntensity.h"
#include "Refraction.h"

#include <utility>

namespace beugung {

CurveStepper::CurveStepper() = default;
CurveStepper::~CurveStepper() = default;

int CurveStepper::PointsAlong(SettingKind axis)
{
    const SettingDescription& description = Describe(axis);
    // Both ends count, hence the 1: 0 to 90 in steps of 5 gives 19.
    return (description.max - description.min) / description.smallChange + 1;
}

void CurveStepper::Start(SettingKind axis, const ApparatusSetting& fixed)
{
    axis_ = axis;
    fixed_ = fixed;
    points_.clear();
    done_ = 0;
    total_ = PointsAlong(axis);
    points_.reserve(static_cast<std::size_t>(total_));
    running_ = true;
}

int CurveStepper::Step(int points)
{
    if (!running_)
        return 0;
    int stepped = 0;
    // Append advances done_, so each pass computes the next index; with 3 points left, Step(10)
    // returns 3.
    for (; stepped < points && done_ < total_; ++stepped)
        Append(PointAt(done_));
    return stepped;
}

ComputedPoint CurveStepper::PointAt(int index)
{
    // The lattice of 64 000 atoms is kept for the next run in the same mode.
    if (!model_)
        model_ = std::make_unique<ModelState>();
    if (!latticeBuilt_ || latticeSurfaceOnly_ != fixed_.surfaceOnly) {
        BuildLattice(*model_, fixed_.surfaceOnly);
        latticeBuilt_ = true;
        latticeSurfaceOnly_ = fixed_.surfaceOnly;
    }
    const int value = Describe(axis_).min + index * Describe(axis_).smallChange;
    ApparatusSetting setting = fixed_;
    SetValue(setting, axis_, value);
    SetIncidenceAngle(*model_, ScrollPosition(IncidenceSetting, setting.incidence));
    SetDetectorAngle(*model_, setting.detector);
    model_->InnerPotential = InnerPotentialVolts(setting.innerPotential);
    ComputeIntensitySums(*model_, setting.voltage, sums_);
    // Braces evaluate left to right: Intensity is read before MeanIntensity receives the model.
    return {value, model_->Intensity, MeanIntensity(*model_, setting.voltage)};
}

void CurveStepper::Append(const ComputedPoint& point)
{
    // Drops points arriving after Cancel or beyond the range.
    if (!running_ || done_ == total_)
        return;
    points_.push_back(point);
    ++done_;
}

void CurveStepper::Cancel()
{
    running_ = false;
    points_.clear();
    done_ = 0;
}

std::vector<ComputedPoint> CurveStepper::TakePoints()
{
    // done_ and total_ keep their values until the next Start or Cancel.
    running_ = false;
    return std::exchange(points_, {});
}

}  // namespace beugung
