/*
 * Eases timed moves, counts the ticks a move lasts, and advances a damped oscillator tick by tick.
 * The constructor of TMeterResponse solves the motion once into four coefficients, so Step is only
 * a few multiplications. The needle's state travels through Step's argument and result, and
 * MeterSettled tells when that state counts as rest.
 */
#include "gauge/VelmorMotion.h"

#include <cmath>
#include <numbers>

namespace gauge {

double EasedProgress(TEasingCurve curve, double t)
{
    // The ends are exact whatever the curve's arithmetic gives there, so a
    // move ends on its target.
    if (t <= 0)
        return 0;
    if (t >= 1)
        return 1;
    constexpr double pi = std::numbers::pi;
    switch (curve) {
    case ecLinear:
        return t;
    case ecInQuad:
        return t * t;
    case ecOutQuad:
        return -t * (t - 2);
    // The halves meet in the middle: at t = 0.5 the second formula gives -0.5 + 2 - 1 = 0.5, as 2
    // * t * t does.
    case ecInOutQuad:
        return t < 0.5 ? 2 * t * t : -2 * t * t + 4 * t - 1;
    case ecInCubic:
        return t * t * t;
    case ecOutCubic: {
        double const u = t - 1;
        return u * u * u + 1;
    }
    case ecInOutCubic: {
        if (t < 0.5)
            return 4 * t * t * t;
        double const u = 2 * t - 2;
        return 0.5 * u * u * u + 1;
    }
    case ecInSine:
        return 1 - std::cos(t * pi / 2);
    case ecOutSine:
        return std::sin(t * pi / 2);
    case ecInOutSine:
        return -0.5 * (std::cos(pi * t) - 1);
    case ecOutBack: {
        // Qt's default overshoot.
        constexpr double s = 1.70158;
        double const u = t - 1;
        return u * u * ((s + 1) * u + s) + 1;
    }
    }
    // A curve value outside the enumerators moves linearly.
    return t;
}

int MoveTicks(int duration)
{
    int constexpr tickMilliseconds = 10;
    // Adding nine before the integer division rounds up: 20 gives 2 ticks, 25 gives 34 / 10 = 3.
    // Zero and negative durations take one tick.
    return duration <= tickMilliseconds ? 1 : (duration + tickMilliseconds - 1) / tickMilliseconds;
}

TMeterResponse::TMeterResponse(double frequency, double damping)
{
    double const omega = 2 * std::numbers::pi * frequency;
    double const zeta = damping;
    double const h = MotionTick;
    // The columns are the solutions from an offset of 1 at rest and from no
    // offset at a speed of 1.
    if (zeta < 1) {
        double const omegaD = omega * std::sqrt(1 - zeta * zeta);
        double const decay = std::exp(-zeta * omega * h);
        double const c = std::cos(omegaD * h);
        double const s = std::sin(omegaD * h);
        m_ee = decay * (c + zeta * omega / omegaD * s);
        m_ev = decay * s / omegaD;
        m_ve = -decay * omega * omega / omegaD * s;
        m_vv = decay * (c - zeta * omega / omegaD * s);
    } else if (zeta == 1) {
        // Critical damping needs its own solution, since omegaD or span would be 0 here and the
        // other branches divide by them.
        double const decay = std::exp(-omega * h);
        m_ee = decay * (1 + omega * h);
        m_ev = decay * h;
        m_ve = -decay * omega * omega * h;
        m_vv = decay * (1 - omega * h);
    } else {
        double const root = omega * std::sqrt(zeta * zeta - 1);
        double const r1 = -zeta * omega + root;
        double const r2 = -zeta * omega - root;
        double const e1 = std::exp(r1 * h);
        double const e2 = std::exp(r2 * h);
        double const span = r1 - r2;
        m_ee = (r1 * e2 - r2 * e1) / span;
        m_ev = (e1 - e2) / span;
        m_ve = r1 * r2 * (e2 - e1) / span;
        m_vv = (r1 * e1 - r2 * e2) / span;
    }
}

TMeterState TMeterResponse::Step(TMeterState state, double target) const
{
    double const offset = state.Position - target;
    return { target + m_ee * offset + m_ev * state.Speed, m_ve * offset + m_vv * state.Speed };
}

bool MeterSettled(TMeterState state, double target)
{
    // Both tests are needed: a ringing needle crosses the target at speed, and stands still for a
    // moment at each turn away from it.
    return std::abs(state.Position - target) < MeterRestDistance && std::abs(state.Speed) < MeterRestSpeed;
}

}
