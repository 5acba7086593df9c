// The settings VelmorGauge shares with VelmorWidget beyond the scale and the
// colours, under the QML engine: what each assignment emits and what is
// refused, the same frame as the widget's for the same settings, a
// JavaScript label formatter and one that throws, the user's input while the
// gauge is not read-only and its passing on while it is, Item.antialiasing,
// and the accessible role.

#include "QuickGaugeTest.h"

#include "classlib/graphics/CanvasRecord.h"
#include "widget/VelmorWidgetPrivate.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QCoreApplication>
#include <QMetaMethod>
#include <QPointingDevice>
#include <QQmlContext>
#include <QQmlExpression>
#include <QQmlProperty>
#include <QSignalSpy>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using quicktest::Contains;
using quicktest::QuickGauge;
using quicktest::TextsWritten;

// Spies on every signal the item declares.
class SignalLog {
public:
    explicit SignalLog(QObject& object)
    {
        QMetaObject const* meta = object.metaObject();
        for (int i = meta->methodOffset(); i < meta->methodCount(); ++i) {
            QMetaMethod const method = meta->method(i);
            if (method.methodType() == QMetaMethod::Signal)
                m_spies.emplace_back(QString::fromLatin1(method.name()), std::make_unique<QSignalSpy>(&object, method));
        }
    }
    // The signals emitted since the last call, in declaration order, each
    // as often as it was emitted.
    QStringList Take()
    {
        QStringList names;
        for (auto& [name, spy] : m_spies) {
            for (qsizetype i = 0; i < spy->size(); ++i)
                names << name;
            spy->clear();
        }
        return names;
    }

private:
    std::vector<std::pair<QString, std::unique_ptr<QSignalSpy>>> m_spies;
};

// The warnings printed while it lives.
class WarningLog {
public:
    WarningLog() : m_previous(qInstallMessageHandler(&Handle)) { Messages().clear(); }
    ~WarningLog() { qInstallMessageHandler(m_previous); }
    static QStringList& Messages()
    {
        static QStringList messages;
        return messages;
    }

private:
    static void Handle(QtMsgType type, const QMessageLogContext&, const QString& message)
    {
        if (type == QtWarningMsg)
            Messages() << message;
    }
    QtMessageHandler m_previous;
};

// Runs a QML statement on the item, as a binding or a handler in its
// document would.
void RunStatement(VelmorGauge& item, const QString& statement)
{
    QQmlExpression expression(qmlContext(&item), &item, statement);
    expression.evaluate();
    ASSERT_FALSE(expression.hasError()) << qPrintable(expression.error().toString());
}

// A widget of the item's default size whose needle jumps.
std::unique_ptr<VelmorWidget> RestingWidget()
{
    auto widget = std::make_unique<VelmorWidget>();
    widget->resize(200, 200);
    widget->show();
    widget->setAnimated(false);
    return widget;
}


TEST_F(QuickGauge, EachNewSettingEmitsItsSignalOnceAndRefusalsChangeNothing)
{
    Make("animated: false; value: 20");
    SignalLog log(*item);
    // Applied in order, each on the state the rows before it left.
    struct Row {
        const char* Statement;
        QStringList Signals;
    } const rows[] = {
        { "zones = [{ from: 40, to: 50 }]", { "zonesChanged" } },
        // The defaults spelled out, and the list as it reads back, are the
        // same zones.
        { "zones = [{ from: 40, to: 50, color: \"red\", width: 0 }]", {} },
        { "zones = zones", {} },
        { "zones = [{ from: 50, to: 40, color: \"yellow\", width: 4 }]", { "zonesChanged" } },
        { "antialiased = false", { "antialiasedChanged" } },
        { "antialiased = false", {} },
        { "showValue = true", { "showValueChanged" } },
        { "showValue = true", {} },
        { "valueDecimals = 2", { "valueDecimalsChanged" } },
        { "valueDecimals = 2", {} },
        { "labelDecimals = 1", { "labelDecimalsChanged" } },
        { "labelDecimals = 1", {} },
        { "showOverRange = true", { "showOverRangeChanged" } },
        { "showOverRange = true", {} },
        { "animationStep = 3", { "animationStepChanged" } },
        { "animationStep = 3", {} },
        { "readOnly = false", { "readOnlyChanged" } },
        { "readOnly = false", {} },
        { "startAngle = 270", { "startAngleChanged" } },
        { "startAngle = 270", {} },
        { "sweepAngle = 180", { "sweepAngleChanged" } },
        { "sweepAngle = 180", {} },
        { "needleResolution = 0.5", { "needleResolutionChanged" } },
        { "needleResolution = 0.5", {} },
        { "labelThinning = false", { "labelThinningChanged" } },
        { "labelThinning = false", {} },
        { "labelFormatter = function (v) { return v + \" bar\" }", { "labelFormatterChanged" } },
        { "labelFormatter = labelFormatter", {} },
        // Refused while a formatter is set: it stays.
        { "labelFormatter = 42", { "errorOccurred" } },
        { "labelFormatter = \"v + ' bar'\"", { "errorOccurred" } },
        { "labelFormatter = null", { "labelFormatterChanged" } },
        { "labelFormatter = undefined", {} },
        // Refused: each warns, emits errorOccurred and changes nothing.
        { "valueDecimals = 16", { "errorOccurred" } },
        { "labelDecimals = -2", { "errorOccurred" } },
        { "animationStep = 0", { "errorOccurred" } },
        { "startAngle = 361", { "errorOccurred" } },
        { "sweepAngle = 4", { "errorOccurred" } },
        { "needleResolution = -1", { "errorOccurred" } },
        { "needleResolution = NaN", { "errorOccurred" } },
        { "zones = [{ from: 1 }]", { "errorOccurred" } },
        { "zones = [{ from: 1, to: 2, width: -3 }]", { "errorOccurred" } },
        { "zones = [{ from: NaN, to: 2 }]", { "errorOccurred" } },
        { "zones = [{ from: 1, to: 2, width: 2.5 }]", { "errorOccurred" } },
        { "zones = [{ from: 1, to: 2, color: \"no colour\" }]", { "errorOccurred" } },
        // A refused zone refuses the whole list.
        { "zones = [{ from: 0, to: 10 }, { to: 20 }]", { "errorOccurred" } },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Statement);
        QVariantMap const before = Settings();
        QImage const picture = Gauge().FrameImage().Image().copy();
        bool const refused = row.Signals == QStringList { "errorOccurred" };
        WarningLog warnings;
        RunStatement(*item, QString::fromUtf8(row.Statement));
        EXPECT_EQ(log.Take(), row.Signals);
        if (refused) {
            EXPECT_EQ(warnings.Messages().size(), 1);
            EXPECT_EQ(Settings(), before);
            EXPECT_EQ(Gauge().FrameImage().Image(), picture);
        } else if (!row.Signals.isEmpty()) {
            EXPECT_NE(Settings(), before);
        }
    }
}

TEST_F(QuickGauge, DrawsTheWidgetsFrameForTheSameSettings)
{
    // Settings then the same without the feature, and the feature given to
    // a widget that already has the rest; the widget's settings come in
    // another order than the document's.
    struct Row {
        const char* Name;
        QByteArray Settings;
        QByteArray Without;
        std::function<void(VelmorWidget&)> Apply;
    } const rows[] = {
        { "zones", "value: 30; zones: [{ from: 40, to: 50 }, { from: 5, to: 15, color: \"yellow\", width: 6 }]",
            "value: 30",
            [](VelmorWidget& widget) {
                widget.setZones({ { 40, 50, Qt::red, 0 }, { 5, 15, QColor("yellow"), 6 } });
                widget.setValue(30);
            } },
        { "aliased", "value: 30; antialiased: false", "value: 30",
            [](VelmorWidget& widget) {
                widget.setAntialiased(false);
                widget.setValue(30);
            } },
        { "showValue with decimals", "value: 12.5; showValue: true; valueDecimals: 3", "value: 12.5",
            [](VelmorWidget& widget) {
                widget.setValueDecimals(3);
                widget.setShowValue(true);
                widget.setValue(12.5);
            } },
        { "labelDecimals", "value: 30; labelDecimals: 1", "value: 30",
            [](VelmorWidget& widget) {
                widget.setLabelDecimals(1);
                widget.setValue(30);
            } },
        // Thirteen labels crowd the side of 200, so the item thins them by
        // default.
        { "every label", "value: 30; scaleMax: 120; labelThinning: false", "value: 30; scaleMax: 120",
            [](VelmorWidget& widget) {
                widget.setLabelThinning(false);
                widget.setRange(0, 120);
                widget.setValue(30);
            } },
        { "showOverRange", "value: 80; showOverRange: true", "value: 80",
            [](VelmorWidget& widget) {
                widget.setValue(80);
                widget.setShowOverRange(true);
            } },
        { "an arc and a continuous needle",
            "value: 13.37; bodyType: VelmorGauge.Arc; startAngle: 270; sweepAngle: 180; needleResolution: 0",
            "value: 13.37",
            [](VelmorWidget& widget) {
                widget.setNeedleResolution(0);
                widget.setSweepAngle(180);
                widget.setBodyType(VelmorWidget::Arc);
                widget.setValue(13.37);
                widget.setStartAngle(270);
            } },
        { "a formatter", "value: 20; showValue: true; labelFormatter: function (v) { return v + \" bar\" }",
            "value: 20; showValue: true",
            [](VelmorWidget& widget) {
                widget.setLabelFormatter([](double value) { return QString::number(value) + QStringLiteral(" bar"); });
                widget.setShowValue(true);
                widget.setValue(20);
            } },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Name);
        Make("animated: false; " + row.Without);
        QImage const without = Gauge().FrameImage().Image().copy();
        window.hide();
        item.reset();
        Make("animated: false; " + row.Settings);
        auto widget = RestingWidget();
        row.Apply(*widget);
        QImage const frame = Gauge().FrameImage().Image();
        EXPECT_EQ(frame, VelmorWidgetTestAccess::Gauge(*widget).FrameImage().Image());
        EXPECT_NE(frame, without);
        EXPECT_EQ(Shot(), frame);
        window.hide();
        item.reset();
    }
}

TEST_F(QuickGauge, AJavaScriptFormatterWritesWhatTheWidgetsWrites)
{
    Make("animated: false; value: 20; showValue: true;"
         "labelFormatter: function (v) { return v.toFixed(1) + \" bar\" }");
    auto widget = RestingWidget();
    widget->setShowValue(true);
    widget->setValue(20);
    widget->setLabelFormatter([](double value) { return QString::number(value, 'f', 1) + QStringLiteral(" bar"); });
    std::vector<std::string> const texts = TextsWritten(Gauge());
    EXPECT_EQ(texts, TextsWritten(VelmorWidgetTestAccess::Gauge(*widget)));
    // The first label, which thinning always keeps, and the readout.
    EXPECT_TRUE(Contains(texts, "0.0 bar"));
    EXPECT_TRUE(Contains(texts, "20.0 bar"));
    // Back to the decimals rules.
    RunStatement(*item, "labelFormatter = undefined");
    EXPECT_TRUE(Contains(TextsWritten(Gauge()), "50"));
}

TEST_F(QuickGauge, AFormatterThatThrowsIsReportedOnceAndTheRulesWriteTheValues)
{
    struct Row {
        const char* Throw;
        QString Message;
    } const rows[] = {
        { "throw new Error(\"no text\")", "The label formatter failed: Error: no text" },
        // JavaScript throws any value.
        { "throw \"no text\"", "The label formatter failed: no text" },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Throw);
        Make("value: 20; showValue: true");
        SignalLog log(*item);
        QSignalSpy errors(item.get(), &VelmorGauge::errorOccurred);
        WarningLog warnings;
        RunStatement(*item, QStringLiteral("labelFormatter = function (v) { %1 }").arg(QString::fromUtf8(row.Throw)));
        // Value after value, frame after frame: the face, a sweep and its
        // readout, a new face.
        item->setValue(35);
        for (int tick = 0; tick < 5; ++tick)
            Gauge().AnimationTimer().Tick();
        gauge::RunAnimationOut(Gauge());
        item->setLabelDecimals(1);
        ASSERT_EQ(errors.size(), 1);
        EXPECT_EQ(errors.first().first().toString(), row.Message);
        EXPECT_EQ(warnings.Messages(), QStringList { "VelmorGauge: " + row.Message });
        // The values are written as without a formatter, and reach the
        // screen.
        auto widget = RestingWidget();
        widget->setShowValue(true);
        widget->setLabelDecimals(1);
        widget->setValue(35);
        QImage const frame = Gauge().FrameImage().Image();
        EXPECT_EQ(frame, VelmorWidgetTestAccess::Gauge(*widget).FrameImage().Image());
        EXPECT_EQ(Shot(), frame);
        window.hide();
        item.reset();
    }
}

// Takes whatever input reaches it, beneath the gauge.
class InputCatcher : public QQuickItem {
public:
    InputCatcher()
    {
        setAcceptedMouseButtons(Qt::LeftButton);
        setAcceptTouchEvents(true);
    }
    QList<QEvent::Type> Caught;

protected:
    void mousePressEvent(QMouseEvent* event) override { Catch(event); }
    void mouseMoveEvent(QMouseEvent* event) override { Catch(event); }
    void touchEvent(QTouchEvent* event) override { Catch(event); }
    void wheelEvent(QWheelEvent* event) override { Catch(event); }
    void keyPressEvent(QKeyEvent* event) override { Catch(event); }

private:
    void Catch(QEvent* event)
    {
        Caught << event->type();
        event->accept();
    }
};

// A point of the default gauge at so many degrees along its scale: the
// rectangular body's scale starts at 135 degrees, clockwise from 3 o'clock,
// about the centre.
QPoint PointAtPosition(int position)
{
    double const angle = (135 + position) * M_PI / 180;
    return { static_cast<int>(std::lround(100 + 60 * std::cos(angle))),
        static_cast<int>(std::lround(100 + 60 * std::sin(angle))) };
}

QPointingDevice* TouchScreen()
{
    static QPointingDevice* const device = QTest::createTouchDevice();
    return device;
}

// While it lives, touch reaches the gauge as touch only, not also as the
// mouse events Qt Quick makes of touch an item leaves.
struct TouchAsTouch {
    TouchAsTouch() { QCoreApplication::setAttribute(Qt::AA_SynthesizeMouseForUnhandledTouchEvents, false); }
    ~TouchAsTouch() { QCoreApplication::setAttribute(Qt::AA_SynthesizeMouseForUnhandledTouchEvents, true); }
};

TEST_F(QuickGauge, TheUsersInputSetsTheValueUnlessReadOnlyWhenItPassesOn)
{
    // Applied in order: the value each sets while the gauge is not read-only
    // (0 to 50 over 270 degrees), and what the item beneath takes while it
    // is.
    using Type = QEvent::Type;
    auto key = [this](Qt::Key which) { return [this, which] { QTest::keyClick(&window, which); }; };
    struct Row {
        const char* Name;
        std::function<void()> Do;
        double Value;
        QList<Type> PassedOn;
    } const rows[] = {
        { "mouse press", [this] { QTest::mousePress(&window, Qt::LeftButton, {}, PointAtPosition(54)); }, 10,
            { Type::MouseButtonPress } },
        { "mouse drag",
            [this] {
                QTest::mouseMove(&window, PointAtPosition(135));
                QTest::mouseRelease(&window, Qt::LeftButton, {}, PointAtPosition(135));
            },
            25, { Type::MouseMove } },
        { "touch press", [this] { QTest::touchEvent(&window, TouchScreen()).press(0, PointAtPosition(270)); }, 50,
            { Type::TouchBegin } },
        { "touch move",
            [this] {
                QTest::touchEvent(&window, TouchScreen()).move(0, PointAtPosition(0));
                QTest::touchEvent(&window, TouchScreen()).release(0, PointAtPosition(0));
            },
            0, { Type::TouchUpdate, Type::TouchEnd } },
        { "wheel, two notches",
            [this] {
                QWheelEvent wheel(QPointF(100, 100), window.mapToGlobal(QPointF(100, 100)), {}, QPoint(0, 240),
                    Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
                QCoreApplication::sendEvent(&window, &wheel);
            },
            2, { Type::Wheel } },
        { "Up", key(Qt::Key_Up), 3, { Type::KeyPress } },
        { "Page Up", key(Qt::Key_PageUp), 13, { Type::KeyPress } },
        { "Down", key(Qt::Key_Down), 12, { Type::KeyPress } },
        { "Page Down", key(Qt::Key_PageDown), 2, { Type::KeyPress } },
        { "End", key(Qt::Key_End), 50, { Type::KeyPress } },
        { "Left", key(Qt::Key_Left), 49, { Type::KeyPress } },
        { "Home", key(Qt::Key_Home), 0, { Type::KeyPress } },
        { "Right", key(Qt::Key_Right), 1, { Type::KeyPress } },
    };
    for (bool const readOnly : { false, true }) {
        SCOPED_TRACE(readOnly ? "read-only" : "not read-only");
        Make(readOnly ? "animated: false; value: 20" : "animated: false; value: 20; readOnly: false");
        TouchAsTouch const touchAsTouch;
        InputCatcher catcher;
        catcher.setSize({ 200, 200 });
        catcher.setParentItem(window.contentItem());
        item->setParentItem(&catcher);
        // Keys reach the gauge first either way.
        item->forceActiveFocus();
        QSignalSpy edited(item.get(), &VelmorGauge::valueEdited);
        for (const Row& row : rows) {
            SCOPED_TRACE(row.Name);
            catcher.Caught.clear();
            int const editedBefore = static_cast<int>(edited.size());
            row.Do();
            if (readOnly) {
                EXPECT_EQ(item->value(), 20);
                EXPECT_EQ(edited.size(), 0);
                EXPECT_EQ(catcher.Caught, row.PassedOn);
            } else {
                EXPECT_NEAR(item->value(), row.Value, 1e-9);
                ASSERT_EQ(edited.size(), editedBefore + 1);
                EXPECT_EQ(edited.last().first().toDouble(), item->value());
                EXPECT_EQ(catcher.Caught, QList<Type> {});
            }
        }
        window.hide();
        item.reset();
    }
}

TEST_F(QuickGauge, ItemAntialiasingSetsAntialiased)
{
    // Smooth by default, as Item.antialiasing then reads.
    Make("animated: false");
    EXPECT_TRUE(item->isAntialiased());
    EXPECT_TRUE(item->antialiasing());
    item.reset();
    window.hide();
    Make("animated: false; antialiasing: false");
    EXPECT_FALSE(item->isAntialiased());
    QImage const rough = Gauge().FrameImage().Image().copy();
    QSignalSpy changed(item.get(), &VelmorGauge::antialiasedChanged);
    item->setAntialiasing(true);
    EXPECT_TRUE(item->isAntialiased());
    EXPECT_EQ(changed.size(), 1);
    EXPECT_NE(Gauge().FrameImage().Image(), rough);
}

TEST_F(QuickGauge, TheAccessibleRoleFollowsReadOnlyUnlessTheDocumentSetIt)
{
    struct Row {
        QByteArray Settings;
        QAccessible::Role Role;
        // After readOnly is turned over.
        QAccessible::Role Turned;
    } const rows[] = {
        { "", QAccessible::ProgressBar, QAccessible::Dial },
        { "readOnly: false", QAccessible::Dial, QAccessible::ProgressBar },
        { "Accessible.role: Accessible.Slider", QAccessible::Slider, QAccessible::Slider },
        { "readOnly: false; Accessible.role: Accessible.StaticText", QAccessible::StaticText, QAccessible::StaticText },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Settings.toStdString());
        Make("animated: false; " + row.Settings);
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(item.get());
        ASSERT_NE(accessible, nullptr);
        EXPECT_EQ(accessible->role(), row.Role);
        item->setReadOnly(!item->isReadOnly());
        EXPECT_EQ(accessible->role(), row.Turned);
        EXPECT_EQ(QQmlProperty::read(item.get(), "Accessible.role", qmlContext(item.get())).toInt(), int(row.Turned));
        window.hide();
        item.reset();
    }
}

}
