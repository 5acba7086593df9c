// VelmorGauge: the Velmor needle gauge as a Qt Quick item (import Velmor).
//
//     import QtQuick
//     import Velmor
//     VelmorGauge {
//         scaleMin: 0; scaleMax: 120; unit: "km/h"
//         value: slider.value
//     }
//
// The same settings, slots and signals as VelmorWidget where they apply. The
// gauge is as large as the smaller of the item's width and height (at most
// maximumSide pixels) and centred in it. Its face is drawn by the gauge
// itself, in the window's device pixels, into one image that the scene graph
// shows; a needle step renews only the part of that image it changed.
//
// A setting the gauge cannot draw (equal limits, a zero or non-finite step, a
// non-finite value) is refused before anything changes: the item keeps its
// settings and picture, prints a warning and emits errorOccurred(). Nothing
// throws into the QML engine.
//
// The program may run a QGuiApplication or a QApplication: the gauge draws
// on a hidden window of the class library's, which needs no widget.
#pragma once

#include <QColor>
#include <QFont>
#include <QMetaObject>
#include <QPalette>
#include <QPointer>
#include <QQmlProperty>
#include <QQuickItem>
#include <QRect>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <array>
#include <memory>
#include <optional>

namespace classlib {
class TWinControl;
}
namespace gauge {
class TVelmor;
}

class VelmorGauge : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    // The value shown; clamped to the scale. Default 0.
    Q_PROPERTY(double value READ value WRITE setValue NOTIFY valueChanged)
    // The value at the scale's start and end. Default 0 and 50. They may run
    // downwards (scaleMin > scaleMax) but never be equal.
    Q_PROPERTY(double scaleMin READ scaleMin WRITE setScaleMin NOTIFY rangeChanged)
    Q_PROPERTY(double scaleMax READ scaleMax WRITE setScaleMax NOTIFY rangeChanged)
    // The value step between major ticks and labels. Default 10; not 0.
    Q_PROPERTY(double majorStep READ majorStep WRITE setMajorStep NOTIFY majorStepChanged)
    // The value step between minor ticks. Default 1; not 0.
    Q_PROPERTY(double minorStep READ minorStep WRITE setMinorStep NOTIFY minorStepChanged)
    // The unit caption, also the accessible name (Accessible.name). Default "V".
    Q_PROPERTY(QString unit READ unit WRITE setUnit NOTIFY unitChanged)
    // The body's shape. Default VelmorGauge.Rectangle.
    Q_PROPERTY(BodyType bodyType READ bodyType WRITE setBodyType NOTIFY bodyTypeChanged)
    // Whether the needle sweeps to a new value, one degree per 10 ms, or
    // jumps there. Default true.
    Q_PROPERTY(bool animated READ isAnimated WRITE setAnimated NOTIFY animatedChanged)
    // The body's colours. By default the item's palette's (Item.palette: its
    // own, an ancestor's, the window's or the application's), as the widget
    // takes them: the inner frame from Dark, the outer frame and the
    // outlines from Shadow, the scale's face from Base, ticks, labels and
    // needle from Text. A default colour follows the palette when it
    // changes; a colour that is set stays. An invalid colour (undefined)
    // brings the default back.
    Q_PROPERTY(QColor borderInColor READ borderInColor WRITE setBorderInColor RESET resetBorderInColor NOTIFY colorsChanged)
    Q_PROPERTY(QColor borderOutColor READ borderOutColor WRITE setBorderOutColor RESET resetBorderOutColor NOTIFY colorsChanged)
    Q_PROPERTY(QColor lineInColor READ lineInColor WRITE setLineInColor RESET resetLineInColor NOTIFY colorsChanged)
    Q_PROPERTY(QColor lineMedColor READ lineMedColor WRITE setLineMedColor RESET resetLineMedColor NOTIFY colorsChanged)
    Q_PROPERTY(QColor lineOutColor READ lineOutColor WRITE setLineOutColor RESET resetLineOutColor NOTIFY colorsChanged)
    Q_PROPERTY(QColor scaleColor READ scaleColor WRITE setScaleColor RESET resetScaleColor NOTIFY colorsChanged)
    Q_PROPERTY(QColor strokeColor READ strokeColor WRITE setStrokeColor RESET resetStrokeColor NOTIFY colorsChanged)
    // The font of the labels and the caption. By default the application's
    // font at a pixel size that grows with the side (19 px at a side of
    // 200); a font that is set keeps its own size.
    Q_PROPERTY(QFont labelFont READ labelFont WRITE setLabelFont RESET resetLabelFont NOTIFY labelFontChanged)
    // Where the needle stands now, in whole degrees from the scale's start.
    Q_PROPERTY(int needlePosition READ needlePosition NOTIFY needleMoved)
    // The largest side the gauge takes, in device pixels.
    Q_PROPERTY(int maximumSide READ maximumSide CONSTANT)

public:
    // The underlying type is fixed so that any number QML passes is a value
    // of the type, which setBodyType can then refuse.
    enum BodyType : int { Rectangle, Circle, Angle, Horizontal };
    Q_ENUM(BodyType)

    // Creates the gauge at the implicit size of 200 × 200; the parent item
    // owns it, as Qt Quick's items are owned.
    explicit VelmorGauge(QQuickItem* parent = nullptr);
    ~VelmorGauge() override;

    double value() const;
    double scaleMin() const;
    double scaleMax() const;
    double majorStep() const;
    double minorStep() const;
    QString unit() const;
    BodyType bodyType() const;
    bool isAnimated() const;
    QColor borderInColor() const;
    QColor borderOutColor() const;
    QColor lineInColor() const;
    QColor lineMedColor() const;
    QColor lineOutColor() const;
    QColor scaleColor() const;
    QColor strokeColor() const;
    QFont labelFont() const;
    int needlePosition() const;
    static int maximumSide();

    // Where the gauge's square lies in the item, in its coordinates: the
    // smaller side, centred, on whole pixels.
    Q_INVOKABLE QRectF gaugeRect() const;

public Q_SLOTS:
    void setValue(double value);
    // Sets both limits at once, so that no equal pair is ever passed through.
    void setRange(double scaleMin, double scaleMax);
    void setScaleMin(double scaleMin);
    void setScaleMax(double scaleMax);
    void setMajorStep(double step);
    void setMinorStep(double step);
    void setUnit(const QString& unit);
    void setBodyType(VelmorGauge::BodyType bodyType);
    void setAnimated(bool animated);
    void setBorderInColor(const QColor& color);
    void setBorderOutColor(const QColor& color);
    void setLineInColor(const QColor& color);
    void setLineMedColor(const QColor& color);
    void setLineOutColor(const QColor& color);
    void setScaleColor(const QColor& color);
    void setStrokeColor(const QColor& color);
    void resetBorderInColor() { setBorderInColor({}); }
    void resetBorderOutColor() { setBorderOutColor({}); }
    void resetLineInColor() { setLineInColor({}); }
    void resetLineMedColor() { setLineMedColor({}); }
    void resetLineOutColor() { setLineOutColor({}); }
    void resetScaleColor() { setScaleColor({}); }
    void resetStrokeColor() { setStrokeColor({}); }
    void setLabelFont(const QFont& font);
    void resetLabelFont();

Q_SIGNALS:
    // The stored value changed (after clamping to the scale).
    void valueChanged(double value);
    void rangeChanged(double scaleMin, double scaleMax);
    void majorStepChanged(double step);
    void minorStepChanged(double step);
    void unitChanged(const QString& unit);
    void bodyTypeChanged(VelmorGauge::BodyType bodyType);
    void animatedChanged(bool animated);
    // One of the seven colours changed.
    void colorsChanged();
    void labelFontChanged(const QFont& font);
    // The needle was drawn at a new position: each step of a sweep.
    void needleMoved(int position);
    // The needle came to rest at position.
    void needleArrived(int position);
    // A setting was refused; message says why.
    void errorOccurred(const QString& message);

protected:
    QSGNode* updatePaintNode(QSGNode* node, UpdatePaintNodeData* data) override;
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;
    void itemChange(ItemChange change, const ItemChangeData& data) override;
    void componentComplete() override;
    // Follows a change of the application's palette.
    bool event(QEvent* event) override;

private:
    enum class Colour { BorderIn, BorderOut, LineIn, LineMed, LineOut, Scale, Stroke };

    QColor EffectiveColor(Colour which) const;
    // The role's colour in the item's palette, or the application's where
    // the item's cannot be read.
    QColor PaletteColor(QPalette::ColorRole role) const;
    QFont EffectiveLabelFont() const;
    // Gives the gauge the colours and the label font that differ from what
    // it has, and the margin colour; returns whether one of the seven
    // colours was new to it.
    bool ApplyAppearance();
    // The palette changed: the default colours follow it.
    void FollowPalette();
    void SetColor(Colour which, const QColor& color);
    // Warns and emits errorOccurred; returns false.
    bool Refuse(const QString& message);
    // Called after the gauge drew a frame.
    void FrameDrawn();
    // Sizes the gauge to the item's smaller side at the window's ratio.
    void FollowGeometry();
    // Keeps Accessible.name on the unit and .description on the value.
    void UpdateAccessibleText();

    friend class VelmorGaugeTestAccess;

    // The part of the host the item shares with VelmorWidget: it runs each
    // change of the gauge, refusing what fails, and tells the item which
    // signals a change or a frame calls for.
    class THost;
    std::unique_ptr<THost> m_shared;
    // The gauge's parent window, never shown; owns the gauge. Windowless
    // where the program runs no QApplication.
    std::unique_ptr<classlib::TWinControl> m_host;
    gauge::TVelmor* m_gauge = nullptr;
    double m_requestedValue = 0;
    std::array<QColor, 7> m_explicitColors;
    // Item.palette, the QQuickPalette that Qt Quick owns, and the connection
    // that follows its changes.
    QPointer<QObject> m_palette;
    QMetaObject::Connection m_followPalette;
    std::optional<QFont> m_explicitFont;
    // The gauge's side in the item's pixels and the device pixel ratio it is
    // drawn for.
    int m_side = 200;
    double m_ratio = 1;
    // The part of the gauge's image the scene graph has yet to take, in its
    // pixels; empty when the scene graph is current.
    QRect m_pendingChange;
    // The item's Accessible.name and .description, where QtQuick is
    // imported.
    QQmlProperty m_accessibleName;
    QQmlProperty m_accessibleDescription;
    // The change the last scene graph update took, for tests and tools.
    QRect m_lastChangeTaken;
};
