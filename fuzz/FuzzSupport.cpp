#include "fuzz/FuzzSupport.h"

#include "classlib/components/Timer.h"
#include "classlib/runtime/ErrorReport.h"
#include "classlib/runtime/Exceptions.h"

#include <QApplication>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <typeinfo>
#include <utility>

// libFuzzer checks each input for leaks by itself. The sanitizer's own check
// at exit would take what Qt and fontconfig keep until then (font patterns,
// caches) for leaks of whichever input ran last, so it is left out.
extern "C" const char* __asan_default_options() { return "leak_check_at_exit=0"; }

namespace fuzz {

namespace {

// The exception the error report was last given.
std::exception_ptr& ReportedException()
{
    static std::exception_ptr exception;
    return exception;
}

}

void StartApplication(int* argc, char*** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Lives as long as the process; libFuzzer ends it with exit().
    static QApplication* const application = new QApplication(*argc, *argv);
    (void)application;
    classlib::TTimer::UseSystemTimers(false);
    classlib::SetErrorReport([](const std::string&) { ReportedException() = std::current_exception(); });
}

void Finding(std::string_view what)
{
    std::fprintf(stderr, "FINDING: %.*s\n", static_cast<int>(what.size()), what.data());
    std::fflush(stderr);
    std::abort();
}

void RequireProjectException(const std::exception_ptr& exception)
{
    if (!exception)
        return;
    try {
        std::rethrow_exception(exception);
    } catch (const classlib::Exception&) {
        return;
    } catch (const std::exception& other) {
        Finding(std::string("an exception that is not the class library's: ") + typeid(other).name() + ": "
            + other.what());
    } catch (...) {
        Finding("an exception that is not even a std::exception");
    }
}

void RequireReportedException() { RequireProjectException(std::exchange(ReportedException(), nullptr)); }

}
