// The start the picture tools share: one argument, the output folder (made
// if missing); Qt without a display, so that they run in any build; the
// program's fonts registered.
#pragma once

#include "Resources.h"

#include <QDir>
#include <QGuiApplication>

#include <cstdio>
#include <functional>

namespace beugung::resources {

// Runs `write` on the folder; the exit status: 0 when it succeeded, 1 when
// it or the folder failed, 2 for a wrong command line.
inline int RunPictureTool(int argc, char** argv, const std::function<bool(const QDir&)>& write)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_DIR\n", argv[0]);
        return 2;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    RegisterFonts();
    const QDir dir(QString::fromLocal8Bit(argv[1]));
    if (!dir.mkpath(QStringLiteral("."))) {
        std::fprintf(stderr, "%s: cannot create %s\n", argv[0], argv[1]);
        return 1;
    }
    return write(dir) ? 0 : 1;
}

}  // namespace beugung::resources
