#include "Resources.h"

#include <QFile>

namespace beugung::resources {

QIcon ApplicationIcon()
{
    // The scalable drawing through Qt's SVG icon engine where that plugin is
    // installed; the PNG renderings made at build time serve the common sizes
    // exactly and stand in for the drawing where the plugin is missing.
    QIcon icon(QStringLiteral(":/beugung/icons/elektronenbeugung.svg"));
    for (const int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
        const QString file = QStringLiteral(":/beugung/icons/elektronenbeugung-%1.png").arg(size);
        if (QFile::exists(file))
            icon.addFile(file, QSize(size, size));
    }
    return icon;
}

}  // namespace beugung::resources
