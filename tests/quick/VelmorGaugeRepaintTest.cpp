// VelmorGauge on the software scene graph: after each needle step the window
// shows every pixel of the gauge's frame, and the renderer repaints only the
// part of the window the step changed (with the part the step before
// changed), not the gauge's square; at the screen's ratio and at 2×.

#include "QuickGaugeTest.h"

#include <gtest/gtest.h>

#include <QQuickItem>
#include <QRegion>
#include <QSGRenderNode>

#include <string>

namespace {

using quicktest::QuickGauge;

// Collects what the software renderer repaints: a render node over the
// whole window that paints nothing and is not opaque. The renderer marks
// such a node dirty wherever it repaints what lies under it, and hands it
// that region, in the window's coordinates, as its clip.
class RepaintProbeNode : public QSGRenderNode {
public:
    RepaintProbeNode(QRegion& repainted, const QRectF& rect) : m_repainted(repainted), m_rect(rect) { }

    StateFlags changedStates() const override { return {}; }
    RenderingFlags flags() const override { return BoundedRectRendering; }
    QRectF rect() const override { return m_rect; }
    void render(const RenderState* state) override
    {
        if (state->clipRegion() != nullptr)
            m_repainted += *state->clipRegion();
    }

private:
    QRegion& m_repainted;
    QRectF m_rect;
};

class RepaintProbe : public QQuickItem {
public:
    RepaintProbe() { setFlag(ItemHasContents); }

    // What the renderer repainted since it was last cleared.
    QRegion Repainted;

protected:
    QSGNode* updatePaintNode(QSGNode* old, UpdatePaintNodeData*) override
    {
        delete old;
        return new RepaintProbeNode(Repainted, boundingRect());
    }
};

std::string Describe(const QRegion& region)
{
    std::string text;
    for (const QRect& rect : region) {
        text += ' ' + std::to_string(rect.width()) + 'x' + std::to_string(rect.height()) + '+'
            + std::to_string(rect.x()) + '+' + std::to_string(rect.y());
    }
    return text.empty() ? " nothing" : text;
}

class SoftwareRepaint : public QuickGauge {
protected:
    // A gauge in a window wider than it, so that its square lies off the
    // window's origin, and the probe over both.
    void MakeProbedGauge()
    {
        Make("value: 0", { 240, 200 });
        probe.setParentItem(window.contentItem());
        probe.setSize(window.size());
        probe.setZ(1);
    }

    // Sweeps the needle a few steps, checking the window's pixels and what
    // the renderer repainted after each.
    void CheckSteps()
    {
        double const ratio = window.effectiveDevicePixelRatio();
        QRectF const square = item->gaugeRect();
        ASSERT_EQ(square, QRectF(20, 0, 200, 200));
        const QImage& frame = Gauge().FrameImage().Image();
        // The square in the window's device pixels.
        QRect const pixels(QPoint(qRound(square.x() * ratio), qRound(square.y() * ratio)), frame.size());
        ASSERT_EQ(Shot().copy(pixels), frame);
        // Where a change of the frame, in its pixels, lies in the window's
        // coordinates: whole pixels, those it touches.
        auto const inWindow = [&](const QRect& change) {
            return QRectF(square.x() + change.x() / ratio, square.y() + change.y() / ratio, change.width() / ratio,
                change.height() / ratio)
                .toAlignedRect();
        };
        item->setValue(25);
        QRegion previous;
        for (int step = 1; step <= 6; ++step) {
            SCOPED_TRACE(step);
            probe.Repainted = QRegion();
            Gauge().AnimationTimer().Tick();
            QImage const shot = Shot();
            EXPECT_EQ(shot.copy(pixels), frame);
            EXPECT_EQ(QColor(shot.pixel(0, 0)), QColor(Qt::darkCyan));
            QRegion const changed = inWindow(quicktest::ToQRect(Gauge().LastFrameChange()));
            ASSERT_FALSE(changed.isEmpty());
            // All that changed, and beyond it no more than the part the step
            // before changed (which the step's own part uncovers).
            EXPECT_TRUE(changed.subtracted(probe.Repainted).isEmpty())
                << "changed" << Describe(changed) << ", repainted" << Describe(probe.Repainted);
            EXPECT_TRUE(probe.Repainted.subtracted(changed.united(previous)).isEmpty())
                << "repainted" << Describe(probe.Repainted) << " where only" << Describe(changed.united(previous))
                << " changed in this step and the one before";
            previous = changed;
        }
    }

    RepaintProbe probe;
};

TEST_F(SoftwareRepaint, EachStepRepaintsOnlyWhatChangedAndShowsTheWholeFrame)
{
    MakeProbedGauge();
    CheckSteps();
}

// Run at a device pixel ratio of 2 by the VelmorQuickHiDpi test.
using SoftwareRepaintHiDpi = SoftwareRepaint;

TEST_F(SoftwareRepaintHiDpi, EachStepRepaintsOnlyWhatChangedInDevicePixels)
{
    MakeProbedGauge();
    if (window.effectiveDevicePixelRatio() != 2)
        GTEST_SKIP() << "needs a device pixel ratio of 2";
    CheckSteps();
}

}
