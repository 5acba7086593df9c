// Zones that speak: the current zone with its hysteresis (a pure function,
// by tables), a zone's colour along a blend, names and second colours in the
// published records, blends read back from the face on every body, and the
// needle and readout in the zone's colour.

#include "TestSupport.h"

#include "classlib/graphics/Color.h"
#include "gauge/Velmor.h"
#include "gauge/VelmorGeometry.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>

#include <cmath>
#include <cstdlib>
#include <vector>

using namespace gauge;
using namespace classlib;
using testsupport::RecordsText;
using testsupport::GaugeTest;
using testsupport::MessageOf;

namespace {

// Two bands that meet at 45, and a narrow one inside the first.
std::vector<TVelmorZone> const Meeting = { { 40, 45, clYellow, 0, "warning" }, { 45, 50, clRed, 0, "alarm" } };

// The indices a value's path gives, each judged from the one before.
std::vector<int> Path(const std::vector<double>& values, std::span<const TVelmorZone> zones, double hysteresis, int start = -1)
{
    std::vector<int> zonesOnPath;
    int zone = start;
    for (double const value : values) {
        zone = ZoneAt(value, zones, hysteresis, zone);
        zonesOnPath.push_back(zone);
    }
    return zonesOnPath;
}

}

TEST(ZoneState, TheValuesPathGivesTheZonesWithTheirHysteresis)
{
    std::vector<TVelmorZone> const nested = { { 0, 100, clLime, 0, "normal" }, { 80, 90, clYellow, 0, "high" } };
    std::vector<TVelmorZone> const apart = { { 0, 10, clLime, 0, "low" }, { 20, 30, clRed, 0, "high" } };
    std::vector<TVelmorZone> const narrow = { { 10, 11, clRed, 0, "spot" } };
    struct Case {
        const char* What;
        std::vector<TVelmorZone> Zones;
        double Hysteresis;
        std::vector<double> Values;
        std::vector<int> Zone;
    };
    for (const Case& c : std::initializer_list<Case> {
             // Without hysteresis each value is in the last zone holding it,
             // both ends included: a value on a shared boundary is in the later.
             { "no hysteresis", Meeting, 0, { 39.9, 40, 44.99, 45, 45.01, 50, 50.1 }, { -1, 0, 0, 1, 1, 1, -1 } },
             { "hovering on the boundary, no hysteresis", Meeting, 0, { 44.9, 45.1, 44.9, 45.1 }, { 0, 1, 0, 1 } },
             // A hysteresis holds the zone until the value is beyond it by more.
             { "hovering on the boundary", Meeting, 0.5, { 44, 45.1, 44.9, 45.4, 44.6, 45.45, 45.6 }, { 0, 0, 0, 0, 0, 0, 1 } },
             { "back across the boundary", Meeting, 0.5, { 47, 44.6, 44.5, 44.4 }, { 1, 1, 1, 0 } },
             // From none a zone is entered by the hysteresis, and left by more.
             { "entering and leaving", Meeting, 1, { 39.5, 40.5, 41, 40, 39.1, 38.9, 40.9 }, { -1, -1, 0, 0, 0, -1, -1 } },
             { "leaving every zone", Meeting, 1, { 48, 51, 51.1, 50.9 }, { 1, 1, -1, -1 } },
             // Overlapping: the later wins once entered, and holds while the
             // value stays within its hysteresis.
             { "overlapping zones", nested, 2, { 50, 81, 82, 79, 78, 77.9, 91, 92.1 }, { 0, 0, 1, 1, 1, 0, 0, 0 } },
             { "overlapping, from above", nested, 2, { 95, 88, 91.9, 92.1 }, { 0, 1, 1, 0 } },
             // Having left a zone the value is wherever it lies.
             { "a jump between zones apart", apart, 1, { 5, 20.5, 10.5, 10 }, { 0, 1, -1, -1 } },
             // A zone narrower than twice the hysteresis is entered at its middle.
             { "a narrow zone", narrow, 2, { 10.4, 10.5, 12.9, 13.1 }, { -1, 0, 0, -1 } },
         }) {
        SCOPED_TRACE(c.What);
        EXPECT_EQ(Path(c.Values, c.Zones, c.Hysteresis), c.Zone);
    }
}

TEST(ZoneState, APreviousZoneOutsideTheListCountsAsNone)
{
    // A list that changed under an old index: judged as from none.
    EXPECT_EQ(ZoneAt(44.5, Meeting, 1, 7), -1);
    EXPECT_EQ(ZoneAt(43, Meeting, 1, 7), 0);
    EXPECT_EQ(ZoneAt(43, {}, 1, 0), -1);
    // Limits in either order hold the same values.
    std::vector<TVelmorZone> const backwards = { { 45, 40, clYellow } };
    EXPECT_EQ(Path({ 39, 40, 45, 46 }, backwards, 0), (std::vector<int> { -1, 0, 0, -1 }));
}

TEST(ZoneState, ABlendsColourFollowsTheValueFromItsFromEnd)
{
    TVelmorZone const blend { 50, 0, 0x0000FF, 0, "", 0x00FF00 };
    EXPECT_EQ(ZoneColorAt(blend, 50), 0x0000FF);
    EXPECT_EQ(ZoneColorAt(blend, 0), 0x00FF00);
    EXPECT_EQ(ZoneColorAt(blend, 25), 0x008080);
    // Held to the ends, as a value within the hysteresis beyond it is.
    EXPECT_EQ(ZoneColorAt(blend, 60), 0x0000FF);
    EXPECT_EQ(ZoneColorAt(blend, -1), 0x00FF00);
    EXPECT_EQ(ZoneColorAt({ 10, 20, clBlue }, 15), clBlue);
    EXPECT_EQ(ZoneColorAt({ 10, 10, clBlue, 0, "", clRed }, 10), clBlue);
}

TEST_F(GaugeTest, ZoneNamesAndSecondColoursAreRecordsFieldsAfterTheWidth)
{
    AssignProperty(*Gauge, "Zones", "((0, 40, clLime, 0, clGreen, normal), (40, 45, clYellow, 6, clYellow, too hot), (45, 50, clRed, 3, clFuchsia))");
    std::vector<TVelmorZone> const expected = { { 0, 40, clLime, 0, "normal", clGreen }, { 40, 45, clYellow, 6, "too hot" },
        { 45, 50, clRed, 3, "", clFuchsia } };
    EXPECT_EQ(Gauge->Zones(), expected);
    // Written back, they read as the same zones; a zone of one colour and
    // no name is written as before.
    std::string const written = RecordsText(*Gauge, "Zones");
    AssignProperty(*Gauge, "Zones", "()");
    AssignProperty(*Gauge, "Zones", written);
    EXPECT_EQ(Gauge->Zones(), expected);
    Gauge->SetZones({ { 40, 50, clRed } });
    EXPECT_EQ(RecordsText(*Gauge, "Zones"), "((40, 50, 0x0000FF, 0))");

    struct Case {
        const char* Text;
        const char* Message;
    };
    for (const Case& c : std::initializer_list<Case> {
             { "((0, 40, clLime, 0, blue))", "Zone 1: 'blue' is not a colour" },
             { "((0, 40, clLime, 0, clRed, a, b))", "Zone 1: expected from, to, colour and optionally a width, a second colour and a name" },
         }) {
        EXPECT_EQ(MessageOf<EConvertError>([&] { AssignProperty(*Gauge, "Zones", c.Text); }), c.Message) << c.Text;
        EXPECT_EQ(Gauge->Zones(), (std::vector<TVelmorZone> { { 40, 50, clRed } })) << c.Text;
    }
    // A name a record could not hold is refused by the setter too.
    for (const char* name : { "a,b", "(x)", " lead", "trail ", "two  spaces", "quote\"", "tab\t" }) {
        EXPECT_FALSE(ZoneNameFits(name)) << name;
        EXPECT_THROW(Gauge->SetZones({ { 0, 10, clRed, 0, name } }), EArgumentOutOfRange) << name;
    }
    for (const char* name : { "", "warning", "too hot", "87 °C über" })
        EXPECT_TRUE(ZoneNameFits(name)) << name;
    EXPECT_EQ(Gauge->Zones(), (std::vector<TVelmorZone> { { 40, 50, clRed } }));
}

TEST_F(GaugeTest, TheCurrentZoneFollowsTheValueTheListAndTheHysteresis)
{
    Gauge->SetEnableAnimation(false);
    Gauge->SetValue(44.8);
    Gauge->SetZones(Meeting);
    EXPECT_EQ(Gauge->CurrentZoneName(), "warning");
    Gauge->SetZoneHysteresis(0.5);
    Gauge->SetValue(45.3);
    EXPECT_EQ(Gauge->CurrentZoneName(), "warning");
    // A smaller hysteresis judges the zone again.
    Gauge->SetZoneHysteresis(0.2);
    EXPECT_EQ(Gauge->CurrentZoneName(), "alarm");
    // A new list is judged afresh, as with no hysteresis.
    Gauge->SetValue(44.9);
    EXPECT_EQ(Gauge->CurrentZoneName(), "alarm");
    Gauge->SetZones({ Meeting[0], { 45, 50, clRed, 0, "danger" } });
    EXPECT_EQ(Gauge->CurrentZoneName(), "warning");
    Gauge->SetZones({});
    EXPECT_EQ(Gauge->CurrentZone(), -1);
    EXPECT_EQ(Gauge->CurrentZoneName(), "");
    for (double const bad : { -0.1, std::nan(""), HUGE_VAL }) {
        EXPECT_THROW(Gauge->SetZoneHysteresis(bad), EArgumentOutOfRange) << bad;
        EXPECT_EQ(Gauge->ZoneHysteresis(), 0.2);
    }
    EXPECT_EQ(MessageOf<EArgumentOutOfRange>([&] { Gauge->SetZoneHysteresis(-1); }),
        "ZoneHysteresis -1 is out of range; it is a finite number of scale units, 0 or more");
}

namespace {

// The colour of the face at a clock angle of the scale, halfway through a
// band of the major ticks' length beyond the needle tip's circle.
QColor BandColor(TVelmor& gauge, double position)
{
    int const radius = gauge.NeedleLength() + MajorTickLength(gauge.Size()) / 2;
    TPoint const at = PointAt({ gauge.CenterX(), gauge.CenterY() }, PositionAngle(position, gauge.StartAngle()), radius);
    return gauge.DialImage().Image().pixelColor(at.X, at.Y);
}

}

TEST_F(GaugeTest, ABlendRunsFromItsFirstColourToItsSecondOnEveryBody)
{
    // Blue at 0 to red at 50, so red grows along the scale.
    Gauge->SetZones({ { 0, 50, clBlue, 0, "", clRed } });
    for (TBodyType const body : { btRectangle, btCircle, btAngle, btHorizontal, btArc }) {
        for (bool const smooth : { false, true }) {
            SCOPED_TRACE(testing::Message() << "body " << static_cast<int>(body) << (smooth ? ", smooth" : ", aliased"));
            Gauge->SetBodyType(body);
            Gauge->SetAntialiased(smooth);
            int const sweep = Gauge->Sweep();
            std::vector<int> reds;
            // Halfway between two minor ticks (every unit of the 0 … 50
            // scale) and away from the major ones (every ten), the thick
            // ones, and from the ends.
            for (double const value : { 3.5, 6.5, 13.5, 16.5, 23.5, 26.5, 33.5, 36.5, 43.5, 46.5 }) {
                int const step = static_cast<int>(value);
                QColor const color = BandColor(*Gauge, sweep * value / 50);
                // No seam lets the scale's white through: red and blue add up.
                EXPECT_NEAR(color.red() + color.blue(), 255, 6) << step << ": " << color.name().toStdString();
                EXPECT_LE(color.green(), 3) << step;
                reds.push_back(color.red());
            }
            for (std::size_t i = 1; i < reds.size(); ++i)
                EXPECT_GT(reds[i], reds[i - 1] + 10) << i;
        }
    }
}

TEST_F(GaugeTest, ZoneColoringGivesTheNeedleAndTheReadoutTheZonesColour)
{
    Gauge->SetEnableAnimation(false);
    Gauge->SetShowValue(true);
    Gauge->SetZones({ { 30, 50, clLime, 0, "high" } });
    auto const countColor = [&](QRgb rgb) {
        QImage const& frame = Gauge->FrameImage().Image();
        int count = 0;
        for (int y = 0; y < frame.height(); ++y) {
            for (int x = 0; x < frame.width(); ++x)
                count += (frame.pixel(x, y) & 0xFFFFFF) == (rgb & 0xFFFFFF);
        }
        return count;
    };
    // The band alone is lime, at the scale's upper end.
    Gauge->SetValue(10);
    int const band = countColor(qRgb(0, 255, 0));
    Gauge->SetZoneColoring(true);
    EXPECT_EQ(countColor(qRgb(0, 255, 0)), band);
    // In the zone the needle and the readout are lime too.
    Gauge->SetValue(40);
    int const coloured = countColor(qRgb(0, 255, 0));
    EXPECT_GT(coloured, band + 100);
    Gauge->SetZoneColoring(false);
    EXPECT_LT(countColor(qRgb(0, 255, 0)), coloured - 100);
    // A value the hysteresis keeps in the zone leaves it as the hysteresis
    // falls, and the needle shows it at once.
    Gauge->SetZoneColoring(true);
    Gauge->SetZoneHysteresis(2);
    Gauge->SetValue(28.5);
    EXPECT_EQ(Gauge->CurrentZone(), 0);
    EXPECT_GT(countColor(qRgb(0, 255, 0)), band + 100);
    Gauge->SetZoneHysteresis(1);
    EXPECT_EQ(Gauge->CurrentZone(), -1);
    EXPECT_LT(countColor(qRgb(0, 255, 0)), band + 20);
}
