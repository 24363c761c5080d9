// A picture file written safely: the picture goes into a temporary file next
// to the target and replaces the target only when complete. An interrupted
// or failed run leaves no half-written file behind.
#pragma once

#include "Arguments.h"

#include <string>

namespace beugung::plot {
class IntensityPlot;
}

namespace beugung::cli {

enum class PictureFormat { Svg, Png };

class PlotFile {
public:
    // Takes the format from the ending (.svg or .png, any case) and creates
    // the temporary file at once, so that an unwritable place is reported
    // before a long scan, not after it. Throws a UsageError naming --plot.
    explicit PlotFile(std::string path);
    // Removes the temporary file unless Commit succeeded.
    ~PlotFile();
    PlotFile(const PlotFile&) = delete;
    PlotFile& operator=(const PlotFile&) = delete;

    PictureFormat format() const { return format_; }

    // Paints the plot into the temporary file. Needs a QGuiApplication.
    void Write(const plot::IntensityPlot& plot, PixelSize size);

    // Moves the finished picture to its place.
    void Commit();

private:
    [[noreturn]] void Fail(const std::string& reason) const;

    std::string path_;
    std::string temporary_;
    int descriptor_ = -1;
    PictureFormat format_ = PictureFormat::Svg;
    bool committed_ = false;
};

}  // namespace beugung::cli
