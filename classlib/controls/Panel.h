// A panel: a raised face in the control colour that holds other controls.
#pragma once

#include "classlib/controls/WinControl.h"

#include <string>

namespace classlib {

class TPanel : public TWinControl {
public:
    explicit TPanel(TComponent* owner);

    const std::string& Caption() const { return m_caption; }
    void SetCaption(const std::string& caption);

    void PaintWidget(QPainter& painter) override;

    std::span<const TPropertyInfo> Properties() const override;

private:
    std::string m_caption;
};

}
