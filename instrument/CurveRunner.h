// "Kurve berechnen" as an edition runs it: the desktop on a worker thread
// (desktop/CurveComputation.h), the browser in slices between frames through
// the session's own stepper. The session starts, cancels and asks the one
// it was given; the finished curve reaches it through CurveSession::Finish.
#pragma once

#include "CurveRecorder.h"

namespace beugung {

class CurveRunner {
public:
    virtual ~CurveRunner() = default;
    // Computes the whole range of `axis`, the other settings from `fixed`;
    // stops a run that is going on.
    virtual void Start(SettingKind axis, const ApparatusSetting& fixed) = 0;
    // Stops it; nothing of it arrives afterwards.
    virtual void Cancel() = 0;
    virtual bool Running() const = 0;
    virtual int Done() const = 0;
    virtual int Total() const = 0;
};

}  // namespace beugung
