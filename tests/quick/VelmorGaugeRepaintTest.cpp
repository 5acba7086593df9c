// VelmorGauge on the software scene graph: after each needle step the window
// shows every pixel of the gauge's frame, and the renderer repaints only the
// part of the window the step changed (rounded out to the node's cells, with
// the cells the step before covered), not the gauge's square; at the
// screen's ratio and at 2×. Outside a round body the window's colour shows;
// where a round body covers a step's part whole, nothing beneath is repainted.

#include "Composite.h"
#include "QuickGaugeTest.h"
#include "VelmorGaugeNode.h"

#include <gtest/gtest.h>

#include <QPainter>
#include <QQuickItem>
#include <QRegion>
#include <QSGRenderNode>
#include <QtMath>

#include <algorithm>
#include <cstdlib>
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

// The largest difference of a colour channel between two images of a size.
int Difference(const QImage& a, const QImage& b)
{
    if (a.size() != b.size())
        return 256;
    int largest = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            QRgb const p = a.pixel(x, y), q = b.pixel(x, y);
            largest = std::max({ largest, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                std::abs(qBlue(p) - qBlue(q)) });
        }
    }
    return largest;
}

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
    void MakeProbedGauge(double opacity, bool round = false)
    {
        window.hide();
        item.reset();
        Make(round ? "value: 0; bodyType: VelmorGauge.Circle" : "value: 0", { 240, 200 });
        item->setOpacity(opacity);
        probe.setParentItem(window.contentItem());
        probe.setSize(window.size());
        probe.setZ(1);
    }

    // At each opacity, for a square and a round body, sweeps the needle a
    // few steps (to the top of the scale, beyond what a round body covers
    // whole), checking the window's pixels and what the renderer repainted
    // after each.
    void CheckSteps()
    {
        for (bool const round : { false, true }) {
            for (double const opacity : { 1.0, 0.5 }) {
                SCOPED_TRACE((round ? "round, opacity " : "opacity ") + std::to_string(opacity));
                MakeProbedGauge(opacity, round);
                CheckStepsAt(opacity);
            }
        }
    }

    // The frame as the window shows it at opacity over the window's colour,
    // through a round body's coverage: blended once, to within the rounding
    // of Qt's blending.
    void ExpectShown(const QImage& shot, double opacity)
    {
        const QImage& frame = Gauge().FrameImage().Image();
        const host::TCoverageMask& mask = coverage.Of(Gauge());
        if (opacity == 1 && mask.isNull()) {
            EXPECT_EQ(shot, frame);
            return;
        }
        if (opacity == 1) {
            EXPECT_EQ(testsupport::MismatchesOver(shot, {}, frame, mask, Qt::darkCyan), 0);
            return;
        }
        EXPECT_LE(Difference(shot, Shown(opacity)), 2);
    }

    QImage Shown(double opacity)
    {
        const QImage& frame = Gauge().FrameImage().Image();
        const host::TCoverageMask& mask = coverage.Of(Gauge());
        QImage shown(frame.size(), QImage::Format_RGB32);
        shown.fill(Qt::darkCyan);
        QPainter painter(&shown);
        painter.setOpacity(opacity);
        painter.drawImage(0, 0, mask.isNull() ? frame : host::CoveredPart(frame, mask, frame.rect()));
        return shown;
    }

    host::TCoverage coverage;

    void CheckStepsAt(double opacity)
    {
        double const ratio = window.effectiveDevicePixelRatio();
        QRectF const square = item->gaugeRect();
        ASSERT_EQ(square, QRectF(20, 0, 200, 200));
        const QImage& frame = Gauge().FrameImage().Image();
        // The square in the window's device pixels.
        QRect const pixels(QPoint(qRound(square.x() * ratio), qRound(square.y() * ratio)), frame.size());
        ExpectShown(Shot().copy(pixels), opacity);
        // Where a change of the frame, in its pixels, lies in the window's
        // coordinates: whole pixels, those it touches.
        auto const inWindow = [&](const QRect& change) {
            return QRectF(square.x() + change.x() / ratio, square.y() + change.y() / ratio, change.width() / ratio,
                change.height() / ratio)
                .toAlignedRect();
        };
        item->setValue(25);
        QRect previous;
        for (int step = 1; step <= 6; ++step) {
            SCOPED_TRACE(step);
            probe.Repainted = QRegion();
            Gauge().AnimationTimer().Tick();
            QImage const shot = Shot();
            ExpectShown(shot.copy(pixels), opacity);
            EXPECT_EQ(QColor(shot.pixel(0, 0)), QColor(Qt::darkCyan));
            QRect const changed = inWindow(quicktest::ToQRect(Gauge().LastFrameChange()));
            ASSERT_FALSE(changed.isEmpty());
            // All that changed; beyond it no more than the cells around it
            // and around what the step before changed, which this step's
            // cells may uncover.
            int const cell = VelmorGaugeNode::RepaintCell;
            QRegion const near = QRegion(changed.adjusted(-cell, -cell, cell, cell))
                                     .united(previous.adjusted(-cell, -cell, cell, cell))
                                     .intersected(square.toAlignedRect());
            EXPECT_TRUE(QRegion(changed).subtracted(probe.Repainted).isEmpty())
                << "changed" << Describe(changed) << ", repainted" << Describe(probe.Repainted);
            EXPECT_TRUE(probe.Repainted.subtracted(near).isEmpty())
                << "repainted" << Describe(probe.Repainted) << " where" << Describe(changed) << " changed in this step and"
                << Describe(previous) << " in the one before";
            previous = changed;
        }
    }

    // A round body's step whose part lies where the body covers it whole,
    // though beyond the square within it, is painted opaque: the renderer
    // repaints nothing beneath the gauge there, and the window shows every
    // pixel. A probe beneath the gauge collects what is repainted there.
    void CheckRoundBodyCoveredWhole()
    {
        RepaintProbe beneath;
        beneath.setParentItem(window.contentItem());
        beneath.setSize(window.size());
        beneath.setZ(-1);
        double const ratio = window.effectiveDevicePixelRatio();
        QRectF const square = item->gaugeRect();
        const QImage& frame = Gauge().FrameImage().Image();
        QRect const pixels(QPoint(qRound(square.x() * ratio), qRound(square.y() * ratio)), frame.size());
        Shot();
        const host::TCoverageMask& mask = coverage.Of(Gauge());
        ASSERT_FALSE(mask.isNull());
        // Whether the body covers all of part, and the cells around it, whole.
        int const cell = qCeil(VelmorGaugeNode::RepaintCell * ratio);
        auto const coveredWhole = [&](const QRect& part) {
            QRect const around = part.adjusted(-cell, -cell, cell, cell).intersected(frame.rect());
            for (int y = around.top(); y <= around.bottom(); ++y) {
                for (int x = around.left(); x <= around.right(); ++x) {
                    if (mask.Value(x, y) != 255)
                        return false;
                }
            }
            return true;
        };
        item->setValue(25);
        int beyondCore = 0;
        for (int step = 1; step <= 60; ++step) {
            SCOPED_TRACE(step);
            beneath.Repainted = QRegion();
            Gauge().AnimationTimer().Tick();
            QImage const shot = Shot();
            ExpectShown(shot.copy(pixels), 1);
            QRect const change = quicktest::ToQRect(Gauge().LastFrameChange());
            if (change.isEmpty() || coverage.Core().contains(change) || !coveredWhole(change))
                continue;
            ++beyondCore;
            QRect const changed = QRectF(square.x() + change.x() / ratio, square.y() + change.y() / ratio,
                change.width() / ratio, change.height() / ratio)
                                      .toAlignedRect();
            EXPECT_FALSE(beneath.Repainted.intersects(changed))
                << "repainted beneath" << Describe(beneath.Repainted) << " where" << Describe(changed) << " changed";
        }
        EXPECT_GT(beyondCore, 0) << "no step changed a part beyond the core that the body covers whole";
    }

    RepaintProbe probe;
};

TEST_F(SoftwareRepaint, EachStepRepaintsOnlyWhatChangedAndShowsTheWholeFrame)
{
    CheckSteps();
}

TEST_F(SoftwareRepaint, RoundBodyRepaintsNothingBeneathWhereItCoversWhole)
{
    MakeProbedGauge(1, true);
    CheckRoundBodyCoveredWhole();
}

// Run at a device pixel ratio of 2 by the VelmorQuickHiDpi test.
using SoftwareRepaintHiDpi = SoftwareRepaint;

TEST_F(SoftwareRepaintHiDpi, EachStepRepaintsOnlyWhatChangedInDevicePixels)
{
    MakeProbedGauge(1);
    if (window.effectiveDevicePixelRatio() != 2)
        GTEST_SKIP() << "needs a device pixel ratio of 2";
    CheckSteps();
}

TEST_F(SoftwareRepaintHiDpi, RoundBodyRepaintsNothingBeneathWhereItCoversWholeInDevicePixels)
{
    MakeProbedGauge(1, true);
    if (window.effectiveDevicePixelRatio() != 2)
        GTEST_SKIP() << "needs a device pixel ratio of 2";
    CheckRoundBodyCoveredWhole();
}

}
