// Frames renew only the needles' area of the face: every frame must still be
// exactly the face with the needle drawn whole on it.

#include "TestSupport.h"

#include "classlib/graphics/Bitmap.h"
#include "classlib/graphics/Gdi.h"
#include "classlib/runtime/NumberText.h"

#include <QApplication>
#include <QImage>
#include <QPaintEvent>
#include <QWidget>

#include <random>
#include <string>
#include <vector>

using namespace classlib;
using namespace gauge;

namespace {

// The face with the needle at position, composed from nothing but the
// gauge's face and its geometry.
QImage WholeFrame(TVelmor& gauge, int position)
{
    int const size = gauge.Size();
    TBitmap reference;
    reference.SetSize(size, size);
    TCanvas& canvas = reference.Canvas();
    // Smoothing must match the gauge's own before anything is drawn, since the images are compared
    // pixel by pixel.
    canvas.SetAntialiased(gauge.Antialiased());
    // The finished face is the ground for everything that follows, so the comparison tests the
    // frame and not the drawing of the face.
    BitBlt(canvas.Handle(), 0, 0, size, size, gauge.DialImage().Canvas().Handle(), 0, 0, SRCCOPY);
    int const hub = HubRadius(size);
    TPoint const pivot { gauge.CenterX(), gauge.CenterY() };
    TNeedle const needle = NeedleAt(gauge.BodyType(), pivot, gauge.NeedleLength(), hub,
        PositionAngle(position, gauge.StartAngle()));
    // The order from here on is part of the expected picture: readout, over-range mark, needle,
    // hub. Where they overlap the later one wins, so swapping two of them would change the
    // reference.
    if (gauge.ShowValue()) {
        TFont bold = gauge.Font();
        bold.SetStyle(bold.Style() | fsBold);
        canvas.SetFont(bold);
        // Negative decimals stand for the plain form of the number, others for a fixed count of
        // digits.
        std::string const text = gauge.ValueDecimals() < 0 ? FloatToStr(gauge.Value()) : FixedToStr(gauge.Value(), gauge.ValueDecimals());
        TPoint const centre = ReadoutAnchor(gauge.BodyType(), size, pivot, gauge.NeedleLength());
        // Text must not fill its box with the brush colour, or it would wipe out the face behind
        // it. The former mode is put back afterwards.
        int const previous = SetBkMode(canvas.Handle(), TRANSPARENT);
        canvas.TextOut(centre.X - canvas.TextWidth(text) / 2, centre.Y - canvas.TextHeight(text) / 2, text);
        SetBkMode(canvas.Handle(), previous);
    }
    // Both conditions are needed: the setting may be on while the value is within the scale.
    if (gauge.ShowOverRange() && gauge.OverRange() != 0) {
        TOverRangeMark const mark = OverRangeMarkAt(pivot, gauge.NeedleLength(), size, gauge.StartAngle(),
            gauge.OverRange() < 0 ? 0 : gauge.Sweep(), gauge.OverRange());
        canvas.Brush().SetColor(clRed);
        canvas.Polygon(mark.Points);
    }
    TPoint const triangle[] = { needle.Tip, needle.Base1, needle.Base2 };
    canvas.Brush().SetColor(gauge.ScaleStrokeColor());
    canvas.Polygon(triangle);
    // The hub goes on last to cover the needle's base; the horizontal body has none.
    if (gauge.BodyType() != btHorizontal) {
        canvas.Brush().SetColor(gauge.BorderInColor());
        canvas.Ellipse(pivot.X + hub, pivot.Y + hub, pivot.X - hub, pivot.Y - hub);
    }
    // The bitmap ends with this function, so the returned image needs pixels of its own.
    return reference.Image().copy();
}

}

// A frame that repaints only a patch can go wrong by leaving parts of the old needle or by missing
// parts of the new one. Going through the positions in order tests needles that overlap, and the
// random jumps test needles far apart.
TEST(VelmorFrames, RenewingTheNeedlesAreaGivesTheWholeFrameEverywhere)
{
    // The fixed seed gives the same jumps in every run, so a failure can be repeated.
    std::mt19937 random(7);
    for (TBodyType const body : { btRectangle, btCircle, btAngle, btHorizontal }) {
        for (int const size : { 31, 141, 200 }) {
            TWinControl window(nullptr);
            auto* gauge = new TVelmor(&window);
            gauge->SetParent(&window);
            gauge->SetBodyType(body);
            gauge->SetSize(size);
            // Every position in order both ways, a little beyond each end,
            // then jumps.
            std::vector<int> positions;
            // With a sweep of 270 this gives 277 positions in each direction, from -3 to 273.
            for (int p = -3; p <= gauge->Sweep() + 3; ++p)
                positions.push_back(p);
            for (int p = gauge->Sweep() + 3; p >= -3; --p)
                positions.push_back(p);
            std::uniform_int_distribution<int> anywhere(-3, gauge->Sweep() + 3);
            for (int i = 0; i < 200; ++i)
                positions.push_back(anywhere(random));
            for (int const p : positions) {
                gauge->DrawFrame(p);
                // The comparison stops at the first bad frame, as later ones may carry the same
                // leftovers.
                ASSERT_EQ(gauge->FrameImage().Image(), WholeFrame(*gauge, p))
                    << "body " << int(body) << ", size " << size << ", position " << p;
            }
        }
    }
}

TEST(VelmorFrames, AStepChangesANeedleSizedPatch)
{
    TWinControl window(nullptr);
    auto* gauge = new TVelmor(&window);
    gauge->SetParent(&window);
    // The needle must be at rest first, or the frame after the rebuild would not start from a
    // known position.
    RunAnimationOut(*gauge);
    gauge->Rebuild();
    // A rebuild draws a new face, so the whole image counts as changed.
    EXPECT_EQ(gauge->LastFrameChange(), (TRect { 0, 0, 200, 200 }));
    gauge->DrawFrame(1);
    TRect const change = gauge->LastFrameChange();
    // The needle at the scale's start, lower left, with the hub.
    EXPECT_LT(change.Width() * change.Height(), 200 * 200 / 4);
    // The needle's base lies beneath the hub, so the patch has to reach across the hub on both
    // sides of the centre at 100.
    EXPECT_LE(change.Left, 100 - HubRadius(200));
    EXPECT_GE(change.Right, 100 + HubRadius(200));
}

TEST(VelmorFrames, AReadoutRenewsItsOwnPixelsWhenTheValueChanges)
{
    // Values of texts of every width, jumping, and sweeps across the
    // readout: each frame must be the whole one.
    for (TBodyType const body : { btRectangle, btCircle, btAngle, btHorizontal }) {
        TWinControl window(nullptr);
        auto* gauge = new TVelmor(&window);
        gauge->SetParent(&window);
        gauge->SetBodyType(body);
        RunAnimationOut(*gauge);
        gauge->SetShowValue(true);
        // Long and short texts alternate, so a short readout must also clear what a longer one
        // left at its sides.
        for (double const value : { 0.0, 7.0, 12.25, 50.0, 3.0, 1e-7, 33.3333, 49.0, 0.5 }) {
            gauge->SetValue(value);
            // The callback checks frames during the animation, not just the last one. An assertion
            // in it leaves only the callback, so the animation runs on after a failure.
            RunAnimationOut(*gauge, [&] {
                ASSERT_EQ(gauge->FrameImage().Image(), WholeFrame(*gauge, gauge->CurrentPos()))
                    << "body " << int(body) << ", value " << value << ", position " << gauge->CurrentPos();
            });
        }
        // Changing the decimals, and switching the readout off below, must renew the frame at
        // once, without a new value or a tick.
        gauge->SetValueDecimals(2);
        ASSERT_EQ(gauge->FrameImage().Image(), WholeFrame(*gauge, gauge->CurrentPos())) << "decimals";
        gauge->SetShowValue(false);
        ASSERT_EQ(gauge->FrameImage().Image(), WholeFrame(*gauge, gauge->CurrentPos())) << "off";
    }
}

namespace {

// Records the regions Qt paints a widget with.
class PaintRegions : public QObject {
public:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            Regions.push_back(static_cast<QPaintEvent*>(event)->region().boundingRect());
        // False lets the event go on to the widget; true would swallow it and nothing would be
        // painted.
        return false;
    }
    std::vector<QRect> Regions;
};

}

TEST(VelmorFrames, EachStepIsComposedOnceAndPresentsOnlyWhatChanged)
{
    TWinControl window(nullptr);
    window.SetBounds(0, 0, 300, 300);
    auto* gauge = new TVelmor(&window);
    gauge->SetParent(&window);
    // The widget has to be shown, or Qt would send it no paint events to record.
    window.Widget()->show();
    RunAnimationOut(*gauge);
    // The paints caused by showing the window are handled here, before the filter is installed, so
    // they are not counted as steps.
    QApplication::processEvents();
    // With this attribute Qt does not clear the background before a paint, which a widget that
    // paints only a patch relies on.
    EXPECT_TRUE(gauge->Widget()->testAttribute(Qt::WA_OpaquePaintEvent));

    int frames = 0;
    gauge->OnFrameDrawn = [&](TComponent*) { ++frames; };
    PaintRegions painted;
    gauge->Widget()->installEventFilter(&painted);
    // Value 10 is position 54, so five ticks of one degree stay well short of the target and each
    // one moves the needle.
    gauge->SetValue(10);
    for (int step = 1; step <= 5; ++step) {
        gauge->AnimationTimer().Tick();
        // Events are handled after each tick, because Qt would otherwise merge the waiting updates
        // into one paint.
        QApplication::processEvents();
        // One composition per step, none more when Qt paints it.
        EXPECT_EQ(frames, step);
        // Must stop on failure, as the next check takes the last region.
        ASSERT_EQ(painted.Regions.size(), static_cast<std::size_t>(step));
        TRect const change = gauge->LastFrameChange();
        EXPECT_EQ(painted.Regions.back(), QRect(change.Left, change.Top, change.Width(), change.Height()));
        EXPECT_LT(change.Width() * change.Height(), 200 * 200 / 4);
    }
    // What the screen shows is the frame.
    QImage const shown = gauge->Widget()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(shown, gauge->FrameImage().Image().convertToFormat(QImage::Format_RGB32));
    // The filter was declared after the window and is destroyed before it, so it is taken off
    // while both exist.
    gauge->Widget()->removeEventFilter(&painted);
}

// Run with QT_SCALE_FACTOR=2 (see tests/CMakeLists.txt); skipped at 1.
TEST(VelmorFramesHiDpi, TheFaceIsDrawnInDevicePixels)
{
    TWinControl window(nullptr);
    window.SetBounds(0, 0, 300, 300);
    auto* gauge = new TVelmor(&window);
    gauge->SetParent(&window);
    window.Widget()->show();
    // The ratio is known only once the window is shown, so the test decides here whether it can
    // run.
    if (gauge->DevicePixelRatio() != 2)
        GTEST_SKIP() << "needs a device pixel ratio of 2";
    RunAnimationOut(*gauge);
    QApplication::processEvents();
    // The control keeps its size in logical units, 200, while its images are twice that. The
    // needle's length is worked out from the 400 device pixels, not doubled from a rounded length
    // at 200.
    EXPECT_EQ(gauge->Size(), 200);
    EXPECT_EQ(gauge->Width(), 200);
    EXPECT_EQ(gauge->FrameImage().Width(), 400);
    EXPECT_EQ(gauge->NeedleLength(), NeedleLengthOf(btRectangle, 400));
    // The screen shows every device pixel of the frame, none doubled.
    QImage const shown = gauge->Widget()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(shown.size(), QSize(400, 400));
    EXPECT_EQ(shown, gauge->FrameImage().Image().convertToFormat(QImage::Format_RGB32));
    // A step presents its patch, in the control's own pixels.
    gauge->SetValue(20);
    // A single tick updates only a patch. If its rectangle were converted wrongly between device
    // and logical pixels, part of the old needle would stay on the screen.
    gauge->AnimationTimer().Tick();
    QApplication::processEvents();
    EXPECT_EQ(gauge->Widget()->grab().toImage().convertToFormat(QImage::Format_RGB32),
        gauge->FrameImage().Image().convertToFormat(QImage::Format_RGB32));
}

// Run with QT_SCALE_FACTOR=2 as well; at 1 the same holds trivially.
TEST(VelmorFramesHiDpi, ARoundBodysCornersShowOnlyTheControlsColour)
{
    TWinControl window(nullptr);
    window.SetBounds(0, 0, 300, 300);
    auto* gauge = new TVelmor(&window);
    gauge->SetParent(&window);
    window.Widget()->show();
    if (gauge->DevicePixelRatio() != 2)
        GTEST_SKIP() << "needs a device pixel ratio of 2";
    RunAnimationOut(*gauge);
    // A rectangle first, then a circle on the same images, then a smaller
    // side: no corner may keep what was drawn before.
    gauge->SetBodyType(btCircle);
    RunAnimationOut(*gauge);
    gauge->SetSize(150);
    RunAnimationOut(*gauge);
    int const side = gauge->DialImage().Width();
    // 150 logical units at a ratio of 2 give 300 device pixels, and the corner points below are
    // worked out from this side.
    ASSERT_EQ(side, 300);
    for (QPoint const corner : { QPoint(2, 2), QPoint(side - 3, 2), QPoint(2, side - 3), QPoint(side - 3, side - 3) })
        EXPECT_EQ(classlib::ColorToRGB(gauge->DialImage().Canvas().Pixel(corner.x(), corner.y())), classlib::ColorToRGB(window.Color()))
            << corner.x() << "," << corner.y();
}

// Smooth edges are mixed with the pixels beneath them. If a patch were drawn over its own earlier
// result and not over the fresh face, the edges would grow darker with each frame and differ from
// the reference.
TEST(VelmorFrames, SmoothFramesAreTheWholeSmoothFrameEverywhere)
{
    for (TBodyType const body : { btRectangle, btCircle, btAngle, btHorizontal }) {
        TWinControl window(nullptr);
        auto* gauge = new TVelmor(&window);
        gauge->SetParent(&window);
        gauge->SetBodyType(body);
        gauge->SetSize(141);
        gauge->SetAntialiased(true);
        gauge->SetShowOverRange(true);
        // With animation off the value's frame is complete at once, and no tick moves the needle
        // between the frames drawn below.
        gauge->SetEnableAnimation(false);
        gauge->SetValue(99); // the mark at the scale's end, which the needle meets
        // Starts at the high end, where the mark is, so the needle first overlaps the mark and
        // then leaves it; the mark has to come out whole again.
        for (int p = gauge->Sweep() + 3; p >= -3; --p) {
            gauge->DrawFrame(p);
            QImage reference = WholeFrame(*gauge, p);
            ASSERT_EQ(gauge->FrameImage().Image(), reference) << "body " << int(body) << ", position " << p;
        }
    }
}
