// VelmorWidget and VelmorGauge offer the same gauge: every property (name,
// type, notify signal, reset), signal and slot of one is on the other, but
// for the few named below that differ by their toolkit.

#include "VelmorGauge.h"

#include <velmor/VelmorWidget.h>

#include <gtest/gtest.h>

#include <QMetaMethod>
#include <QMetaObject>
#include <QMetaProperty>

#include <map>
#include <set>
#include <string>

namespace {

// A type or signature with the class names taken out, so that
// VelmorWidget::BodyType and VelmorGauge::BodyType read alike.
std::string Plain(QByteArray text)
{
    text.replace("VelmorWidget::", "").replace("VelmorGauge::", "");
    return text.toStdString();
}

struct TProperty {
    std::string Type;
    std::string Notify;
    bool Writable;
    bool Resettable;
    friend bool operator==(const TProperty&, const TProperty&) = default;
};

// A class's own properties, by name.
std::map<std::string, TProperty> PropertiesOf(const QMetaObject& meta)
{
    std::map<std::string, TProperty> properties;
    for (int i = meta.propertyOffset(); i < meta.propertyCount(); ++i) {
        QMetaProperty const property = meta.property(i);
        properties[property.name()] = { Plain(property.typeName()),
            property.hasNotifySignal() ? Plain(property.notifySignal().methodSignature()) : std::string(),
            property.isWritable(), property.isResettable() };
    }
    return properties;
}

// A class's own public methods of that kind, by signature.
std::set<std::string> MethodsOf(const QMetaObject& meta, QMetaMethod::MethodType type)
{
    std::set<std::string> methods;
    for (int i = meta.methodOffset(); i < meta.methodCount(); ++i) {
        QMetaMethod const method = meta.method(i);
        if (method.methodType() == type && method.access() == QMetaMethod::Public)
            methods.insert(Plain(method.methodSignature()));
    }
    return methods;
}

// Zones are a list of VelmorZone in C++ and of { from, to, color, width }
// objects in QML, needles of VelmorNeedle and of { value, color, length,
// width, style } objects, chosen label texts of VelmorLabel and of
// { value, text }; QML takes its label formatter as a property, a function,
// where C++ calls setLabelFormatter; maximumSide is a static function of
// the widget and a constant property of the item; font and locale are the
// widget's own as a QWidget's, and properties of the item as a control's.
std::set<std::string> const WidgetOnly = { "zones", "zonesChanged(QList<VelmorZone>)", "setZones(QList<VelmorZone>)", "needles",
    "needlesChanged(QList<VelmorNeedle>)", "setNeedles(QList<VelmorNeedle>)", "labelTexts",
    "labelTextsChanged(QList<VelmorLabel>)", "setLabelTexts(QList<VelmorLabel>)" };
std::set<std::string> const ItemOnly = { "zones", "zonesChanged(QVariantList)", "setZones(QVariantList)", "needles",
    "needlesChanged(QVariantList)", "setNeedles(QVariantList)", "labelTexts", "labelTextsChanged(QVariantList)",
    "setLabelTexts(QVariantList)",
    "labelFormatter", "labelFormatterChanged()", "maximumSide", "font", "fontChanged()", "locale", "localeChanged()" };

template <typename T>
void ExpectSame(const std::map<std::string, T>& widget, const std::map<std::string, T>& item)
{
    for (const auto& [name, what] : widget) {
        SCOPED_TRACE(name);
        if (WidgetOnly.count(name) != 0) {
            EXPECT_EQ(item.count(name) != 0, ItemOnly.count(name) != 0);
            continue;
        }
        auto const found = item.find(name);
        ASSERT_NE(found, item.end()) << "VelmorGauge lacks " << name;
        EXPECT_TRUE(found->second == what);
    }
    for (const auto& [name, what] : item) {
        if (widget.count(name) == 0) {
            EXPECT_EQ(ItemOnly.count(name), 1u) << "VelmorWidget lacks " << name;
        }
    }
}

std::map<std::string, bool> AsMap(const std::set<std::string>& names)
{
    std::map<std::string, bool> map;
    for (const std::string& name : names)
        map[name] = true;
    return map;
}

TEST(HostParity, TheWidgetAndTheItemHaveTheSamePropertiesSignalsAndSlots)
{
    QMetaObject const& widget = VelmorWidget::staticMetaObject;
    QMetaObject const& item = VelmorGauge::staticMetaObject;
    {
        SCOPED_TRACE("properties");
        ExpectSame(PropertiesOf(widget), PropertiesOf(item));
    }
    {
        SCOPED_TRACE("signals");
        ExpectSame(AsMap(MethodsOf(widget, QMetaMethod::Signal)), AsMap(MethodsOf(item, QMetaMethod::Signal)));
    }
    {
        SCOPED_TRACE("slots");
        ExpectSame(AsMap(MethodsOf(widget, QMetaMethod::Slot)), AsMap(MethodsOf(item, QMetaMethod::Slot)));
    }
    // The enum that bodyType takes has the same keys and values.
    QMetaEnum const widgetBodies = widget.enumerator(widget.indexOfEnumerator("BodyType"));
    QMetaEnum const itemBodies = item.enumerator(item.indexOfEnumerator("BodyType"));
    ASSERT_EQ(widgetBodies.keyCount(), itemBodies.keyCount());
    for (int i = 0; i < widgetBodies.keyCount(); ++i) {
        EXPECT_STREQ(widgetBodies.key(i), itemBodies.key(i));
        EXPECT_EQ(widgetBodies.value(i), itemBodies.value(i));
    }
}

}
