// Shared helpers of the tests: the message of an exception, capturing the
// error report, a gauge placed in a window, and reading the canvas records.
// Every test program may include it (the QML item's too).
#pragma once

#include "classlib/forms/PropertyText.h"
#include "classlib/controls/WinControl.h"
#include "classlib/graphics/CanvasRecord.h"
#include "classlib/runtime/ErrorReport.h"
#include "classlib/runtime/Exceptions.h"
#include "classlib/runtime/NumberText.h"
#include "gauge/Velmor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <memory>
#include <span>
#include <string_view>
#include <string>
#include <utility>
#include <vector>

namespace testsupport {

// The message of the ExceptionType that function raises; another exception
// passes on to the test.
template <typename ExceptionType = classlib::Exception, typename Function>
std::string MessageOf(Function function)
{
    try {
        function();
    } catch (const ExceptionType& error) {
        return error.Message();
    }
    return "(nothing raised)";
}

// A records property of gauge (Zones, Needles …) as a form would write it:
// ((a, b), (c, d)).
inline std::string RecordsText(const gauge::TVelmor& gauge, std::string_view name)
{
    for (const classlib::TPropertyInfo& info : gauge.Properties()) {
        if (info.Name != name)
            continue;
        std::string text = "(";
        classlib::TPropertyValue const value = info.Get(gauge);
        for (const classlib::TStrings& record : std::get<classlib::TRecords>(value)) {
            text += text.size() > 1 ? ", (" : "(";
            for (std::size_t i = 0; i < record.size(); ++i)
                text += (i > 0 ? ", " : "") + record[i];
            text += ")";
        }
        return text + ")";
    }
    return {};
}

// Collects what the error report is given while it lives.
class ErrorCapture {
public:
    ErrorCapture()
        : m_previous(classlib::SetErrorReport([this](const std::string& message) { Messages.push_back(message); }))
    {
    }
    ~ErrorCapture() { classlib::SetErrorReport(std::move(m_previous)); }
    std::vector<std::string> Messages;

private:
    classlib::TErrorReport m_previous;
};

// A gauge named "G" in a window of colour clBtnFace, with its constructor's
// first twitch run out.
class GaugeTest : public testing::Test {
protected:
    GaugeTest()
    {
        Window.SetColor(classlib::clBtnFace);
        Gauge = new gauge::TVelmor(&Window);
        Gauge->SetName("G");
        Gauge->SetParent(&Window);
        gauge::RunAnimationOut(*Gauge);
    }

    // Assigns Name=Value pairs through the setters, as a form description
    // would, but for the scale's limits and periods: those are set together
    // at the end (SetScale), as a host sets them, since each setting must
    // draw and an intermediate scale may not. A scale that cannot be drawn
    // is passed over, and the gauge keeps the one it had.
    void Configure(std::span<const std::pair<const char*, const char*>> assignments)
    {
        double scale[] = { Gauge->ScaleMin(), Gauge->ScaleMax(), Gauge->GratingPeriodBasic(),
            Gauge->GratingPeriodSupplementary() };
        bool const scaleNamed = std::ranges::any_of(assignments, [&](const auto& assignment) {
            return ScaleIndex(assignment.first) >= 0;
        });
        for (const auto& [name, value] : assignments) {
            if (int const index = ScaleIndex(name); index >= 0)
                scale[index] = classlib::ParseCNumber(value).value();
            else
                classlib::AssignProperty(*Gauge, name, value);
        }
        if (scaleNamed) {
            try {
                Gauge->SetScale(scale[0], scale[1], scale[2], scale[3]);
            } catch (const classlib::EMathError&) {
            }
        }
        gauge::RunAnimationOut(*Gauge);
    }
    void Configure(std::initializer_list<std::pair<const char*, const char*>> assignments)
    {
        Configure(std::span(assignments.begin(), assignments.size()));
    }

    // The dial operations of one rebuild.
    std::vector<std::string> RecordRebuild()
    {
        classlib::TCanvasRecord record;
        Gauge->DialImage().Canvas().SetRecord(&record);
        Gauge->Rebuild();
        Gauge->DialImage().Canvas().SetRecord(nullptr);
        return record.Lines;
    }

    classlib::TWinControl Window { nullptr };
    gauge::TVelmor* Gauge = nullptr;

private:
    // The place of a scale setting among SetScale's arguments, or -1.
    static int ScaleIndex(std::string_view name)
    {
        constexpr std::string_view names[] = { "ScaleMin", "ScaleMax", "GratingPeriodBasic", "GratingPeriodSupplementary" };
        auto const found = std::ranges::find(names, name);
        return found == std::end(names) ? -1 : static_cast<int>(found - std::begin(names));
    }
};

// Lines of a record that start with prefix.
inline std::vector<std::string> LinesStartingWith(const std::vector<std::string>& lines, std::string_view prefix)
{
    std::vector<std::string> found;
    for (const std::string& line : lines) {
        if (line.starts_with(prefix))
            found.push_back(line);
    }
    return found;
}

// Tick by tick positions of the needle until it rests.
inline std::vector<int> Positions(gauge::TVelmor& gauge)
{
    std::vector<int> positions;
    gauge::RunAnimationOut(gauge, [&] { positions.push_back(gauge.CurrentPos()); });
    return positions;
}

// Restores the decimal separator a test changed.
class SeparatorScope {
public:
    explicit SeparatorScope(std::string separator) : m_saved(classlib::FormatSettings().DecimalSeparator)
    {
        classlib::FormatSettings().DecimalSeparator = std::move(separator);
    }
    ~SeparatorScope() { classlib::FormatSettings().DecimalSeparator = m_saved; }
    SeparatorScope(const SeparatorScope&) = delete;
    SeparatorScope& operator=(const SeparatorScope&) = delete;

private:
    std::string m_saved;
};

}
