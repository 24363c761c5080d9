// "Kurve berechnen" point by point: Intensity and MeanIntensity of a series'
// fixed settings at every value of its free one, on a model of its own (its
// own lattice), so that the simulation's state is never touched.
//
// Each call of Step computes as many points as it is given, so that the
// caller decides how the work is cut: the desktop's worker thread steps one
// point at a time and can stop between any two; the browser steps a few
// between animation frames and the page keeps answering.
#pragma once

#include "CurveRecorder.h"
#include "Intensity.h"
#include "ModelState.h"

#include <memory>
#include <vector>

namespace beugung {

class CurveStepper {
public:
    CurveStepper();
    ~CurveStepper();
    CurveStepper(const CurveStepper&) = delete;
    CurveStepper& operator=(const CurveStepper&) = delete;

    // Forgets any run and begins one over the whole range of `axis`, the other
    // settings from `fixed`. The lattice is built in the first Step.
    void Start(SettingKind axis, const ApparatusSetting& fixed);
    // Computes up to `points` further points; returns how many it did.
    int Step(int points);
    // The run's point `index` (0 .. Total() - 1) on this stepper's model,
    // apart from the run's order (the browser's workers, each with a stepper
    // started alike), and the next points appended once computed so: the
    // same bits as Step's.
    ComputedPoint PointAt(int index);
    void Append(const ComputedPoint& point);
    // Drops the run; its points are lost.
    void Cancel();

    bool Running() const { return running_; }
    // Every point of the run computed: the result waits in Points.
    bool Complete() const { return running_ && done_ == total_; }
    int Done() const { return done_; }
    int Total() const { return total_; }
    SettingKind Axis() const { return axis_; }
    const ApparatusSetting& Fixed() const { return fixed_; }
    // Hands over the points of a complete run and ends it.
    std::vector<ComputedPoint> TakePoints();

    // The number of values of `axis` over its whole range.
    static int PointsAlong(SettingKind axis);

private:
    std::unique_ptr<ModelState> model_;
    bool latticeSurfaceOnly_ = false;
    bool latticeBuilt_ = false;
    IntensityStepSums sums_;
    SettingKind axis_ = SettingKind::Detector;
    ApparatusSetting fixed_;
    std::vector<ComputedPoint> points_;
    int done_ = 0;
    int total_ = 0;
    bool running_ = false;
};

}  // namespace beugung
