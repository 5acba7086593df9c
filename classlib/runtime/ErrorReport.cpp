/*
 * Keeps the program's path and the error report in force, each in a function-local static, so they
 * are ready whenever first used, even during static initialization. ReportError hands the raw
 * message to the report; the default report adds the program name and the full stop.
 */
#include "classlib/runtime/ErrorReport.h"

#include <cctype>
#include <cstdio>

namespace classlib {

namespace {

std::string& ProgramPath()
{
    static std::string path = "Project";
    return path;
}

TErrorReport& CurrentReport()
{
    static TErrorReport report = [](const std::string& message) {
        std::fprintf(stderr, "%s: %s\n", ProgramName().c_str(), ErrorReportText(message).c_str());
    };
    return report;
}

}

std::string ErrorReportText(std::string_view message)
{
    std::string text(message);
    // The cast makes UTF-8 bytes above 127 count as after the full stop. "Done" becomes "Done.",
    // while "Stop!" stays as it is.
    if (!text.empty() && static_cast<unsigned char>(text.back()) > '.')
        text += '.';
    return text;
}

void SetProgramPath(std::string_view path) { ProgramPath() = path; }

std::string ProgramName()
{
    std::string name = ProgramPath();
    if (auto const slash = name.find_last_of('/'); slash != std::string::npos)
        name.erase(0, slash + 1);
    // The dot > 0 test keeps a name such as ".tool" whole. "/opt/My.App.bin" ends as "My.app".
    if (auto const dot = name.find_last_of('.'); dot != std::string::npos && dot > 0)
        name.erase(dot);
    for (std::size_t i = 1; i < name.size(); ++i)
        name[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(name[i])));
    return name;
}

TErrorReport SetErrorReport(TErrorReport report)
{
    TErrorReport previous = std::move(CurrentReport());
    CurrentReport() = std::move(report);
    return previous;
}

void ReportError(const std::string& message)
{
    // An empty function set as the report silences errors.
    if (CurrentReport())
        CurrentReport()(message);
}

}
