/*
 * Keeps one process-wide map from class name to factory, which registration fills and creation by
 * name looks up.
 */
#include "classlib/components/ClassRegistry.h"

#include "classlib/runtime/Exceptions.h"

#include <map>
#include <string>

namespace classlib {

namespace {

std::map<std::string, TComponentFactory, std::less<>>& Registry()
{
    // Built on first use, so a registration made during another file's static initialization finds
    // it ready.
    static std::map<std::string, TComponentFactory, std::less<>> registry;
    return registry;
}

}

void RegisterClass(std::string_view className, TComponentFactory factory)
{
    // A name registered twice keeps the later factory.
    Registry().insert_or_assign(std::string(className), factory);
}

TComponent* CreateComponent(std::string_view className, TComponent* owner)
{
    auto const found = Registry().find(className);
    if (found == Registry().end())
        throw EPropertyError("Class " + std::string(className) + " not found");
    return found->second(owner);
}

}
