#include "classlib/components/Component.h"

#include "classlib/components/Properties.h"

#include <algorithm>
#include <iterator>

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
    if (m_owner != nullptr) {
        // Searched from the end: an owner frees its last component first, so
        // that freeing all of them takes time in proportion to their number.
        auto& siblings = m_owner->m_components;
        auto const found = std::find(siblings.rbegin(), siblings.rend(), this);
        if (found != siblings.rend())
            siblings.erase(std::next(found).base());
    }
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
