// The scale's type and the labels' own step, the same in VelmorWidget and
// VelmorGauge: each new setting told once, refusals that warn and change
// nothing, a logarithmic scale held until its limits allow it, in either
// order, and pointer input on the logarithmic map.

#include "QuickGaugeTest.h"
#include "VelmorGauge.h"
#include "VelmorGaugeTestAccess.h"

#include "gauge/Velmor.h"

#include <velmor/VelmorWidget.h>
#include "widget/VelmorWidgetPrivate.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QMetaMethod>
#include <QSignalSpy>
#include <QTest>

#include <functional>
#include <memory>
#include <string>

using quicktest::QuickGauge;

namespace {

// One front end, whichever: its object and its gauge.
struct TFront {
    QObject* Object;
    // Fetches the gauge behind the front end, so a check can compare what a property reports with
    // what is really drawn.
    std::function<gauge::TVelmor&()> Gauge;
};

// The object's signal of that name, whichever class declares its argument.
QMetaMethod SignalNamed(const QObject& object, const char* name)
{
    // SIGNAL() needs the exact argument types, which may differ between the two classes, so the
    // search goes by name alone and returns the first match. With no match the method is invalid,
    // a spy on it records nothing, and the expected count of 1 fails.
    QMetaObject const* meta = object.metaObject();
    // Starts at 0 rather than at the class's own offset, so inherited signals are found too.
    for (int i = 0; i < meta->methodCount(); ++i) {
        if (meta->method(i).methodType() == QMetaMethod::Signal && meta->method(i).name() == name)
            return meta->method(i);
    }
    return {};
}

// Gives each check a fresh, unanimated widget and then a fresh item, both on the default scale of
// 0 to 50.
class ScaleParity : public QuickGauge {
protected:
    void OnBothHosts(const std::function<void(const TFront&)>& check)
    {
        {
            SCOPED_TRACE("VelmorWidget");
            auto widget = std::make_unique<VelmorWidget>();
            widget->setAnimated(false);
            check({ widget.get(), [&]() -> gauge::TVelmor& { return VelmorWidgetTestAccess::Gauge(*widget); } });
        }
        {
            SCOPED_TRACE("VelmorGauge");
            Make("animated: false");
            check({ item.get(), [&]() -> gauge::TVelmor& { return Gauge(); } });
        }
    }
};

}

// Writes each setting twice and expects one signal, then writes a bad value and expects an error
// with the old setting kept. The error count runs on through the whole check, so each total
// includes the earlier refusals.
TEST_F(ScaleParity, EachSettingIsToldOnceAndRefusalsChangeNothing)
{
    OnBothHosts([](const TFront& front) {
        QObject& object = *front.Object;
        QSignalSpy type(&object, SignalNamed(object, "scaleTypeChanged"));
        QSignalSpy step(&object, SIGNAL(labelStepChanged(double)));
        QSignalSpy errors(&object, SIGNAL(errorOccurred(QString)));
        object.setProperty("labelStep", 25.0);
        object.setProperty("labelStep", 25.0);
        EXPECT_EQ(step.count(), 1);
        EXPECT_EQ(front.Gauge().LabelStep(), 25);
        // Refused at once: what no other setting makes good, and too many
        // labels.
        for (double const refused : { -1.0, qQNaN(), 0.001 }) {
            // An expected message is used up by one warning, so it is announced anew before each
            // write. A step of 0.001 on a scale of 0 to 50 would ask for some 50000 labels.
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression("LabelStep"));
            object.setProperty("labelStep", refused);
        }
        EXPECT_EQ(errors.count(), 3);
        EXPECT_EQ(object.property("labelStep").toDouble(), 25);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Unknown scale type 7"));
        object.setProperty("scaleType", 7);
        EXPECT_EQ(errors.count(), 4);
        object.setProperty("labelStep", 0.0);
        // The limits go in before the type, so the logarithmic scale can be drawn as soon as it is
        // asked for.
        object.setProperty("scaleMin", 1.0);
        object.setProperty("scaleMax", 1000.0);
        object.setProperty("scaleType", 1);
        object.setProperty("scaleType", 1);
        EXPECT_EQ(type.count(), 1);
        EXPECT_EQ(front.Gauge().ScaleType(), gauge::stLogarithmic);
        object.setProperty("value", 10.0);
        // On 1 to 1000 the value 10 is one decade of three, a third of the 270 degree sweep; a
        // linear scale would put it near 2 degrees.
        EXPECT_EQ(front.Gauge().NeedleDegrees(), 90);
        EXPECT_EQ(errors.count(), 4);
        QSignalSpy orientation(&object, SignalNamed(object, "labelOrientationChanged"));
        object.setProperty("labelOrientation", 1);
        object.setProperty("labelOrientation", 1);
        EXPECT_EQ(orientation.count(), 1);
        EXPECT_EQ(front.Gauge().LabelOrientation(), gauge::loAlongArc);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Unknown label orientation 2"));
        object.setProperty("labelOrientation", 2);
        EXPECT_EQ(errors.count(), 5);
        EXPECT_EQ(front.Gauge().LabelOrientation(), gauge::loAlongArc);
        for (const char* placement : { "tickPlacement", "labelPlacement" }) {
            SCOPED_TRACE(placement);
            // Both properties name their signal after themselves, so tickPlacement is watched
            // through tickPlacementChanged.
            QSignalSpy moved(&object, SignalNamed(object, (std::string(placement) + "Changed").c_str()));
            object.setProperty(placement, 1);
            object.setProperty(placement, 1);
            EXPECT_EQ(moved.count(), 1);
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression("placement -1"));
            object.setProperty(placement, -1);
            EXPECT_EQ(object.property(placement).toInt(), 1);
        }
        // The five from before and one for each placement.
        EXPECT_EQ(errors.count(), 7);
        EXPECT_EQ(front.Gauge().TickPlacement(), gauge::tpOutside);
        EXPECT_EQ(front.Gauge().LabelPlacement(), gauge::lpOutside);
    });
}

// A held setting lives in two places: the property reports what was asked, while the gauge keeps
// the last scale it could draw. The check compares the two while limits and type arrive, and again
// when a limit goes bad.
TEST_F(ScaleParity, ALogarithmicScaleWaitsForLimitsAboveZeroAndIsToldIfTheyNeverCome)
{
    OnBothHosts([](const TFront& front) {
        QObject& object = *front.Object;
        QSignalSpy errors(&object, SIGNAL(errorOccurred(QString)));
        // The type first, on the default scale from 0: held, not refused.
        object.setProperty("scaleType", 1);
        EXPECT_EQ(object.property("scaleType").toInt(), 1);
        // The default minimum is 0, which has no logarithm, so the gauge stays linear for now.
        EXPECT_EQ(front.Gauge().ScaleType(), gauge::stLinear);
        object.setProperty("scaleMin", 0.1);
        object.setProperty("scaleMax", 100.0);
        EXPECT_EQ(front.Gauge().ScaleType(), gauge::stLogarithmic);
        // A held scale is reported from the event loop, so only after this does a count of 0 show
        // that the earlier wait left no complaint.
        QCoreApplication::processEvents();
        EXPECT_EQ(errors.count(), 0);
        // A limit of 0 later is held and told once control returns.
        object.setProperty("scaleMin", 0.0);
        // The gauge still draws from 0.1, though 0 was asked for.
        EXPECT_EQ(front.Gauge().ScaleMin(), 0.1);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("A logarithmic scale needs limits above 0; ScaleMin is 0"));
        QCoreApplication::processEvents();
        EXPECT_EQ(errors.count(), 1);
        // Linear again, the held limit can be drawn.
        object.setProperty("scaleType", 0);
        // The 0 was kept while it could not be drawn, and takes effect here without being set
        // again.
        EXPECT_EQ(front.Gauge().ScaleMin(), 0);
        EXPECT_EQ(front.Gauge().ScaleType(), gauge::stLinear);
    });
}

// An equal list is no change, and one bad entry refuses the whole list, leaving the earlier texts
// in place.
TEST_F(ScaleParity, ChosenLabelTextsAreWrittenAndABadOneRefusesTheList)
{
    OnBothHosts([](const TFront& front) {
        QObject& object = *front.Object;
        // The two hosts store the property as different types, so the helper below has to know
        // which form to build.
        bool const widget = qobject_cast<VelmorWidget*>(&object) != nullptr;
        // The widget takes VelmorLabel records, the item a list of maps.
        auto const labels = [&](std::initializer_list<std::pair<double, const char*>> entries) {
            QList<VelmorLabel> records;
            QVariantList maps;
            for (const auto& [value, text] : entries) {
                records.append({ value, QString::fromUtf8(text) });
                maps.append(QVariantMap { { "value", value }, { "text", QString::fromUtf8(text) } });
            }
            // Both forms are built from the same entries, and the host's own is returned, which
            // also lets the property be compared as it reads back.
            return widget ? QVariant::fromValue(records) : QVariant(maps);
        };
        QSignalSpy changed(&object, SignalNamed(object, "labelTextsChanged"));
        QSignalSpy errors(&object, SIGNAL(errorOccurred(QString)));
        object.setProperty("labelTexts", labels({ { 0, "cold" }, { 50, "hot" } }));
        object.setProperty("labelTexts", labels({ { 0, "cold" }, { 50, "hot" } }));
        EXPECT_EQ(changed.count(), 1);
        EXPECT_EQ(front.Gauge().LabelTexts(), (std::vector<gauge::TVelmorLabel> { { 0, "cold" }, { 50, "hot" } }));
        EXPECT_EQ(object.property("labelTexts"), labels({ { 0, "cold" }, { 50, "hot" } }));
        // Three reasons for refusal: a value that is not a number, here after a good entry, a
        // comma in the text, and an empty text.
        for (const auto& refused : { labels({ { 1, "a" }, { qQNaN(), "b" } }), labels({ { 1, "a,b" } }), labels({ { 1, "" } }) }) {
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Label text"));
            object.setProperty("labelTexts", refused);
        }
        EXPECT_EQ(errors.count(), 3);
        EXPECT_EQ(changed.count(), 1);
        EXPECT_EQ(front.Gauge().LabelTexts().size(), 2u);
    });
}

// The first document asks for the type while the minimum is still 0, the second gives a value of
// 100 while the scale still ends at 50. Neither may report an error or lose a setting on the way.
TEST_F(QuickGauge, ALogarithmicDocumentReachesTheSameScaleInEitherOrder)
{
    for (const char* settings : { "scaleType: VelmorGauge.Logarithmic; scaleMin: 1; scaleMax: 1000; value: 100",
             "value: 100; scaleMax: 1000; scaleMin: 1; scaleType: VelmorGauge.Logarithmic" }) {
        SCOPED_TRACE(settings);
        window.hide();
        Make(QByteArray("property int errors: 0; onErrorOccurred: errors += 1; animated: false; ") + settings);
        // Gives a report of a held scale its chance to arrive before the errors are counted.
        QCoreApplication::processEvents();
        EXPECT_EQ(item->property("errors").toInt(), 0);
        EXPECT_EQ(Gauge().ScaleType(), gauge::stLogarithmic);
        EXPECT_EQ(Gauge().ScaleMin(), 1);
        // 100 is two decades of three on 1 to 1000, so 180 of 270 degrees; it also shows that the
        // value was not cut to the default maximum of 50.
        EXPECT_EQ(Gauge().NeedleDegrees(), 180);
    }
}
