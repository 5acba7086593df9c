// A program that leaks on purpose from a handler Qt's event loop calls, so
// the sanitizer build can prove that LeakSanitizer's suppressions still let
// such a leak of ours through. It is expected to end with a leak report.

#include <QCoreApplication>
#include <QTimer>

namespace leakcheck {

// The only reference to the block lives here until it is overwritten, so
// nothing the leak checker scans still points at it.
char* volatile Planted = nullptr;

// Not inlined, so the report names it.
[[gnu::noinline]] void PlantLeakFromTheEventLoop()
{
    Planted = new char[4000];
    Planted[0] = 1;
    Planted = nullptr;
    QCoreApplication::quit();
}

}

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    QTimer::singleShot(0, &leakcheck::PlantLeakFromTheEventLoop);
    return application.exec();
}
