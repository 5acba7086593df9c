#include "classlib/controls/ComboBox.h"

#include "classlib/runtime/ErrorReport.h"

#include <QAbstractItemDelegate>
#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QSignalBlocker>

namespace classlib {

namespace {

// The rows of the drop-down list at the box's ItemHeight; Qt's own delegate
// of the box still draws them and takes their events, so they look as ever.
class TItemHeightDelegate final : public QAbstractItemDelegate {
public:
    TItemHeightDelegate(QAbstractItemDelegate* rows, const TComboBox& box, QObject* parent)
        : QAbstractItemDelegate(parent), m_rows(rows), m_box(box)
    {
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        if (m_rows != nullptr)
            m_rows->paint(painter, option, index);
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QSize size = m_rows != nullptr ? m_rows->sizeHint(option, index) : QSize();
        size.setHeight(m_box.ItemHeight());
        return size;
    }

    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option, const QModelIndex& index) override
    {
        return m_rows != nullptr && m_rows->editorEvent(event, model, option, index);
    }

private:
    // The box owns Qt's delegate, as it owns this one.
    QPointer<QAbstractItemDelegate> m_rows;
    const TComboBox& m_box;
};

}

TComboBox::TComboBox(TComponent* owner) : TWidgetControl(owner, std::make_unique<QComboBox>())
{
    QComboBox* box = ComboBoxWidget();
    box->setEditable(true);
    // Typed text stays text; it is not added to the list.
    box->setInsertPolicy(QComboBox::NoInsert);
    // What the box shows is what the user typed or chose. Qt's completer
    // would complete a typed prefix inline and, on Return or leaving the
    // box, replace the text by an item that matches it in any case; without
    // it, leaving or Return picks an item only when the text is exactly its
    // name.
    box->setCompleter(nullptr);
    // Only the user's actions: textEdited for typing, activated for a choice.
    QObject::connect(box->lineEdit(), &QLineEdit::textEdited, [this] { Change(); });
    QObject::connect(box, &QComboBox::activated, [this] { Change(); });
    // Through the view: the box's own setter deletes the delegate it
    // replaces in some Qt versions.
    box->view()->setItemDelegate(new TItemHeightDelegate(box->view()->itemDelegate(), *this, box));
}

void TComboBox::SetItemHeight(int height)
{
    if (height < 1 || height > MaxItemHeight || height == m_itemHeight)
        return;
    m_itemHeight = height;
    ComboBoxWidget()->view()->doItemsLayout();
}

QComboBox* TComboBox::ComboBoxWidget() const { return static_cast<QComboBox*>(Widget()); }

void TComboBox::Change()
{
    Guarded([this] {
        if (OnChange)
            OnChange(this);
    });
}

TStrings TComboBox::Items() const
{
    TStrings items;
    for (int i = 0; i < ComboBoxWidget()->count(); ++i)
        items.push_back(ComboBoxWidget()->itemText(i).toStdString());
    return items;
}

void TComboBox::SetItems(const TStrings& items)
{
    QSignalBlocker const blocker(ComboBoxWidget());
    QString const text = ComboBoxWidget()->currentText();
    ComboBoxWidget()->clear();
    for (const std::string& item : items)
        ComboBoxWidget()->addItem(QString::fromStdString(item));
    ComboBoxWidget()->setCurrentIndex(-1);
    ComboBoxWidget()->setEditText(text);
}

int TComboBox::ItemIndex() const { return Loading() ? m_pendingIndex : ComboBoxWidget()->currentIndex(); }

void TComboBox::SetItemIndex(int index)
{
    if (Loading()) {
        m_pendingIndex = index;
        return;
    }
    QSignalBlocker const blocker(ComboBoxWidget());
    ComboBoxWidget()->setCurrentIndex(index);
}

std::string TComboBox::Text() const { return ComboBoxWidget()->currentText().toStdString(); }

void TComboBox::SetText(const std::string& text)
{
    QSignalBlocker const blocker(ComboBoxWidget());
    ComboBoxWidget()->setEditText(QString::fromStdString(text));
}

void TComboBox::Loaded()
{
    TWidgetControl::Loaded();
    if (m_pendingIndex >= 0)
        SetItemIndex(m_pendingIndex);
}

std::span<const TPropertyInfo> TComboBox::Properties() const
{
    static const std::vector<TPropertyInfo> properties = ConcatProperties(TWidgetControl::Properties(), {
        Published<&TComboBox::ItemHeight, &TComboBox::SetItemHeight>("ItemHeight", TPropertyKind::Integer),
        Published<&TComboBox::Items, &TComboBox::SetItems>("Items", TPropertyKind::StringList),
        Published<&TComboBox::ItemIndex, &TComboBox::SetItemIndex>("ItemIndex", TPropertyKind::Integer),
        Published<&TComboBox::Text, &TComboBox::SetText>("Text", TPropertyKind::String),
    });
    return properties;
}

std::span<const TEventInfo> TComboBox::Events() const
{
    static const std::vector<TEventInfo> events = ConcatEvents(TWidgetControl::Events(), {
        PublishedEvent<&TComboBox::OnChange>("OnChange"),
    });
    return events;
}

}
