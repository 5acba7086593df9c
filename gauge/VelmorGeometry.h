// The pure layout of a needle gauge: where the pivot sits, how long the needle
// is, where the scale starts and how far it sweeps, the sizes derived from the
// gauge's side, the value-to-position map and the scale divisions.
//
// Conventions, used throughout the gauge:
//  - Angles are radians, measured from the positive x axis; screen y grows
//    downwards, so growing angles turn clockwise on the screen.
//  - A needle position is a whole number of degrees along the scale from its
//    start; position p lies at the angle p × π/180 + StartAngle.
//  - Arithmetic is extended precision; Round is to nearest, ties to even;
//    integer halving truncates toward zero.
#pragma once

#include "classlib/graphics/Types.h"
#include "classlib/runtime/Extended.h"

#include <cstdint>

namespace gauge {

using classlib::Extended;
using classlib::TPoint;

enum TBodyType : std::uint8_t { btRectangle = 0, btCircle = 1, btAngle = 2, btHorizontal = 3 };

// Start of the scale: 3π/4 (lower left) for the round shapes, π (left) for
// btAngle, 5π/4 (upper left) for btHorizontal; stored as a double.
double StartAngleOf(TBodyType body);
// Length of the scale in degrees: 270 for the round shapes, 90 otherwise.
int SweepOf(TBodyType body);

int NeedleLengthOf(TBodyType body, int size);
// The needle's pivot; the round and horizontal shapes place it by the
// control's width and height, btAngle by its size.
TPoint PivotOf(TBodyType body, int size, int width, int height);

int FrameInset(int size);
int ScaleInset(int size);
int HubRadius(int size);
int MajorTickLength(int size);
int MajorTickWidth(int size);
int MinorTickLength(int size);
int LabelRadius(TBodyType body, int needleLength);
// The point the unit caption is centred on.
TPoint CaptionAnchor(TBodyType body, int size, TPoint pivot, double startAngle);
// How far behind the pivot the needle's base corners lie.
Extended NeedleBaseDistance(TBodyType body, int hub);

// The angle of a position, stored as a double: position × π/180 + startAngle.
double PositionAngle(Extended position, double startAngle);
// pivot + (Round(r cos θ), Round(r sin θ)).
TPoint PointAt(TPoint pivot, double angle, Extended radius);

// A direction from the pivot, for several points along one angle.
struct TDirection {
    explicit TDirection(Extended angle);
    // pivot + (Round(r cos θ), Round(r sin θ)).
    TPoint At(TPoint pivot, Extended radius) const;
    // pivot − (Round(r cos θ), Round(r sin θ)): behind the pivot.
    TPoint Behind(TPoint pivot, Extended radius) const;
    Extended Sine, Cosine;
};

// Round(((value − scaleMin) × sweep) / (scaleMax − scaleMin)); a zero range
// raises EInvalidOp (zero over zero) or EZeroDivide.
int TargetPosition(double value, double scaleMin, double scaleMax, int sweep);

struct TDivisions {
    int MajorCount;    // major divisions; a series draws count + 1 marks
    int MinorCount;    // minor divisions plus one
    Extended MajorStep; // degrees between major marks
    Extended MinorStep; // degrees between minor marks
};
// The divisions of a scale, computed in the order that decides which failure
// a bad scale reports: the two counts, then the two steps. A count is the
// quotient rounded to 64 bits, made non-negative, of which the low 32 bits
// serve as a signed count (so a huge quotient can leave a negative count,
// which draws nothing).
TDivisions DivisionsOf(double scaleMin, double scaleMax, double periodBasic, double periodSupplementary, int sweep);

struct TNeedle {
    TPoint Tip;
    TPoint Base1; // at θ + 0.2 behind the pivot
    TPoint Base2; // at θ − 0.2 behind the pivot
};
TNeedle NeedleAt(TBodyType body, TPoint pivot, int needleLength, int hub, double angle);

}
