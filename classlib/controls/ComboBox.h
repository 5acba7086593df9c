// A drop-down list with an editable text field. OnChange runs when the user
// changes the text, by typing or by choosing an item; assignments by code
// raise no event. The text stays as the user typed it: nothing completes it,
// and an item is chosen by its text only on an exact, case-sensitive match.
#pragma once

#include "classlib/components/Properties.h"
#include "classlib/controls/WidgetControl.h"

#include <string>

class QComboBox;

namespace classlib {

class TComboBox : public TWidgetControl {
public:
    explicit TComboBox(TComponent* owner);

    TStrings Items() const;
    void SetItems(const TStrings& items);
    // −1 when no item is selected.
    int ItemIndex() const;
    void SetItemIndex(int index);
    std::string Text() const;
    void SetText(const std::string& text);
    // The height of the drop-down list's rows in pixels, 1 to MaxItemHeight;
    // a height outside that is ignored.
    int ItemHeight() const { return m_itemHeight; }
    void SetItemHeight(int height);
    static constexpr int MaxItemHeight = 255;

    TNotifyEvent OnChange;

    std::span<const TPropertyInfo> Properties() const override;
    std::span<const TEventInfo> Events() const override;

    QComboBox* ComboBoxWidget() const;

protected:
    void Loaded() override;

private:
    void Change();

    int m_itemHeight = 13;
    int m_pendingIndex = -1; // an index given while loading takes effect after it
};

}
