// Writes the crystal picture and the info page as SVG for the browser
// edition, drawn by the same code as the desktop's pictures:
//   beugung_export_svg OUTPUT_DIR
// gives OUTPUT_DIR/crystal.svg (125 x 101) and OUTPUT_DIR/info.svg
// (1002 x 650), one unit a CSS pixel, text in Liberation Sans, and
// info-touch.svg, the info page for a finger as the pointer.

#include "ToolMain.h"

#include <QSaveFile>

#include <cstdio>

namespace {

bool Write(const QDir& dir, const QString& name, const QByteArray& svg)
{
    // Replaced only when complete, so that an interrupted run leaves no
    // truncated picture for the site.
    QSaveFile file(dir.filePath(name));
    if (!file.open(QIODevice::WriteOnly) || file.write(svg) != svg.size() || !file.commit()) {
        std::fprintf(stderr, "beugung_export_svg: cannot write %s\n", qPrintable(file.fileName()));
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    namespace res = beugung::resources;
    return res::RunPictureTool(argc, argv, [](const QDir& dir) {
        return Write(dir, QStringLiteral("crystal.svg"), res::CrystalSvg()) &&
               Write(dir, QStringLiteral("info.svg"), res::InfoPageSvg()) &&
               Write(dir, QStringLiteral("info-touch.svg"), res::InfoPageSvg(res::Edition::Touch));
    });
}
