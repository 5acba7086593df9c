#include "gauge/VelmorGeometry.h"

#include "classlib/runtime/Exceptions.h"
#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>

// Contents: the scale type's limits; a logarithmic scale's divisions; the
// labels' own step.

namespace gauge {

using classlib::Divide;
using classlib::Round;

namespace {

// The shortest C notation that reads back as the same double.
std::string NumberText(double value)
{
    char buffer[32];
    auto const [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, error == std::errc() ? end : buffer);
}

// 10^exponent as the nearest double: 0 below the least and infinity above
// the greatest a double holds. Each is read once from its decimal text, so it
// is correctly rounded, and a scale's divisions cost no power function.
double PowerOfTen(long long exponent)
{
    constexpr long long Least = -324, Greatest = 308;
    static const std::array<double, Greatest - Least + 1> powers = [] {
        std::array<double, Greatest - Least + 1> table {};
        for (long long k = Least; k <= Greatest; ++k) {
            std::string const text = "1e" + std::to_string(k);
            std::from_chars(text.data(), text.data() + text.size(), table[static_cast<std::size_t>(k - Least)]);
        }
        return table;
    }();
    if (exponent < Least)
        return 0;
    if (exponent > Greatest)
        return std::numeric_limits<double>::infinity();
    return powers[static_cast<std::size_t>(exponent - Least)];
}

}

double LabelRotation(double angle)
{
    double const pi = static_cast<double>(classlib::Pi);
    double rotation = std::remainder(angle + pi / 2, 2 * pi);
    // Upside down beyond a quarter turn either way: turned half round.
    if (rotation > pi / 2)
        rotation -= pi;
    else if (rotation < -pi / 2)
        rotation += pi;
    return rotation;
}

std::pair<int, int> RotatedExtent(int width, int height, double rotation)
{
    if (rotation == 0)
        return { width, height };
    double const cosine = std::fabs(std::cos(rotation));
    double const sine = std::fabs(std::sin(rotation));
    // A hair's tolerance, so that a quarter turn swaps the sides exactly.
    auto const whole = [](double extent) { return static_cast<int>(std::ceil(extent - 1e-9)); };
    return { whole(width * cosine + height * sine), whole(width * sine + height * cosine) };
}

void CheckScaleType(double scaleMin, double scaleMax, TScaleType scale)
{
    if (scale != stLogarithmic)
        return;
    // A logarithm exists above 0 only; the first limit that has none is
    // named.
    auto refuse = [](const char* name, double limit) {
        throw classlib::EArgumentOutOfRange(std::string("A logarithmic scale needs limits above 0; ") + name + " is "
            + NumberText(limit));
    };
    if (!(scaleMin > 0))
        refuse("ScaleMin", scaleMin);
    if (!(scaleMax > 0))
        refuse("ScaleMax", scaleMax);
}

TLogDivisions LogDivisionsOf(double scaleMin, double scaleMax, int sweep)
{
    if (!std::isfinite(scaleMin) || !std::isfinite(scaleMax))
        throw classlib::EInvalidOp();
    CheckScaleType(scaleMin, scaleMax, stLogarithmic);
    double const low = std::min(scaleMin, scaleMax);
    double const high = std::max(scaleMin, scaleMax);
    // The powers of ten from the first at or above low to the last at or
    // below high; a power is computed alone, so no rounding accumulates.
    auto power = PowerOfTen;
    long long first = static_cast<long long>(std::floor(std::log10(low))) - 1;
    while (power(first) < low)
        ++first;
    long long last = static_cast<long long>(std::ceil(std::log10(high))) + 1;
    while (power(last) > high)
        --last;
    // Positions by the exponents: a power's logarithm is its exponent, a
    // multiple's the exponent plus its digit's, so the marks cost no
    // logarithm of their own. Held to the scale, which rounding in the last
    // place could leave.
    Extended const origin = std::log10(scaleMin);
    Extended const perDecade = Divide(sweep, Extended { std::log10(scaleMax) } - origin);
    auto position = [&](Extended logarithm) { return std::clamp<Extended>((logarithm - origin) * perDecade, 0, sweep); };
    TLogDivisions divisions;
    long long const decades = last - first + 1;
    if (decades > 0) {
        long long const markEvery = (decades + MaxMarksPerSeries - 1) / MaxMarksPerSeries;
        long long const labelEvery = (decades + MaxLabels - 1) / MaxLabels;
        divisions.Major.reserve(static_cast<std::size_t>(decades / markEvery + 1));
        divisions.Labels.reserve(static_cast<std::size_t>(decades / labelEvery + 1));
        for (long long exponent = first; exponent <= last; ++exponent) {
            Extended const degrees = position(static_cast<Extended>(exponent));
            if ((exponent - first) % markEvery == 0)
                divisions.Major.push_back(degrees);
            if ((exponent - first) % labelEvery == 0)
                divisions.Labels.push_back({ power(exponent), degrees });
        }
    }
    // The minor marks run through every decade the scale touches, the one
    // below its first power of ten included.
    static const std::array<Extended, 10> digitLogarithms = [] {
        std::array<Extended, 10> table {};
        for (int digit = 1; digit <= 9; ++digit)
            table[static_cast<std::size_t>(digit)] = std::log10(static_cast<Extended>(digit));
        return table;
    }();
    if (decades + 1 <= MaxMarksPerSeries / 8) {
        divisions.Minor.reserve(static_cast<std::size_t>(8 * (decades + 1)));
        for (long long exponent = first - 1; exponent <= last; ++exponent) {
            Extended const decade = PowerOfTen(exponent);
            for (int digit = 2; digit <= 9; ++digit) {
                double const value = static_cast<double>(digit * decade);
                if (value >= low && value <= high)
                    divisions.Minor.push_back(position(exponent + digitLogarithms[static_cast<std::size_t>(digit)]));
            }
        }
    }
    return divisions;
}

TLabelDivisions LabelDivisionsOf(const TDivisions& divisions, double scaleMin, double scaleMax, double periodBasic,
    double labelStep, int sweep)
{
    if (labelStep == 0)
        return { divisions.MajorSeriesCount, divisions.MajorStep, periodBasic };
    if (!(labelStep > 0) || !std::isfinite(labelStep)) {
        throw classlib::EArgumentOutOfRange(
            "LabelStep " + NumberText(labelStep) + " is out of range; it is 0 (at the major ticks) or a finite step above 0");
    }
    Extended const quotient = Divide(std::fabs(Extended { scaleMax } - scaleMin), labelStep);
    if (quotient > MaxLabelSteps) {
        throw classlib::EArgumentOutOfRange("LabelStep " + NumberText(labelStep) + " makes more than "
            + std::to_string(MaxLabelSteps) + " labels on a scale of " + NumberText(scaleMin) + " … "
            + NumberText(scaleMax));
    }
    // As the major marks count theirs: the quotient's magnitude, its sign
    // in the step.
    Extended const labels = Divide(Extended { scaleMax } - scaleMin, labelStep);
    return { static_cast<int>(std::fabs(Round(labels))), Divide(sweep, labels), labelStep };
}

}
