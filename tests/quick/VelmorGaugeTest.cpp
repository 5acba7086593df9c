// VelmorGauge under the QML engine: which assignments emit what, refusals
// that keep every setting and the picture, the square in the item, the part
// of the frame each needle step hands to the scene graph, accessibility.

#include "Composite.h"
#include "QuickGaugeTest.h"
#include "SignalLog.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QGuiApplication>
#include <QMetaEnum>
#include <QPalette>
#include <QQmlProperty>
#include <QSignalSpy>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#ifdef VELMOR_QUICK_STATIC
#include <QtQml/qqmlextensionplugin.h>
Q_IMPORT_QML_PLUGIN(VelmorPlugin)
#endif

namespace {

using quicktest::QuickGauge;

using testsupport::SignalLog;

// The signals emitted since the last look, once each, in declaration order.
QStringList Fired(SignalLog& log)
{
    std::vector<QByteArray> const emitted = log.TakeNames();
    QStringList names;
    for (const QByteArray& name : log.Signals()) {
        if (std::find(emitted.begin(), emitted.end(), name) != emitted.end())
            names << QString::fromLatin1(name);
    }
    return names;
}

TEST_F(QuickGauge, AssignmentsEmitTheirSignalsAndRefusalsChangeNothing)
{
    Make("animated: false");
    SignalLog log(*item);
    constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
    // Applied in order, each on the state the rows before it left.
    struct Row {
        const char* Property;
        QVariant Value;
        QStringList Signals;
    } const rows[] = {
        { "value", 30.0, { "valueChanged", "needleMoved", "needleArrived" } },
        { "value", 30.0, {} },
        { "value", 80.0, { "valueChanged", "needleMoved", "needleArrived" } }, // clamped to 50
        { "scaleMax", 100.0, { "valueChanged", "rangeChanged", "needleMoved", "needleArrived" } }, // 80 again
        { "scaleMax", 100.0, {} },
        { "majorStep", 20.0, { "majorStepChanged" } },
        { "minorStep", 5.0, { "minorStepChanged" } },
        { "unit", QStringLiteral("km/h"), { "unitChanged" } },
        { "bodyType", int(VelmorGauge::Horizontal), { "bodyTypeChanged", "needleMoved", "needleArrived" } },
        { "bodyType", int(VelmorGauge::Horizontal), {} },
        { "animated", true, { "animatedChanged" } },
        { "strokeColor", QColor(Qt::red), { "colorsChanged" } },
        { "strokeColor", QColor(Qt::red), {} },
        { "labelFont", QFont(QStringLiteral("DejaVu Sans"), 9), { "labelFontChanged" } },
        // Refused: each warns, emits errorOccurred and changes nothing.
        { "scaleMin", std::numeric_limits<double>::infinity(), { "errorOccurred" } },
        { "majorStep", 0.0, { "errorOccurred" } },
        { "minorStep", NaN, { "errorOccurred" } },
        { "value", NaN, { "errorOccurred" } },
        { "bodyType", 7, { "errorOccurred" } },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.Property) + " = " + row.Value.toString().toStdString());
        QVariantMap const before = Settings();
        QImage const picture = Gauge().FrameImage().Image().copy();
        bool const refused = row.Signals == QStringList { "errorOccurred" };
        ASSERT_TRUE(item->setProperty(row.Property, row.Value));
        EXPECT_EQ(Fired(log), row.Signals);
        if (refused) {
            EXPECT_EQ(Settings(), before);
            EXPECT_EQ(Gauge().FrameImage().Image(), picture);
        }
    }
    EXPECT_EQ(item->value(), 80);
    EXPECT_EQ(item->unit(), "km/h");
}

TEST_F(QuickGauge, SetRangeMovesBothLimitsAtOnce)
{
    Make("animated: false; value: 40");
    SignalLog log(*item);
    // From 0..50 to 50..100 scaleMin alone would pass through 50..50, which
    // is refused; setRange does not. The value is clamped to the new start.
    QMetaObject::invokeMethod(item.get(), "setRange", Q_ARG(double, 50), Q_ARG(double, 100));
    EXPECT_EQ(Fired(log), (QStringList { "valueChanged", "rangeChanged", "needleMoved", "needleArrived" }));
    EXPECT_EQ(item->scaleMin(), 50);
    EXPECT_EQ(item->scaleMax(), 100);
    EXPECT_EQ(item->value(), 50);
    EXPECT_EQ(item->needlePosition(), 0);
}

TEST_F(QuickGauge, TheSquareIsTheSmallerSideCentredAndShowsTheFrame)
{
    struct Row {
        QSize Item;
        QRect Square;
    } const rows[] = {
        { { 200, 200 }, { 0, 0, 200, 200 } },
        { { 300, 200 }, { 50, 0, 200, 200 } },
        { { 120, 181 }, { 0, 30, 120, 120 } },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(QString("%1x%2").arg(row.Item.width()).arg(row.Item.height()).toStdString());
        window.hide();
        Make("animated: false; value: 20; bodyType: VelmorGauge.Circle", row.Item);
        EXPECT_EQ(item->gaugeRect(), QRectF(row.Square));
        QImage const shot = Shot();
        // At a ratio of 1 the scene graph shows the gauge's frame pixel for
        // pixel, and outside the round body and beside it what lies beneath:
        // the window's colour.
        QImage const frame = Gauge().FrameImage().Image();
        host::TCoverage coverage;
        EXPECT_EQ(testsupport::MismatchesOver(shot, row.Square.topLeft(), frame, coverage.Of(Gauge()), Qt::darkCyan), 0);
        EXPECT_EQ(QColor(shot.pixel(row.Square.topLeft())), QColor(Qt::darkCyan));
        QRect const outside = QRect(QPoint(0, 0), row.Item).adjusted(0, 0, -1, -1);
        if (row.Square.left() > 0) {
            EXPECT_EQ(QColor(shot.pixel(row.Square.left() - 1, row.Square.center().y())), QColor(Qt::darkCyan));
        }
        if (row.Square.top() > 0) {
            EXPECT_EQ(QColor(shot.pixel(outside.center().x(), row.Square.top() - 1)), QColor(Qt::darkCyan));
        }
        if (row.Square.bottom() < outside.bottom()) {
            EXPECT_EQ(QColor(shot.pixel(outside.center().x(), row.Square.bottom() + 1)), QColor(Qt::darkCyan));
        }
        item.reset();
    }
}

TEST_F(QuickGauge, DefaultColoursFollowThePaletteAndSetOnesStay)
{
    // Each row changes one role of a palette under a round gauge whose
    // stroke colour is set; the application's palette is restored after
    // each.
    enum class Where { Application, Item };
    struct Row {
        const char* Name;
        Where Palette;
        QPalette::ColorRole Role;
        QColor Color;
        // The property that shows the role (none for the margin) and what it
        // reads afterwards.
        const char* Property;
        QColor Reads;
        // Whether the picture shows the new colour where it showed the old,
        // or stays as it was; the faces drawn and colorsChanged emitted.
        bool Follows;
        int Faces;
        int ColoursChanged;
    } const rows[] = {
        { "application Base", Where::Application, QPalette::Base, QColor(0x20, 0xa0, 0x40), "scaleColor", QColor(0x20, 0xa0, 0x40), true, 1, 1 },
        // Outside the round body the item shows what lies beneath it.
        { "application Window", Where::Application, QPalette::Window, QColor(0xe0, 0x80, 0x10), nullptr, {}, false, 0, 0 },
        { "application Text, under a set stroke colour", Where::Application, QPalette::Text, QColor(Qt::blue), "strokeColor", QColor(Qt::red), false, 0, 0 },
        { "the item's Base", Where::Item, QPalette::Base, QColor(0x20, 0xa0, 0x40), "scaleColor", QColor(0x20, 0xa0, 0x40), true, 1, 1 },
        { "the item's Text, under a set stroke colour", Where::Item, QPalette::Text, QColor(Qt::blue), "strokeColor", QColor(Qt::red), false, 0, 0 },
    };
    QPalette const original = QGuiApplication::palette();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Name);
        window.hide();
        // Aliased, so that each pixel shows one colour.
        Make("animated: false; antialiased: false; value: 20; bodyType: VelmorGauge.Circle; strokeColor: \"red\"");
        QImage const before = Shot();
        QRgb const old = original.color(row.Role).rgb();
        int faces = 0;
        auto const itemHook = Gauge().OnFrameDrawn;
        Gauge().OnFrameDrawn = [&](classlib::TComponent* sender) {
            ++faces;
            itemHook(sender);
        };
        QSignalSpy coloursChanged(item.get(), &VelmorGauge::colorsChanged);
        if (row.Palette == Where::Application) {
            QPalette palette = original;
            palette.setColor(row.Role, row.Color);
            QGuiApplication::setPalette(palette);
        } else {
            QByteArray name = QMetaEnum::fromType<QPalette::ColorRole>().valueToKey(row.Role);
            name[0] = static_cast<char>(std::tolower(name[0]));
            ASSERT_TRUE(QQmlProperty::write(item.get(), "palette." + QString::fromLatin1(name), row.Color));
        }
        // Qt hands the application's palette to the windows by posted events.
        QCoreApplication::processEvents();
        if (row.Property != nullptr) {
            EXPECT_EQ(item->property(row.Property).value<QColor>(), row.Reads);
        }
        EXPECT_EQ(faces, row.Faces);
        EXPECT_EQ(coloursChanged.size(), row.ColoursChanged);
        QImage const after = Shot();
        host::TCoverage coverage;
        EXPECT_EQ(testsupport::MismatchesOver(after, {}, Gauge().FrameImage().Image(), coverage.Of(Gauge()), Qt::darkCyan), 0);
        if (row.Follows) {
            // Every pixel that showed the old colour shows the new one.
            int shown = 0, followed = 0;
            for (int y = 0; y < before.height(); ++y) {
                for (int x = 0; x < before.width(); ++x) {
                    if ((before.pixel(x, y) & RGB_MASK) == (old & RGB_MASK)) {
                        ++shown;
                        followed += (after.pixel(x, y) & RGB_MASK) == (row.Color.rgb() & RGB_MASK) ? 1 : 0;
                    }
                }
            }
            EXPECT_GT(shown, 0);
            EXPECT_EQ(followed, shown);
        } else {
            EXPECT_EQ(after, before);
        }
        Gauge().OnFrameDrawn = itemHook;
        item.reset();
        QGuiApplication::setPalette(original);
        QCoreApplication::processEvents();
    }
}

TEST_F(QuickGauge, EachStepHandsTheSceneGraphOnlyTheNeedlesArea)
{
    Make("value: 0");
    Shot();
    QSignalSpy moved(item.get(), &VelmorGauge::needleMoved);
    item->setValue(25);
    int const whole = Gauge().FrameImage().Width() * Gauge().FrameImage().Height();
    for (int step = 1; step <= 5; ++step) {
        SCOPED_TRACE(step);
        Gauge().AnimationTimer().Tick();
        ASSERT_EQ(moved.size(), step);
        QImage const shot = Shot();
        QRect const change = quicktest::ToQRect(Gauge().LastFrameChange());
        EXPECT_EQ(VelmorGaugeTestAccess::LastChangeTaken(*item), change);
        // A one-degree step of the needle changes a small part of the face.
        EXPECT_LT(change.width() * change.height(), whole / 4);
        EXPECT_EQ(shot, Gauge().FrameImage().Image());
    }
}

// Run at a device pixel ratio of 2 by the VelmorQuickHiDpi test.
using QuickGaugeHiDpi = QuickGauge;

TEST_F(QuickGaugeHiDpi, ShowsEveryDevicePixelOfTheFrame)
{
    Make("value: 0");
    if (window.effectiveDevicePixelRatio() != 2)
        GTEST_SKIP() << "needs a device pixel ratio of 2";
    gauge::RunAnimationOut(Gauge());
    // The face is drawn at twice the item's side, its labels as large on the
    // screen as at 1×: twice the pixels.
    EXPECT_EQ(Gauge().FrameImage().Image().size(), QSize(400, 400));
    EXPECT_EQ(Gauge().Font().Height(), -2 * 19);
    QImage const resting = Shot();
    ASSERT_EQ(resting.size(), QSize(400, 400));
    EXPECT_EQ(resting, Gauge().FrameImage().Image());
    // Each step's part of the frame, in device pixels, reaches the screen
    // pixel for pixel.
    item->setValue(25);
    for (int step = 1; step <= 3; ++step) {
        SCOPED_TRACE(step);
        Gauge().AnimationTimer().Tick();
        QImage const shot = Shot();
        EXPECT_EQ(VelmorGaugeTestAccess::LastChangeTaken(*item), quicktest::ToQRect(Gauge().LastFrameChange()));
        EXPECT_EQ(shot, Gauge().FrameImage().Image());
    }
    EXPECT_NE(Shot(), resting);
}

TEST_F(QuickGauge, IsAnAccessibleProgressBarNamedByItsUnitTellingItsValue)
{
    Make("animated: false; value: 12; unit: \"bar\"");
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(item.get());
    ASSERT_NE(accessible, nullptr);
    EXPECT_EQ(accessible->role(), QAccessible::ProgressBar);
    EXPECT_EQ(accessible->text(QAccessible::Name), "bar");
    EXPECT_EQ(accessible->text(QAccessible::Description), "12 bar");
    item->setUnit("rpm");
    EXPECT_EQ(accessible->text(QAccessible::Name), "rpm");
    item->setValue(30.5);
    EXPECT_EQ(accessible->text(QAccessible::Description), "30.5 rpm");
}

}

TEST_F(QuickGauge, TheDocumentsSettingsDrawOneFaceAndLaterOnesOneEach)
{
    Make("animated: false; scaleMax: 120; majorStep: 20; minorStep: 5; unit: \"km/h\"; value: 88; "
         "bodyType: VelmorGauge.Circle; borderInColor: \"navy\"; scaleColor: \"yellow\"; labelDecimals: 1",
        { 141, 141 });
    Shot();
    EXPECT_EQ(Gauge().Size(), 141);
    EXPECT_EQ(Gauge().FaceDrawings(), 1);
    item->setProperty("unit", QStringLiteral("mph"));
    EXPECT_EQ(Gauge().FaceDrawings(), 2);
}
