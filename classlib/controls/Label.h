// A text label, drawn on its parent's surface as the platform's labels are:
// a graphic control, so it lies beneath the windowed controls, and a graphic
// control placed after it (a gauge) covers it. Opaque in its colour, which
// is its parent's unless set. With AutoSize it takes the size of its
// caption; right aligned, it keeps its right edge and grows to the left.
#pragma once

#include "classlib/controls/GraphicControl.h"
#include "classlib/controls/WidgetControl.h" // TAlignment

#include <string>

namespace classlib {

class TLabel : public TGraphicControl {
public:
    explicit TLabel(TComponent* owner);

    const std::string& Caption() const { return m_caption; }
    void SetCaption(const std::string& caption);
    bool AutoSize() const { return m_autoSize; }
    void SetAutoSize(bool autoSize);
    TAlignment Alignment() const { return m_alignment; }
    void SetAlignment(TAlignment alignment);

    // Fills the label with its colour and writes the caption in its font, at
    // the top, aligned as asked, on one line.
    void PaintWidget(QPainter& painter) override;

    std::span<const TPropertyInfo> Properties() const override;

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
