// A program may delete VelmorGauge from a slot of any of its signals: the
// item goes, and nothing uses it after (the sanitizer build sees any use).

#include "QuickGaugeTest.h"
#include "SignalLog.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTest>

#include <cmath>
#include <functional>

namespace {

using quicktest::QuickGauge;

// One way to make the item emit a signal during which it is deleted. The test connects a deleter
// to Signal, then runs Act on the item.
struct DeletionRow {
    const char* Name;
    const char* Signal;
    // The item may be gone when the emitting call returns, so an act must not touch it afterwards
    // without a guard.
    std::function<void(VelmorGauge&)> Act;
};

TEST_F(QuickGauge, DeletedFromItsOwnSignalsLeavesNothingBehind)
{
    DeletionRow const rows[] = {
        { "value", "valueChanged", [](VelmorGauge& g) { g.setValue(20); } },
        { "needle at rest", "needleArrived", [](VelmorGauge& g) { g.setValue(20); } },
        { "range", "rangeChanged", [](VelmorGauge& g) { g.setRange(0, 100); } },
        { "zones", "zonesChanged",
            [](VelmorGauge& g) { g.setZones({ QVariantMap { { "from", 40 }, { "to", 50 } } }); } },
        { "read-only", "readOnlyChanged", [](VelmorGauge& g) { g.setReadOnly(false); } },
        { "refused", "errorOccurred", [](VelmorGauge& g) { g.setValue(std::nan("")); } },
        { "held scale", "errorOccurred",
            [](VelmorGauge& g) {
                // Equal to the default maximum of 50, so the scale is held, and the error comes
                // only when events are processed.
                g.setScaleMin(50);
                QCoreApplication::processEvents();
            } },
        { "needle step", "needleArrived",
            [](VelmorGauge& g) {
                g.setAnimated(true);
                // Becomes null when a tick deletes the item. The loop tests it first, because
                // velmor belongs to the item and must not be read after that.
                QPointer<VelmorGauge> const gauge(&g);
                g.setValue(30);
                gauge::TVelmor& velmor = VelmorGaugeTestAccess::Gauge(g);
                while (gauge != nullptr && velmor.AnimationTimer().Enabled())
                    velmor.AnimationTimer().Tick();
            } },
    };
    for (const DeletionRow& row : rows) {
        SCOPED_TRACE(row.Name);
        window.hide();
        Make("animated: false");
        // The deleter destroys the item, so the fixture's pointer must give it up or it would be
        // deleted twice.
        VelmorGauge* const gauge = item.release();
        testsupport::DeleteOnSignal deleter(*gauge, row.Signal);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(".*"));
        row.Act(*gauge);
        // Not fatal, so that the clean-up below still runs if the signal never came.
        EXPECT_TRUE(deleter.Deleted());
        // Runs what the act left queued, now that the item is gone.
        QCoreApplication::processEvents();
        if (!deleter.Deleted())
            delete gauge;
    }
}

}
