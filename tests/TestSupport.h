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

#include <memory>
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
    // would. Intermediate scales that divide by zero are passed over, as a
    // later assignment mends them.
    void Configure(std::initializer_list<std::pair<const char*, const char*>> assignments)
    {
        for (const auto& [name, value] : assignments) {
            try {
                classlib::AssignProperty(*Gauge, name, value);
            } catch (const classlib::EMathError&) {
            }
        }
        gauge::RunAnimationOut(*Gauge);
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
