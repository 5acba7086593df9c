// velmor-demo: the "TVelmor Demo" window.
//
//   velmor-demo [--screenshot FILE.png [--after MILLISECONDS]]
//
// With --screenshot the program saves its window's client area after that
// long (default 2000 ms) and exits, for machines without a display.

#include "classlib/forms/Application.h"
#include "classlib/runtime/ErrorReport.h"
#include "demo/Unit1.h"

#include <QApplication>
#include <QImage>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

struct Options {
    std::string Screenshot;
    int After = 2000;
};

// Stops at the first bad argument, with the reason on stderr; a repeated option keeps its last
// value.
bool ParseArguments(int argc, char** argv, Options& options)
{
    for (int i = 1; i < argc; ++i) {
        std::string const argument = argv[i];
        // An option that is the last word has no value to take, so it falls through to the usage
        // message.
        if ((argument == "--screenshot" || argument == "--after") && i + 1 < argc) {
            std::string const value = argv[++i];
            if (argument == "--screenshot") {
                options.Screenshot = value;
                continue;
            }
            char* end = nullptr;
            long const after = std::strtol(value.c_str(), &end, 10);
            // An empty value also leaves end at the terminator, so it needs its own test. "5s"
            // stops at the s and is refused, and a number too big for long comes back as LONG_MAX,
            // which the upper bound catches.
            if (value.empty() || *end != '\0' || after < 0 || after > 3600000) {
                std::fprintf(stderr, "velmor-demo: --after takes milliseconds from 0 to 3600000, not '%s'\n", value.c_str());
                return false;
            }
            options.After = static_cast<int>(after);
        } else {
            std::fprintf(stderr, "usage: velmor-demo [--screenshot FILE.png [--after MILLISECONDS]]\n");
            return false;
        }
    }
    if (options.Screenshot.empty() && options.After != 2000) {
        std::fprintf(stderr, "velmor-demo: --after goes with --screenshot\n");
        return false;
    }
    return true;
}

}

int main(int argc, char** argv)
{
    Options options;
    // Runs before QApplication exists, so bad arguments exit with 2 even where no display can be
    // opened.
    if (!ParseArguments(argc, argv, options))
        return 2;

    QApplication qtApplication(argc, argv);
    classlib::TApplication application;
    application.Initialize(argv[0]);
    // Must precede CreateForm, whose form loading looks the component classes up.
    demo::RegisterClasses();
    try {
        application.CreateForm(demo::Form1);
    } catch (const classlib::Exception& error) {
        std::fprintf(stderr, "velmor-demo: %s\n", error.Message().c_str());
        return 1;
    }

    int status = 0;
    if (!options.Screenshot.empty()) {
        // The lambda holds options and status by reference; both outlive it because main stays in
        // Run until quit.
        QTimer::singleShot(options.After, [&] {
            QImage const shot = demo::Form1->Widget()->grab().toImage();
            // Naming the format writes PNG whatever the file's extension.
            if (!shot.save(QString::fromLocal8Bit(options.Screenshot.c_str()), "PNG")) {
                std::fprintf(stderr, "velmor-demo: cannot write '%s'\n", options.Screenshot.c_str());
                status = 1;
            }
            QApplication::quit();
        });
    }
    application.Run();
    // A failed save is reported here as 1.
    return status;
}
