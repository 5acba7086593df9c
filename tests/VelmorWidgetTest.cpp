// VelmorWidget as a Qt programmer meets it: which assignments emit which
// signals, refused settings, the square following the geometry, destruction
// in every order, the palette, and accessibility.

#include "SignalLog.h"

#include "widget/VelmorWidgetPrivate.h"

#include "classlib/graphics/CanvasRecord.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QAccessibleValueInterface>
#include <QGridLayout>
#include <QImage>
#include <QMainWindow>
#include <QPointer>
#include <QSignalSpy>
#include <QSlider>
#include <QTest>
#include <QVBoxLayout>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

using testsupport::Emission;
using testsupport::PropertyValues;
using testsupport::SignalLog;

namespace {

// A gauge at rest, jumping to each value so that every emission is
// immediate.
std::unique_ptr<VelmorWidget> RestingGauge()
{
    // The caller owns the widget. Turning animation off also ends a sweep in progress, as
    // TurningTheSweepOffEndsItAtOnce checks, so no timer of the gauge can add emissions to a log
    // attached afterwards.
    auto widget = std::make_unique<VelmorWidget>();
    widget->show();
    widget->setAnimated(false);
    return widget;
}

// Emissions by signal name: which signal of a change comes first is not
// part of the widget's promise, each signal's own order is.
std::vector<Emission> ByName(std::vector<Emission> emissions)
{
    // The sort must be stable: two emissions with the same name compare as equal, and an unstable
    // sort could swap them and hide a wrong order within one signal.
    std::stable_sort(emissions.begin(), emissions.end(), [](const Emission& a, const Emission& b) { return a.Name < b.Name; });
    return emissions;
}

// One row of the emission table. Prepare runs before the log is attached and Act after it, so
// Expected lists what Act alone causes, in any order between different signals.
struct EmissionCase {
    // Also used as the generated test's name, so it must be unique in the table and made of
    // letters and digits.
    const char* Name;
    // May be null when the resting gauge is already the right starting point; the test checks
    // before calling it.
    std::function<void(VelmorWidget&)> Prepare;
    std::function<void(VelmorWidget&)> Act;
    std::vector<Emission> Expected;
};

// GoogleTest finds this overload through the argument's namespace. Without it a failing row would
// be printed as raw bytes, since the struct has no output operator.
void PrintTo(const EmissionCase& c, std::ostream* out) { *out << c.Name; }

class Emissions : public testing::TestWithParam<EmissionCase> { };

}

TEST_P(Emissions, EachAssignmentEmitsWhatChanged)
{
    const EmissionCase& c = GetParam();
    auto widget = RestingGauge();
    if (c.Prepare)
        c.Prepare(*widget);
    // Attached after the preparation, so that the signals of getting into the starting state are
    // not taken for those of the change under test.
    SignalLog log(*widget);
    c.Act(*widget);
    EXPECT_EQ(ByName(log.Take()), ByName(c.Expected));
}

// Positions follow from the value's share of the range times the sweep, rounded to the resolution.
// On 270 degrees 25 of 50 is 135, 25 of 100 is 67.5 and becomes 68, and 0.05 is 0.27 and stays at
// 0. A resolution of 5 turns the 48.6 degrees of the value 9 into 50. A range of 10 to 20 lifts
// the value 0 to 10, but 10 is the new start, so the needle has no news.
INSTANTIATE_TEST_SUITE_P(VelmorWidget, Emissions,
    testing::Values(
        EmissionCase { "NewValueMovesTheNeedle", nullptr, [](VelmorWidget& w) { w.setValue(25); },
            { { "valueChanged", { 25.0 } }, { "needleMoved", { 135 } }, { "needleArrived", { 135 } } } },
        EmissionCase { "SameValueIsSilent", nullptr, [](VelmorWidget& w) { w.setValue(0); }, {} },
        EmissionCase { "ClampedToTheSameEndIsSilent", [](VelmorWidget& w) { w.setValue(70); },
            [](VelmorWidget& w) { w.setValue(90); }, {} },
        EmissionCase { "ValueInsideTheSameDegreeKeepsTheNeedle", nullptr, [](VelmorWidget& w) { w.setValue(0.05); },
            { { "valueChanged", { 0.05 } } } },
        EmissionCase { "RangeClampsTheValue", nullptr, [](VelmorWidget& w) { w.setRange(10, 20); },
            { { "rangeChanged", { 10.0, 20.0 } }, { "valueChanged", { 10.0 } } } },
        EmissionCase { "SameRangeIsSilent", nullptr, [](VelmorWidget& w) { w.setRange(0, 50); }, {} },
        EmissionCase { "RangeMovesTheNeedleOfAKeptValue", [](VelmorWidget& w) { w.setValue(25); },
            [](VelmorWidget& w) { w.setScaleMax(100); },
            { { "rangeChanged", { 0.0, 100.0 } }, { "needleMoved", { 68 } }, { "needleArrived", { 68 } } } },
        EmissionCase { "MajorStep", nullptr, [](VelmorWidget& w) { w.setMajorStep(5); }, { { "majorStepChanged", { 5.0 } } } },
        EmissionCase { "MinorStep", nullptr, [](VelmorWidget& w) { w.setMinorStep(0.5); },
            { { "minorStepChanged", { 0.5 } } } },
        EmissionCase { "Unit", nullptr, [](VelmorWidget& w) { w.setUnit("A"); }, { { "unitChanged", { QString("A") } } } },
        EmissionCase { "SameUnitIsSilent", nullptr, [](VelmorWidget& w) { w.setUnit("V"); }, {} },
        EmissionCase { "BodyKeepsTheValue", [](VelmorWidget& w) { w.setValue(25); },
            [](VelmorWidget& w) { w.setBodyType(VelmorWidget::Angle); },
            { { "bodyTypeChanged", { QVariant::fromValue(VelmorWidget::Angle) } }, { "needleMoved", { 45 } },
                { "needleArrived", { 45 } } } },
        EmissionCase { "ArcKeepsTheValue",
            [](VelmorWidget& w) {
                // The body and the value are set up here, unlogged. Half the scale lies at half
                // the sweep whatever its length, so the later sweep of 180 puts the needle at 90.
                w.setBodyType(VelmorWidget::Arc);
                w.setValue(25);
            },
            [](VelmorWidget& w) { w.setSweepAngle(180); },
            { { "sweepAngleChanged", { 180 } }, { "needleMoved", { 90 } }, { "needleArrived", { 90 } } } },
        EmissionCase { "ArcStartTurnsTheScaleNotTheNeedle", [](VelmorWidget& w) { w.setBodyType(VelmorWidget::Arc); },
            [](VelmorWidget& w) { w.setStartAngle(0); }, { { "startAngleChanged", { 0 } } } },
        EmissionCase { "ResolutionMovesTheNeedle", [](VelmorWidget& w) { w.setValue(9); },
            [](VelmorWidget& w) { w.setNeedleResolution(5); },
            { { "needleResolutionChanged", { 5.0 } }, { "needleMoved", { 50 } }, { "needleArrived", { 50 } } } },
        EmissionCase { "Animated", nullptr, [](VelmorWidget& w) { w.setAnimated(true); }, { { "animatedChanged", { true } } } },
        EmissionCase { "Colour", nullptr, [](VelmorWidget& w) { w.setStrokeColor(Qt::red); }, { { "colorsChanged", {} } } },
        EmissionCase { "ColourAsThePaletteHasItIsSilent", nullptr,
            [](VelmorWidget& w) { w.setScaleColor(w.palette().color(QPalette::Base)); }, {} },
        EmissionCase { "ColourBackToThePalette", [](VelmorWidget& w) { w.setStrokeColor(Qt::red); },
            [](VelmorWidget& w) { w.setStrokeColor(QColor()); }, { { "colorsChanged", {} } } },
        EmissionCase { "LabelFont", nullptr, [](VelmorWidget& w) { w.setLabelFont(QFont("DejaVu Sans", 9)); },
            { { "labelFontChanged", { QFont("DejaVu Sans", 9) } } } }),
    [](const testing::TestParamInfo<EmissionCase>& info) { return std::string(info.param.Name); });

namespace {

// The settings that only store: a new value emits the setting's own signal
// with it and changes no other property; the same value again emits nothing.
struct SettingCase {
    // The name of the Qt property, used to read and write it through the meta-object system and
    // also as the name of the generated test.
    const char* Property;
    // Must differ from the resting gauge's setting, and must be stored unchanged, because the same
    // value is expected back from the property and as the signal's argument.
    QVariant Value;
    const char* Signal;
};

// Makes a failing row print as its property name.
void PrintTo(const SettingCase& c, std::ostream* out) { *out << c.Property; }

class Settings : public testing::TestWithParam<SettingCase> { };

}

TEST_P(Settings, NewValueEmitsItsSignalOnceAndSameValueNothing)
{
    const SettingCase& c = GetParam();
    auto widget = RestingGauge();
    // A snapshot of the properties with just the tested one replaced. Comparing the whole map
    // afterwards reveals a setter that disturbs some other property as well.
    QVariantMap expected = PropertyValues(*widget);
    // A row equal to the current setting would rightly emit nothing, and the failure would then
    // point at the signal instead of the table.
    ASSERT_NE(expected.value(c.Property), c.Value) << "the row must change the setting";
    expected[c.Property] = c.Value;
    SignalLog log(*widget);
    // For a name that is not a declared property, setProperty returns false and creates a dynamic
    // property. The assertion catches a misspelt row that would otherwise seem to be stored.
    ASSERT_TRUE(widget->setProperty(c.Property, c.Value));
    EXPECT_EQ(log.Take(), (std::vector<Emission> { { c.Signal, { c.Value } } }));
    EXPECT_EQ(PropertyValues(*widget), expected);
    widget->setProperty(c.Property, c.Value);
    // The earlier Take emptied the log, so what is found here stems from the second, equal
    // assignment alone.
    EXPECT_EQ(log.Take(), std::vector<Emission> {});
}

// Several rows sit on a boundary: 15 decimals is accepted while the refusal table has 16. The
// second zone runs from 50 down to 45 and must come back in that order, so limits are not swapped
// on storing.
INSTANTIATE_TEST_SUITE_P(VelmorWidget, Settings,
    testing::Values(SettingCase { "zones",
                        QVariant::fromValue(QList<VelmorZone> { { 40, 45, QColor(255, 255, 0), 0 }, { 50, 45, Qt::red, 6 } }),
                        "zonesChanged" },
        SettingCase { "antialiased", false, "antialiasedChanged" }, SettingCase { "showValue", true, "showValueChanged" },
        SettingCase { "valueDecimals", 15, "valueDecimalsChanged" },
        SettingCase { "labelDecimals", 0, "labelDecimalsChanged" },
        SettingCase { "showOverRange", true, "showOverRangeChanged" },
        SettingCase { "animationStep", 7, "animationStepChanged" }, SettingCase { "readOnly", false, "readOnlyChanged" },
        // On the classic body the arc is only stored; at the value 0 the
        // needle stays at the scale's start at any resolution.
        SettingCase { "startAngle", 270, "startAngleChanged" }, SettingCase { "sweepAngle", 180, "sweepAngleChanged" },
        SettingCase { "needleResolution", 0.5, "needleResolutionChanged" },
        SettingCase { "labelThinning", false, "labelThinningChanged" },
        SettingCase { "zoneHysteresis", 2.5, "zoneHysteresisChanged" }, SettingCase { "zoneColoring", true, "zoneColoringChanged" },
        SettingCase { "animationDuration", 300, "animationDurationChanged" }, SettingCase { "meterMotion", true, "meterMotionChanged" },
        SettingCase { "meterFrequency", 3.0, "meterFrequencyChanged" }, SettingCase { "meterDamping", 0.4, "meterDampingChanged" },
        SettingCase { "needleStyle", QVariant::fromValue(VelmorWidget::Arrow), "needleStyleChanged" },
        SettingCase { "needleColor", QColor(Qt::blue), "needleColorChanged" }, SettingCase { "hubColor", QColor(Qt::red), "hubColorChanged" },
        SettingCase { "needlePivot", QPointF(3, 40), "needlePivotChanged" },
        SettingCase { "targetColor", QColor(Qt::green), "targetColorChanged" }, SettingCase { "peakHold", true, "peakHoldChanged" },
        SettingCase { "peakHoldTime", 500, "peakHoldTimeChanged" }, SettingCase { "historySeconds", 20, "historySecondsChanged" },
        SettingCase { "progressArc", true, "progressArcChanged" }, SettingCase { "progressColor", QColor(Qt::red), "progressColorChanged" },
        SettingCase { "progressWidth", 6, "progressWidthChanged" }, SettingCase { "labelStep", 20.0, "labelStepChanged" },
        SettingCase { "labelOrientation", QVariant::fromValue(VelmorWidget::AlongArc), "labelOrientationChanged" },
        SettingCase { "tickPlacement", QVariant::fromValue(VelmorWidget::Outside), "tickPlacementChanged" },
        SettingCase { "labelPlacement", QVariant::fromValue(VelmorWidget::Outside), "labelPlacementChanged" }),
    [](const testing::TestParamInfo<SettingCase>& info) { return std::string(info.param.Property); });

TEST(VelmorWidget, SweepsTickByTickAndArrivesOnce)
{
    auto widget = RestingGauge();
    // Animation is switched back on before the spies exist, so they count the sweep and nothing of
    // its preparation.
    widget->setAnimated(true);
    QSignalSpy moved(widget.get(), &VelmorWidget::needleMoved);
    QSignalSpy arrived(widget.get(), &VelmorWidget::needleArrived);
    widget->setValue(1); // 5.4 degrees: position 5
    gauge::TVelmor& gauge = VelmorWidgetTestAccess::Gauge(*widget);
    // The timer is ticked by hand instead of through the event loop, which makes the number of
    // steps exact and independent of real time.
    while (gauge.AnimationTimer().Enabled())
        gauge.AnimationTimer().Tick();
    // An assertion, not an expectation, because the loop below indexes the first five entries and
    // would run past the end of a shorter list.
    ASSERT_EQ(moved.count(), 5);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(moved.at(i).at(0).toInt(), i + 1);
    ASSERT_EQ(arrived.count(), 1);
    EXPECT_EQ(arrived.at(0).at(0).toInt(), 5);
    EXPECT_EQ(widget->needlePosition(), 5);
}

TEST(VelmorWidget, TurningTheSweepOffEndsItAtOnce)
{
    // Built without RestingGauge, which would already have switched the animation off. Here a
    // sweep towards 162 is begun first and then cut short.
    auto widget = std::make_unique<VelmorWidget>();
    widget->setValue(30);
    // The widget goes further than the gauge's own SetEnableAnimation, which lets a running sweep
    // finish. After this call the needle stands at its target and no tick is pending.
    widget->setAnimated(false);
    gauge::TVelmor& gauge = VelmorWidgetTestAccess::Gauge(*widget);
    EXPECT_FALSE(gauge.AnimationTimer().Enabled());
    EXPECT_EQ(widget->needlePosition(), 162);
}

TEST(VelmorWidget, SliderDrivesTheValue)
{
    auto widget = RestingGauge();
    QSlider slider;
    slider.setRange(0, 50);
    // The slider sends an int and setValue takes a double; a connection by member pointers
    // converts between them. The slider's 40 becomes 40 / 50 * 270 = 216 degrees.
    QObject::connect(&slider, &QSlider::valueChanged, widget.get(), &VelmorWidget::setValue);
    slider.setValue(40);
    EXPECT_EQ(widget->value(), 40);
    EXPECT_EQ(widget->needlePosition(), 216);
}

namespace {

// One refused setting. Act must make exactly one refused call, because the test expects exactly
// one emission from it.
struct RefusalCase {
    const char* Name;
    std::function<void(VelmorWidget&)> Act;
};

// Makes a failing row print as its name.
void PrintTo(const RefusalCase& c, std::ostream* out) { *out << c.Name; }

class Refusals : public testing::TestWithParam<RefusalCase> { };

}

TEST_P(Refusals, EmitOnlyTheErrorAndKeepSettingsAndPicture)
{
    auto widget = RestingGauge();
    // A value away from the start, so that a refusal which reset the gauge would show in both the
    // properties and the picture.
    widget->setValue(20);
    gauge::TVelmor& gauge = VelmorWidgetTestAccess::Gauge(*widget);
    // Copied in full, so that the reference stays fixed even if the refused call were to draw on
    // the gauge's frame.
    QImage const picture = gauge.FrameImage().Image().copy();
    QVariantMap const before = PropertyValues(*widget);
    SignalLog log(*widget);
    // Registered before the call, because the warning is written while the setter runs. The
    // pattern accepts any text behind the widget's prefix.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^VelmorWidget: "));
    GetParam().Act(*widget);
    std::vector<Emission> const emitted = log.Take();
    // Checked with an assertion because the next lines read the first entry, which does not exist
    // if the setting was accepted silently.
    ASSERT_EQ(emitted.size(), 1u);
    EXPECT_EQ(emitted[0].Name, "errorOccurred");
    EXPECT_FALSE(emitted[0].Arguments.value(0).toString().isEmpty());
    EXPECT_EQ(PropertyValues(*widget), before);
    EXPECT_EQ(gauge.FrameImage().Image(), picture);
}

// Many rows lie one step outside what is allowed: 16 and -2 for the value's decimals, 0 and 361
// for the sweep, -361 for the start. Others pass NaN or infinity, which a plain comparison with a
// lower limit can let through; NaN in particular compares false with every number.
INSTANTIATE_TEST_SUITE_P(VelmorWidget, Refusals,
    testing::Values(RefusalCase { "InfiniteLimit", [](VelmorWidget& w) { w.setScaleMax(std::numeric_limits<double>::infinity()); } },
        RefusalCase { "ZeroMajorStep", [](VelmorWidget& w) { w.setMajorStep(0); } },
        RefusalCase { "NaNMinorStep", [](VelmorWidget& w) { w.setMinorStep(std::nan("")); } },
        RefusalCase { "NaNValue", [](VelmorWidget& w) { w.setValue(std::nan("")); } },
        RefusalCase { "InfiniteValue", [](VelmorWidget& w) { w.setValue(-std::numeric_limits<double>::infinity()); } },
        RefusalCase { "UnknownBody", [](VelmorWidget& w) { w.setBodyType(static_cast<VelmorWidget::BodyType>(7)); } },
        RefusalCase { "ValueDecimalsAbove15", [](VelmorWidget& w) { w.setValueDecimals(16); } },
        RefusalCase { "ValueDecimalsBelowMinus1", [](VelmorWidget& w) { w.setValueDecimals(-2); } },
        RefusalCase { "LabelDecimalsAbove15", [](VelmorWidget& w) { w.setLabelDecimals(16); } },
        RefusalCase { "ZeroAnimationStep", [](VelmorWidget& w) { w.setAnimationStep(0); } },
        RefusalCase { "StartBeyondATurn", [](VelmorWidget& w) { w.setStartAngle(-361); } },
        RefusalCase { "SweepBeyondACircle", [](VelmorWidget& w) { w.setSweepAngle(361); } },
        RefusalCase { "SweepOfNoDegrees", [](VelmorWidget& w) { w.setSweepAngle(0); } },
        RefusalCase { "NegativeResolution", [](VelmorWidget& w) { w.setNeedleResolution(-0.5); } },
        RefusalCase { "InfiniteResolution", [](VelmorWidget& w) { w.setNeedleResolution(std::numeric_limits<double>::infinity()); } },
        // One bad zone refuses the whole list, good zones with it.
        RefusalCase { "ZoneWithANaNLimit",
            [](VelmorWidget& w) { w.setZones({ { 0, 10, Qt::green, 0 }, { 1, std::nan(""), Qt::red, 0 } }); } },
        RefusalCase { "ZoneWithAnInfiniteLimit",
            [](VelmorWidget& w) { w.setZones({ { -std::numeric_limits<double>::infinity(), 10, Qt::red, 0 } }); } },
        RefusalCase { "ZoneOfNegativeWidth", [](VelmorWidget& w) { w.setZones({ { 0, 10, Qt::red, -1 } }); } },
        RefusalCase { "ZoneFarWiderThanTheGauge", [](VelmorWidget& w) { w.setZones({ { 0, 10, Qt::red, 10000000 } }); } }),
    [](const testing::TestParamInfo<RefusalCase>& info) { return std::string(info.param.Name); });

TEST(VelmorWidget, SquareFollowsTheSmallerSideCentred)
{
    auto widget = RestingGauge();
    EXPECT_EQ(widget->sizeHint(), QSize(200, 200));
    EXPECT_TRUE(widget->hasHeightForWidth());
    // One to one, which lets a layout that honours height for width keep the widget square.
    EXPECT_EQ(widget->heightForWidth(123), 123);

    // The smaller side, 141, becomes the gauge's. The 159 pixels left over across the width are
    // halved to 79 on the left, which is where the copy below starts.
    widget->resize(300, 141);
    gauge::TVelmor& gauge = VelmorWidgetTestAccess::Gauge(*widget);
    EXPECT_EQ(gauge.Size(), 141);
    // What the widget shows is the gauge's frame, centred across the width.
    QImage const shown = widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
    // Both pictures are converted to one format first, as QImage also compares formats and would
    // call equal pixels in different formats unequal.
    EXPECT_EQ(shown.copy(79, 0, 141, 141), gauge.FrameImage().Image().convertToFormat(QImage::Format_RGB32));

    // Beyond the largest side the gauge stays at it, and nothing is refused.
    QSignalSpy errors(widget.get(), &VelmorWidget::errorOccurred);
    // Both sides exceed the maximum, the smaller one by 10, so the limit itself decides the
    // gauge's side and not the widget's shape.
    widget->resize(VelmorWidget::maximumSide() + 900, VelmorWidget::maximumSide() + 10);
    EXPECT_EQ(gauge.Size(), VelmorWidget::maximumSide());
    EXPECT_EQ(errors.count(), 0);
}

TEST(VelmorWidget, GridCellOfAnyShapeShowsAWholeSquare)
{
    QWidget window;
    auto* grid = new QGridLayout(&window);
    auto* wide = new VelmorWidget;
    auto* tall = new VelmorWidget;
    grid->addWidget(wide, 0, 0);
    grid->addWidget(tall, 0, 1);
    // Stretch goes to the first column alone, so the two cells differ in width and the gauges have
    // to fit different shapes.
    grid->setColumnStretch(0, 3);
    window.resize(600, 150);
    window.show();
    // Lets the layout hand out its geometry; without it the widgets might still have the sizes
    // from before they were shown.
    QApplication::processEvents();
    for (VelmorWidget* cell : { wide, tall }) {
        int const side = VelmorWidgetTestAccess::Gauge(*cell).Size();
        EXPECT_EQ(side, std::min(cell->width(), cell->height()));
    }
}

namespace {

// A window whose layout holds two gauges, the second mid-sweep with its
// needle's timer running.
struct Dashboard {
    // The members are initialised in the order of their declaration, so Central exists when the
    // layout is built on it. Moving Layout above Central in the struct would pass an uninitialised
    // pointer.
    Dashboard() : Window(new QMainWindow), Central(new QWidget), Layout(new QVBoxLayout(Central))
    {
        // A reference to the array's slot, so that the assignment fills Gauges itself. Adding the
        // widget to the layout makes it a child of Central.
        for (VelmorWidget*& gauge : Gauges) {
            gauge = new VelmorWidget;
            Layout->addWidget(gauge);
        }
        // The window takes ownership of Central, which completes the chain from window to gauges
        // that the teardown cases break at different links.
        Window->setCentralWidget(Central);
        Window->show();
        QApplication::processEvents();
        Gauges[1]->setValue(40);
        // One tick of the 216 due for the value 40. The needle is then away from both ends and the
        // timer still has work when the teardown begins.
        VelmorWidgetTestAccess::Gauge(*Gauges[1]).AnimationTimer().Tick();
    }
    // There is no destructor: the pointers are plain, and each teardown case has to delete the
    // window itself.
    QMainWindow* Window;
    QWidget* Central;
    QVBoxLayout* Layout;
    // After a teardown these pointers dangle, and the test then uses just the array's size.
    std::array<VelmorWidget*, 2> Gauges {};
};

// One order of destruction. When TearDown returns, the window and both gauges must be gone.
struct TeardownCase {
    const char* Name;
    std::function<void(Dashboard&)> TearDown;
};

// Makes a failing row print as its name.
void PrintTo(const TeardownCase& c, std::ostream* out) { *out << c.Name; }

class Teardown : public testing::TestWithParam<TeardownCase> { };

}

// Whatever goes first, each gauge goes, taken by its owner, and emits none of
// its signals on the way: no frame, needle or value news from a widget half
// taken down (and, under the address sanitizer, no use of freed memory).
TEST_P(Teardown, EachGaugeGoesSilently)
{
    Dashboard d;
    // Held by pointer so that a log keeps its address when the vector grows. The logs also outlive
    // the widgets they listen to, and so can be read after the teardown.
    std::vector<std::unique_ptr<SignalLog>> logs;
    // A QPointer turns null when its object is destroyed, which makes the check possible without
    // touching the freed widget.
    std::vector<QPointer<VelmorWidget>> alive;
    for (VelmorWidget* gauge : d.Gauges) {
        // Attached once the dashboard is complete, so the value change and the tick of its
        // constructor are not logged.
        logs.push_back(std::make_unique<SignalLog>(*gauge));
        alive.emplace_back(gauge);
    }
    GetParam().TearDown(d);
    for (std::size_t i = 0; i < d.Gauges.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(alive[i].isNull());
        EXPECT_EQ(logs[i]->Take(), std::vector<Emission> {});
    }
}

// The cases lean on Qt's parent ownership: a parent deletes the children it still has, and a child
// deleted earlier first removes itself from its parent, so deleting from the inside out frees
// nothing twice.
INSTANTIATE_TEST_SUITE_P(VelmorWidget, Teardown,
    testing::Values(TeardownCase { "WindowAlone", [](Dashboard& d) { delete d.Window; } },
        TeardownCase { "LayoutFirst",
            [](Dashboard& d) {
                // Deleting a layout leaves its widgets alive, since they are children of Central.
                // They go with the window in the next step.
                delete d.Layout;
                delete d.Window;
            } },
        TeardownCase { "GaugesFirst",
            [](Dashboard& d) {
                delete d.Gauges[1];
                delete d.Gauges[0];
                delete d.Window;
            } },
        TeardownCase { "CentralWidgetFirst",
            [](Dashboard& d) {
                delete d.Central;
                delete d.Window;
            } },
        TeardownCase { "GaugesTakenOutOutliveTheWindow",
            [](Dashboard& d) {
                // Without a parent the gauges no longer belong to the window, so they survive its
                // deletion and must be deleted by hand afterwards.
                for (VelmorWidget* gauge : d.Gauges)
                    gauge->setParent(nullptr);
                delete d.Window;
                for (VelmorWidget* gauge : d.Gauges)
                    delete gauge;
            } },
        TeardownCase { "DeferredDelete",
            [](Dashboard& d) {
                // deleteLater merely posts an event. As no event loop is running, that event is
                // delivered explicitly by the next call; otherwise the gauges would still be alive
                // when the test checks them.
                d.Window->deleteLater();
                QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            } }),
    [](const testing::TestParamInfo<TeardownCase>& info) { return std::string(info.param.Name); });

TEST(VelmorWidget, FollowsThePaletteUntilAColourIsSet)
{
    auto widget = RestingGauge();
    QPalette dark;
    dark.setColor(QPalette::Base, QColor(30, 30, 30));
    dark.setColor(QPalette::Text, QColor(230, 230, 230));
    // Set before the palette changes: an explicit colour has to survive the new palette, while the
    // scale and stroke colours, left alone, follow Base and Text.
    widget->setBorderInColor(Qt::blue);
    widget->setPalette(dark);
    EXPECT_EQ(widget->scaleColor(), QColor(30, 30, 30));
    EXPECT_EQ(widget->strokeColor(), QColor(230, 230, 230));
    EXPECT_EQ(widget->borderInColor(), QColor(Qt::blue));
    gauge::TVelmor& gauge = VelmorWidgetTestAccess::Gauge(*widget);
    // The decimal 30 is 0x1E and 230 is 0xE6. Both colours are grey, so the check does not depend
    // on the order of red and blue in the number.
    EXPECT_EQ(gauge.ScaleBkColor(), 0x1E1E1E);
    EXPECT_EQ(gauge.Font().Color(), 0xE6E6E6);
    // The face's centre region shows the dark scale colour.
    QImage const frame = gauge.FrameImage().Image();
    EXPECT_EQ(QColor(frame.pixel(60, 150)), QColor(30, 30, 30));
}

TEST(VelmorWidget, LabelPixelsGrowWithTheSideUntilAFontIsSet)
{
    auto widget = RestingGauge();
    gauge::TVelmor& gauge = VelmorWidgetTestAccess::Gauge(*widget);
    // The automatic height is 19 pixels at a side of 200 and scales with the side; the minus sign
    // belongs to the font's height convention. At 100 it is 9.5, rounded to 10, and at 400 it is
    // 38.
    EXPECT_EQ(gauge.Font().Height(), -19);
    widget->resize(100, 100);
    EXPECT_EQ(gauge.Font().Height(), -10);
    QFont fixed("DejaVu Sans");
    fixed.setPixelSize(14);
    // From here the height is fixed at 14, so the following resize to 400 must leave it alone.
    widget->setLabelFont(fixed);
    widget->resize(400, 400);
    EXPECT_EQ(gauge.Font().Height(), -14);
    // Resetting recomputes the height for the present side of 400, not for the side at which the
    // font was set.
    widget->resetLabelFont();
    EXPECT_EQ(gauge.Font().Height(), -38);
}

TEST(VelmorWidget, AccessibleAsAValue)
{
    auto widget = RestingGauge();
    // The minimum is negative and the value 12.5 has a fraction, so an interface that passed on
    // integers or assumed a scale starting at 0 would be found out.
    widget->setRange(-10, 30);
    widget->setValue(12.5);
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget.get());
    ASSERT_NE(accessible, nullptr);
    EXPECT_EQ(accessible->role(), QAccessible::ProgressBar);
    // While no accessible name is set, the unit serves as the name; an explicit name then replaces
    // it in the same interface object.
    EXPECT_EQ(accessible->text(QAccessible::Name), QString("V"));
    widget->setAccessibleName("Pressure");
    EXPECT_EQ(accessible->text(QAccessible::Name), QString("Pressure"));
    QAccessibleValueInterface* value = accessible->valueInterface();
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(value->currentValue().toDouble(), 12.5);
    EXPECT_EQ(value->minimumValue().toDouble(), -10);
    EXPECT_EQ(value->maximumValue().toDouble(), 30);
}

// Run with QT_SCALE_FACTOR=2 (see tests/CMakeLists.txt); skipped at 1.
TEST(VelmorWidgetHiDpi, DrawsInDevicePixels)
{
    auto widget = RestingGauge();
    if (widget->devicePixelRatioF() != 2)
        GTEST_SKIP() << "needs a device pixel ratio of 2";
    // A hundred logical pixels are two hundred device pixels at this ratio, and the gauge is sized
    // in the latter.
    widget->resize(100, 100);
    QApplication::processEvents();
    gauge::TVelmor& gauge = VelmorWidgetTestAccess::Gauge(*widget);
    EXPECT_EQ(gauge.Size(), 200);
    // The label font is as large on the screen as at 1×: twice the pixels.
    EXPECT_EQ(gauge.Font().Height(), -2 * std::lround(100 * 19.0 / 200.0));
    // Every device pixel on the screen is one of the face's, none doubled.
    QImage const shown = widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(shown.size(), QSize(200, 200));
    EXPECT_EQ(shown, gauge.FrameImage().Image().convertToFormat(QImage::Format_RGB32));
}

namespace {

// An interactive gauge of side 200 at rest on the scale 0 … 50; its pivot
// is the widget's centre.
std::unique_ptr<VelmorWidget> InteractiveGauge()
{
    // Animation is off, so a click or key has moved the needle and settled by the time the call
    // returns.
    auto widget = RestingGauge();
    widget->resize(200, 200);
    widget->setReadOnly(false);
    return widget;
}

// The point at a position along the scale, at radius 60 from the pivot.
QPoint PointAtPosition(int position)
{
    // Position 0 lies at 135 degrees, and with y growing downwards angles run clockwise, so
    // position 135 is straight up at (100, 40). At this radius one degree is about one pixel, so
    // the rounded points used here still read back as the intended degree.
    double const angle = (135 + position) * M_PI / 180;
    return { static_cast<int>(std::lround(100 + 60 * std::cos(angle))), static_cast<int>(std::lround(100 + 60 * std::sin(angle))) };
}

}

TEST(VelmorWidgetInteraction, PointerSetsTheValueAtItsAngle)
{
    auto widget = InteractiveGauge();
    QSignalSpy edited(widget.get(), &VelmorWidget::valueEdited);
    struct Case {
        QPoint Point;
        double Value;
    };
    // The values are the position's share of 270 degrees times 50: 54 gives 10 and 135 gives 25.
    // Each click changes the value, which accounts for four of the five edits counted at the end.
    for (const Case& c : { Case { PointAtPosition(135), 25 }, Case { PointAtPosition(54), 10 },
             Case { PointAtPosition(270), 50 }, Case { QPoint(100, 190), 0 } }) {
        QTest::mouseClick(widget.get(), Qt::LeftButton, {}, c.Point);
        EXPECT_NEAR(widget->value(), c.Value, 1e-9) << c.Point.x() << "," << c.Point.y();
    }
    // Straight below the pivot (the last row) lies in the scale's gap, as
    // near its start as its end: the tie goes to the start. A drag moves the
    // value on from where it was pressed.
    QTest::mousePress(widget.get(), Qt::LeftButton, {}, PointAtPosition(0));
    // Built by hand to carry the held left button in the buttons state, while the button argument
    // is NoButton because a move is not caused by pressing one.
    QMouseEvent drag(QEvent::MouseMove, PointAtPosition(27), widget->mapToGlobal(PointAtPosition(27)), Qt::NoButton,
        Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget.get(), &drag);
    QTest::mouseRelease(widget.get(), Qt::LeftButton, {}, PointAtPosition(27));
    EXPECT_NEAR(widget->value(), 5, 1e-9);
    // The press at position 0 finds the value already 0 and the release repeats the drag's point,
    // so neither counts. The drag to 27, worth 5, is the fifth edit.
    EXPECT_EQ(edited.count(), 5);
}

TEST(VelmorWidgetInteraction, OnAnArcThePointerSetsTheValueAtTheNeedlesResolution)
{
    // The upper half circle from 9 o'clock: the pointer's angle about the
    // pivot the arc's fit chose, read back through the inverse map.
    auto widget = InteractiveGauge();
    widget->setBodyType(VelmorWidget::Arc);
    widget->setStartAngle(270);
    widget->setSweepAngle(180);
    gauge::TVelmor& gauge = VelmorWidgetTestAccess::Gauge(*widget);
    // Position 0 points left and 90 straight up. The centre and needle length are read from the
    // gauge at each call, because the arc's fit places the pivot elsewhere than in the middle of
    // the widget.
    auto const pointAt = [&](double position) {
        double const angle = (180 + position) * M_PI / 180;
        double const radius = gauge.NeedleLength();
        return QPoint(static_cast<int>(std::lround(gauge.CenterX() + radius * std::cos(angle))),
            static_cast<int>(std::lround(gauge.CenterY() + radius * std::sin(angle))));
    };
    // The tolerance depends on the resolution. Rounded to whole steps, the value is exact apart
    // from floating point error; at resolution 0 the pointer's angle counts unrounded, and the
    // whole-pixel click point puts it slightly off.
    struct Case {
        double Resolution;
        double Position;
        double Value; // of 0 … 50 over 180 degrees
        double Tolerance;
    };
    // At resolution 5 the position 51.5 goes to 50, and 50 * 50 / 180 is 250 / 18. The last row
    // leaves the value at 0, so the 50 expected after the loop must come from the final click.
    for (const Case& c : { Case { 1, 54, 15, 1e-12 }, Case { 5, 51.5, 250.0 / 18, 1e-12 }, Case { 0, 53.3, 53.3 * 50 / 180, 0.2 },
             Case { 0, 180, 50, 0 }, Case { 0, 0, 0, 0 } }) {
        widget->setNeedleResolution(c.Resolution);
        QTest::mouseClick(widget.get(), Qt::LeftButton, {}, pointAt(c.Position));
        EXPECT_NEAR(widget->value(), c.Value, c.Tolerance) << "resolution " << c.Resolution << ", at " << c.Position;
    }
    // Below the pivot, beyond the arc's ends: the nearer end.
    QTest::mouseClick(widget.get(), Qt::LeftButton, {}, QPoint(gauge.CenterX() + 30, gauge.CenterY() + 5));
    EXPECT_EQ(widget->value(), 50);
}

TEST(VelmorWidgetInteraction, KeysAndWheelStepByThePeriods)
{
    auto widget = InteractiveGauge();
    widget->setValue(20);
    QSignalSpy edited(widget.get(), &VelmorWidget::valueEdited);
    struct Case {
        Qt::Key Key;
        double Value;
    };
    // The arrow keys move by the minor period, 1, and the page keys by the major one, 10. Home and
    // End go to the limits. The rows run in sequence, each starting from the value before it.
    for (const Case& c : { Case { Qt::Key_Up, 21 }, Case { Qt::Key_Right, 22 }, Case { Qt::Key_Down, 21 },
             Case { Qt::Key_PageUp, 31 }, Case { Qt::Key_PageDown, 21 }, Case { Qt::Key_End, 50 },
             Case { Qt::Key_Up, 50 }, Case { Qt::Key_Home, 0 }, Case { Qt::Key_Left, 0 } }) {
        QTest::keyClick(widget.get(), c.Key);
        EXPECT_EQ(widget->value(), c.Value) << c.Key;
    }
    // Clamped at an end, a key changes nothing and edits nothing.
    EXPECT_EQ(edited.count(), 7);
    // A wheel notch is 120 units, so 240 stands for two notches and takes the value from 0 up by
    // two minor steps.
    QWheelEvent wheel(QPointF(100, 100), widget->mapToGlobal(QPointF(100, 100)), {}, QPoint(0, 240), Qt::NoButton,
        Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(widget.get(), &wheel);
    EXPECT_EQ(widget->value(), 2);
}

TEST(VelmorWidgetInteraction, KeysAndWheelStepAlongALogarithmicScalesMarks)
{
    auto widget = InteractiveGauge();
    // The minimum is raised from 0 before the scale turns logarithmic, because 0 has no logarithm
    // and could not be placed on such a scale.
    widget->setScaleMin(0.1);
    widget->setScaleMax(1000);
    widget->setScaleType(VelmorWidget::Logarithmic);
    widget->setValue(250);
    struct Case {
        Qt::Key Key;
        double Value;
    };
    // The minor marks lie at 1 … 9 times each power of ten, the major ones
    // at the powers; a step from between two marks lands on the next.
    for (const Case& c : { Case { Qt::Key_Up, 300 }, Case { Qt::Key_Down, 200 }, Case { Qt::Key_Down, 100 },
             Case { Qt::Key_Down, 90 }, Case { Qt::Key_PageDown, 10 }, Case { Qt::Key_PageDown, 1 },
             Case { Qt::Key_Down, 0.9 }, Case { Qt::Key_Down, 0.8 }, Case { Qt::Key_PageDown, 0.1 },
             Case { Qt::Key_Down, 0.1 }, Case { Qt::Key_Up, 0.2 }, Case { Qt::Key_PageUp, 1 },
             Case { Qt::Key_PageUp, 10 }, Case { Qt::Key_End, 1000 }, Case { Qt::Key_Up, 1000 } }) {
        QTest::keyClick(widget.get(), c.Key);
        // Compared within a few units in the last place, as marks such as 0.9 and 0.2 have no
        // exact binary form and may be reached by different arithmetic.
        EXPECT_DOUBLE_EQ(widget->value(), c.Value) << c.Key;
    }
    widget->setValue(20);
    // Two notches from 20 are two marks, 30 and then 40. Within this decade the marks lie 10
    // apart, where the same wheel turn moved a linear scale by 2.
    QWheelEvent wheel(QPointF(100, 100), widget->mapToGlobal(QPointF(100, 100)), {}, QPoint(0, 240), Qt::NoButton,
        Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(widget.get(), &wheel);
    EXPECT_DOUBLE_EQ(widget->value(), 40);
}

TEST(VelmorWidgetInteraction, AReadOnlyGaugeTakesNoInput)
{
    auto widget = RestingGauge();
    widget->resize(200, 200);
    widget->setValue(20);
    QSignalSpy edited(widget.get(), &VelmorWidget::valueEdited);
    // On an interactive gauge this click would set about 37 and the key below 50, so an unchanged
    // 20 shows that both were ignored.
    QTest::mouseClick(widget.get(), Qt::LeftButton, {}, PointAtPosition(200));
    QTest::keyClick(widget.get(), Qt::Key_End);
    EXPECT_EQ(widget->value(), 20);
    EXPECT_EQ(edited.count(), 0);
    EXPECT_EQ(widget->focusPolicy(), Qt::NoFocus);
    widget->setReadOnly(false);
    // Becoming editable also changes how the widget presents itself: it accepts focus, also by the
    // wheel, and its accessible role turns from progress bar into dial.
    EXPECT_EQ(widget->focusPolicy(), Qt::WheelFocus);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(widget.get())->role(), QAccessible::Dial);
}

TEST(VelmorWidget, LabelThinningIsOnByDefaultAndReachesTheGauge)
{
    auto widget = RestingGauge();
    gauge::TVelmor& gauge = VelmorWidgetTestAccess::Gauge(*widget);
    EXPECT_TRUE(gauge.LabelThinning());
    // Thirteen labels crowd a side of 200 pixels in the widget's font.
    widget->setRange(0, 120);
    // Counts the texts drawn on the dial during one rebuild. The record is local, so it must be
    // detached before the lambda returns, or the canvas would keep a pointer to a dead object.
    auto texts = [&] {
        classlib::TCanvasRecord record;
        gauge.DialImage().Canvas().SetRecord(&record);
        gauge.Rebuild();
        gauge.DialImage().Canvas().SetRecord(nullptr);
        return std::count_if(record.Lines.begin(), record.Lines.end(),
            [](const std::string& line) { return line.starts_with("TextOut"); });
    };
    // At a major step of 10 the scale has 13 labels. Every second one from 0 to 120 makes 7, and
    // the caption is the eighth; without thinning 13 and the caption make 14.
    EXPECT_EQ(texts(), 8); // every 2nd label and the caption
    ASSERT_TRUE(widget->setProperty("labelThinning", false));
    EXPECT_FALSE(gauge.LabelThinning());
    EXPECT_EQ(texts(), 14);
}

TEST(VelmorWidget, FormatterWritesLabelsAndReadout)
{
    auto widget = RestingGauge();
    // Every label drawn, however long the formatter writes them.
    widget->setLabelThinning(false);
    widget->setShowValue(true);
    widget->setValue(20);
    widget->setLabelFormatter([](double value) { return QString::number(value) + QStringLiteral(" bar"); });
    gauge::TVelmor& gauge = VelmorWidgetTestAccess::Gauge(*widget);
    classlib::TCanvasRecord record;
    // One record serves both canvases, because the labels are drawn on the dial and the readout on
    // the frame, and a single rebuild redraws both.
    gauge.DialImage().Canvas().SetRecord(&record);
    gauge.FrameImage().Canvas().SetRecord(&record);
    gauge.Rebuild();
    // Detached as soon as the rebuild is over: the record lives on this test's stack, and the
    // canvases must not write to it later.
    gauge.DialImage().Canvas().SetRecord(nullptr);
    gauge.FrameImage().Canvas().SetRecord(nullptr);
    // The quotation marks are part of the comparison, so "10 bar" cannot be satisfied by the end
    // of a longer label such as "110 bar".
    auto has = [&](const std::string& text) {
        return std::any_of(record.Lines.begin(), record.Lines.end(),
            [&](const std::string& line) { return line.starts_with("TextOut") && line.ends_with("\"" + text + "\""); });
    };
    EXPECT_TRUE(has("10 bar"));
    EXPECT_TRUE(has("50 bar"));
    EXPECT_TRUE(has("20 bar")); // the readout, on the frame
    // An empty function brings the gauge's own number format back. The record is then cleared, so
    // that the plain "10" found below can come from the new rebuild alone.
    widget->setLabelFormatter({});
    record.Lines.clear();
    gauge.DialImage().Canvas().SetRecord(&record);
    gauge.Rebuild();
    gauge.DialImage().Canvas().SetRecord(nullptr);
    EXPECT_TRUE(has("10"));
}

namespace {

// Ways a program builds a dashboard gauge: each gives it many settings
// before it is first shown, one of them refused.
struct FirstFaceCase {
    const char* Name;
    // Whether control returns to the event loop between the settings and
    // showing the window.
    bool EventLoopBeforeShow;
};

// Makes a failing row print as its name.
void PrintTo(const FirstFaceCase& c, std::ostream* out) { *out << c.Name; }

class FirstFace : public testing::TestWithParam<FirstFaceCase> { };

}

TEST_P(FirstFace, SettingsBeforeTheFirstPaintDrawOneFaceAndLaterOnesOneEach)
{
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    // Without margins the widget gets the window's full 141 pixels, which the check of the gauge's
    // size relies on.
    layout->setContentsMargins(0, 0, 0, 0);
    auto* widget = new VelmorWidget;
    layout->addWidget(widget);
    window.resize(141, 141);
    gauge::TVelmor& gauge = VelmorWidgetTestAccess::Gauge(*widget);
    SignalLog log(*widget);
    // A run of settings that affect the face, made while the widget has not been shown. They still
    // emit their signals at once; what waits is the drawing.
    widget->setRange(0, 120);
    widget->setMajorStep(20);
    widget->setMinorStep(5);
    widget->setUnit(QStringLiteral("km/h"));
    widget->setBodyType(VelmorWidget::Circle);
    widget->setBorderInColor(Qt::darkBlue);
    widget->setScaleColor(Qt::yellow);
    widget->setStrokeColor(Qt::darkRed);
    widget->setLabelFont(QFont(QStringLiteral("DejaVu Sans"), 9));
    widget->setZones({ { 100, 120, Qt::red, 0 } });
    widget->setLabelDecimals(1);
    widget->setAnimated(false);
    widget->setValue(88);
    // A refused setting is told at once, as ever.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^VelmorWidget: A scale step"));
    widget->setMinorStep(0);
    std::vector<Emission> const emitted = log.Take();
    // Asserted because reading the last element of an empty list is undefined. The error has to be
    // the newest entry, which shows that it was not put off along with the drawing.
    ASSERT_FALSE(emitted.empty());
    EXPECT_EQ(emitted.back().Name, "errorOccurred");
    // The count of face drawings is the measure of this test: 0 before showing, 1 after it, 2
    // after the explicit rebuild and 3 after the next setting.
    EXPECT_EQ(gauge.FaceDrawings(), 0);
    // In this variant pending events are handled while the window is still hidden. They must not
    // lead to a drawing of their own, or the count after showing would be 2.
    if (GetParam().EventLoopBeforeShow)
        QApplication::processEvents();
    window.show();
    QApplication::processEvents();
    // Grabbing renders the widget whether or not the platform has painted the window yet, so the
    // count below does not depend on when a paint event arrives.
    widget->grab();
    EXPECT_EQ(gauge.Size(), 141);
    EXPECT_EQ(gauge.FaceDrawings(), 1);
    // The face drawn once is the face of the settings as they ended.
    QImage const face = gauge.DialImage().Image().copy();
    // A forced rebuild from the final settings serves as the reference. If the first face had been
    // drawn too early, before the last settings, the two pictures would differ.
    gauge.Rebuild();
    EXPECT_EQ(gauge.DialImage().Image(), face);
    EXPECT_EQ(gauge.FaceDrawings(), 2);
    // From now on each setting draws the face, at once.
    widget->setUnit(QStringLiteral("mph"));
    EXPECT_EQ(gauge.FaceDrawings(), 3);
    EXPECT_EQ(gauge.TypeVelmor(), "mph");
}

INSTANTIATE_TEST_SUITE_P(VelmorWidget, FirstFace,
    testing::Values(FirstFaceCase { "ShownAtOnce", false }, FirstFaceCase { "ShownAfterTheEventLoop", true }),
    [](const testing::TestParamInfo<FirstFaceCase>& info) { return std::string(info.param.Name); });
