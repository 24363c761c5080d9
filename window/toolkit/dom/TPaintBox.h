// A drawing surface that paints nothing by itself: a transparent canvas,
// what lies beneath it shows through, and OnPaint draws on top. Invalidate
// draws again at once. The canvas has the screen's pixels (the control's
// size times devicePixelRatio), so that lines stay sharp on fine screens and
// after the browser's zoom.
#pragma once

#include "TCanvas.h"
#include "TWidget.h"

#include <functional>

namespace toolkit {

class TPaintBox : public TWidget {
public:
    explicit TPaintBox(TWidget* parent);
    ~TPaintBox() override;

    void SetBounds(int left, int top, int width, int height) override;
    void Invalidate() override;

    std::function<void(TCanvas&)> OnPaint;

private:
    void Resize();
    // Device pixels per pixel of the window: the screen's ratio times any
    // zoom of the page's own.
    double EffectiveRatio() const;
    void WatchRatio();

    double ratio_ = 1;  // device pixels per pixel of the window the canvas was made for
    int ratioListener_ = 0;
};

}  // namespace toolkit
