/*
 * Lets assistive tools read and set a gauge through Qt's accessibility framework. Qt calls the
 * installed factory with a class name and an object, and gets a new interface for a gauge or null
 * for anything else. The interface holds no copy of the value or limits: queries read the widget,
 * and a new value goes in through its setter.
 */
#include "widget/VelmorAccessible.h"
#include "widget/VelmorWidgetPrivate.h"

#include <velmor/VelmorWidget.h>

#include <QAccessibleWidget>
#include <QLocale>

#include <algorithm>

namespace {

class VelmorAccessible final : public QAccessibleWidget, public QAccessibleValueInterface {
public:
    explicit VelmorAccessible(VelmorWidget* widget) : QAccessibleWidget(widget, QAccessible::ProgressBar) { }

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::ValueInterface)
            return static_cast<QAccessibleValueInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QString text(QAccessible::Text type) const override
    {
        if (type == QAccessible::Name && gauge()->accessibleName().isEmpty())
            return gauge()->unit();
        // Fifteen significant digits show 0.1 as 0.1, where seventeen would show
        // 0.10000000000000001.
        if (type == QAccessible::Value)
            return LocaleOf(*gauge()).toString(gauge()->value(), 'g', 15);
        // The value, its unit and the zone it is in: "87 °C, warning"; a
        // description the program set wins.
        if (type == QAccessible::Description && gauge()->accessibleDescription().isEmpty()
            && !gauge()->currentZone().isEmpty()) {
            // One arg call fills all three markers in a single pass, so a "%1" inside a unit or
            // zone name stays as it is.
            return QStringLiteral("%1 %2, %3")
                .arg(LocaleOf(*gauge()).toString(gauge()->value(), 'g', 15), gauge()->unit(), gauge()->currentZone());
        }
        return QAccessibleWidget::text(type);
    }

    // A read-only gauge shows a value; an interactive one is a dial.
    QAccessible::Role role() const override { return gauge()->isReadOnly() ? QAccessible::ProgressBar : QAccessible::Dial; }
    void setCurrentValue(const QVariant& value) override
    {
        if (!gauge()->isReadOnly())
            gauge()->setValue(value.toDouble());
    }
    QVariant currentValue() const override { return gauge()->value(); }
    // A scale running from 50 down to 0 still reports maximum 50 and minimum 0.
    QVariant maximumValue() const override { return std::max(gauge()->scaleMin(), gauge()->scaleMax()); }
    QVariant minimumValue() const override { return std::min(gauge()->scaleMin(), gauge()->scaleMax()); }
    QVariant minimumStepSize() const override { return gauge()->minorStep(); }

private:
    VelmorWidget* gauge() const { return static_cast<VelmorWidget*>(widget()); }
};

QAccessibleInterface* CreateVelmorAccessible(const QString& className, QObject* object)
{
    // Qt asks again with each base class's name, so a subclass of the gauge is served too.
    if (className == QLatin1String("VelmorWidget") && object != nullptr && object->isWidgetType())
        return new VelmorAccessible(static_cast<VelmorWidget*>(object));
    return nullptr;
}

}

void InstallVelmorAccessibleFactory()
{
    // A static local is initialised once, so later calls install nothing more.
    static bool const installed = [] {
        QAccessible::installFactory(CreateVelmorAccessible);
        return true;
    }();
    (void)installed;
}
