// A program may delete VelmorWidget from a slot of any of its signals, the
// ones a setting, a refusal, a needle step, the keys or a label formatter
// tell of: the widget goes, and nothing uses it after (the sanitizer build
// sees any use).

#include "SignalLog.h"
#include "widget/VelmorWidgetPrivate.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QPointer>
#include <QTest>

#include <cmath>
#include <functional>

namespace {

struct DeletionCase {
    const char* Name;
    const char* Signal;
    std::function<void(VelmorWidget&)> Act;
};

class DeletionFromSignals : public testing::TestWithParam<DeletionCase> { };

TEST_P(DeletionFromSignals, LeavesNothingBehind)
{
    auto* widget = new VelmorWidget;
    widget->setAnimated(false);
    widget->show();
    testsupport::DeleteOnSignal deleter(*widget, GetParam().Signal);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(".*"));
    GetParam().Act(*widget);
    EXPECT_TRUE(deleter.Deleted());
    // What the host had left to do is done now.
    QCoreApplication::processEvents();
    if (!deleter.Deleted())
        delete widget;
}

INSTANTIATE_TEST_SUITE_P(VelmorWidget, DeletionFromSignals,
    testing::Values(DeletionCase { "Value", "valueChanged", [](VelmorWidget& w) { w.setValue(20); } },
        DeletionCase { "NeedleMoved", "needleMoved", [](VelmorWidget& w) { w.setValue(20); } },
        DeletionCase { "NeedleArrived", "needleArrived", [](VelmorWidget& w) { w.setValue(20); } },
        DeletionCase { "Range", "rangeChanged", [](VelmorWidget& w) { w.setRange(0, 100); } },
        DeletionCase { "Body", "bodyTypeChanged", [](VelmorWidget& w) { w.setBodyType(VelmorWidget::Circle); } },
        DeletionCase { "Colours", "colorsChanged", [](VelmorWidget& w) { w.setScaleColor(Qt::yellow); } },
        DeletionCase { "RefusedAtOnce", "errorOccurred", [](VelmorWidget& w) { w.setValue(std::nan("")); } },
        DeletionCase { "RefusedByTheGauge", "errorOccurred", [](VelmorWidget& w) { w.setValueDecimals(99); } },
        DeletionCase { "HeldScaleReported", "errorOccurred",
            [](VelmorWidget& w) {
                w.setScaleMin(50);
                QCoreApplication::processEvents();
            } },
        DeletionCase { "Edited", "valueEdited",
            [](VelmorWidget& w) {
                w.setReadOnly(false);
                QTest::keyClick(&w, Qt::Key_End);
            } },
        DeletionCase { "NeedleStep", "needleArrived",
            [](VelmorWidget& w) {
                // The sweep's steps come from the gauge's own timer; the
                // widget goes as the needle comes to rest.
                w.setAnimated(true);
                QPointer<VelmorWidget> const widget(&w);
                w.setValue(30);
                gauge::TVelmor& gauge = VelmorWidgetTestAccess::Gauge(w);
                while (widget != nullptr && gauge.AnimationTimer().Enabled())
                    gauge.AnimationTimer().Tick();
            } },
        DeletionCase { "Formatter", "none",
            [](VelmorWidget& w) {
                // A formatter that deletes the widget while the gauge writes
                // its labels.
                w.setLabelFormatter([&w](double value) {
                    delete &w;
                    return QString::number(value);
                });
            } }),
    [](const testing::TestParamInfo<DeletionCase>& info) { return std::string(info.param.Name); });

}
