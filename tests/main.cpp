// The test program: a QApplication on the offscreen platform (text needs a
// GUI application, controls need widgets), then GoogleTest.

#include "classlib/components/Timer.h"

#include <gtest/gtest.h>

#include <QApplication>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    // Tests drive every timer by hand.
    classlib::TTimer::UseSystemTimers(false);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
