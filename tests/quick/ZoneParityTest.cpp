// Zones that speak, the same in VelmorWidget and VelmorGauge: zoneChanged and
// currentZone along a value's path with a hysteresis, refusals, names and
// second colours read back, the accessible description and the events that
// tell of a new zone, and the needle in the zone's colour.

#include "QuickGaugeTest.h"
#include "VelmorGauge.h"
#include "VelmorGaugeTestAccess.h"

#include "gauge/Velmor.h"

#include <velmor/VelmorWidget.h>
#include "widget/VelmorWidgetPrivate.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QAccessibleInterface>
#include <QSignalSpy>
#include <QVariantMap>

#include <cmath>
#include <functional>
#include <memory>
#include <vector>

using quicktest::QuickGauge;

namespace {

// The events assistive tools are sent, by type, while a capture lives.
class AccessibleEvents {
public:
    // Installs the handler and keeps the one it replaces, to be put back at the end. s_current is
    // set first, so an event that arrives as soon as the handler is in place finds its list.
    AccessibleEvents()
    {
        s_current = this;
        m_previous = QAccessible::installUpdateHandler([](QAccessibleEvent* event) {
            if (s_current != nullptr)
                s_current->Types.push_back(event->type());
        });
    }
    // A copy would put the previous handler back a second time and clear s_current while the first
    // capture still lives.
    AccessibleEvents(const AccessibleEvents&) = delete;
    AccessibleEvents& operator=(const AccessibleEvents&) = delete;
    // Captures must not nest: the end of an inner one clears s_current, and the outer one, though
    // its handler is back in place, then records nothing.
    ~AccessibleEvents()
    {
        QAccessible::installUpdateHandler(m_previous);
        s_current = nullptr;
    }
    int Count(QAccessible::Event type) const { return static_cast<int>(std::count(Types.begin(), Types.end(), type)); }
    std::vector<QAccessible::Event> Types;

private:
    // Qt takes the handler as a plain function pointer, so the lambda cannot capture this and
    // reaches the living capture through a static.
    static inline AccessibleEvents* s_current = nullptr;
    QAccessible::UpdateHandler m_previous = nullptr;
};

// One front end, whichever: its object, and how to give it zones.
struct TFront {
    // Not owned, and valid only while the check runs: OnBothHosts keeps the widget or item alive
    // around the call.
    QObject* Object;
    // The two hosts take different types, a list of VelmorZone and a list of maps. The checks give
    // maps, and the widget's side converts them.
    std::function<void(const QVariantList& zones)> SetZones;
    std::function<gauge::TVelmor&()> Gauge;
};

// The color2 key is left out, not set to an invalid colour, when no second colour is given, so a
// test can tell whether the item reads back a key it never received.
QVariantMap Zone(double from, double to, const char* color, const char* name, const char* color2 = nullptr)
{
    QVariantMap zone { { "from", from }, { "to", to }, { "color", QColor(color) }, { "name", QString(name) } };
    if (color2 != nullptr)
        zone.insert("color2", QColor(color2));
    return zone;
}

QList<VelmorZone> WidgetZones(const QVariantList& zones)
{
    QList<VelmorZone> list;
    for (const QVariant& entry : zones) {
        // The map must stay const: operator[] then returns an invalid QVariant for a missing key,
        // which becomes an invalid QColor for color2, where a mutable map would insert the key.
        QVariantMap const zone = entry.toMap();
        VelmorZone band { zone["from"].toDouble(), zone["to"].toDouble(), zone["color"].value<QColor>() };
        band.name = zone["name"].toString();
        band.color2 = zone["color2"].value<QColor>();
        list.append(band);
    }
    return list;
}

// Each test body runs twice through one TFront, so a difference between the hosts shows as a
// failure under that host's trace. A failed ASSERT inside a check leaves only that lambda; the
// other host is still checked.
class ZoneParity : public QuickGauge {
protected:
    // Runs check on the widget, then on the item.
    void OnBothHosts(const std::function<void(const TFront&)>& check)
    {
        {
            SCOPED_TRACE("VelmorWidget");
            auto widget = std::make_unique<VelmorWidget>();
            // Both hosts start with animation off, so the checks need not tick a timer after
            // setting a value.
            widget->setAnimated(false);
            check({ widget.get(), [&](const QVariantList& zones) { widget->setZones(WidgetZones(zones)); },
                [&]() -> gauge::TVelmor& { return VelmorWidgetTestAccess::Gauge(*widget); } });
        }
        {
            SCOPED_TRACE("VelmorGauge");
            Make("animated: false");
            check({ item.get(), [&](const QVariantList& zones) { item->setZones(zones); },
                [&]() -> gauge::TVelmor& { return Gauge(); } });
        }
    }
};

// The zones share the boundary at 45, where the hysteresis alone decides which of the two holds a
// value near it.
QVariantList const Meeting = { Zone(40, 45, "yellow", "warning"), Zone(45, 50, "red", "alarm") };

}

TEST_F(ZoneParity, ZoneChangedTellsEachNewZoneOnceAndAHoveringValueNone)
{
    OnBothHosts([](const TFront& front) {
        front.SetZones(Meeting);
        // The string form of SIGNAL is needed because the front is known only as a QObject; both
        // hosts must declare the signal with exactly this signature.
        QSignalSpy zone(front.Object, SIGNAL(zoneChanged(QString)));
        QSignalSpy hysteresis(front.Object, SIGNAL(zoneHysteresisChanged(double)));
        front.Object->setProperty("zoneHysteresis", 0.5);
        front.Object->setProperty("zoneHysteresis", 0.5);
        EXPECT_EQ(hysteresis.count(), 1);
        struct Step {
            double Value;
            const char* Zone;
            int Told;
        };
        // Hovering on the boundary tells nothing until the value is past it
        // by more than the hysteresis; leaving every zone tells "".
        for (const Step& step : std::initializer_list<Step> { { 42, "warning", 1 }, { 45.3, "warning", 1 }, { 44.7, "warning", 1 },
                 { 45.4, "warning", 1 }, { 45.6, "alarm", 2 }, { 44.8, "alarm", 2 }, { 44.4, "warning", 3 }, { 39.6, "warning", 3 },
                 { 39.4, "", 4 }, { 40.4, "", 4 }, { 40.5, "warning", 5 } }) {
            // With a hysteresis of 0.5, 45.3 and 45.4 stay in warning and 45.6, past 45.5, turns
            // to alarm. Going back, 44.8 stays and 44.4, below 44.5, returns to warning. At the
            // lower edge 39.6 stays and 39.4 leaves; from outside, 40.4 is not yet in, but 40.5
            // is.
            SCOPED_TRACE(step.Value);
            front.Object->setProperty("value", step.Value);
            EXPECT_EQ(front.Object->property("currentZone").toString(), step.Zone);
            // Told is the running total, not the count of this step. It has to hold before last()
            // is read, which needs at least one emission.
            ASSERT_EQ(zone.count(), step.Told);
            EXPECT_EQ(zone.last().at(0).toString(), step.Zone);
        }
        // A new list is judged afresh; zones of the same name are one zone.
        front.SetZones({ Zone(0, 50, "lime", "warning") });
        // The value is still 40.5, inside the new zone of the same name, so nothing is told.
        EXPECT_EQ(zone.count(), 5);
        front.SetZones({ Zone(0, 20, "lime", "") });
        // 40.5 lies outside 0 to 20, so the value leaves warning and the empty name is told.
        EXPECT_EQ(zone.count(), 6);
        EXPECT_EQ(zone.last().at(0).toString(), "");
    });
}

TEST_F(ZoneParity, ABadHysteresisOrZoneIsRefusedAndChangesNothing)
{
    OnBothHosts([](const TFront& front) {
        // Valid settings come before the spies, so that the refusals below have something to keep
        // and the signal counts start at zero.
        front.Object->setProperty("zoneHysteresis", 2.0);
        front.SetZones(Meeting);
        QSignalSpy errors(front.Object, SIGNAL(errorOccurred(QString)));
        QSignalSpy hysteresis(front.Object, SIGNAL(zoneHysteresisChanged(double)));
        const QMetaObject& meta = *front.Object->metaObject();
        // The notify signal is looked up through the property, so the test need not know its name
        // or signature on either host.
        QSignalSpy zones(front.Object, meta.property(meta.indexOfProperty("zones")).notifySignal());
        for (double const bad : { -1.0, std::nan(""), HUGE_VAL }) {
            SCOPED_TRACE(bad);
            front.Object->setProperty("zoneHysteresis", bad);
            EXPECT_EQ(front.Object->property("zoneHysteresis").toDouble(), 2.0);
        }
        ASSERT_EQ(errors.count(), 3);
        EXPECT_EQ(errors.at(0).at(0).toString(), "ZoneHysteresis -1 is out of range; it is a finite number of scale units, 0 or more");
        front.SetZones({ Zone(0, 10, "red", "a, b") });
        ASSERT_EQ(errors.count(), 4);
        EXPECT_TRUE(errors.last().at(0).toString().startsWith("The zone name 'a, b' holds a character")) << errors.last().at(0).toString().toStdString();
        // Neither count can be negative, so a sum of zero means that neither signal was emitted.
        EXPECT_EQ(hysteresis.count() + zones.count(), 0);
        EXPECT_EQ(front.Gauge().Zones().size(), 2u);
    });
}

TEST_F(ZoneParity, TheAccessibleDescriptionNamesTheZoneAndItsChangeIsSentOnce)
{
    OnBothHosts([](const TFront& front) {
        front.Object->setProperty("unit", QStringLiteral("°C"));
        front.SetZones({ Zone(80, 120, "red", "warning") });
        // The scale must reach 120 before the value is set, or 87 would be clamped to the old end
        // of the scale.
        front.Object->setProperty("scaleMax", 120.0);
        front.Object->setProperty("value", 20.0);
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(front.Object);
        ASSERT_NE(accessible, nullptr);
        // The capture starts with the value at 20, outside the zone, so the setup's own events are
        // not counted.
        AccessibleEvents events;
        front.Object->setProperty("value", 87.0);
        EXPECT_EQ(accessible->text(QAccessible::Description), "87 °C, warning");
        front.Object->setProperty("value", 90.0);
        front.Object->setProperty("value", 95.0);
        front.Object->setProperty("value", 10.0);
        EXPECT_FALSE(accessible->text(QAccessible::Description).contains("warning"));
        // The zone came and went: two events. Qt sends them only while an
        // assistive tool listens, which the offscreen platform never has.
        if (QAccessible::isActive()) {
            // One event for entering at 87 and one for leaving at 10; 90 and 95 stay inside the
            // zone and add none.
            EXPECT_EQ(events.Count(QAccessible::DescriptionChanged), 2);
        }
    });
}

TEST_F(ZoneParity, NamesAndSecondColoursReachTheGaugeAndReadBackAsGiven)
{
    OnBothHosts([](const TFront& front) {
        front.SetZones({ Zone(0, 50, "blue", "cold to hot", "red"), Zone(10, 20, "lime", "") });
        std::vector<gauge::TVelmorZone> const& zones = front.Gauge().Zones();
        ASSERT_EQ(zones.size(), 2u);
        EXPECT_EQ(zones[0].Name, "cold to hot");
        EXPECT_EQ(zones[0].Color, classlib::clBlue);
        EXPECT_EQ(zones[0].Color2, std::optional<classlib::TColor>(classlib::clRed));
        // A zone given without a second colour must arrive as no colour at all, not as some
        // default one.
        EXPECT_EQ(zones[1].Color2, std::nullopt);
        QVariant const readBack = front.Object->property("zones");
        // canConvert tells only that a conversion exists, not what is stored, so the type is
        // compared too and a list of maps goes to the other branch.
        if (readBack.canConvert<QList<VelmorZone>>() && readBack.typeId() != QMetaType::QVariantList) {
            QList<VelmorZone> const list = readBack.value<QList<VelmorZone>>();
            EXPECT_EQ(list, WidgetZones({ Zone(0, 50, "blue", "cold to hot", "red"), Zone(10, 20, "lime", "") }));
        } else {
            QVariantList const list = readBack.toList();
            ASSERT_EQ(list.size(), 2);
            EXPECT_EQ(list[0].toMap()["name"].toString(), "cold to hot");
            EXPECT_EQ(list[0].toMap()["color2"].value<QColor>(), QColor("red"));
            // A band without them reads back as before.
            EXPECT_FALSE(list[1].toMap().contains("name"));
            EXPECT_FALSE(list[1].toMap().contains("color2"));
        }
        QSignalSpy coloring(front.Object, SIGNAL(zoneColoringChanged(bool)));
        front.Object->setProperty("zoneColoring", true);
        front.Object->setProperty("zoneColoring", true);
        // The second assignment repeats the first and must not emit again.
        EXPECT_EQ(coloring.count(), 1);
        EXPECT_TRUE(front.Gauge().ZoneColoring());
    });
}
