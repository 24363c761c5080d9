// Writes the pictures of this library as PNG files for looking at them:
//   beugung_preview_resources OUTPUT_DIR
// crystal and info page at 100 %, 150 % and 200 %, the crystal also enlarged
// eight times without smoothing, and the icon at its sizes.

#include "Resources.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_DIR\n", argv[0]);
        return 2;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    namespace res = beugung::resources;
    res::RegisterFonts();

    const QDir dir(QString::fromLocal8Bit(argv[1]));
    dir.mkpath(QStringLiteral("."));
    for (const qreal ratio : {1.0, 1.5, 2.0}) {
        const QString suffix = QStringLiteral("@%1.png").arg(int(ratio * 100));
        const QImage crystal = res::CrystalPixmap(ratio).toImage();
        crystal.save(dir.filePath(QStringLiteral("crystal") + suffix));
        crystal.scaled(crystal.size() * (8 / ratio), Qt::IgnoreAspectRatio, Qt::FastTransformation)
            .save(dir.filePath(QStringLiteral("crystal-enlarged") + suffix));
        res::InfoPagePixmap(ratio).toImage().save(dir.filePath(QStringLiteral("infopage") + suffix));
    }
    const QIcon icon = res::ApplicationIcon();
    for (const int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
        const QImage image = icon.pixmap(QSize(size, size)).toImage();
        image.save(dir.filePath(QStringLiteral("icon-%1.png").arg(size)));
        if (size == 32)
            image.scaled(256, 256, Qt::IgnoreAspectRatio, Qt::FastTransformation)
                .save(dir.filePath(QStringLiteral("icon-32-enlarged.png")));
    }
    return 0;
}
