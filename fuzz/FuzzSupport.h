// What every fuzz target shares: the Qt application the controls need, and
// the rule that a failure is one of the class library's own exceptions.
// Anything else is a finding: the target prints it and aborts, so that
// libFuzzer keeps the input as a crash.
#pragma once

#include <exception>
#include <string_view>

namespace classlib {
class TTimer;
}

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

// Runs function; a failure must be a classlib::Exception. Returns false when
// the function raised one.
template <typename Function>
bool OnlyProjectExceptions(Function&& function)
{
    try {
        function();
        return true;
    } catch (...) {
        RequireProjectException(std::current_exception());
        return false;
    }
}

// One Tick() of the timer. Tick() hands what its handler raises to the error
// report; the report in force while the fuzz targets run keeps the exception
// itself, so its type is held to the rule above.
void TickChecked(classlib::TTimer& timer);

}
