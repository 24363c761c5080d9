#include "PlotFile.h"

#include "IntensityPlot.h"

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QSvgGenerator>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

namespace beugung::cli {

namespace {

std::string Lowercase(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

std::string EndingOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    const std::size_t dot = path.rfind('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return {};
    return path.substr(dot);
}

}  // namespace

PlotFile::PlotFile(std::string path) : path_(std::move(path))
{
    const std::string ending = Lowercase(EndingOf(path_));
    if (ending == ".svg")
        format_ = PictureFormat::Svg;
    else if (ending == ".png")
        format_ = PictureFormat::Png;
    else
        throw UsageError("--plot erwartet eine Datei mit der Endung .svg oder .png, nicht " + Quoted(path_));

    struct stat status{};
    if (stat(path_.c_str(), &status) == 0 && S_ISDIR(status.st_mode))
        Fail(std::strerror(EISDIR));

    // A hidden name in the target's folder: rename() then replaces the
    // target in one step, which it can only do within one file system.
    const std::size_t slash = path_.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string() : path_.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? path_ : path_.substr(slash + 1);
    std::string pattern = folder + "." + name + ".XXXXXX";
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    descriptor_ = mkstemp(buffer.data());
    if (descriptor_ < 0)
        Fail(std::strerror(errno));
    temporary_ = buffer.data();
    // mkstemp makes the file private (0600); a picture gets the permissions
    // any new file would get.
    const mode_t mask = umask(0);
    umask(mask);
    fchmod(descriptor_, 0666 & ~mask);
}

PlotFile::~PlotFile()
{
    if (descriptor_ >= 0)
        close(descriptor_);
    if (!committed_ && !temporary_.empty())
        unlink(temporary_.c_str());
}

void PlotFile::Fail(const std::string& reason) const
{
    throw UsageError("--plot: kann " + path_ + " nicht schreiben: " + reason);
}

void PlotFile::Write(const plot::IntensityPlot& plot, PixelSize size)
{
    QFile file;
    if (!file.open(descriptor_, QIODevice::WriteOnly, QFileDevice::DontCloseHandle))
        Fail(file.errorString().toStdString());
    const QRectF target(0, 0, size.width, size.height);
    if (format_ == PictureFormat::Svg) {
        QSvgGenerator svg;
        svg.setOutputDevice(&file);
        // At 96 dots per inch the picture's size is its pixel size in CSS
        // units, the size a browser or office program shows it at.
        svg.setResolution(96);
        svg.setSize(QSize(size.width, size.height));
        svg.setViewBox(target);
        svg.setTitle(plot.content().title);
        svg.setDescription(plot.content().subtitle);
        QPainter painter(&svg);
        plot.paint(painter, target);
        painter.end();
    } else {
        QImage image(size.width, size.height, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        plot.paint(painter, target);
        painter.end();
        if (!image.save(&file, "PNG"))
            Fail(file.error() != QFileDevice::NoError ? file.errorString().toStdString()
                                                       : std::string("PNG-Kodierung fehlgeschlagen"));
    }
    if (!file.flush() || file.error() != QFileDevice::NoError)
        Fail(file.errorString().toStdString());
    file.close();
    if (fsync(descriptor_) != 0)
        Fail(std::strerror(errno));
}

void PlotFile::Commit()
{
    if (close(descriptor_) != 0) {
        descriptor_ = -1;
        Fail(std::strerror(errno));
    }
    descriptor_ = -1;
    if (std::rename(temporary_.c_str(), path_.c_str()) != 0)
        Fail(std::strerror(errno));
    committed_ = true;
}

}  // namespace beugung::cli
