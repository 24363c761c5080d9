#include "TPaintBox.h"

#include "DomCanvas.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace toolkit {

using emscripten::val;

namespace {

// The pen of the window's drawings on a 2D context. Points are CSS pixels of
// the paint box; they are drawn in the canvas's own pixels, each point put
// where the desktop's unsmoothed pen puts it: a pen of an even number of
// device pixels centred on the corner of the point's pixel (covering it and
// the one before it in each direction), an odd one on the pixel's middle.
// So lines along the rows and columns cover whole pixels at any ratio,
// instead of half a pixel on either side of a 2-pixel beam.
class ContextCanvas : public TCanvas {
public:
    // `surface` draws in the canvas's own pixels: its transformation is the
    // identity.
    ContextCanvas(beugung::draw::DomCanvas& surface, double ratio) : surface_(surface), ratio_(ratio) {}

    void SetPen(TColor color, int width) override
    {
        using namespace beugung::draw;
        devicePen_ = std::max(1L, std::lround(width * scale_ * ratio_));
        surface_.SetPen(Pen(ToDrawColor(color), double(devicePen_), Dash::Solid, Cap::Round, Join::Round));
    }

    void Polyline(const TPoint* points, int count) override
    {
        if (count < 2)
            return;
        const double middle = devicePen_ % 2 ? 0.5 : 0.0;
        std::vector<beugung::draw::Point> line;
        line.reserve(std::size_t(count));
        for (int n = 0; n < count; ++n) {
            const double x = std::round(points[n].X * scale_ * ratio_) + middle;
            const double y = std::round(points[n].Y * scale_ * ratio_) + middle;
            line.push_back({x, y});
            left_ = std::min(left_, x);
            right_ = std::max(right_, x);
            top_ = std::min(top_, y);
            bottom_ = std::max(bottom_, y);
        }
        surface_.DrawPolyline(line);
    }

    void Scale(double factor) override
    {
        scale_ *= factor;
    }

    beugung::draw::Canvas& Surface() override { return surface_; }

    // At one device pixel per pixel the desktop draws without smoothing:
    // every pixel of the lines in the pen's colour, none half-covered. The
    // smoothed edges of what was drawn are made whole or cleared (a pixel
    // counts when the pen covers at least half of it).
    void Unsmooth() const
    {
        if (left_ > right_)
            return;
        static const val harden = val::global("Function").new_(
            val("c"), val("x"), val("y"), val("w"), val("h"),
            val("const image = c.getImageData(x, y, w, h), d = image.data;"
                "for (let i = 3; i < d.length; i += 4) d[i] = d[i] >= 128 ? 255 : 0;"
                "c.putImageData(image, x, y);"));
        const double reach = devicePen_ + 2;
        const val context = surface_.Context();
        const val canvas = context["canvas"];
        const double x = std::max(0.0, std::floor(left_ - reach));
        const double y = std::max(0.0, std::floor(top_ - reach));
        const double w = std::min(canvas["width"].as<double>(), std::ceil(right_ + reach)) - x;
        const double h = std::min(canvas["height"].as<double>(), std::ceil(bottom_ + reach)) - y;
        if (w > 0 && h > 0)
            harden(context, x, y, w, h);
    }

private:
    beugung::draw::DomCanvas& surface_;
    double ratio_;
    double scale_ = 1;
    long devicePen_ = 1;
    double left_ = INFINITY, right_ = -INFINITY, top_ = INFINITY, bottom_ = -INFINITY;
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
        if (EffectiveRatio() != ratio_) {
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

double TPaintBox::EffectiveRatio() const
{
    return val::global("devicePixelRatio").as<double>() * ZoomOf(element_);
}

void TPaintBox::Resize()
{
    ratio_ = EffectiveRatio();
    element_.set("width", int(std::ceil(Width() * ratio_)));
    element_.set("height", int(std::ceil(Height() * ratio_)));
}

void TPaintBox::Invalidate()
{
    // A zoom of the page (CSS zoom on the window) changes the pixels the
    // canvas covers, as the browser's zoom does.
    if (EffectiveRatio() != ratio_)
        Resize();
    val attributes = val::object();
    attributes.set("willReadFrequently", true);  // Unsmooth reads the pixels back
    val context = element_.call<val>("getContext", val("2d"), attributes);
    context.call<void>("setTransform", 1, 0, 0, 1, 0, 0);
    context.call<void>("clearRect", 0, 0, element_["width"], element_["height"]);
    if (!OnPaint)
        return;
    context.call<void>("save");
    beugung::draw::DomCanvas surface(context, 1);
    ContextCanvas canvas(surface, ratio_);
    OnPaint(canvas);
    if (ratio_ == 1)
        canvas.Unsmooth();
    context.call<void>("restore");
}

}  // namespace toolkit
