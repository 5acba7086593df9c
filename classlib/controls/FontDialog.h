// The font dialog: face, style and size, and as effects colour (each with
// its swatch), underline and strike-out. It opens over the active window (or
// its owner's window) showing its own Font, and changes it only when the
// user confirms. Its sample has a fixed height and the dialog's width, and
// clips a larger font, so the dialog keeps its size.
#pragma once

#include "classlib/components/Component.h"
#include "classlib/graphics/Font.h"

#include <functional>

class QDialog;

namespace classlib {

class TFontDialog : public TComponent {
public:
    explicit TFontDialog(TComponent* owner);
    ~TFontDialog() override;

    TFont& Font() { return m_font; }
    const TFont& Font() const { return m_font; }
    void SetFont(const TFont& font) { m_font.Assign(font); }

    // Runs the dialog modally; true when the user confirmed, and Font then
    // holds the choice. Timers keep running while it is open.
    bool Execute();

    // Called with the dialog once it is shown, before the user acts: tests
    // drive it from here. Its widgets are named "face", "style", "size",
    // "color", "underline", "strikeout" and "buttons".
    std::function<void(QDialog&)> OnShow;

    std::span<const TPropertyInfo> Properties() const override;

private:
    TFont m_font;
};

}
