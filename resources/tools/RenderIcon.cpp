// Renders the scalable icon into PNG files of the given sizes, so that the
// program and the installed icon theme have pixel versions of it even where
// Qt's SVG icon engine is missing.
//
//   beugung_render_icon ICON.svg OUTPUT_PREFIX SIZE...
// writes OUTPUT_PREFIX-SIZE.png for every SIZE.

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s ICON.svg OUTPUT_PREFIX SIZE...\n", argv[0]);
        return 2;
    }
    // Rendering needs no screen; the offscreen platform keeps the build free
    // of any display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);

    QSvgRenderer renderer(QString::fromLocal8Bit(argv[1]));
    if (!renderer.isValid()) {
        std::fprintf(stderr, "%s: cannot read %s\n", argv[0], argv[1]);
        return 1;
    }
    const QString prefix = QString::fromLocal8Bit(argv[2]);
    for (int n = 3; n < argc; ++n) {
        char* end = nullptr;
        const long value = std::strtol(argv[n], &end, 10);
        if (*end != '\0' || value < 1 || value > 4096) {
            std::fprintf(stderr, "%s: bad size %s\n", argv[0], argv[n]);
            return 2;
        }
        const int size = int(value);
        QImage image(size, size, QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        {
            QPainter painter(&image);
            painter.setRenderHint(QPainter::Antialiasing);
            renderer.render(&painter, QRectF(0, 0, size, size));
        }
        const QString file = prefix + QLatin1Char('-') + QString::number(size) + QStringLiteral(".png");
        if (!image.save(file, "PNG")) {
            std::fprintf(stderr, "%s: cannot write %s\n", argv[0], qPrintable(file));
            return 1;
        }
    }
    return 0;
}
