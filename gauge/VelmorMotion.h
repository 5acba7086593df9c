/// \file VelmorMotion.h
/// \brief The pure motion of a needle beyond the classic fixed rate: easing
/// curves for a move of a given duration, and the second-order response of
/// a moving-coil meter, each advanced one 10 ms tick at a time.
///
/// Positions are degrees along the scale from its start and speeds degrees
/// per second, as in VelmorGeometry.h; time is counted in ticks of
/// MotionTick seconds.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace gauge {

/// The time between two ticks of the needle's motion, in seconds.
inline constexpr double MotionTick = 0.010;

/// The progress curve of a move of a given duration: how far along its way
/// (0 at the start, 1 at the end) the needle is at each moment of it. The
/// curves are those of the same names in Qt's QEasingCurve (Robert Penner's
/// equations); ecOutBack overshoots the target by about 10 % of the way and
/// comes back.
enum TEasingCurve : std::uint8_t {
    ecLinear,
    ecInQuad,
    ecOutQuad,
    ecInOutQuad,
    ecInCubic,
    ecOutCubic,
    ecInOutCubic,
    ecInSine,
    ecOutSine,
    ecInOutSine,
    ecOutBack,
};
/// The curves' names, indexed by value, as form descriptions spell them.
inline constexpr std::array<std::string_view, 11> EasingCurveNames = { "ecLinear", "ecInQuad", "ecOutQuad", "ecInOutQuad",
    "ecInCubic", "ecOutCubic", "ecInOutCubic", "ecInSine", "ecOutSine", "ecInOutSine", "ecOutBack" };

/// The progress of curve at time t of a move, t from 0 (its start) to 1 (its
/// end): exactly 0 at 0 and 1 at 1; t outside 0 … 1 is taken as the nearer
/// end.
double EasedProgress(TEasingCurve curve, double t);

/// How many ticks a move of duration milliseconds takes: the duration
/// rounded up to whole ticks, at least one.
int MoveTicks(int duration);

/// Where a moving-coil needle is and how fast it moves: degrees from the
/// scale start, and degrees per second (positive towards larger positions).
struct TMeterState {
    /// The position, in degrees.
    double Position = 0;
    /// The speed, in degrees per second.
    double Speed = 0;
    /// Whether the two states are the same.
    friend bool operator==(const TMeterState&, const TMeterState&) = default;
};

/// One tick of a moving-coil meter's response: the needle is a damped
/// oscillator, x″ + 2ζω x′ + ω² (x − target) = 0, with ω = 2π × frequency
/// and ζ the damping ratio (below 1 it overshoots and rings, 1 is critical,
/// above 1 it creeps). The tick is the exact solution over MotionTick for a
/// target that holds during it (the matrix exponential of the system), so
/// it is stable for every frequency and damping above 0, and a new target
/// continues from the state as it is.
class TMeterResponse {
public:
    /// The response of a meter of that natural frequency (Hz) and damping
    /// ratio, both above 0.
    TMeterResponse(double frequency, double damping);
    /// The state one tick after state, heading for target.
    TMeterState Step(TMeterState state, double target) const;

private:
    // The state's offset from the target and its speed after one tick are
    // [m_ee m_ev; m_ve m_vv] × [offset; speed].
    double m_ee = 1;
    double m_ev = 0;
    double m_ve = 0;
    double m_vv = 1;
};

/// Whether a meter needle has come to rest on target: within
/// MeterRestDistance degrees of it, at less than MeterRestSpeed degrees per
/// second.
bool MeterSettled(TMeterState state, double target);
/// The distance from the target, in degrees, within which a slow meter
/// needle is at rest.
inline constexpr double MeterRestDistance = 0.01;
/// The speed, in degrees per second, below which a meter needle near its
/// target is at rest.
inline constexpr double MeterRestSpeed = 1;

}
