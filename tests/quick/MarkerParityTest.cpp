// The markers, the same in VelmorWidget and VelmorGauge: the target value with
// its reset and hasTargetValue, a press near the target mark that drags the
// target (targetEdited, no valueEdited) and one elsewhere that sets the
// value, and the refusals of the marker settings.

#include "QuickGaugeTest.h"
#include "VelmorGauge.h"
#include "VelmorGaugeTestAccess.h"

#include "gauge/Velmor.h"

#include <velmor/VelmorWidget.h>
#include "widget/VelmorWidgetPrivate.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMetaProperty>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>

using quicktest::QuickGauge;

namespace {

// One front end, whichever: its object, its gauge, and a pointer's press,
// drag and release at a point of it.
struct TFront {
    // The object and the functions are good only while OnBothHosts runs the check, as the widget
    // or the item is destroyed right after it.
    QObject* Object;
    std::function<gauge::TVelmor&()> Gauge;
    std::function<void(QPoint)> Press, Drag, Release;
};

void Reset(QObject* object, const char* name)
{
    // An unknown name gives an invalid property whose reset returns false, so a misspelt name
    // fails here. The assertion leaves this function only, and the calling test goes on.
    QMetaObject const* meta = object->metaObject();
    ASSERT_TRUE(meta->property(meta->indexOfProperty(name)).reset(object)) << name;
}

// The point at a position along the 270-degree scale of a 200-pixel gauge, at
// radius from the pivot.
QPoint PointAt(double position, double radius)
{
    // The scale starts at 135 degrees and the pivot is (100, 100). Position 54 at radius 95 is 189
    // degrees, which rounds to the pixel (6, 85); position 135 at radius 60 is straight up, at
    // (100, 40).
    double const angle = (135 + position) * M_PI / 180;
    return { static_cast<int>(std::lround(100 + radius * std::cos(angle))), static_cast<int>(std::lround(100 + radius * std::sin(angle))) };
}

// Built on the QML fixture for its window, item and Make; the widget is made locally, so one test
// body can run on both through TFront.
class MarkerParity : public QuickGauge {
protected:
    // Runs check on the widget, then on the item, each 200 pixels square,
    // jumping to each value, and set by the user.
    void OnBothHosts(const std::function<void(const TFront&)>& check)
    {
        {
            // The trace names the host in a failure, since the same check runs twice from the same
            // lines.
            SCOPED_TRACE("VelmorWidget");
            auto widget = std::make_unique<VelmorWidget>();
            widget->setAnimated(false);
            widget->setReadOnly(false);
            widget->resize(200, 200);
            widget->show();
            // The lambdas hold this plain pointer; the widget lives to the end of the block, past
            // the check that calls them.
            VelmorWidget* const w = widget.get();
            auto const send = [w](QEvent::Type type, QPoint point, Qt::MouseButtons buttons) {
                // The buttons argument is the state after the event: the left button for a press,
                // none for a release.
                QMouseEvent event(type, point, w->mapToGlobal(point), Qt::LeftButton, buttons, Qt::NoModifier);
                QApplication::sendEvent(w, &event);
            };
            check({ w, [w]() -> gauge::TVelmor& { return VelmorWidgetTestAccess::Gauge(*w); },
                [send](QPoint p) { send(QEvent::MouseButtonPress, p, Qt::LeftButton); },
                [send, w](QPoint p) {
                    // A move is caused by no button, but the left one is still held, which is what
                    // makes it a drag; send would name the left button as its cause.
                    QMouseEvent event(QEvent::MouseMove, p, w->mapToGlobal(p), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
                    QApplication::sendEvent(w, &event);
                },
                [send](QPoint p) { send(QEvent::MouseButtonRelease, p, Qt::NoButton); } });
        }
        {
            SCOPED_TRACE("VelmorGauge");
            Make("animated: false; readOnly: false");
            // The mouse events go to the window, which hands them to the item, so they take Qt
            // Quick's own delivery path.
            check({ item.get(), [this]() -> gauge::TVelmor& { return Gauge(); },
                [this](QPoint p) { QTest::mousePress(&window, Qt::LeftButton, {}, p); },
                [this](QPoint p) { QTest::mouseMove(&window, p); },
                [this](QPoint p) { QTest::mouseRelease(&window, Qt::LeftButton, {}, p); } });
            window.hide();
            item.reset();
        }
    }
};

}

TEST_F(MarkerParity, TheTargetValueIsSetResetAndRefusedAsAQtPropertyIs)
{
    OnBothHosts([](const TFront& front) {
        QObject* const o = front.Object;
        // An unset target reads as 0, which is also a possible target, so hasTargetValue is what
        // tells the two apart.
        EXPECT_FALSE(o->property("hasTargetValue").toBool());
        EXPECT_EQ(o->property("targetValue").toDouble(), 0);
        // The signal is named by its text because the object is known here only as a QObject; both
        // classes must therefore spell it the same.
        QSignalSpy changed(o, SIGNAL(targetValueChanged(double)));
        QSignalSpy errors(o, SIGNAL(errorOccurred(QString)));
        o->setProperty("targetValue", 30.0);
        // Setting the same value again must not signal, hence the single change below.
        o->setProperty("targetValue", 30.0);
        ASSERT_EQ(changed.count(), 1);
        EXPECT_EQ(changed.last().first().toDouble(), 30);
        EXPECT_TRUE(o->property("hasTargetValue").toBool());
        EXPECT_EQ(front.Gauge().TargetValue(), 30);
        // A refused value is reported through errorOccurred and leaves the old target of 30 in
        // place.
        o->setProperty("targetValue", std::numeric_limits<double>::quiet_NaN());
        ASSERT_EQ(errors.count(), 1);
        EXPECT_EQ(errors.last().first().toString(), "The target value must be a finite number; reset it to take the mark away");
        EXPECT_EQ(o->property("targetValue").toDouble(), 30);
        Reset(o, "targetValue");
        // The second change is the reset; the refused value in between added none.
        EXPECT_EQ(changed.count(), 2);
        EXPECT_FALSE(o->property("hasTargetValue").toBool());
        EXPECT_FALSE(front.Gauge().TargetValue());
        // The progress origin resets to the scale's start alike.
        o->setProperty("progressOrigin", 25.0);
        EXPECT_EQ(front.Gauge().ProgressOrigin(), 25);
        EXPECT_TRUE(o->property("hasProgressOrigin").toBool());
        Reset(o, "progressOrigin");
        EXPECT_FALSE(front.Gauge().ProgressOrigin());
        EXPECT_FALSE(o->property("hasProgressOrigin").toBool());
        EXPECT_EQ(o->property("progressOrigin").toDouble(), 0);
    });
}

TEST_F(MarkerParity, APressNearTheTargetMarkDragsTheTargetAndOneElsewhereTheValue)
{
    OnBothHosts([](const TFront& front) {
        QObject* const o = front.Object;
        // These tests rely on 270 degrees standing for 50 units, or 5.4 degrees a unit. The value
        // is then at position 108 and the target at 162, so a press on the target's mark is well
        // away from the value's needle.
        o->setProperty("value", 20.0);
        o->setProperty("targetValue", 30.0);
        QSignalSpy targetEdited(o, SIGNAL(targetEdited(double)));
        QSignalSpy valueEdited(o, SIGNAL(valueEdited(double)));
        classlib::TRect mark = front.Gauge().TargetMarkBounds();
        // An empty rectangle would put the press below at a point that has nothing to do with the
        // mark. The assertion leaves the lambda, so the other host is still checked.
        ASSERT_GT(mark.Width(), 0);
        QPoint const onMark((mark.Left + mark.Right) / 2, (mark.Top + mark.Bottom) / 2);
        // Dragged from its mark to the angle of 10 (54 degrees along).
        front.Press(onMark);
        front.Drag(PointAt(40, 95));
        front.Drag(PointAt(54, 95));
        front.Release(PointAt(54, 95));
        EXPECT_EQ(o->property("targetValue").toDouble(), 10);
        // One edit for each of the two moves; the release comes at the last move's point and adds
        // none.
        ASSERT_EQ(targetEdited.count(), 2);
        EXPECT_EQ(targetEdited.last().first().toDouble(), 10);
        EXPECT_EQ(valueEdited.count(), 0);
        EXPECT_EQ(o->property("value").toDouble(), 20);
        // A press away from the mark sets the value, as ever.
        front.Press(PointAt(135, 60));
        front.Release(PointAt(135, 60));
        // Position 135 is halfway along the sweep, and 135 / 5.4 is 25.
        EXPECT_EQ(o->property("value").toDouble(), 25);
        EXPECT_EQ(valueEdited.count(), 1);
        EXPECT_EQ(targetEdited.count(), 2);
        EXPECT_EQ(o->property("targetValue").toDouble(), 10);
        // Read-only, a press on the mark moves nothing.
        o->setProperty("readOnly", true);
        // The target has moved from 30 to 10, so the mark's bounds must be read again, or the
        // press would miss it.
        mark = front.Gauge().TargetMarkBounds();
        front.Press(QPoint((mark.Left + mark.Right) / 2, (mark.Top + mark.Bottom) / 2));
        // Position 200 is about 37 on the scale, so a drag that took effect would show clearly
        // against the 10 expected.
        front.Drag(PointAt(200, 95));
        front.Release(PointAt(200, 95));
        EXPECT_EQ(o->property("targetValue").toDouble(), 10);
        EXPECT_EQ(targetEdited.count(), 2);
    });
}

TEST_F(MarkerParity, MarkerSettingsRefuseWhatTheGaugeCannotShowAndTellEachChangeOnce)
{
    OnBothHosts([](const TFront& front) {
        QObject* const o = front.Object;
        QSignalSpy errors(o, SIGNAL(errorOccurred(QString)));
        struct Case {
            const char* Name;
            QVariant Value;
            const char* Message;
        };
        // The integer cases lie one step outside their limits, so they test the limits themselves;
        // the messages are compared word for word.
        for (const Case& c : { Case { "peakHoldTime", -1, "PeakHoldTime -1 is out of range; it is 0 (until ResetPeaks) to 600000 milliseconds" },
                 Case { "historySeconds", 3601, "HistorySeconds 3601 is out of range; it is 0 (off) to 3600 seconds" },
                 Case { "progressWidth", -1, "The progress width must be 0 to 4096 pixels" },
                 Case { "progressOrigin", std::numeric_limits<double>::infinity(),
                     "The progress origin must be a finite number; reset it to start at the scale's start" } }) {
            // Read before the attempt, so that the check holds whatever the setting's default is.
            QVariant const before = o->property(c.Name);
            o->setProperty(c.Name, c.Value);
            // The spy gathers errors over all the cases, and this guards last() against an empty
            // list. A case that reported nothing would find the message of the case before, which
            // differs from its own.
            ASSERT_GE(errors.count(), 1) << c.Name;
            EXPECT_EQ(errors.last().first().toString(), c.Message);
            // Comparing as text serves the integer and the floating-point settings alike.
            EXPECT_EQ(o->property(c.Name).toString(), before.toString()) << c.Name;
        }
        struct Setting {
            const char* Name;
            QVariant Value;
            const char* Signal;
        };
        // Each value must differ from the setting's default, or the first assignment would change
        // nothing and send no signal.
        for (const Setting& s : { Setting { "peakHold", true, SIGNAL(peakHoldChanged(bool)) },
                 Setting { "peakHoldTime", 500, SIGNAL(peakHoldTimeChanged(int)) },
                 Setting { "historySeconds", 30, SIGNAL(historySecondsChanged(int)) },
                 Setting { "progressArc", true, SIGNAL(progressArcChanged(bool)) },
                 Setting { "progressWidth", 6, SIGNAL(progressWidthChanged(int)) },
                 Setting { "progressColor", QColor(Qt::magenta), SIGNAL(progressColorChanged(QColor)) },
                 Setting { "targetColor", QColor(Qt::darkGreen), SIGNAL(targetColorChanged(QColor)) } }) {
            // A new spy for each setting counts from zero, so the second, equal assignment would
            // show as a count of 2.
            QSignalSpy spy(o, s.Signal);
            o->setProperty(s.Name, s.Value);
            o->setProperty(s.Name, s.Value);
            EXPECT_EQ(spy.count(), 1) << s.Name;
        }
        // The gauge draws them: the width in its device pixels, the colours
        // as its own.
        EXPECT_EQ(front.Gauge().ProgressWidth(), 6);
        EXPECT_EQ(front.Gauge().HistorySeconds(), 30);
        // Magenta has full red and blue and no green, so it is the same number whichever of red
        // and blue comes first.
        EXPECT_EQ(front.Gauge().ProgressColor(), classlib::clFuchsia);
        // Dark green fills only the middle byte, so this number too does not depend on the order
        // of red and blue.
        EXPECT_EQ(front.Gauge().TargetColor(), classlib::TColor(0x008000));
    });
}
