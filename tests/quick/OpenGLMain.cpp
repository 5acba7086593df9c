// The QML module's OpenGL tests: a QApplication on the offscreen platform
// with Qt Quick on OpenGL, then GoogleTest. The offscreen platform gives an
// OpenGL context only where it reaches an X display with GLX; elsewhere
// the tests skip.

#include "classlib/components/Timer.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QQuickWindow>
#include <QSGRendererInterface>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    // The offscreen platform would choose the software scene graph unless
    // the default one is asked for by name.
    if (qEnvironmentVariableIsEmpty("QT_QUICK_BACKEND"))
        QQuickWindow::setSceneGraphBackend(QStringLiteral("rhi"));
    QQuickWindow::setGraphicsApi(QSGRendererInterface::OpenGL);
    // Tests drive every timer by hand.
    classlib::TTimer::UseSystemTimers(false);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
