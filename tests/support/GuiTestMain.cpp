// The entry of the window test programs: a QApplication in the Fusion style
// with the C locale as Qt's default, so readouts show a decimal point whatever
// the machine's locale (tests that want German set it themselves). Runs on
// the offscreen platform unless QT_QPA_PLATFORM names another (the X11 tests
// run on xcb under Xvfb).
#include <QApplication>
#include <QLocale>
#include <QStandardPaths>
#include <QStyleFactory>

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    QLocale::setDefault(QLocale::c());
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // What the windows remember between runs (QSettings) goes to a test
    // folder, not into the user's settings.
    QStandardPaths::setTestModeEnabled(true);
    QApplication application(argc, argv);
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
