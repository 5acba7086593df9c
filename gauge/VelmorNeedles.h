/// \file VelmorNeedles.h
/// \brief The gauge's pointers beyond the classic needle: the needle styles,
/// the extra needles a gauge may show over the main one, each pointer's
/// motion state, and the pure shapes and bounds a frame draws them with.
/// Angles follow the conventions of VelmorGeometry.h (radians, clockwise on
/// the screen, from the positive x axis).
#pragma once

#include "classlib/graphics/Color.h"
#include "classlib/graphics/Raster.h"
#include "gauge/VelmorGeometry.h"
#include "gauge/VelmorMotion.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <span>
#include <string_view>
#include <vector>

namespace gauge {

/// No colour of its own: the pointer takes the classic colour, exactly as
/// the gauge draws it without the setting.
inline constexpr classlib::TColor clNone = 0x1FFFFFFF;

/// How a pointer is drawn: the classic triangle with its outline
/// (nsTriangle), a bar of even width (nsLine), a wedge narrowing to a
/// blunt tip (nsTapered), a thin shaft with a head (nsArrow), or the
/// program's image (nsImage, TNeedleImage); a pointer of image style with
/// no image is drawn as nsTriangle.
enum TNeedleStyle : std::uint8_t { nsTriangle = 0, nsLine = 1, nsTapered = 2, nsArrow = 3, nsImage = 4 };
/// The styles' names, indexed by value, as form descriptions spell them.
inline constexpr std::array<std::string_view, 5> NeedleStyleNames = { "nsTriangle", "nsLine", "nsTapered", "nsArrow", "nsImage" };

/// An extra needle, drawn over the main one: its value in scale units (held
/// to the scale as the main value is), its fill colour (clNone: the main
/// needle's), its length from the pivot and its width in pixels (0: the
/// main needle's length, the style's classic width), and its style.
struct TVelmorNeedle {
    /// The value the needle shows, in scale units.
    double Value = 0;
    /// The needle's fill colour; clNone (the default) for the main needle's.
    classlib::TColor Color = clNone;
    /// From the pivot to the tip, in pixels, 0 to the gauge's Size; 0 (the
    /// default) for the main needle's length.
    int Length = 0;
    /// The needle's widest part, in pixels, 0 to the gauge's Size; 0 (the
    /// default) for the style's classic width.
    int Width = 0;
    /// How the needle is drawn; default nsTriangle.
    TNeedleStyle Style = nsTriangle;
    /// Whether the two needles are the same in every field.
    friend bool operator==(const TVelmorNeedle&, const TVelmorNeedle&) = default;
};

/// A picture that a pointer of style nsImage shows: Width × Height pixels,
/// row by row from the top, each 0xAARRGGBB (not premultiplied); the
/// picture points up (to 12 o'clock at an angle of 0), and PivotX, PivotY
/// (pixels from its top-left corner) is the point that sits on the gauge's
/// pivot. The frame turns it to the pointer's angle and scales it evenly so
/// that its pivot-to-top height is the pointer's length.
struct TNeedleImage {
    /// The picture's width in pixels.
    int Width = 0;
    /// The picture's height in pixels.
    int Height = 0;
    /// Width × Height pixels, 0xAARRGGBB, row by row.
    std::vector<std::uint32_t> Pixels;
    /// The pivot's x in the picture, in pixels from its left edge.
    double PivotX = 0;
    /// The pivot's y in the picture, in pixels from its top edge; above 0,
    /// since the part above it is the pointer.
    double PivotY = 0;
    /// Whether it holds a picture to draw.
    bool Empty() const { return Width <= 0 || Height <= 0 || PivotY <= 0; }
    /// Whether the two pictures are the same.
    friend bool operator==(const TNeedleImage&, const TNeedleImage&) = default;
};

/// How a pointer moves: the classic fixed rate, a move of a duration, or a
/// meter's response.
enum class TMotionKind { Classic, Eased, Meter };

/// One pointer's motion, in degrees from the scale start: the gauge's main
/// needle and each extra needle has one, and the same motion rules step
/// each of them.
struct TNeedleMotion {
    /// Where the pointer stands, and where it heads for.
    double CurrentPos = 0;
    /// The position the pointer heads for.
    double TargetPos = 0;
    /// Whether its last step was upwards.
    bool Rising = true;
    /// Whether it moves: the animation timer runs while one pointer does.
    bool Moving = false;
    /// The move under way beyond the classic rate: its kind, where it
    /// started, how many of its ticks have passed and how many it takes, the
    /// meter's state, and the position it gave last (another means the
    /// pointer was moved otherwise, and the move starts again from there).
    TMotionKind MoveKind = TMotionKind::Classic;
    /// Where the move started.
    double MoveFrom = 0;
    /// The move's ticks passed.
    int MoveTick = 0;
    /// The move's ticks in all.
    int MoveTicks = 1;
    /// The meter's state.
    TMeterState Meter;
    /// The position the move gave last.
    double MovePosition = 0;
};

/// The classic width of a pointer of that style, in pixels, for a gauge
/// whose hub has that radius: the classic triangle's base, a line's and an
/// arrow's shaft a third of it.
int ClassicNeedleWidth(TNeedleStyle style, TBodyType body, int hub);

/// A pointer's outline: at most seven corners, kept off the heap, since a
/// frame works out several.
struct TNeedleOutline {
    /// The corners, the first Count of them.
    std::array<TPoint, 7> Points {};
    /// How many corners the outline has.
    std::size_t Count = 0;
    /// The corners as a span.
    std::span<const TPoint> Corners() const { return { Points.data(), Count }; }
};

/// The outline of a pointer of style (not nsImage) at angle, its tip length
/// pixels from the pivot, width pixels at its widest (0: the classic); the
/// classic triangle at its classic width is NeedleAt's exactly.
TNeedleOutline NeedleOutline(TNeedleStyle style, TBodyType body, TPoint pivot, int length, int width, int hub, double angle);

/// A pointer's outline and the bounds of its pixels, as last worked out for
/// its shape and angle: a pointer at rest is worked out once, not frame after
/// frame.
struct TPointerShape {
    /// What the outline was worked out for: a pointer's style, body, pivot,
    /// length, width, hub radius, image size and angle.
    TNeedleStyle Style = nsTriangle;
    /// \copydoc Style
    TBodyType Body = btRectangle;
    /// \copydoc Style
    TPoint Pivot;
    /// \copydoc Style
    int Length = 0;
    /// \copydoc Style
    int Width = 0;
    /// \copydoc Style
    int Hub = 0;
    /// \copydoc Style
    int Size = 0;
    /// \copydoc Style (NaN: nothing worked out yet)
    double Angle = std::numeric_limits<double>::quiet_NaN();
    /// The outline (not for a picture).
    TNeedleOutline Outline;
    /// The pixels the pointer draws, with its hub.
    TRect Bounds;
    /// How many frames drew the outline aliased, and its pixels' runs
    /// (PolygonRuns) once it was drawn in a few: a pointer at rest is then
    /// filled from them.
    int AliasedDraws = 0;
    /// \copydoc AliasedDraws
    std::vector<TPixelRun> Runs;
    /// Whether the shape was worked out for these.
    bool Holds(TNeedleStyle style, TBodyType body, TPoint pivot, int length, int width, int hub, int size, double angle) const
    {
        return angle == Angle && style == Style && body == Body && pivot == Pivot && length == Length && width == Width
            && hub == Hub && size == Size;
    }
};

/// The pixels a pointer's outline draws, with the hub of that radius (but
/// for btHorizontal) and a pixel's margin, clipped to the size × size image.
TRect OutlineBounds(TBodyType body, std::span<const TPoint> outline, TPoint pivot, int hub, int size);

/// The pixels image covers as a pointer at angle with its pivot-to-top
/// height length pixels, with a pixel's margin, clipped to the size × size
/// image; empty for an empty image.
TRect NeedleImageBounds(const TNeedleImage& image, TPoint pivot, int length, double angle, int size);

/// Draws image as a pointer at angle onto buffer, only within clip: each
/// pixel takes the picture's pixel under its centre (smooth: the four
/// nearest, weighed, and blended by their opacity; otherwise the nearest,
/// drawn where it is at least half opaque). The pivot's pixel centre is the
/// pivot's point.
void DrawNeedleImage(const classlib::raster::TPixelBuffer& buffer, const TRect& clip, const TNeedleImage& image, TPoint pivot,
    int length, double angle, bool smooth);

/// Draws a filled outline (pen 1 pixel in pen, filled with brush) onto
/// buffer only within clip, as a canvas draws a polygon: aliased or with
/// smooth edges.
void DrawClippedPolygon(const classlib::raster::TPixelBuffer& buffer, const TRect& clip, std::span<const TPoint> points,
    std::uint32_t pen, std::uint32_t brush, bool smooth);

/// Draws the hub, the circle of radius hub about pivot, as the frame draws
/// it, only within clip.
void DrawClippedHub(const classlib::raster::TPixelBuffer& buffer, const TRect& clip, TPoint pivot, int hub, std::uint32_t pen,
    std::uint32_t brush, bool smooth);

}
