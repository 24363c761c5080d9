#include "Unit1.h"

#include "Resources.h"

#include <QApplication>
#include <QStyleFactory>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    // One style everywhere, so the controls look alike on every desktop.
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QApplication::setApplicationName(QStringLiteral("elektronenbeugung"));
    QGuiApplication::setDesktopFileName(QString::fromLatin1(beugung::resources::ApplicationId));
    QApplication::setWindowIcon(beugung::resources::ApplicationIcon());
    QFont font(beugung::resources::RegisterFonts());
    font.setPixelSize(11);
    QApplication::setFont(font);

    Form1 = new TForm1;
    ShowMainWindow(*Form1);
    const int result = QApplication::exec();
    delete Form1;
    Form1 = nullptr;
    return result;
}
