// What a Qt object emits and what it holds, for tests of the gauge's Qt front
// ends (a widget, a QML item): every signal its class declares, found
// through its meta-object, recorded with its arguments in the order they came;
// and every property it declares, read at once.
#pragma once

#include <QByteArray>
#include <QMetaMethod>
#include <QMetaObject>
#include <QMetaProperty>
#include <QObject>
#include <QPointer>
#include <QVariant>
#include <QVariantMap>

#include <ostream>
#include <utility>
#include <vector>

QT_BEGIN_NAMESPACE
// GoogleTest's messages show a value as text where Qt has one, else its type.
inline void PrintTo(const QVariant& value, std::ostream* out)
{
    if (value.canConvert<QString>())
        *out << value.toString().toStdString();
    else
        *out << '<' << (value.isValid() ? value.typeName() : "invalid") << '>';
}
inline void PrintTo(const QByteArray& text, std::ostream* out) { *out << text.constData(); }
QT_END_NAMESPACE

namespace testsupport {

// One signal as it was emitted.
struct Emission {
    QByteArray Name;
    QVariantList Arguments;
    friend bool operator==(const Emission&, const Emission&) = default;
};

// GoogleTest's messages show an emission as a call: valueChanged(25).
inline void PrintTo(const Emission& emission, std::ostream* out)
{
    *out << emission.Name.constData() << '(';
    for (qsizetype i = 0; i < emission.Arguments.size(); ++i) {
        *out << (i > 0 ? ", " : "");
        PrintTo(emission.Arguments[i], out);
    }
    *out << ')';
}

// Records every signal of an object declared by declaredBy (by default the
// object's own class, not its Qt base classes) and by the classes between
// them; &QObject::staticMetaObject takes destroyed() and the rest too. The
// log must outlive the emissions it is to see.
class SignalLog : public QObject {
public:
    explicit SignalLog(QObject& object, const QMetaObject* declaredBy = nullptr)
    {
        QMetaObject const* meta = object.metaObject();
        int const first = (declaredBy ? declaredBy : meta)->methodOffset();
        for (int i = first; i < meta->methodCount(); ++i) {
            QMetaMethod const method = meta->method(i);
            if (method.methodType() != QMetaMethod::Signal)
                continue;
            // Each signal comes to a method of its own past QObject's, which
            // qt_metacall below answers, as QSignalSpy does.
            int const slot = QObject::staticMetaObject.methodCount() + static_cast<int>(m_signals.size());
            QMetaObject::connect(&object, i, this, slot, Qt::DirectConnection);
            m_signals.push_back(method);
        }
    }

    // The names of the signals recorded, as a class declares them.
    std::vector<QByteArray> Signals() const
    {
        std::vector<QByteArray> names;
        for (const QMetaMethod& method : m_signals)
            names.push_back(method.name());
        return names;
    }

    // The emissions since the last call, in order, and forgets them.
    std::vector<Emission> Take() { return std::exchange(m_emissions, {}); }

    // Only the names of the emissions since the last call.
    std::vector<QByteArray> TakeNames()
    {
        std::vector<QByteArray> names;
        for (const Emission& emission : Take())
            names.push_back(emission.Name);
        return names;
    }

    int qt_metacall(QMetaObject::Call call, int id, void** arguments) override
    {
        id = QObject::qt_metacall(call, id, arguments);
        if (id < 0 || call != QMetaObject::InvokeMetaMethod)
            return id;
        if (id < static_cast<int>(m_signals.size())) {
            QMetaMethod const& method = m_signals[id];
            Emission emission { method.name(), {} };
            for (int i = 0; i < method.parameterCount(); ++i)
                emission.Arguments.push_back(QVariant(method.parameterMetaType(i), arguments[i + 1]));
            m_emissions.push_back(std::move(emission));
        }
        return id - static_cast<int>(m_signals.size());
    }

private:
    std::vector<QMetaMethod> m_signals;
    std::vector<Emission> m_emissions;
};

// Every readable property of an object declared by declaredBy (by default its
// own class), by name: what a refused setting must leave as it was.
inline QVariantMap PropertyValues(const QObject& object, const QMetaObject* declaredBy = nullptr)
{
    QVariantMap values;
    QMetaObject const* meta = object.metaObject();
    for (int i = (declaredBy ? declaredBy : meta)->propertyOffset(); i < meta->propertyCount(); ++i) {
        QMetaProperty const property = meta->property(i);
        if (property.isReadable())
            values[QString::fromLatin1(property.name())] = property.read(&object);
    }
    return values;
}

// Deletes an object from a slot of one of its signals, named, as a program
// may: the object must survive telling of it. The deleter must outlive the
// emission.
class DeleteOnSignal : public QObject {
public:
    DeleteOnSignal(QObject& object, const QByteArray& signal) : m_target(&object)
    {
        QMetaObject const* meta = object.metaObject();
        for (int i = 0; i < meta->methodCount(); ++i) {
            if (meta->method(i).methodType() == QMetaMethod::Signal && meta->method(i).name() == signal)
                QMetaObject::connect(&object, i, this, QObject::staticMetaObject.methodCount(), Qt::DirectConnection);
        }
    }
    bool Deleted() const { return m_target.isNull(); }

    int qt_metacall(QMetaObject::Call call, int id, void** arguments) override
    {
        id = QObject::qt_metacall(call, id, arguments);
        if (id < 0 || call != QMetaObject::InvokeMetaMethod)
            return id;
        if (id == 0)
            delete m_target.data();
        return id - 1;
    }

private:
    QPointer<QObject> m_target;
};

}
