#include "classlib/components/Component.h"

#include "classlib/components/Properties.h"

#include <algorithm>

namespace classlib {

TComponent::TComponent(TComponent* owner) : m_owner(owner)
{
    if (m_owner != nullptr)
        m_owner->m_components.push_back(this);
}

TComponent::~TComponent()
{
    while (!m_components.empty()) {
        TComponent* last = m_components.back();
        delete last; // its destructor removes it from m_components
    }
    if (m_owner != nullptr)
        std::erase(m_owner->m_components, this);
}

TComponent* TComponent::FindComponent(const std::string& name) const
{
    auto const found = std::find_if(m_components.begin(), m_components.end(),
        [&](TComponent* component) { return component->Name() == name; });
    return found == m_components.end() ? nullptr : *found;
}

void TComponent::EndLoading()
{
    m_loading = false;
    Loaded();
}

std::span<const TPropertyInfo> TComponent::Properties() const
{
    static const TPropertyInfo properties[] = {
        Published<&TComponent::Name, &TComponent::SetName>("Name", TPropertyKind::String),
    };
    return properties;
}

}
