// The QML module's tests: a QApplication (the gauge's window is a widget) on
// the offscreen platform with the software scene graph, then GoogleTest.

#include "classlib/components/Timer.h"

#include <gtest/gtest.h>

#include <QApplication>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("QT_QUICK_BACKEND"))
        qputenv("QT_QUICK_BACKEND", "software");
    QApplication application(argc, argv);
    // Tests drive every timer by hand.
    classlib::TTimer::UseSystemTimers(false);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
