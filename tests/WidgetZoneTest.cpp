// VelmorWidget's zones that speak: the bands a program wrote before names
// and second colours still mean one colour and no name, the accessible
// description names the zone unless the program wrote its own, the user's
// input tells of a new zone, and the needle takes the zone's colour.

#include "widget/VelmorWidgetPrivate.h"

#include "gauge/VelmorGeometry.h"

#include <velmor/VelmorWidget.h>

#include <gtest/gtest.h>

#include <QAccessible>
#include <QAccessibleInterface>
#include <QImage>
#include <QSignalSpy>
#include <QTest>

#include <cmath>
#include <memory>

namespace {

std::unique_ptr<VelmorWidget> ZonedGauge()
{
    auto widget = std::make_unique<VelmorWidget>();
    widget->setLocale(QLocale::c());
    widget->show();
    widget->setAnimated(false);
    widget->setRange(0, 120);
    widget->setUnit(QStringLiteral("°C"));
    widget->setZones({ VelmorZone { 80, 100, Qt::yellow }, VelmorZone { 100, 120, Qt::red, 6 } });
    return widget;
}

}

TEST(VelmorWidgetZones, BandsWrittenAsBeforeHaveOneColourAndNoName)
{
    auto widget = ZonedGauge();
    for (const VelmorZone& zone : widget->zones()) {
        EXPECT_TRUE(zone.name.isEmpty());
        EXPECT_FALSE(zone.color2.isValid());
    }
    for (const gauge::TVelmorZone& zone : VelmorWidgetTestAccess::Gauge(*widget).Zones()) {
        EXPECT_TRUE(zone.Name.empty());
        EXPECT_FALSE(zone.Color2);
    }
    // Unnamed zones are no news: the name stays empty.
    QSignalSpy zone(widget.get(), &VelmorWidget::zoneChanged);
    widget->setValue(90);
    EXPECT_EQ(zone.count(), 0);
    EXPECT_EQ(VelmorWidgetTestAccess::Gauge(*widget).CurrentZone(), 0);
}

TEST(VelmorWidgetZones, TheDescriptionNamesTheZoneUnlessTheProgramWroteOne)
{
    auto widget = ZonedGauge();
    VelmorZone warning { 80, 100, Qt::yellow };
    warning.name = QStringLiteral("warning");
    widget->setZones({ warning });
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget.get());
    ASSERT_NE(accessible, nullptr);
    widget->setValue(20);
    EXPECT_EQ(accessible->text(QAccessible::Description), QString());
    widget->setValue(87);
    EXPECT_EQ(accessible->text(QAccessible::Description), QStringLiteral("87 °C, warning"));
    widget->setAccessibleDescription(QStringLiteral("Coolant"));
    EXPECT_EQ(accessible->text(QAccessible::Description), QStringLiteral("Coolant"));
}

TEST(VelmorWidgetZones, TheUsersInputTellsOfANewZone)
{
    auto widget = ZonedGauge();
    VelmorZone alarm { 100, 120, Qt::red };
    alarm.name = QStringLiteral("alarm");
    widget->setZones({ alarm });
    widget->setReadOnly(false);
    QSignalSpy zone(widget.get(), &VelmorWidget::zoneChanged);
    QTest::keyClick(widget.get(), Qt::Key_End);
    ASSERT_EQ(zone.count(), 1);
    EXPECT_EQ(zone.at(0).at(0).toString(), QStringLiteral("alarm"));
    QTest::keyClick(widget.get(), Qt::Key_Home);
    ASSERT_EQ(zone.count(), 2);
    EXPECT_EQ(zone.at(1).at(0).toString(), QString());
}

TEST(VelmorWidgetZones, ZoneColoringPaintsTheNeedleInTheZonesBlend)
{
    auto widget = ZonedGauge();
    widget->setAntialiased(false);
    VelmorZone blend { 60, 120, QColor(0, 0, 255) };
    blend.color2 = QColor(255, 0, 0);
    widget->setZones({ blend });
    widget->setZoneColoring(true);
    gauge::TVelmor& gauge = VelmorWidgetTestAccess::Gauge(*widget);
    // The needle's middle, halfway to its tip, at three values of the band.
    auto const needle = [&](double value) {
        widget->setValue(value);
        double const angle = gauge::PositionAngle(gauge.NeedleDegrees(), gauge.StartAngle());
        int const x = gauge.CenterX() + static_cast<int>(std::lround(std::cos(angle) * gauge.NeedleLength() / 2));
        int const y = gauge.CenterY() + static_cast<int>(std::lround(std::sin(angle) * gauge.NeedleLength() / 2));
        return gauge.FrameImage().Image().pixelColor(x, y);
    };
    EXPECT_EQ(needle(60), QColor(0, 0, 255));
    EXPECT_EQ(needle(90), QColor(128, 0, 128));
    EXPECT_EQ(needle(120), QColor(255, 0, 0));
    // Outside the zone the needle is the stroke colour.
    EXPECT_EQ(needle(30), widget->strokeColor());
}
