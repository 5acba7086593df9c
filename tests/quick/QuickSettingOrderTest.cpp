// VelmorGauge's scale from QML in either order: the document's settings come
// in its own order while the item is built, and a scale that cannot be drawn
// on the way is held; one still undrawable once the component is complete is
// told to the document's own handler.

#include "QuickGaugeTest.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTest>

namespace {

using quicktest::QuickGauge;

struct OrderRow {
    const char* Settings;
    double Value, ScaleMin, ScaleMax;
    int Errors;
};

TEST_F(QuickGauge, DocumentSettingsInEitherOrderReachTheSameScale)
{
    OrderRow const rows[] = {
        { "value: 55; scaleMin: 50; scaleMax: 60", 55, 50, 60, 0 },
        { "scaleMax: 60; scaleMin: 50; value: 55", 55, 50, 60, 0 },
        { "scaleMin: 50; value: 55; scaleMax: 60; majorStep: 2", 55, 50, 60, 0 },
        // Still undrawable when the component is complete: told once, to
        // the handler the document connected.
        { "scaleMin: 50; scaleMax: 50; value: 55", 50, 50, 50, 1 },
    };
    for (const OrderRow& row : rows) {
        SCOPED_TRACE(row.Settings);
        window.hide();
        if (row.Errors > 0)
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^VelmorGauge: "));
        Make(QByteArray("property int errors: 0; onErrorOccurred: errors += 1; animated: false; ") + row.Settings);
        QCoreApplication::processEvents();
        EXPECT_EQ(item->value(), row.Value);
        EXPECT_EQ(item->scaleMin(), row.ScaleMin);
        EXPECT_EQ(item->scaleMax(), row.ScaleMax);
        EXPECT_EQ(item->property("errors").toInt(), row.Errors);
        if (row.Errors == 0) {
            EXPECT_EQ(Gauge().ScaleMin(), row.ScaleMin);
            EXPECT_EQ(Gauge().ScaleMax(), row.ScaleMax);
        }
    }
}

TEST_F(QuickGauge, ALaterUndrawableScaleIsToldOnceControlReturns)
{
    Make("property int errors: 0; onErrorOccurred: errors += 1; animated: false; value: 20");
    QImage const picture = Gauge().FrameImage().Image().copy();
    item->setScaleMin(50);
    EXPECT_EQ(item->property("errors").toInt(), 0);
    EXPECT_EQ(item->scaleMin(), 50);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^VelmorGauge: "));
    QCoreApplication::processEvents();
    EXPECT_EQ(item->property("errors").toInt(), 1);
    EXPECT_EQ(Gauge().FrameImage().Image(), picture);
    item->setScaleMax(60);
    QCoreApplication::processEvents();
    EXPECT_EQ(item->property("errors").toInt(), 1);
    EXPECT_EQ(Gauge().ScaleMin(), 50);
    EXPECT_EQ(item->value(), 50); // 20 asked, within 50 … 60
}

}
