/*
 * Lets the user edit a font in a modal dialog and stores the result only on acceptance. Each
 * Execute builds fresh widgets, fills them from m_font through Show, runs the dialog and, after
 * OK, writes them back through Read. The sample goes through the same Read, so it is drawn with
 * the name, size, style and colour that OK would store. Style and colour travel as row numbers,
 * which ties the lists to the tables they are filled from.
 */
#include "classlib/controls/FontDialog.h"

#include "classlib/components/Properties.h"
#include "classlib/controls/Control.h"
#include "classlib/graphics/FontConversion.h"
#include "classlib/runtime/ErrorReport.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFontComboBox>
#include <QFontDatabase>
#include <QFormLayout>
#include <QGroupBox>
#include <QIcon>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPixmap>
#include <QSpinBox>
#include <QTimer>
#include <QVBoxLayout>

namespace classlib {

namespace {

// The sixteen colours the colour list offers, with their names.
struct TNamedColor {
    const char* Name;
    TColor Color;
};

// A colour's index here is also its row in the colour box; Show and Read rely on that. Row 0 is
// what Show falls back on when no entry matches.
constexpr TNamedColor DialogColors[] = {
    { "Black", clBlack }, { "Maroon", clMaroon }, { "Green", clGreen }, { "Olive", clOlive },
    { "Navy", clNavy }, { "Purple", clPurple }, { "Teal", clTeal }, { "Gray", clGray },
    { "Silver", clSilver }, { "Red", clRed }, { "Lime", clLime }, { "Yellow", clYellow },
    { "Blue", clBlue }, { "Fuchsia", clFuchsia }, { "Aqua", clAqua }, { "White", clWhite },
};

// The row number is a two-bit code: 1 stands for italic, 2 for bold, so Bold Italic is row 3. Show
// and Read compute with it, so the order must stay.
constexpr const char* StyleNames[] = { "Regular", "Italic", "Bold", "Bold Italic" };

// The sample's height in pixels; its width is the dialog's. A sample larger
// than that is clipped, so that no font size moves the dialog's buttons.
constexpr int SampleHeight = 48;

// A square of the colour in a thin frame, so that white and silver show too.
QIcon Swatch(TColor color, QSize size)
{
    QPixmap pixmap(size);
    pixmap.fill(QColor::fromRgb(ColorToPixel(color)));
    QPainter painter(&pixmap);
    painter.setPen(QColor(Qt::darkGray));
    // A one-pixel pen draws the right and bottom lines at x + width and y + height, hence the
    // minus one: in a 16-pixel square they fall on pixel 15, the last.
    painter.drawRect(0, 0, size.width() - 1, size.height() - 1);
    return QIcon(pixmap);
}

// The dialog's widgets, built from Qt's parts: a face list, a style list, a
// size box, and an effects group with colour, underline and strike-out.
struct FontDialogWidgets {
    // Held by value; the pointers below don't own their widgets, which become the dialog's
    // children through the layouts and are deleted with it.
    QDialog Dialog;
    QFontComboBox* Face;
    QListWidget* Style;
    QSpinBox* Size;
    QComboBox* Color;
    QCheckBox* Underline;
    QCheckBox* StrikeOut;
    QLabel* Sample;

    explicit FontDialogWidgets(QWidget* window) : Dialog(window)
    {
        Dialog.setWindowTitle("Font");
        auto* layout = new QVBoxLayout(&Dialog);
        auto* form = new QFormLayout;
        layout->addLayout(form);
        Face = new QFontComboBox;
        Face->setObjectName("face");
        Face->setFontFilters(QFontComboBox::ScalableFonts | QFontComboBox::NonScalableFonts);
        form->addRow("&Font:", Face);
        Style = new QListWidget;
        Style->setObjectName("style");
        for (const char* style : StyleNames)
            Style->addItem(style);
        // Room for the four rows and the frame above and below: rows of 17 pixels and a frame of 1
        // give 70. The rows must be in the list first, as the hint for a missing row is -1.
        Style->setMaximumHeight(Style->sizeHintForRow(0) * 4 + 2 * Style->frameWidth());
        form->addRow("Font st&yle:", Style);
        Size = new QSpinBox;
        Size->setObjectName("size");
        Size->setRange(1, 1638);
        form->addRow("&Size:", Size);

        auto* effects = new QGroupBox("Effects");
        auto* effectsLayout = new QFormLayout(effects);
        StrikeOut = new QCheckBox("Stri&keout");
        StrikeOut->setObjectName("strikeout");
        Underline = new QCheckBox("&Underline");
        Underline->setObjectName("underline");
        Color = new QComboBox;
        Color->setObjectName("color");
        for (const TNamedColor& named : DialogColors)
            Color->addItem(Swatch(named.Color, Color->iconSize()), named.Name);
        effectsLayout->addRow(StrikeOut);
        effectsLayout->addRow(Underline);
        effectsLayout->addRow("&Color:", Color);
        layout->addWidget(effects);

        Sample = new QLabel("AaBbYyZz");
        Sample->setAlignment(Qt::AlignCenter);
        Sample->setFrameShape(QFrame::StyledPanel);
        // Ignored: the text's width asks for nothing; the height is fixed.
        Sample->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        Sample->setFixedHeight(SampleHeight);
        layout->addWidget(Sample);

        auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
        buttons->setObjectName("buttons");
        QObject::connect(buttons, &QDialogButtonBox::accepted, &Dialog, &QDialog::accept);
        QObject::connect(buttons, &QDialogButtonBox::rejected, &Dialog, &QDialog::reject);
        layout->addWidget(buttons);

        // Connected last: filling the colour box above already changes its index, and UpdateSample
        // needs every widget, Sample included, to exist.
        auto const update = [this] { UpdateSample(); };
        QObject::connect(Face, &QFontComboBox::currentFontChanged, update);
        QObject::connect(Style, &QListWidget::currentRowChanged, update);
        QObject::connect(Size, &QSpinBox::valueChanged, update);
        QObject::connect(Color, &QComboBox::currentIndexChanged, update);
        QObject::connect(Underline, &QCheckBox::toggled, update);
        QObject::connect(StrikeOut, &QCheckBox::toggled, update);
    }

    void Show(const TFont& font)
    {
        Face->setCurrentFont(QFont(QString::fromStdString(font.Name())));
        // A face the system lacks is still offered under its own name.
        if (Face->currentText() != QString::fromStdString(font.Name()))
            Face->setEditText(QString::fromStdString(font.Name()));
        // Bold adds 2 and italic 1, so a bold italic font selects row 3; underline and strike-out
        // have their own boxes.
        int const style = ((font.Style() & fsBold) != 0 ? 2 : 0) + ((font.Style() & fsItalic) != 0 ? 1 : 0);
        Style->setCurrentRow(style);
        // The box holds its value within 1 to 1638, so a size outside that shows as the nearer
        // end.
        Size->setValue(font.Size());
        Color->setCurrentIndex(0);
        for (std::size_t i = 0; i < std::size(DialogColors); ++i) {
            if (ColorToRGB(DialogColors[i].Color) == ColorToRGB(font.Color()))
                Color->setCurrentIndex(static_cast<int>(i));
        }
        Underline->setChecked((font.Style() & fsUnderline) != 0);
        StrikeOut->setChecked((font.Style() & fsStrikeOut) != 0);
        // Called outright, since the setters above signal only a change: values the widgets
        // already hold would leave the sample stale.
        UpdateSample();
    }

    void Read(TFont& font) const
    {
        font.SetName(Face->currentText().toStdString());
        font.SetSize(Size->value());
        TFontStyles style = 0;
        // Without a current row Qt gives -1, whose bits are all set and would read as bold italic;
        // 0 makes it Regular.
        int const row = std::max(Style->currentRow(), 0);
        if (row & 2)
            style |= fsBold;
        if (row & 1)
            style |= fsItalic;
        if (Underline->isChecked())
            style |= fsUnderline;
        if (StrikeOut->isChecked())
            style |= fsStrikeOut;
        font.SetStyle(style);
        font.SetColor(DialogColors[std::max(Color->currentIndex(), 0)].Color);
    }

    void UpdateSample()
    {
        // A scratch font, so that trying out choices leaves the caller's font alone until OK.
        TFont font;
        Read(font);
        Sample->setFont(ToQFont(font));
        // A QFont carries no colour; the label takes its text colour from the palette's
        // WindowText.
        QPalette palette = Sample->palette();
        palette.setColor(QPalette::WindowText, QColor::fromRgb(ColorToPixel(font.Color())));
        Sample->setPalette(palette);
    }
};

}

TFontDialog::TFontDialog(TComponent* owner) : TComponent(owner) { }

TFontDialog::~TFontDialog() = default;


bool TFontDialog::Execute()
{
    // Over the active window, as a message box opens, or else over the
    // window of the control that owns the dialog: Qt centres a dialog on its
    // parent window, and one without a parent on the screen.
    QWidget* window = QApplication::activeWindow();
    if (auto* owner = dynamic_cast<TControl*>(Owner()); window == nullptr && owner != nullptr && owner->Widget() != nullptr)
        window = owner->Widget()->window();
    FontDialogWidgets widgets(window);
    widgets.Show(m_font);
    if (OnShow) {
        // Queued before exec, which returns only when the dialog closes; the timer fires once
        // exec's event loop runs. With the dialog as context, the call is dropped if the dialog
        // goes first, so widgets can't dangle.
        QTimer::singleShot(0, &widgets.Dialog, [this, &widgets] { Guarded([&] { OnShow(widgets.Dialog); }); });
    }
    // Cancel, Escape and closing the window end here with m_font untouched.
    if (widgets.Dialog.exec() != QDialog::Accepted)
        return false;
    widgets.Read(m_font);
    return true;
}

std::span<const TPropertyInfo> TFontDialog::Properties() const
{
    static const std::vector<TPropertyInfo> properties = ConcatProperties(TComponent::Properties(), {
        PublishedObject<TFontDialog, TFont, &TFontDialog::Font, &TFontDialog::Font, &TFontDialog::SetFont>("Font"),
    });
    return properties;
}

}
