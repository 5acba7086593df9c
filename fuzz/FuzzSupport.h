// What every fuzz target shares: the Qt application the controls need, and
// the rule that a failure is one of the class library's own exceptions.
// Anything else is a finding: the target prints it and aborts, so that
// libFuzzer keeps the input as a crash.
#pragma once

#include <exception>
#include <string_view>

namespace fuzz {

// Creates the QApplication once, on the offscreen platform unless
// QT_QPA_PLATFORM names another, and makes every timer wait for Tick().
// Call it from LLVMFuzzerInitialize; the arguments are libFuzzer's.
void StartApplication(int* argc, char*** argv);

// Prints "FINDING: what" on standard error and aborts.
[[noreturn]] void Finding(std::string_view what);

// Returns when the exception is a classlib::Exception (or there is none);
// anything else is a finding named by its type and message.
void RequireProjectException(const std::exception_ptr& exception);

// The exception that the error report was last given, held to the rule
// above, then forgotten. The report in force while the fuzz targets run keeps
// the exception itself: it runs inside the guard's catch block, where the
// exception is still at hand, so that a failure that Tick() or a widget's
// paint event hands to the report is judged by its type as well.
void RequireReportedException();

// Runs function; a failure, raised or handed to the error report, must be a
// classlib::Exception. Returns false when the function raised one.
template <typename Function>
bool OnlyProjectExceptions(Function&& function)
{
    try {
        function();
    } catch (...) {
        RequireProjectException(std::current_exception());
        RequireReportedException();
        return false;
    }
    RequireReportedException();
    return true;
}

}
