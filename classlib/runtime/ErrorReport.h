// The application's error report: the one place where an exception that
// escaped an event handler is shown to the user.
#pragma once

#include "classlib/runtime/Exceptions.h"

#include <functional>
#include <string>
#include <string_view>

namespace classlib {

// The message as shown: a full stop is appended when it ends in a character
// that sorts after the full stop, such as a letter or a digit.
std::string ErrorReportText(std::string_view message);

// The program's name: the executable's file name without directory and
// extension, every letter after the first in lower case.
std::string ProgramName();
void SetProgramPath(std::string_view path);

using TErrorReport = std::function<void(const std::string& message)>;

// Replaces the report; the default prints "Program: message." on standard
// error. Returns the previous one.
TErrorReport SetErrorReport(TErrorReport report);

// Shows the message of an exception through the report in force.
void ReportError(const std::string& message);

// Runs a callback from the platform; an exception it raises goes to the error
// report, so none crosses into the platform's event loop.
template <typename Function>
void Guarded(Function&& function) noexcept
{
    try {
        function();
    } catch (const Exception& exception) {
        ReportError(exception.Message());
    } catch (const std::exception& exception) {
        ReportError(exception.what());
    } catch (...) {
        ReportError("Unknown exception");
    }
}

}
