// Archetype of the contract (TNotifyEvent.h). What a picture is differs by
// back end; here it is nothing the shared sources could make.
#pragma once

#include "TNotifyEvent.h"

namespace toolkit {

class TPicture {
private:
    TPicture();
};

class TImage : public TControl {
public:
    explicit TImage(TWidget* parent);
    void SetPicture(TPicture picture);
};

}  // namespace toolkit
