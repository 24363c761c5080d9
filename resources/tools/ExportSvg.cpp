// Writes the crystal picture and the info page as SVG for the browser
// edition, drawn by the same code as the desktop's pictures:
//   beugung_export_svg OUTPUT_DIR
// gives OUTPUT_DIR/crystal.svg (125 x 101) and OUTPUT_DIR/info.svg
// (1002 x 650), one unit a CSS pixel, text in Liberation Sans.

#include "Resources.h"

#include <QDir>
#include <QGuiApplication>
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
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_DIR\n", argv[0]);
        return 2;
    }
    // Runs in builds without a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    namespace res = beugung::resources;
    res::RegisterFonts();

    const QDir dir(QString::fromLocal8Bit(argv[1]));
    if (!dir.mkpath(QStringLiteral("."))) {
        std::fprintf(stderr, "beugung_export_svg: cannot create %s\n", argv[1]);
        return 1;
    }
    const bool ok = Write(dir, QStringLiteral("crystal.svg"), res::CrystalSvg())
        && Write(dir, QStringLiteral("info.svg"), res::InfoPageSvg());
    return ok ? 0 : 1;
}
