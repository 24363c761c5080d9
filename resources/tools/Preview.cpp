// Writes the pictures of this library as PNG files for looking at them:
//   beugung_preview_resources OUTPUT_DIR
// crystal and info page at 100 %, 150 % and 200 %, the crystal also enlarged
// eight times without smoothing, and the icon at its sizes.

#include "ToolMain.h"

#include <QImage>
#include <QPainter>

int main(int argc, char** argv)
{
    namespace res = beugung::resources;
    return res::RunPictureTool(argc, argv, [](const QDir& dir) {
        bool saved = true;
        for (const qreal ratio : {1.0, 1.5, 2.0}) {
            const QString suffix = QStringLiteral("@%1.png").arg(int(ratio * 100));
            const QImage crystal = res::CrystalPixmap(ratio).toImage();
            saved = crystal.save(dir.filePath(QStringLiteral("crystal") + suffix)) && saved;
            saved = crystal.scaled(crystal.size() * (8 / ratio), Qt::IgnoreAspectRatio, Qt::FastTransformation)
                .save(dir.filePath(QStringLiteral("crystal-enlarged") + suffix)) && saved;
            saved = res::InfoPagePixmap(ratio).toImage().save(dir.filePath(QStringLiteral("infopage") + suffix)) && saved;
        }
        const QIcon icon = res::ApplicationIcon();
        for (const int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
            const QImage image = icon.pixmap(QSize(size, size)).toImage();
            saved = image.save(dir.filePath(QStringLiteral("icon-%1.png").arg(size))) && saved;
            if (size == 32)
                saved = image.scaled(256, 256, Qt::IgnoreAspectRatio, Qt::FastTransformation)
                    .save(dir.filePath(QStringLiteral("icon-32-enlarged.png"))) && saved;
        }
        if (!saved)
            std::fprintf(stderr, "beugung_preview_resources: not every picture could be written\n");
        return saved;
    });
}
