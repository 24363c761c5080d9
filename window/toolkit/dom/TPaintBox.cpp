#include "TPaintBox.h"

#include <cmath>

namespace toolkit {

using emscripten::val;

namespace {

// The pen of the window's drawings on a 2D context, in CSS pixels.
class ContextCanvas : public TCanvas {
public:
    ContextCanvas(val context, double ratio) : context_(std::move(context))
    {
        context_.call<void>("setTransform", ratio, 0, 0, ratio, 0, 0);
        // At one device pixel per pixel the desktop draws without smoothing,
        // filling the pixel a point names; a pen centred on that pixel's middle
        // gives it full coverage from the round cap and join, so each point
        // keeps the pen's own colour. Finer screens need no such help.
        if (ratio == 1)
            context_.call<void>("translate", 0.5, 0.5);
        context_.set("lineCap", "round");
        context_.set("lineJoin", "round");
    }

    void SetPen(TColor color, int width) override
    {
        context_.set("strokeStyle", CssColor(color));
        context_.set("lineWidth", width);
    }

    void Polyline(const TPoint* points, int count) override
    {
        if (count < 2)
            return;
        context_.call<void>("beginPath");
        context_.call<void>("moveTo", points[0].X, points[0].Y);
        for (int n = 1; n < count; ++n)
            context_.call<void>("lineTo", points[n].X, points[n].Y);
        context_.call<void>("stroke");
    }

    void Scale(double factor) override { context_.call<void>("scale", factor, factor); }

private:
    val context_;
};

}  // namespace

TPaintBox::TPaintBox(TWidget* parent) : TWidget(parent, "canvas")
{
    Attribute("role", "img");
    Style("pointer-events", "none");  // clicks reach what lies beneath
    WatchRatio();
    // The browser's zoom also resizes the viewport, and not every browser
    // reports it to the media query.
    On(val::global("window"), "resize", [this](val) {
        if (val::global("devicePixelRatio").as<double>() != ratio_) {
            WatchRatio();
            Resize();
            Invalidate();
        }
    });
}

TPaintBox::~TPaintBox()
{
    if (ratioListener_)
        Forget(ratioListener_);
}

void TPaintBox::WatchRatio()
{
    // The screen's pixel ratio changes with the browser's zoom and on another
    // screen; a media query for the present one reports when it no longer
    // holds, and the canvas is made anew.
    if (ratioListener_)
        Forget(ratioListener_);
    const std::string query = "(resolution: " + std::to_string(val::global("devicePixelRatio").as<double>()) + "dppx)";
    ratioListener_ = Listen(val::global("matchMedia")(query), "change", [this](val) {
        WatchRatio();
        Resize();
        Invalidate();
    });
}

void TPaintBox::SetBounds(int left, int top, int width, int height)
{
    TWidget::SetBounds(left, top, width, height);
    Resize();
    Invalidate();
}

void TPaintBox::Resize()
{
    ratio_ = val::global("devicePixelRatio").as<double>();
    element_.set("width", int(std::ceil(Width() * ratio_)));
    element_.set("height", int(std::ceil(Height() * ratio_)));
}

void TPaintBox::Invalidate()
{
    val context = element_.call<val>("getContext", val("2d"));
    context.call<void>("setTransform", 1, 0, 0, 1, 0, 0);
    context.call<void>("clearRect", 0, 0, element_["width"], element_["height"]);
    if (!OnPaint)
        return;
    context.call<void>("save");
    ContextCanvas canvas(context, ratio_);
    OnPaint(canvas);
    context.call<void>("restore");
}

}  // namespace toolkit
