#include "gauge/VelmorGeometry.h"

#include "classlib/runtime/Exceptions.h"
#include <algorithm>
#include <charconv>
#include <cmath>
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
    // Equal limits raise here, as a linear scale's divisions do.
    ValuePosition(scaleMax, scaleMin, scaleMax, sweep, stLogarithmic);
    double const low = std::min(scaleMin, scaleMax);
    double const high = std::max(scaleMin, scaleMax);
    // The powers of ten from the first at or above low to the last at or
    // below high; a power is computed alone, so no rounding accumulates.
    auto power = [](long long exponent) { return static_cast<double>(std::pow(10.0L, static_cast<Extended>(exponent))); };
    long long first = static_cast<long long>(std::floor(std::log10(low))) - 1;
    while (power(first) < low)
        ++first;
    long long last = static_cast<long long>(std::ceil(std::log10(high))) + 1;
    while (power(last) > high)
        --last;
    auto position = [&](double value) { return ValuePosition(value, scaleMin, scaleMax, sweep, stLogarithmic); };
    TLogDivisions divisions;
    long long const decades = last - first + 1;
    if (decades > 0) {
        long long const markEvery = (decades + MaxMarksPerSeries - 1) / MaxMarksPerSeries;
        long long const labelEvery = (decades + MaxLabels - 1) / MaxLabels;
        for (long long exponent = first; exponent <= last; ++exponent) {
            double const value = power(exponent);
            if ((exponent - first) % markEvery == 0)
                divisions.Major.push_back(position(value));
            if ((exponent - first) % labelEvery == 0)
                divisions.Labels.push_back({ value, position(value) });
        }
    }
    // The minor marks run through every decade the scale touches, the one
    // below its first power of ten included.
    if (decades + 1 <= MaxMarksPerSeries / 8) {
        for (long long exponent = first - 1; exponent <= last; ++exponent) {
            for (int digit = 2; digit <= 9; ++digit) {
                double const value = static_cast<double>(digit * std::pow(10.0L, static_cast<Extended>(exponent)));
                if (value >= low && value <= high)
                    divisions.Minor.push_back(position(value));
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
