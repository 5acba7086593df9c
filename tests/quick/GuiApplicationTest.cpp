// The gauge under a QGuiApplication alone, where Qt makes no widgets: the
// class library's controls are windowless, and VelmorGauge shows its frames
// all the same. A program of its own, as the other QML tests run a
// QApplication.

#include "QuickGaugeTest.h"

#include "classlib/components/Timer.h"
#include "classlib/controls/WinControl.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QSignalSpy>
#include <QStringList>

#include <utility>

#ifdef VELMOR_QUICK_STATIC
#include <QtQml/qqmlextensionplugin.h>
// A statically linked QML plugin has to be imported by name, or the linker may drop it and the QML
// engine would not find its types.
Q_IMPORT_QML_PLUGIN(VelmorPlugin)
#endif

namespace {

using GuiApplicationGauge = quicktest::QuickGauge;

// Collects Qt's warnings while it lives.
class WarningLog {
public:
    // The message handler is a plain function without an object, so the list is static and shared.
    // It is emptied here so that an earlier log's messages do not count, which also means that two
    // logs must not overlap.
    WarningLog()
    {
        Warnings().clear();
        m_previous = qInstallMessageHandler(&WarningLog::Handle);
    }
    ~WarningLog() { qInstallMessageHandler(m_previous); }
    static QStringList& Warnings()
    {
        static QStringList warnings;
        return warnings;
    }

private:
    static void Handle(QtMsgType type, const QMessageLogContext&, const QString& message)
    {
        // What is collected is not passed on to the previous handler, so it shows up in a test's
        // comparison and not on the console.
        if (type != QtDebugMsg && type != QtInfoMsg)
            Warnings() << message;
    }
    QtMessageHandler m_previous = nullptr;
};

TEST(WindowlessGauge, DrawsItsFramesAndSweepsWithoutAWidget)
{
    // Under a QApplication the null widgets below would prove nothing.
    ASSERT_FALSE(QCoreApplication::instance()->inherits("QApplication"));
    classlib::TWinControl host(nullptr);
    auto* velmor = new gauge::TVelmor(&host);
    velmor->SetParent(&host);
    EXPECT_EQ(host.Widget(), nullptr);
    EXPECT_EQ(velmor->Widget(), nullptr);
    int frames = 0;
    velmor->OnFrameDrawn = [&](classlib::TComponent*) { ++frames; };
    // The gauge is brought to rest first, so that the count and the picture below start from a
    // still needle.
    gauge::RunAnimationOut(*velmor);
    frames = 0;

    velmor->SetValue(25);
    ASSERT_TRUE(velmor->AnimationTimer().Enabled());
    // The copy has pixels of its own, so the step drawn by Tick() cannot alter the picture it is
    // compared with.
    QImage const before = velmor->FrameImage().Image().copy();
    velmor->AnimationTimer().Tick();
    // One step drawn and reported: the needle moved by one degree, and only
    // inside the part the frame says it changed.
    EXPECT_EQ(frames, 1);
    EXPECT_EQ(velmor->CurrentPos(), 1);
    QImage const after = velmor->FrameImage().Image();
    QRect const change = quicktest::ToQRect(velmor->LastFrameChange());
    ASSERT_FALSE(change.isEmpty());
    // A change that covered the whole frame would pass the pixel loop below whatever was drawn, so
    // it must stay under a quarter of the area.
    EXPECT_LT(change.width() * change.height(), after.width() * after.height() / 4);
    int changedPixels = 0;
    for (int y = 0; y < after.height(); ++y) {
        for (int x = 0; x < after.width(); ++x) {
            if (after.pixel(x, y) != before.pixel(x, y)) {
                ++changedPixels;
                EXPECT_TRUE(change.contains(x, y)) << x << "," << y;
            }
        }
    }
    // Without a changed pixel the loop would have checked nothing.
    EXPECT_GT(changedPixels, 0);

    int const ticks = gauge::RunAnimationOut(*velmor);
    EXPECT_EQ(velmor->CurrentPos(), velmor->TargetPos());
    // One frame from the single tick above and one for each tick of the rest.
    EXPECT_EQ(frames, 1 + ticks);
}

TEST_F(GuiApplicationGauge, ShowsItsSweepWithoutAWarning)
{
    // The log starts before Make, so that warnings from loading the QML count as well.
    WarningLog log;
    Make("value: 0");
    EXPECT_EQ(WarningLog::Warnings(), QStringList());
    gauge::RunAnimationOut(Gauge());
    QImage const resting = Shot();
    EXPECT_EQ(resting, Gauge().FrameImage().Image());

    QSignalSpy moved(item.get(), &VelmorGauge::needleMoved);
    QSignalSpy arrived(item.get(), &VelmorGauge::needleArrived);
    item->setValue(25);
    for (int step = 1; step <= 3; ++step) {
        SCOPED_TRACE(step);
        Gauge().AnimationTimer().Tick();
        ASSERT_EQ(moved.size(), step);
        // A shot at each step shows at once if a partial update left old pixels in the window.
        QImage const shot = Shot();
        EXPECT_EQ(VelmorGaugeTestAccess::LastChangeTaken(*item), quicktest::ToQRect(Gauge().LastFrameChange()));
        EXPECT_EQ(shot, Gauge().FrameImage().Image());
    }
    gauge::RunAnimationOut(Gauge());
    EXPECT_EQ(arrived.size(), 1);
    EXPECT_EQ(item->needlePosition(), Gauge().TargetPos());
    EXPECT_GT(item->needlePosition(), 3);
    QImage const swept = Shot();
    EXPECT_EQ(swept, Gauge().FrameImage().Image());
    // Had the needle not moved on screen, the comparisons with the frame could still have held.
    EXPECT_NE(swept, resting);
    EXPECT_EQ(WarningLog::Warnings(), QStringList());
}

}

int main(int argc, char** argv)
{
    // The platform is chosen as the application is constructed, so this must come before it; a
    // value set by the caller is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("QT_QUICK_BACKEND"))
        qputenv("QT_QUICK_BACKEND", "software");
    QGuiApplication application(argc, argv);
    // Tests drive every timer by hand.
    classlib::TTimer::UseSystemTimers(false);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
