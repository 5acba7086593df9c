// What the QML item's test programs share: a window with one gauge made from
// QML on the software scene graph, and the way into the item's gauge.
#pragma once

#include "VelmorGaugeTestAccess.h"

#include "classlib/graphics/CanvasRecord.h"
#include "gauge/Velmor.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QJSValue>
#include <QMetaProperty>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QRect>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>
#include <ostream>

QT_BEGIN_NAMESPACE
// GoogleTest's messages show Qt's strings as text.
inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }
QT_END_NAMESPACE


namespace quicktest {

// The part of a frame that a needle step changed, in the image's pixels.
inline QRect ToQRect(const classlib::TRect& rect) { return { rect.Left, rect.Top, rect.Width(), rect.Height() }; }

// Every text the gauge writes when it draws its face and frame anew, sorted.
inline std::vector<std::string> TextsWritten(gauge::TVelmor& gauge)
{
    classlib::TCanvasRecord record;
    gauge.DialImage().Canvas().SetRecord(&record);
    gauge.FrameImage().Canvas().SetRecord(&record);
    gauge.Rebuild();
    gauge.DialImage().Canvas().SetRecord(nullptr);
    gauge.FrameImage().Canvas().SetRecord(nullptr);
    std::vector<std::string> texts;
    for (const std::string& line : record.Lines) {
        if (line.starts_with("TextOut"))
            texts.push_back(line.substr(line.find('"')));
    }
    std::sort(texts.begin(), texts.end());
    return texts;
}

inline bool Contains(const std::vector<std::string>& texts, const std::string& text)
{
    return std::find(texts.begin(), texts.end(), "\"" + text + "\"") != texts.end();
}

// A window with one gauge made from QML, on the software scene graph.
class QuickGauge : public testing::Test {
protected:
    void Make(const QByteArray& settings, QSize itemSize = { 200, 200 })
    {
        engine.addImportPath(QStringLiteral(VELMOR_QML_DIR));
        QQmlComponent component(&engine);
        component.setData("import QtQuick\nimport Velmor\nVelmorGauge { " + settings + " }", QUrl());
        item.reset(qobject_cast<VelmorGauge*>(component.create()));
        ASSERT_NE(item, nullptr) << qPrintable(component.errorString());
        window.resize(itemSize);
        window.setColor(Qt::darkCyan);
        item->setParentItem(window.contentItem());
        item->setSize(itemSize);
        window.show();
    }
    // The window as the scene graph draws it now.
    QImage Shot() { return window.grabWindow().convertToFormat(QImage::Format_RGB32); }
    gauge::TVelmor& Gauge() { return VelmorGaugeTestAccess::Gauge(*item); }
    // Every readable property of the item, by name; the label formatter,
    // a JavaScript value, as whether it is a function.
    QVariantMap Settings() const
    {
        QVariantMap settings;
        QMetaObject const* meta = item->metaObject();
        for (int i = meta->propertyOffset(); i < meta->propertyCount(); ++i) {
            QVariant value = meta->property(i).read(item.get());
            if (value.metaType() == QMetaType::fromType<QJSValue>())
                value = value.value<QJSValue>().isCallable();
            settings[meta->property(i).name()] = value;
        }
        return settings;
    }

    QQmlEngine engine;
    QQuickWindow window;
    std::unique_ptr<VelmorGauge> item;
};

}
