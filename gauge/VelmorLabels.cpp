/*
 * Places the program's chosen labels along the scale, and turns them into value-and-text records
 * and back. Both readers go through m_labelChoice: places are sorted by angle and leave out labels
 * beyond the scale, while records keep every label in its stored order.
 */
#include "gauge/Velmor.h"

#include "classlib/runtime/NumberText.h"

#include <algorithm>
#include <charconv>
#include <cmath>

// Contents: labels of the program's choosing, where they stand, and their
// published records.

namespace gauge {

using namespace classlib;

std::vector<std::pair<TLabelPlace, const std::string*>> TVelmor::ChosenLabels() const
{
    int const sweep = ScaleSweep();
    // The scale may run backwards: from 100 to 0, low is 0 and high 100, so a label at 120 is
    // skipped.
    double const low = std::min(m_scaleMin, m_scaleMax);
    double const high = std::max(m_scaleMin, m_scaleMax);
    std::vector<std::pair<TLabelPlace, const std::string*>> places;
    places.reserve(m_labelChoice.size());
    for (const TVelmorLabel& label : m_labelChoice) {
        if (label.Value < low || label.Value > high)
            continue;
        // Points at the label's own text, so the result holds only while m_labelChoice stays
        // unchanged.
        places.push_back({ { label.Value, ValuePosition(label.Value, m_scaleMin, m_scaleMax, sweep, m_scaleType) }, &label.Text });
    }
    // Along the scale, as the numeric labels are drawn, so that thinning
    // keeps every so many-th from the start.
    std::stable_sort(places.begin(), places.end(),
        [](const auto& a, const auto& b) { return a.first.Degrees < b.first.Degrees; });
    return places;
}

TRecords TVelmor::LabelTextRecords() const
{
    TRecords records;
    for (const TVelmorLabel& label : m_labelChoice) {
        char buffer[32];
        // Writes the shortest digits that read back as the same double.
        auto const [end, error] = std::to_chars(buffer, buffer + sizeof buffer, label.Value);
        records.push_back({ std::string(buffer, error == std::errc() ? end : buffer), label.Text });
    }
    return records;
}

void TVelmor::SetLabelTextRecords(const TRecords& records)
{
    std::vector<TVelmorLabel> labels;
    for (std::size_t i = 0; i < records.size(); ++i) {
        const TStrings& fields = records[i];
        std::string const label = "Label text " + IntToStr(static_cast<std::int64_t>(i + 1)) + ": ";
        if (fields.size() != 2)
            throw EConvertError(label + "expected a value and a text");
        std::optional<double> const value = ParseCNumber(fields[0]);
        // A NaN would slip past both range comparisons in ChosenLabels.
        if (!value || !std::isfinite(*value))
            throw EConvertError(label + "'" + fields[0] + "' is not a finite number");
        labels.push_back({ *value, fields[1] });
    }
    // Reached only when all records parsed; a bad one throws before any label changes.
    SetLabelTexts(std::move(labels));
}

}
