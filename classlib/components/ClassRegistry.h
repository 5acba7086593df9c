// Components created by class name, as a form description names them.
#pragma once

#include "classlib/components/Component.h"

#include <string_view>

namespace classlib {

using TComponentFactory = TComponent* (*)(TComponent* owner);

void RegisterClass(std::string_view className, TComponentFactory factory);

// A new component of that class owned by owner. Raises EPropertyError
// "Class NAME not found" for a class that was never registered.
TComponent* CreateComponent(std::string_view className, TComponent* owner);

template <typename T>
void RegisterClass(std::string_view className)
{
    RegisterClass(className, [](TComponent* owner) -> TComponent* { return new T(owner); });
}

}
