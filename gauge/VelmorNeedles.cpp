/*
 * Shapes, bounds and draws a gauge's pointers, and keeps its extra needles. Setters check their
 * input, store it and start a move or repaint; a new value becomes a target position in
 * m_needleMotions, which StepExtraNeedles advances while the needle moves. A frame goes through
 * three steps in order: MainPointerBounds works out the new boxes into m_nextBounds, PointersArea
 * compares them with the boxes last drawn, and DrawPointers paints within the changed area and
 * records the new boxes in m_extraBounds. TPointerShape caches outline, box and pixel runs between
 * these steps and from frame to frame.
 */
#include "gauge/VelmorNeedles.h"

#include "classlib/graphics/RasterSmooth.h"
#include "classlib/runtime/Exceptions.h"
#include "classlib/runtime/NumberText.h"
#include "gauge/Velmor.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <optional>

// Contents: the pointers' shapes and bounds; drawing within a clip; the
// image pointer; the gauge's extra needles and pointer styles; the frame's
// pointers.

namespace gauge {

using classlib::raster::TPixelBuffer;

namespace {

// A direction's cosine and sine, worked out once for the corners along it.
struct TAxis {
    double Cos, Sin;
    explicit TAxis(double angle) : Cos(std::cos(angle)), Sin(std::sin(angle)) { }
};

// A point along the axis at along pixels from pivot, and across pixels to
// its right (clockwise on the screen).
TPoint Offset(TPoint pivot, const TAxis& axis, double along, double across)
{
    // At angle 0, along 10 and across 3 give the pivot plus (10, 3): Y grows downwards, so a
    // positive across lies clockwise of the direction.
    return { static_cast<int>(std::lround(pivot.X + along * axis.Cos - across * axis.Sin)),
        static_cast<int>(std::lround(pivot.Y + along * axis.Sin + across * axis.Cos)) };
}

// The part of buffer that clip covers, with its origin at clip's corner; an
// empty buffer where clip misses it.
TPixelBuffer Clipped(const TPixelBuffer& buffer, const TRect& clip)
{
    int const left = std::clamp(clip.Left, 0, buffer.Width);
    int const top = std::clamp(clip.Top, 0, buffer.Height);
    // Using left as the lower limit turns an inverted clip into a width of 0 instead of a negative
    // one; bottom does the same with top.
    int const right = std::clamp(clip.Right, left, buffer.Width);
    int const bottom = std::clamp(clip.Bottom, top, buffer.Height);
    if (right <= left || bottom <= top || buffer.Bits == nullptr)
        return {};
    // The part shares the buffer's pixels, so drawing into it draws into the frame. Its rows are
    // still a whole buffer row apart, hence the unchanged stride.
    return { buffer.Bits + top * buffer.Stride + left, right - left, bottom - top, buffer.Stride };
}

std::uint32_t Blend(std::uint32_t under, std::uint32_t over, double alpha)
{
    std::uint32_t mixed = 0xFF000000u;
    for (int shift = 0; shift <= 16; shift += 8) {
        double const a = (under >> shift) & 0xFF;
        double const b = (over >> shift) & 0xFF;
        mixed |= static_cast<std::uint32_t>(std::lround(a + (b - a) * alpha)) << shift;
    }
    return mixed;
}

}

// The pointers' shapes and bounds ------------------------------------------

int ClassicNeedleWidth(TNeedleStyle style, TBodyType body, int hub)
{
    // The classic triangle's base is a chord of θ ± 0.2 at its distance
    // behind the pivot.
    double const base = 2 * static_cast<double>(NeedleBaseDistance(body, hub)) * std::sin(0.2);
    int const triangle = std::max(2, static_cast<int>(std::lround(base)));
    // The integer division truncates, so a triangle width of 8 gives 2, and one of 2 would give 0
    // without the lower limit of 1.
    if (style == nsLine || style == nsArrow)
        return std::max(1, triangle / 3);
    return triangle;
}

// Lists the corners in order around the shape, in whole frame pixels. A width of 0 or less asks
// for the classic width of the style.
TNeedleOutline NeedleOutline(TNeedleStyle style, TBodyType body, TPoint pivot, int length, int width, int hub, double angle)
{
    // The copy does not check for room, so Points has to hold the longest list given here, the
    // arrow's seven corners.
    auto const outline = [](std::initializer_list<TPoint> corners) {
        TNeedleOutline result;
        std::copy(corners.begin(), corners.end(), result.Points.begin());
        result.Count = corners.size();
        return result;
    };
    // Negative, because the tail lies behind the pivot. The cosine puts it on the same chord, 0.2
    // radians to each side, whose length ClassicNeedleWidth measures.
    double const behind = -static_cast<double>(NeedleBaseDistance(body, hub)) * std::cos(0.2);
    TAxis const axis(angle);
    switch (style) {
    case nsLine: {
        double const half = (width > 0 ? width : ClassicNeedleWidth(nsLine, body, hub)) / 2.0;
        return outline({ Offset(pivot, axis, length, -half), Offset(pivot, axis, length, half), Offset(pivot, axis, behind, half),
            Offset(pivot, axis, behind, -half) });
    }
    case nsTapered: {
        double const half = (width > 0 ? width : ClassicNeedleWidth(nsTapered, body, hub)) / 2.0;
        // The tip is a quarter as wide as the tail: a width of 8 gives half widths of 4 and 1. The
        // lower limit keeps a thin needle from closing to nothing at its tip.
        double const tip = std::max(0.5, half / 4);
        return outline({ Offset(pivot, axis, length, -tip), Offset(pivot, axis, length, tip), Offset(pivot, axis, behind, half),
            Offset(pivot, axis, behind, -half) });
    }
    case nsArrow: {
        // The head is as wide as the classic triangle and a sixth of the
        // length long; the shaft a third of the head's width.
        double const head = (width > 0 ? width * 3 : ClassicNeedleWidth(nsTriangle, body, hub)) / 2.0;
        // With a width of 4 the head reaches 6 pixels to each side and the shaft 2, the same three
        // to one as between the classic widths.
        double const shaft = std::max(0.5, (width > 0 ? width : ClassicNeedleWidth(nsArrow, body, hub)) / 2.0);
        // A length of 60 puts the neck at 50. For lengths below 24 the head keeps 4 pixels, so
        // that it stays recognisable: 18 gives 14.
        double const neck = length - std::max(4.0, length / 6.0);
        return outline({ Offset(pivot, axis, length, 0), Offset(pivot, axis, neck, head), Offset(pivot, axis, neck, shaft),
            Offset(pivot, axis, behind, shaft), Offset(pivot, axis, behind, -shaft), Offset(pivot, axis, neck, -shaft),
            Offset(pivot, axis, neck, -head) });
    }
    // The image style shares the triangle's outline, which stands in for a picture that is not
    // there.
    case nsTriangle:
    case nsImage:
        break;
    }
    // Without a width the corners come straight from NeedleAt, so the default triangle is the
    // classic needle to the pixel.
    if (width <= 0) {
        TNeedle const needle = NeedleAt(body, pivot, length, hub, angle);
        return outline({ needle.Tip, needle.Base1, needle.Base2 });
    }
    // A given width changes only the base; the tip stays a single point at length.
    double const half = width / 2.0;
    return outline({ PointAt(pivot, angle, length), Offset(pivot, axis, behind, half), Offset(pivot, axis, behind, -half) });
}

TRect OutlineBounds(TBodyType body, std::span<const TPoint> outline, TPoint pivot, int hub, int size)
{
    // As NeedleBounds: the box of the points and the hub, with a margin.
    int left = pivot.X, top = pivot.Y, right = pivot.X + 1, bottom = pivot.Y + 1;
    // Right and bottom are exclusive, hence the 1 added to each point. An empty outline leaves
    // just the pivot's pixel and the hub, which is how StyleBounds gets the hub's box.
    for (TPoint p : outline) {
        left = std::min(left, p.X);
        top = std::min(top, p.Y);
        right = std::max(right, p.X + 1);
        bottom = std::max(bottom, p.Y + 1);
    }
    // DrawPointers paints no hub on the horizontal body, so the box leaves it out there.
    if (body != btHorizontal) {
        left = std::min(left, pivot.X - hub);
        top = std::min(top, pivot.Y - hub);
        right = std::max(right, pivot.X + hub + 1);
        bottom = std::max(bottom, pivot.Y + hub + 1);
    }
    return { std::clamp(left - 1, 0, size), std::clamp(top - 1, 0, size), std::clamp(right + 1, 0, size),
        std::clamp(bottom + 1, 0, size) };
}

namespace {

// The picture's scale (image pixels per frame pixel's inverse) and its
// corners on the frame.
double ImageScale(const TNeedleImage& image, int length) { return length / image.PivotY; }

}

TRect NeedleImageBounds(const TNeedleImage& image, TPoint pivot, int length, double angle, int size)
{
    // No picture or no length gives an empty box, which Joined then leaves out.
    if (image.Empty() || length <= 0)
        return {};
    // The scale makes the distance from the picture's top edge to its pivot equal to length: a
    // PivotY of 80 at length 40 gives 0.5. SetNeedleImage refuses a picture whose PivotY is not
    // above 0, which keeps this division defined.
    double const scale = ImageScale(image, length);
    // Up in the picture is along the angle on the frame; its right is
    // clockwise of it.
    double const corners[4][2] = { { 0, 0 }, { double(image.Width), 0 }, { 0, double(image.Height) },
        { double(image.Width), double(image.Height) } };
    int left = pivot.X, top = pivot.Y, right = pivot.X + 1, bottom = pivot.Y + 1;
    for (const auto& corner : corners) {
        // Positive towards the tip; corners below the picture's pivot come out negative and so
        // land behind the pivot on the frame.
        double const along = (image.PivotY - corner[1]) * scale;
        double const across = (corner[0] - image.PivotX) * scale;
        double const c = std::cos(angle), s = std::sin(angle);
        // The half pixel puts the picture's pivot at the centre of the frame's pivot pixel, as
        // DrawNeedleImage does, so that box and drawing agree.
        double const x = pivot.X + 0.5 + along * c - across * s;
        double const y = pivot.Y + 0.5 + along * s + across * c;
        left = std::min(left, static_cast<int>(std::floor(x)));
        top = std::min(top, static_cast<int>(std::floor(y)));
        right = std::max(right, static_cast<int>(std::ceil(x)));
        bottom = std::max(bottom, static_cast<int>(std::ceil(y)));
    }
    return { std::clamp(left - 1, 0, size), std::clamp(top - 1, 0, size), std::clamp(right + 1, 0, size),
        std::clamp(bottom + 1, 0, size) };
}

// Drawing within a clip ----------------------------------------------------

void DrawClippedPolygon(const TPixelBuffer& buffer, const TRect& clip, std::span<const TPoint> points, std::uint32_t pen,
    std::uint32_t brush, bool smooth)
{
    // Drawn into the clip's part of the buffer, moved to its origin: the
    // pixels inside it are those of the whole shape, and none outside it
    // is touched, so a pointer is never drawn over itself.
    TPixelBuffer const part = Clipped(buffer, clip);
    // There are no pixels either where the clip misses the buffer or where the buffer itself has
    // none.
    if (part.Bits == nullptr)
        return;
    // These are the clamps Clipped uses for its origin. They must stay alike, or the shape would
    // shift against the part it is drawn into.
    int const dx = std::clamp(clip.Left, 0, buffer.Width), dy = std::clamp(clip.Top, 0, buffer.Height);
    // A needle's few corners need no heap.
    std::array<classlib::raster::TPointF, 8> centres;
    std::array<TPoint, 8> moved;
    // Corners beyond the eighth would be dropped. NeedleOutline gives at most seven, so a longer
    // outline needs larger arrays here.
    std::size_t const count = std::min(points.size(), moved.size());
    for (std::size_t i = 0; i < count; ++i) {
        // The smooth drawing takes fractional coordinates, so a corner is moved from its pixel's
        // index to its centre; the aliased one takes the index itself.
        centres[i] = { points[i].X - dx + 0.5, points[i].Y - dy + 0.5 };
        moved[i] = { points[i].X - dx, points[i].Y - dy };
    }
    if (smooth) {
        classlib::raster::SmoothPolygon(part, std::span(centres.data(), count), 1, pen, brush);
        return;
    }
    classlib::raster::Polygon(part, std::span<const TPoint>(moved.data(), count), 1, pen, brush);
}

void DrawClippedHub(const TPixelBuffer& buffer, const TRect& clip, TPoint pivot, int hub, std::uint32_t pen, std::uint32_t brush,
    bool smooth)
{
    TPixelBuffer const part = Clipped(buffer, clip);
    if (part.Bits == nullptr)
        return;
    int const dx = std::clamp(clip.Left, 0, buffer.Width), dy = std::clamp(clip.Top, 0, buffer.Height);
    // The box is relative to the part's origin, so its left or top is negative where the clip cuts
    // through the hub.
    TRect const box { pivot.X - hub - dx, pivot.Y - hub - dy, pivot.X + hub - dx, pivot.Y + hub - dy };
    if (smooth) {
        classlib::raster::SmoothEllipse(part, { double(box.Left), double(box.Top), double(box.Right), double(box.Bottom) }, 1, pen, brush);
        return;
    }
    classlib::raster::Ellipse(part, box, 1, pen, brush);
}

// The image pointer ----------------------------------------------------------

void DrawNeedleImage(const TPixelBuffer& buffer, const TRect& clip, const TNeedleImage& image, TPoint pivot, int length,
    double angle, bool smooth)
{
    // The size test covers texel, which indexes Pixels without a check of its own.
    if (image.Empty() || length <= 0 || image.Pixels.size() < static_cast<std::size_t>(image.Width) * image.Height)
        return;
    // NeedleImageBounds clamps to a square, so it gets the longer side of the buffer; the limits
    // below then cut the box to the real width and height.
    TRect const box = NeedleImageBounds(image, pivot, length, angle, std::max(buffer.Width, buffer.Height));
    int const left = std::max({ box.Left, clip.Left, 0 }), top = std::max({ box.Top, clip.Top, 0 });
    int const right = std::min({ box.Right, clip.Right, buffer.Width }), bottom = std::min({ box.Bottom, clip.Bottom, buffer.Height });
    double const scale = ImageScale(image, length);
    double const c = std::cos(angle), s = std::sin(angle);
    double const px = pivot.X + 0.5, py = pivot.Y + 0.5;
    // Expects a position within the picture, so both samplings test the range before calling it.
    auto const texel = [&](int x, int y) { return image.Pixels[static_cast<std::size_t>(y) * image.Width + x]; };
    for (int y = top; y < bottom; ++y) {
        std::uint32_t* row = buffer.Bits + y * buffer.Stride;
        for (int x = left; x < right; ++x) {
            // The frame pixel's centre, back in the picture: along the angle
            // is up in it, clockwise of it is its right.
            double const fx = x + 0.5 - px, fy = y + 0.5 - py;
            // This is the inverse of the rotation in NeedleImageBounds. At angle 0 and scale 0.5,
            // a frame pixel 10 to the right of the pivot gives along 20, which is 20 texels above
            // the picture's pivot.
            double const along = (fx * c + fy * s) / scale;
            double const across = (-fx * s + fy * c) / scale;
            double const u = image.PivotX + across, v = image.PivotY - along;
            if (!smooth) {
                // Floor rather than a plain cast, which would turn -0.5 into 0 and repeat the edge
                // texels outside the picture.
                int const iu = static_cast<int>(std::floor(u)), iv = static_cast<int>(std::floor(v));
                if (iu < 0 || iv < 0 || iu >= image.Width || iv >= image.Height)
                    continue;
                std::uint32_t const pixel = texel(iu, iv);
                // Aliased drawing has no partial cover: a texel at least half opaque replaces the
                // frame's pixel, a fainter one leaves it as it is.
                if ((pixel >> 24) >= 0x80)
                    row[x] = pixel | 0xFF000000u;
                continue;
            }
            // The four nearest texels' centres, weighed; outside the picture
            // they are clear.
            double const su = u - 0.5, sv = v - 0.5;
            // For u = 3.25, su is 2.75, so u0 is 2 and wu 0.75: texel 2 weighs 0.25 and texel 3,
            // whose centre at 3.5 is nearer, 0.75.
            int const u0 = static_cast<int>(std::floor(su)), v0 = static_cast<int>(std::floor(sv));
            double const wu = su - u0, wv = sv - v0;
            double alpha = 0, red = 0, green = 0, blue = 0;
            for (int k = 0; k < 4; ++k) {
                // The low bit of k picks the column and the high bit the row of the four texels.
                int const tu = u0 + (k & 1), tv = v0 + (k >> 1);
                if (tu < 0 || tv < 0 || tu >= image.Width || tv >= image.Height)
                    continue;
                double const weight = ((k & 1) ? wu : 1 - wu) * ((k >> 1) ? wv : 1 - wv);
                std::uint32_t const pixel = texel(tu, tv);
                // Each colour is weighed by its opacity as well, so that the hidden colour of a
                // clear texel does not tint the picture's edge.
                double const a = ((pixel >> 24) & 0xFF) / 255.0 * weight;
                alpha += a;
                red += ((pixel >> 16) & 0xFF) * a;
                green += ((pixel >> 8) & 0xFF) * a;
                blue += (pixel & 0xFF) * a;
            }
            // Leaves the frame's pixel alone, and keeps the divisions below from dividing by 0.
            if (alpha <= 0)
                continue;
            // Dividing by the summed alpha undoes the weighing: a half covered pure red comes out
            // as full red, and Blend then applies the half.
            std::uint32_t const colour = 0xFF000000u | static_cast<std::uint32_t>(std::lround(red / alpha)) << 16
                | static_cast<std::uint32_t>(std::lround(green / alpha)) << 8 | static_cast<std::uint32_t>(std::lround(blue / alpha));
            // The four weights sum to 1 only up to rounding, so alpha is held to the range Blend
            // expects.
            row[x] = Blend(row[x], colour, std::min(1.0, alpha));
        }
    }
}

}

// The gauge's extra needles and pointer styles -------------------------------

namespace gauge {

using namespace classlib;

namespace {

// Gives the shortest text that reads back as the same double, whatever the locale. to_chars writes
// no terminating zero, so the string is built from the end it returns; on an error the text is
// empty.
std::string NumberText(double value)
{
    char buffer[32];
    auto const [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, error == std::errc() ? end : buffer);
}

// Messages count needles from one, so index 0 reads as Needle 1.
std::string NeedleName(std::size_t index) { return "Needle " + IntToStr(static_cast<std::int64_t>(index + 1)); }

// A union that leaves out empty rectangles.
TRect Joined(const TRect& a, const TRect& b)
{
    if (a.Right <= a.Left || a.Bottom <= a.Top)
        return b;
    if (b.Right <= b.Left || b.Bottom <= b.Top)
        return a;
    return Union(a, b);
}

}

// Replaces the whole list. The checks work on the parameter alone, so an exception leaves the
// gauge with its former needles and motions.
void TVelmor::SetNeedles(std::vector<TVelmorNeedle> needles)
{
    if (needles.size() > MaxNeedles) {
        throw EArgumentOutOfRange(IntToStr(static_cast<std::int64_t>(needles.size())) + " needles are too many; a gauge takes at most "
            + IntToStr(MaxNeedles) + " besides its main needle");
    }
    for (std::size_t i = 0; i < needles.size(); ++i) {
        const TVelmorNeedle& needle = needles[i];
        // This has to come before the limits below: a NaN compares false with both and would pass
        // through them.
        if (!std::isfinite(needle.Value))
            throw EArgumentOutOfRange(NeedleName(i) + ": the value " + NumberText(needle.Value) + " is not a finite number");
        if (needle.Length < 0 || needle.Length > m_size || needle.Width < 0 || needle.Width > m_size) {
            throw EArgumentOutOfRange(NeedleName(i) + ": a length or width is 0 to " + IntToStr(m_size) + " pixels, not "
                + IntToStr(needle.Length < 0 || needle.Length > m_size ? needle.Length : needle.Width));
        }
        // The style later indexes NeedleStyleNames. The cast would turn a negative value into a
        // huge one, so one comparison covers both ends.
        if (static_cast<std::size_t>(needle.Style) >= NeedleStyleNames.size())
            throw EArgumentOutOfRange(NeedleName(i) + ": style " + IntToStr(static_cast<int>(needle.Style)) + " is not a style");
        // Held to the scale as the main value is.
        double value = needle.Value;
        if (value > m_scaleMax)
            value = m_scaleMax;
        if (value < m_scaleMin)
            value = m_scaleMin;
        needles[i].Value = value;
    }
    // The comparison follows the clamping, so on a scale from 0 to 50 a list with 60 equals a
    // stored one with 50, and nothing is repainted.
    if (needles == m_needles)
        return;
    // Needles already shown keep their motion and head for their new values;
    // new ones start at the scale's start.
    std::vector<TVelmorNeedle> const old = std::exchange(m_needles, std::move(needles));
    // Motions are matched by index, not by content: resizing keeps the first ones, drops those
    // past the new end and adds fresh ones.
    m_needleMotions.resize(m_needles.size());
    m_extraBounds.assign(m_needles.size(), TRect {});
    m_extraShapes.assign(m_needles.size(), TPointerShape {});
    // The boxes last drawn were just cleared, so PointersArea can no longer tell where the former
    // needles were; the frame has to be composed anew.
    m_frameComposed = false;
    bool drawn = false;
    for (std::size_t i = 0; i < m_needles.size(); ++i) {
        TNeedleMotion& motion = m_needleMotions[i];
        // Kept before the target is overwritten, since MoveNeedle takes the former target along
        // with the motion that holds the new one.
        double const previous = motion.TargetPos;
        motion.TargetPos = static_cast<double>(NeedlePositionOf(m_needles[i].Value, m_scaleMin, m_scaleMax, m_sweep, m_needleResolution, m_scaleType));
        // A needle at rest with an unchanged target needs no move. One added by this call goes to
        // MoveNeedle even if its target equals its starting position.
        if (i < old.size() && motion.TargetPos == previous && !motion.Moving)
            continue;
        MoveNeedle(motion, previous);
        // A move with animation off counts as having painted. Otherwise the repaint below shows
        // changes that move nothing, such as a new colour.
        drawn = drawn || !m_enableAnimation;
    }
    if (!drawn)
        RedrawFrame();
}

void TVelmor::SetNeedleValue(int index, double value)
{
    if (index < 0 || static_cast<std::size_t>(index) >= m_needles.size()) {
        throw EArgumentOutOfRange("Needle index " + IntToStr(index) + " is out of range; the gauge has "
            + IntToStr(static_cast<std::int64_t>(m_needles.size())) + " extra needles");
    }
    if (!std::isfinite(value))
        throw EArgumentOutOfRange(NeedleName(static_cast<std::size_t>(index)) + ": the value " + NumberText(value) + " is not a finite number");
    if (value > m_scaleMax)
        value = m_scaleMax;
    if (value < m_scaleMin)
        value = m_scaleMin;
    // The value is stored before the position is compared, so it is kept even when it maps to the
    // same position and the needle stays.
    m_needles[static_cast<std::size_t>(index)].Value = value;
    TNeedleMotion& motion = m_needleMotions[static_cast<std::size_t>(index)];
    double const previous = motion.TargetPos;
    motion.TargetPos = static_cast<double>(NeedlePositionOf(value, m_scaleMin, m_scaleMax, m_sweep, m_needleResolution, m_scaleType));
    // A needle resting on its target stays; the classic twitch is the main
    // needle's alone.
    if (motion.TargetPos == previous && !motion.Moving && motion.CurrentPos == motion.TargetPos)
        return;
    MoveNeedle(motion, previous);
}

// Works out the positions again from the stored values and the scale as it is now. A needle whose
// position differs goes through SetNeedleValue, which also writes the clamped value back: 60
// becomes 50 on a scale ending at 50, and a later wider scale does not bring 60 back.
void TVelmor::ReaimExtraNeedles()
{
    for (std::size_t i = 0; i < m_needles.size(); ++i) {
        if (static_cast<double>(NeedlePositionOf(m_needles[i].Value, m_scaleMin, m_scaleMax, m_sweep, m_needleResolution, m_scaleType))
            != m_needleMotions[i].TargetPos)
            SetNeedleValue(static_cast<int>(i), m_needles[i].Value);
    }
}

// Gives the position now, which trails the target during a move. An index out of range gives 0,
// where SetNeedleValue throws.
double TVelmor::ExtraNeedleDegrees(int index) const
{
    return index >= 0 && static_cast<std::size_t>(index) < m_needleMotions.size() ? m_needleMotions[static_cast<std::size_t>(index)].CurrentPos : 0;
}

// Gives the position the needle heads for, with the same 0 for an index out of range.
double TVelmor::ExtraNeedleTarget(int index) const
{
    return index >= 0 && static_cast<std::size_t>(index) < m_needleMotions.size() ? m_needleMotions[static_cast<std::size_t>(index)].TargetPos : 0;
}

// Advances the moving extra needles by one step each. The main needle is not among them, as its
// motion is kept apart in m_main.
void TVelmor::StepExtraNeedles()
{
    for (TNeedleMotion& motion : m_needleMotions) {
        if (motion.Moving)
            StepNeedle(motion);
    }
}

bool TVelmor::AnyNeedleMoving() const
{
    return m_main.Moving || std::any_of(m_needleMotions.begin(), m_needleMotions.end(), [](const TNeedleMotion& m) { return m.Moving; });
}

// The flag must be cleared before Paint runs. The setters call this after storing their new value,
// so that the frame is painted with it.
void TVelmor::RedrawFrame()
{
    m_frameComposed = false;
    Paint();
}

void TVelmor::SetNeedleStyle(TNeedleStyle style)
{
    if (static_cast<std::size_t>(style) >= NeedleStyleNames.size())
        throw EArgumentOutOfRange("NeedleStyle " + IntToStr(static_cast<int>(style)) + " is not a style");
    if (style == m_needleStyle)
        return;
    m_needleStyle = style;
    RedrawFrame();
}

// With clNone the needle takes the scale's stroke colour. The choice also reaches those extra
// needles whose own Color is clNone.
void TVelmor::SetNeedleColor(TColor color)
{
    if (color == m_needleColor)
        return;
    m_needleColor = color;
    RedrawFrame();
}

// With clNone the hub is filled with m_borderInColor.
void TVelmor::SetHubColor(TColor color)
{
    if (color == m_hubColor)
        return;
    m_hubColor = color;
    RedrawFrame();
}

void TVelmor::SetNeedleImage(TNeedleImage image)
{
    // The signs are tested first, since a negative side would become a huge number in the casts of
    // the product.
    if (image.Width < 0 || image.Height < 0 || image.Pixels.size() != static_cast<std::size_t>(image.Width) * static_cast<std::size_t>(image.Height))
        throw EArgumentOutOfRange("A needle image holds width × height pixels");
    // A picture without pixels is accepted and takes the former one away; pointers in the image
    // style then draw as triangles. Its pivot does not matter, so it is not checked.
    bool const pixels = image.Width > 0 && image.Height > 0;
    if (pixels && !(image.PivotX >= 0 && image.PivotX <= image.Width && image.PivotY > 0 && image.PivotY <= image.Height))
        throw EArgumentOutOfRange("A needle image's pivot lies within it, below its top edge");
    if (image == m_needleImage)
        return;
    m_needleImage = std::move(image);
    RedrawFrame();
}

// Writes the five fields in the order SetNeedleRecords reads them: value, colour, length, width,
// style.
classlib::TRecords TVelmor::NeedleRecords() const
{
    classlib::TRecords records;
    for (const TVelmorNeedle& needle : m_needles) {
        char color[16];
        // The text is 0x and eight digits, 11 characters with the terminating zero, so it fits the
        // buffer.
        std::snprintf(color, sizeof color, "0x%08X", static_cast<unsigned>(needle.Color));
        records.push_back({ NumberText(needle.Value), color, IntToStr(needle.Length), IntToStr(needle.Width),
            std::string(NeedleStyleNames[needle.Style]) });
    }
    return records;
}

// Reads all records into a list of its own before handing it to SetNeedles, so a bad field throws
// while the gauge is still unchanged. Fields left out keep the defaults of TVelmorNeedle.
void TVelmor::SetNeedleRecords(const classlib::TRecords& records)
{
    std::vector<TVelmorNeedle> needles;
    for (std::size_t i = 0; i < records.size(); ++i) {
        const classlib::TStrings& fields = records[i];
        std::string const name = NeedleName(i) + ": ";
        if (fields.empty() || fields.size() > 5)
            throw EConvertError(name + "expected a value and optionally a colour, a length, a width and a style");
        TVelmorNeedle needle;
        std::optional<double> const value = ParseCNumber(fields[0]);
        if (!value || !std::isfinite(*value))
            throw EConvertError(name + "'" + fields[0] + "' is not a finite number");
        needle.Value = *value;
        if (fields.size() >= 2) {
            if (auto const named = IdentToColor(fields[1])) {
                needle.Color = *named;
            } else if (fields[1] == "clNone") {
                needle.Color = clNone;
            } else {
                std::optional<double> const number = ParseCNumber(fields[1]);
                // Both the signed and the unsigned spelling of 32 bits pass, so -1 and 4294967295
                // name the same colour. A fraction fails the comparison with its floor, and so
                // does a NaN.
                if (!number || *number != std::floor(*number) || *number < INT32_MIN || *number > UINT32_MAX)
                    throw EConvertError(name + "'" + fields[1] + "' is not a colour");
                // The step through a 64-bit integer is needed because converting a negative double
                // straight to an unsigned type is undefined.
                needle.Color = static_cast<TColor>(static_cast<std::uint32_t>(static_cast<std::int64_t>(*number)));
            }
        }
        auto const pixels = [&](const std::string& field) {
            std::optional<double> const number = ParseCNumber(field);
            // The range is tested on the double, before the cast, as converting one that does not
            // fit an int is undefined.
            if (!number || *number != std::floor(*number) || *number < 0 || *number > m_size)
                throw EConvertError(name + "'" + field + "' is not a whole number of pixels from 0 to " + IntToStr(m_size));
            return static_cast<int>(*number);
        };
        if (fields.size() >= 3)
            needle.Length = pixels(fields[2]);
        if (fields.size() >= 4)
            needle.Width = pixels(fields[3]);
        if (fields.size() == 5) {
            auto const style = std::find(NeedleStyleNames.begin(), NeedleStyleNames.end(), fields[4]);
            if (style == NeedleStyleNames.end())
                throw EConvertError(name + "'" + fields[4] + "' is not a needle style");
            // The place of the name is the style's value, so NeedleStyleNames must keep the order
            // of the enumerators.
            needle.Style = static_cast<TNeedleStyle>(style - NeedleStyleNames.begin());
        }
        needles.push_back(needle);
    }
    // The number of needles and the limits of the scale are left to SetNeedles.
    SetNeedles(std::move(needles));
}

// The frame's pointers ---------------------------------------------------------

bool TVelmor::ClassicPointers() const
{
    // An image style without a picture counts as the triangle, since it draws as one.
    bool const triangle = m_needleStyle == nsTriangle || (m_needleStyle == nsImage && m_needleImage.Empty());
    return m_needles.empty() && triangle && m_needleColor == clNone && m_hubColor == clNone;
}

int TVelmor::ExtraLength(const TVelmorNeedle& needle) const
{
    // A length of 0 follows the main needle. Others are scaled by m_ratio, so 40 at a ratio of 1.5
    // gives 60, and a tiny one keeps at least a pixel.
    return needle.Length > 0 ? std::max(1, static_cast<int>(std::lround(needle.Length * m_ratio))) : m_needleLength;
}

int TVelmor::ExtraWidth(const TVelmorNeedle& needle) const
{
    // A width of 0 stays 0, which NeedleOutline reads as the classic width.
    return needle.Width > 0 ? std::max(1, static_cast<int>(std::lround(needle.Width * m_ratio))) : 0;
}

namespace {

// The bounds of a pointer of style: its outline's, or its picture's with
// the hub.
TRect StyleBounds(TNeedleStyle style, const TNeedleImage& image, TBodyType body, TPoint pivot, int length, int width, int hub,
    double angle, int size)
{
    if (style == nsImage && !image.Empty()) {
        // The hub is drawn with the picture too and may reach beyond it, so its box is joined in.
        TRect const hubBox = OutlineBounds(body, std::span<const TPoint> {}, pivot, hub, size);
        return Joined(NeedleImageBounds(image, pivot, length, angle, size), hubBox);
    }
    TNeedleStyle const shape = style == nsImage ? nsTriangle : style;
    return OutlineBounds(body, NeedleOutline(shape, body, pivot, length, width, hub, angle).Corners(), pivot, hub, size);
}

}

// Works out the outline and its box only when an input differs from those the shape was made for.
// The result refers to the caller's own shape and holds until that shape is changed.
const TPointerShape& TVelmor::PointerShape(TPointerShape& shape, TNeedleStyle style, int length, int width, double angle) const
{
    int const hub = HubRadius(m_device);
    TPoint const pivot = Pivot();
    if (!shape.Holds(style, m_bodyType, pivot, length, width, hub, m_device, angle)) {
        // Assigning a whole new shape also resets the runs and the draw count DrawPointer keeps in
        // it; otherwise it would fill the pixels of the former angle.
        shape = { style, m_bodyType, pivot, length, width, hub, m_device, angle };
        shape.Outline = NeedleOutline(style == nsImage ? nsTriangle : style, m_bodyType, pivot, length, width, hub, angle);
        shape.Bounds = OutlineBounds(m_bodyType, shape.Outline.Corners(), pivot, hub, m_device);
    }
    return shape;
}

bool TVelmor::DrawsPicture(TNeedleStyle style) const { return style == nsImage && !m_needleImage.Empty(); }

// Has to run before PointersArea and DrawPointers, as both read the m_nextBounds it fills, one box
// for each extra needle.
TRect TVelmor::MainPointerBounds(double position)
{
    // The extra needles' pixels are worked out once a frame, for its renewed
    // area and its drawing alike.
    m_nextBounds.resize(m_needles.size());
    for (std::size_t i = 0; i < m_needles.size(); ++i)
        m_nextBounds[i] = ExtraPointerBounds(i);
    double const angle = PositionAngle(position, m_startAngle);
    // A picture has no cached shape, so its box is worked out at each call.
    if (DrawsPicture(m_needleStyle))
        return StyleBounds(m_needleStyle, m_needleImage, m_bodyType, Pivot(), m_needleLength, 0, HubRadius(m_device), angle, m_device);
    return PointerShape(m_mainShape, m_needleStyle, m_needleLength, 0, angle).Bounds;
}

// Uses the position the needle has now rather than its target, so the box matches what
// DrawPointers draws in the same frame.
TRect TVelmor::ExtraPointerBounds(std::size_t index) const
{
    const TVelmorNeedle& needle = m_needles[index];
    double const angle = PositionAngle(m_needleMotions[index].CurrentPos, m_startAngle);
    if (DrawsPicture(needle.Style))
        return StyleBounds(needle.Style, m_needleImage, m_bodyType, Pivot(), ExtraLength(needle), ExtraWidth(needle),
            HubRadius(m_device), angle, m_device);
    return PointerShape(m_extraShapes[index], needle.Style, ExtraLength(needle), ExtraWidth(needle), angle).Bounds;
}

TRect TVelmor::PointersArea(const TRect& needleBounds) const
{
    // Without extra needles the area is the main needle's old and new boxes together, even if they
    // are the same.
    if (m_needles.empty())
        return Union(m_needleBounds, needleBounds);
    // Only the pointers that moved renew their old and new pixels; the rest
    // of the frame shows them already.
    TRect change;
    if (!(needleBounds == m_needleBounds))
        change = Joined(m_needleBounds, needleBounds);
    // m_extraBounds still holds the boxes last drawn. DrawPointers overwrites them, so the area
    // must be worked out before it runs.
    for (std::size_t i = 0; i < m_needles.size(); ++i) {
        const TRect& now = m_nextBounds[i];
        if (!(now == m_extraBounds[i]))
            change = Joined(change, Joined(m_extraBounds[i], now));
    }
    // A frame where nothing moved renews the main needle, as the classic
    // one does.
    return change.Right <= change.Left ? needleBounds : change;
}

// Draws one pointer within change in one of three ways: the picture, the cached pixel runs of a
// resting aliased shape, or the polygon itself.
void TVelmor::DrawPointer(
    const TRect& change, TPointerShape& shape, TNeedleStyle style, double angle, int length, int width, TColor color)
{
    raster::TPixelBuffer const pixels = m_frameImage.Canvas().Pixels();
    if (DrawsPicture(style)) {
        DrawNeedleImage(pixels, change, m_needleImage, Pivot(), length, angle, m_antialiased);
        return;
    }
    std::uint32_t const fill = ColorToPixel(color);
    // The triangle keeps the classic black outline; the other shapes are
    // outlined in their fill, which a thin bar would otherwise lose.
    std::uint32_t const pen = style == nsTriangle || style == nsImage ? ColorToPixel(clBlack) : fill;
    const TPointerShape& outline = PointerShape(shape, style, length, width, angle);
    // A pointer that has stayed a few frames is likely to stay: its pixels
    // are then worked out once and filled from then on.
    constexpr int DrawsBeforeRuns = 8;
    // The count stops once it has passed the limit. Starting from 0, the first eight draws go
    // through the polygon and the ninth raises it to 9 and turns to the runs; a changed angle
    // starts over.
    if (!m_antialiased && shape.AliasedDraws <= DrawsBeforeRuns)
        ++shape.AliasedDraws;
    // PolygonRuns is called only while there are no runs yet. Where it returns false, the polygon
    // is drawn as before.
    if (!m_antialiased && shape.AliasedDraws > DrawsBeforeRuns
        && (!shape.Runs.empty() || PolygonRuns(outline.Outline.Corners(), shape.Runs))) {
        FillRuns(pixels, shape.Runs, change, pen, fill);
        return;
    }
    DrawClippedPolygon(pixels, change, outline.Outline.Corners(), pen, fill, m_antialiased);
}

// Paints from back to front: the main needle, the extra ones in list order, so that later ones
// cover earlier ones, and the hub last over their bases.
void TVelmor::DrawPointers(double position, const TRect& change)
{
    TColor const own = m_needleColor == clNone ? m_scaleStrokeColor : m_needleColor;
    // Only the main needle's colour goes through ZoneColorOr; extra needles without a colour take
    // own as it is.
    TColor const mainColor = ZoneColorOr(own);
    DrawPointer(change, m_mainShape, m_needleStyle, PositionAngle(position, m_startAngle), m_needleLength, 0, mainColor);
    for (std::size_t i = 0; i < m_needles.size(); ++i) {
        const TVelmorNeedle& needle = m_needles[i];
        // Recorded before the test below, so that a needle skipped in this frame still has its box
        // ready for the next comparison.
        m_extraBounds[i] = m_nextBounds[i];
        if (!Intersects(m_extraBounds[i], change))
            continue;
        DrawPointer(change, m_extraShapes[i], needle.Style, PositionAngle(m_needleMotions[i].CurrentPos, m_startAngle), ExtraLength(needle),
            ExtraWidth(needle), needle.Color == clNone ? own : needle.Color);
    }
    // The same condition as in OutlineBounds: a body whose box leaves out the hub must not have
    // one drawn.
    if (m_bodyType != btHorizontal) {
        DrawClippedHub(m_frameImage.Canvas().Pixels(), change, Pivot(), HubRadius(m_device), ColorToPixel(clBlack),
            ColorToPixel(m_hubColor == clNone ? m_borderInColor : m_hubColor), m_antialiased);
    }
}

}
