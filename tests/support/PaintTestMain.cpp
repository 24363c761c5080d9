// The entry of the test programs that paint diagrams and pictures without a
// window: fonts and painting need a QGuiApplication, which needs a platform;
// the offscreen one needs no display, also when ctest discovers the tests.
#include <QGuiApplication>

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
