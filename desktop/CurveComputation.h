// "Kurve berechnen" on the desktop: the whole curve of a series, point by
// point through CurveStepper.h, on a worker thread with a model of its own
// (its own lattice), so that the window and the simulation stay responsive
// and no handler of the main window runs because of it.
#pragma once

#include "CurveRecorder.h"
#include "CurveRunner.h"

#include <QObject>
#include <QTimer>

#include <atomic>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace beugung {

class CurveComputation : public QObject, public CurveRunner {
    Q_OBJECT
public:
    explicit CurveComputation(QObject* parent = nullptr);
    // Stops a running computation and waits for it.
    ~CurveComputation() override;

    // Computes Intensity and MeanIntensity at every value of `axis` over its
    // whole range, the other settings from `fixed`. Stops one that runs.
    void Start(SettingKind axis, const ApparatusSetting& fixed) override;
    // Asks the worker to stop after its current point; Finished is not sent.
    void Cancel() override;

    bool Running() const override { return running_; }
    // Whether the worker thread is still at work, also after Cancel: its
    // last point may take a while, and a finished run's result may still be
    // on its way to this object's thread.
    bool WorkerActive() const;
    int Done() const override { return done_.load(); }
    int Total() const override { return total_; }

signals:
    // On the thread of this object, once the last point is done.
    void Finished(beugung::SettingKind axis, beugung::ApparatusSetting fixed,
                  std::vector<beugung::ComputedPoint> points);

private:
    void Join();
    // Takes the worker's result on this object's thread. The result waits
    // in a box of its own rather than travelling through Qt's event queue,
    // whose locks a thread sanitizer cannot see into.
    void Collect();

    struct Result {
        unsigned generation;
        SettingKind axis;
        ApparatusSetting fixed;
        std::vector<ComputedPoint> points;
    };
    mutable std::mutex resultMutex_;
    std::optional<Result> result_;
    QTimer collect_;

    std::thread worker_;
    std::atomic<bool> stop_{false};
    std::atomic<bool> workerActive_{false};
    std::atomic<int> done_{0};
    int total_ = 0;
    bool running_ = false;
    unsigned generation_ = 0;  // results of a cancelled run are dropped
};

}  // namespace beugung
