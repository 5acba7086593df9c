// A text label. With AutoSize it takes the size of its caption; right
// aligned, it keeps its right edge and grows to the left.
#pragma once

#include "classlib/controls/WidgetControl.h"

#include <string>

class QLabel;

namespace classlib {

class TLabel : public TWidgetControl {
public:
    explicit TLabel(TComponent* owner);

    const std::string& Caption() const { return m_caption; }
    void SetCaption(const std::string& caption);
    bool AutoSize() const { return m_autoSize; }
    void SetAutoSize(bool autoSize);
    TAlignment Alignment() const { return m_alignment; }
    void SetAlignment(TAlignment alignment);

    std::span<const TPropertyInfo> Properties() const override;

    QLabel* LabelWidget() const;

protected:
    void ApplyFont() override;
    void Loaded() override;

private:
    // Fits the bounds to the caption where AutoSize asks for it.
    void AdjustBounds();

    std::string m_caption;
    bool m_autoSize = true;
    TAlignment m_alignment = taLeftJustify;
};

}
