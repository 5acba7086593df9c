// Extra needles and needle styles, the same in VelmorWidget and VelmorGauge:
// the needles reach the gauge (held to the scale, in device pixels), a
// needle's own signal carries its index, refusals change nothing, and the
// main needle's style, colours and picture reach the gauge.

#include "QuickGaugeTest.h"
#include "VelmorGauge.h"
#include "VelmorGaugeTestAccess.h"

#include "gauge/Velmor.h"

#include <velmor/VelmorWidget.h>
#include "widget/VelmorWidgetPrivate.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QSignalSpy>
#include <QVariantMap>

#include <cmath>
#include <functional>
#include <memory>

using quicktest::QuickGauge;

namespace {

// One front end, whichever: its object, how to give it needles (as QML's
// maps) and move one, and its gauge.
struct TFront {
    // Reached through its meta-object alone, by property and signal names, so one check can run on
    // a widget and on a Quick item that share no closer base.
    QObject* Object;
    // Takes the list as QML would write it. The item gets it unchanged, the widget gets what
    // WidgetNeedles makes of it.
    std::function<void(const QVariantList& needles)> SetNeedles;
    std::function<void(int index, double value)> SetNeedleValue;
    // This and the other functions capture the host by reference, so a TFront may be used only
    // while the check it was passed to runs.
    std::function<gauge::TVelmor&()> Gauge;
};

// Turns QML's needle maps into the widget's records. A key that is absent reads as an invalid
// QVariant, which converts to 0 or to an invalid QColor: { value: 20, color: red } becomes length
// 0, width 0 and style 0.
QList<VelmorNeedle> WidgetNeedles(const QVariantList& needles)
{
    QList<VelmorNeedle> list;
    for (const QVariant& entry : needles) {
        // Being const, the map's [] gives a default for an absent key instead of inserting one.
        QVariantMap const needle = entry.toMap();
        list.append({ needle["value"].toDouble(), needle["color"].value<QColor>(), needle["length"].toInt(), needle["width"].toInt(),
            needle["style"].toInt() });
    }
    return list;
}

// Runs one check against both front ends, so that a difference between them fails under the name
// of the host that has it.
class NeedleParity : public QuickGauge {
protected:
    // Runs check on the widget, then on the item.
    void OnBothHosts(const std::function<void(const TFront&)>& check)
    {
        {
            SCOPED_TRACE("VelmorWidget");
            auto widget = std::make_unique<VelmorWidget>();
            // The same size as Make gives the item by default; the checks divide the gauge's size
            // by this 200 to get the pixel ratio.
            widget->resize(200, 200);
            // Without animation a new value takes effect without timer ticks, so a check can read
            // the gauge straight after a setter.
            widget->setAnimated(false);
            check({ widget.get(), [&](const QVariantList& needles) { widget->setNeedles(WidgetNeedles(needles)); },
                [&](int index, double value) { widget->setNeedleValue(index, value); },
                [&]() -> gauge::TVelmor& { return VelmorWidgetTestAccess::Gauge(*widget); } });
        }
        {
            SCOPED_TRACE("VelmorGauge");
            Make("animated: false");
            check({ item.get(), [&](const QVariantList& needles) { item->setNeedles(needles); },
                [&](int index, double value) { item->setNeedleValue(index, value); },
                [&]() -> gauge::TVelmor& { return Gauge(); } });
        }
    }
};

// Between them the three leave out each optional key at least once, and two values lie outside the
// default scale of 0 to 50: 80 above it and -5 below.
QVariantList const Three = {
    QVariantMap { { "value", 20 }, { "color", QColor("red") } },
    QVariantMap { { "value", 80 }, { "length", 40 }, { "width", 3 }, { "style", 1 } },
    QVariantMap { { "value", -5 }, { "style", 3 } },
};

}

// Follows one list from the setter to the gauge, then a single needle's move, a repeated value and
// a narrower scale, counting both signals on the way.
TEST_F(NeedleParity, NeedlesReachTheGaugeAndEachTellsItsIndex)
{
    OnBothHosts([](const TFront& front) {
        const QMetaObject& meta = *front.Object->metaObject();
        // The notify signal is found through the property, so the test need not know its signature
        // in either class.
        QSignalSpy needles(front.Object, meta.property(meta.indexOfProperty("needles")).notifySignal());
        QSignalSpy moved(front.Object, SIGNAL(needleValueChanged(int, double)));
        front.SetNeedles(Three);
        EXPECT_EQ(needles.count(), 1);
        // Setting the whole list tells of the list only, even though 80 and -5 were held to other
        // values.
        EXPECT_EQ(moved.count(), 0);
        gauge::TVelmor& velmor = front.Gauge();
        // Device pixels for each logical one. On a screen with ratio 2 the gauge is 400 pixels
        // wide, so length 40 is expected as 80 and width 3 as 6.
        double const ratio = velmor.Size() / 200.0;
        // Colours hold red in the lowest byte, so red is 0x0000FF. The values are the held ones,
        // 80 as 50 and -5 as 0, and a needle without a colour has clNone.
        std::vector<gauge::TVelmorNeedle> const expected {
            { 20, 0x0000FF },
            { 50, gauge::clNone, static_cast<int>(std::lround(40 * ratio)), static_cast<int>(std::lround(3 * ratio)), gauge::nsLine },
            { 0, gauge::clNone, 0, 0, gauge::nsArrow },
        };
        EXPECT_EQ(velmor.Needles(), expected);
        // Needle 1 is held at the end of the scale, so its angle is the full sweep.
        EXPECT_EQ(velmor.ExtraNeedleDegrees(1), velmor.Sweep());

        front.SetNeedleValue(2, 25);
        ASSERT_EQ(moved.count(), 1);
        EXPECT_EQ(moved.at(0).at(0).toInt(), 2);
        EXPECT_EQ(moved.at(0).at(1).toDouble(), 25);
        // One needle's move also changes the list property, so the list's signal comes a second
        // time.
        EXPECT_EQ(needles.count(), 2);
        EXPECT_EQ(velmor.Needles()[2].Value, 25);
        // The same value again is no news.
        front.SetNeedleValue(2, 25);
        EXPECT_EQ(moved.count(), 1);
        // A new scale holds each needle to it, and tells those it moved.
        front.Object->setProperty("scaleMax", 30.0);
        // Only needle 1 lies above 30; those at 20 and 25 stay where they are, so a single signal
        // joins the earlier one.
        ASSERT_EQ(moved.count(), 2);
        EXPECT_EQ(moved.at(1).at(0).toInt(), 1);
        EXPECT_EQ(moved.at(1).at(1).toDouble(), 30);
        EXPECT_EQ(velmor.Needles()[1].Value, 30);
    });
}

// Seven refused calls must give one error each, at once, and leave the list, the signals and the
// main needle's style as they were.
TEST_F(NeedleParity, BadNeedlesAreRefusedAndChangeNothing)
{
    OnBothHosts([](const TFront& front) {
        // Set before the spies exist, so that their counts hold only what the refused calls cause.
        front.SetNeedles(Three);
        QSignalSpy errors(front.Object, SIGNAL(errorOccurred(QString)));
        QSignalSpy moved(front.Object, SIGNAL(needleValueChanged(int, double)));
        const QMetaObject& meta = *front.Object->metaObject();
        QSignalSpy needles(front.Object, meta.property(meta.indexOfProperty("needles")).notifySignal());
        // A copy, since a reference would follow the gauge's list and compare equal to itself.
        std::vector<gauge::TVelmorNeedle> const before = front.Gauge().Needles();
        front.SetNeedleValue(3, 10);
        front.SetNeedleValue(-1, 10);
        // Messages about a needle's content count from 1, so index 0 is reported as needle 1; the
        // out-of-range message gives the index as passed.
        front.SetNeedleValue(0, std::nan(""));
        // The first entry is good and the second infinite. The list is taken whole or not at all,
        // so the good one must not get through either.
        front.SetNeedles({ QVariantMap { { "value", 1 } }, QVariantMap { { "value", HUGE_VAL } } });
        // One more than the 16 allowed.
        front.SetNeedles(QVariantList(17, QVariantMap { { "value", 1 } }));
        front.SetNeedles({ QVariantMap { { "value", 1 }, { "style", 7 } } });
        front.Object->setProperty("needleStyle", 9);
        // Fatal on a mismatch, because the lines below index into the recorded errors.
        ASSERT_EQ(errors.count(), 7);
        EXPECT_EQ(errors.at(0).at(0).toString(), "Needle index 3 is out of range; the gauge has 3 extra needles");
        EXPECT_EQ(errors.at(2).at(0).toString(), "Needle 1: the value must be a finite number");
        EXPECT_EQ(errors.at(3).at(0).toString(), "Needle 2: the value must be a finite number");
        EXPECT_EQ(errors.at(4).at(0).toString(), "17 needles are too many; a gauge takes at most 16 besides its main needle");
        EXPECT_EQ(errors.at(5).at(0).toString(), "Needle 1: 7 is not a needle style");
        // Counts cannot be negative, so a sum of 0 means that neither signal came.
        EXPECT_EQ(moved.count() + needles.count(), 0);
        EXPECT_EQ(front.Gauge().Needles(), before);
        EXPECT_EQ(front.Gauge().NeedleStyle(), gauge::nsTriangle);
    });
}

TEST_F(NeedleParity, TheMainNeedlesStyleColoursAndPictureReachTheGauge)
{
    OnBothHosts([](const TFront& front) {
        gauge::TVelmor& velmor = front.Gauge();
        front.Object->setProperty("needleStyle", 3);
        front.Object->setProperty("needleColor", QColor("blue"));
        front.Object->setProperty("hubColor", QColor("yellow"));
        EXPECT_EQ(velmor.NeedleStyle(), gauge::nsArrow);
        // Blue sits in the high byte here, and yellow, red with green, is 0x00FFFF.
        EXPECT_EQ(velmor.NeedleColor(), 0xFF0000);
        EXPECT_EQ(velmor.HubColor(), 0x00FFFF);
        // Invalid colours bring the classic ones back.
        front.Object->setProperty("needleColor", QColor());
        front.Object->setProperty("hubColor", QColor());
        EXPECT_EQ(velmor.NeedleColor(), gauge::clNone);
        EXPECT_EQ(velmor.HubColor(), gauge::clNone);
        // A picture is drawn once its pivot lies in it, in either order.
        QImage picture(4, 10, QImage::Format_ARGB32);
        picture.fill(QColor(10, 20, 30, 255));
        front.Object->setProperty("needleImage", picture);
        EXPECT_TRUE(velmor.NeedleImage().Empty());
        front.Object->setProperty("needlePivot", QPointF(2, 8));
        ASSERT_FALSE(velmor.NeedleImage().Empty());
        EXPECT_EQ(velmor.NeedleImage().Width, 4);
        EXPECT_EQ(velmor.NeedleImage().PivotY, 8);
        // Picture pixels are ordered otherwise than the colours above: alpha on top, then red,
        // green and blue, so 10, 20, 30 gives 0A, 14, 1E.
        EXPECT_EQ(velmor.NeedleImage().Pixels.front(), 0xFF0A141Eu);
    });
}
