// A component: a named object with an owner. The owner frees what it owns
// when it is destroyed, the last-inserted first; a component freed earlier
// leaves its owner's list by itself.
#pragma once

#include "classlib/components/Persistent.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace classlib {

class TComponent;

class TComponent : public TPersistent {
public:
    explicit TComponent(TComponent* owner);
    ~TComponent() override;
    TComponent(const TComponent&) = delete;
    TComponent& operator=(const TComponent&) = delete;

    const std::string& Name() const { return m_name; }
    void SetName(const std::string& name) { m_name = name; }

    TComponent* Owner() const { return m_owner; }
    int ComponentCount() const { return static_cast<int>(m_components.size()); }
    // The owned components in the order they were made, 0 … ComponentCount − 1.
    TComponent* Components(int index) const { return m_components.at(static_cast<std::size_t>(index)); }
    // The owned component of that name, or nullptr.
    TComponent* FindComponent(const std::string& name) const;

    // True between BeginLoading and EndLoading, while a form description
    // assigns the component's properties: controls send no resize
    // notification then.
    bool Loading() const { return m_loading; }
    void BeginLoading() { m_loading = true; }
    // Ends loading and calls Loaded.
    void EndLoading();

    std::span<const TPropertyInfo> Properties() const override;

protected:
    // Called once loading has ended.
    virtual void Loaded() { }

private:
    std::string m_name;
    TComponent* m_owner = nullptr;
    std::vector<TComponent*> m_components;
    bool m_loading = false;
};

}
