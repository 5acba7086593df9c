// VelmorWidget: the Velmor needle gauge as a Qt widget.
//
// A square pointer instrument: a body in one of four shapes, a scale with
// major and minor ticks, numeric labels, a unit caption and a needle. The
// gauge is as large as the smaller of the widget's width and height (at most
// maximumSide() pixels) and centred in it, so a layout cell of any shape shows
// the whole square.
//
//     auto* gauge = new VelmorWidget(parent);
//     gauge->setRange(0, 120);
//     gauge->setUnit(QStringLiteral("km/h"));
//     connect(slider, &QSlider::valueChanged, gauge, &VelmorWidget::setValue);
//
// A setting the gauge cannot draw (equal limits, a zero or non-finite step, a
// non-finite value) is refused before anything changes: the widget keeps its
// settings and picture, prints a warning and emits errorOccurred(). No
// exception ever leaves the widget.
//
// Colours and the label font follow the widget's palette and font until they
// are set; setting an invalid QColor or calling resetLabelFont() makes them
// follow again. Positions are whole degrees along the scale from its start.
#pragma once

#include <QColor>
#include <QFont>
#include <QList>
#include <QMetaType>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>

class VelmorWidgetPrivate;

// A coloured band on the scale, from one value to another (in either order),
// width pixels wide outwards from the needle tip's circle (0: as long as the
// major ticks).
struct VelmorZone {
    double from = 0;
    double to = 0;
    QColor color = Qt::red;
    int width = 0;
    // Spelled out, so that the header reads as C++17, which Qt itself needs.
    friend bool operator==(const VelmorZone& a, const VelmorZone& b)
    {
        return a.from == b.from && a.to == b.to && a.color == b.color && a.width == b.width;
    }
    friend bool operator!=(const VelmorZone& a, const VelmorZone& b) { return !(a == b); }
};
Q_DECLARE_METATYPE(VelmorZone)

class VelmorWidget : public QWidget {
    Q_OBJECT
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
    // The unit caption. Default "V".
    Q_PROPERTY(QString unit READ unit WRITE setUnit NOTIFY unitChanged)
    // The body's shape. Default Rectangle.
    Q_PROPERTY(BodyType bodyType READ bodyType WRITE setBodyType NOTIFY bodyTypeChanged)
    // Whether the needle sweeps to a new value, one degree per 10 ms, or
    // jumps there. Default true.
    Q_PROPERTY(bool animated READ isAnimated WRITE setAnimated NOTIFY animatedChanged)
    // The body's colours. By default from the palette: the inner frame from
    // Dark, the outer frame and the outlines from Shadow, the scale's face
    // from Base, ticks, labels and needle from Text (on Qt's light palette,
    // the classic gray, black and white gauge). A colour that is set stays;
    // an invalid colour, or its reset, brings the palette's back.
    Q_PROPERTY(QColor borderInColor READ borderInColor WRITE setBorderInColor RESET resetBorderInColor NOTIFY colorsChanged)
    Q_PROPERTY(QColor borderOutColor READ borderOutColor WRITE setBorderOutColor RESET resetBorderOutColor NOTIFY colorsChanged)
    Q_PROPERTY(QColor lineInColor READ lineInColor WRITE setLineInColor RESET resetLineInColor NOTIFY colorsChanged)
    Q_PROPERTY(QColor lineMedColor READ lineMedColor WRITE setLineMedColor RESET resetLineMedColor NOTIFY colorsChanged)
    Q_PROPERTY(QColor lineOutColor READ lineOutColor WRITE setLineOutColor RESET resetLineOutColor NOTIFY colorsChanged)
    Q_PROPERTY(QColor scaleColor READ scaleColor WRITE setScaleColor RESET resetScaleColor NOTIFY colorsChanged)
    Q_PROPERTY(QColor strokeColor READ strokeColor WRITE setStrokeColor RESET resetStrokeColor NOTIFY colorsChanged)
    // The font of the labels and the caption. By default the widget's font
    // (setFont, a style sheet's, the application's), at a pixel size that
    // grows with the side (19 px at a side of 200) unless its size was set;
    // a label font that is set keeps its own size. Labels and the readout
    // take the decimal point of the widget's locale() unless a label
    // formatter writes them.
    Q_PROPERTY(QFont labelFont READ labelFont WRITE setLabelFont RESET resetLabelFont NOTIFY labelFontChanged)
    // Where the needle stands now, in whole degrees from the scale's start.
    Q_PROPERTY(int needlePosition READ needlePosition NOTIFY needleMoved)
    // Coloured bands on the scale, beneath the ticks, drawn in list order and
    // clipped to the scale. Default none.
    Q_PROPERTY(QList<VelmorZone> zones READ zones WRITE setZones NOTIFY zonesChanged DESIGNABLE false)
    // Smooth (antialiased) rings, ticks, needle and hub. Default true; false
    // draws the classic aliased face.
    Q_PROPERTY(bool antialiased READ isAntialiased WRITE setAntialiased NOTIFY antialiasedChanged)
    // The value written out on the face. Default false.
    Q_PROPERTY(bool showValue READ showValue WRITE setShowValue NOTIFY showValueChanged)
    // Decimals of the readout and of the labels, 0 to 15; −1 (the default)
    // writes the value rounded to 15 significant digits, trailing zeros
    // dropped, in plain notation from 0.0001 up to below 1E15 and in
    // scientific notation (1.5E20) beyond. A label formatter, when set,
    // decides.
    Q_PROPERTY(int valueDecimals READ valueDecimals WRITE setValueDecimals NOTIFY valueDecimalsChanged)
    Q_PROPERTY(int labelDecimals READ labelDecimals WRITE setLabelDecimals NOTIFY labelDecimalsChanged)
    // A small red mark at the end of the scale a value was clamped to, until
    // a value within the scale comes. Default false.
    Q_PROPERTY(bool showOverRange READ showOverRange WRITE setShowOverRange NOTIFY showOverRangeChanged)
    // Whole degrees per 10 ms step of a sweep, at least 1. Default 1.
    Q_PROPERTY(int animationStep READ animationStep WRITE setAnimationStep NOTIFY animationStepChanged)
    // Whether the gauge only shows its value (true, the default) or the user
    // may set it too, with the mouse, the wheel and the keys (false).
    Q_PROPERTY(bool readOnly READ isReadOnly WRITE setReadOnly NOTIFY readOnlyChanged)
    // Whether crowded labels are thinned: where they would overlap each
    // other, the readout or the caption at the current size and font, only
    // every 2nd, 5th, 10th, 20th ... major mark keeps its label (counted
    // from the scale's start), and the caption and the readout move clear of
    // them. Default true; false draws every label where the classic gauge
    // does, overlapping or not.
    Q_PROPERTY(bool labelThinning READ labelThinning WRITE setLabelThinning NOTIFY labelThinningChanged)

public:
    // The underlying type is fixed so that any number a program passes
    // (setProperty, a form file) is a value of the type, which
    // setBodyType can then refuse.
    enum BodyType : int { Rectangle, Circle, Angle, Horizontal };
    Q_ENUM(BodyType)

    explicit VelmorWidget(QWidget* parent = nullptr);
    ~VelmorWidget() override;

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
    bool isAntialiased() const;
    QList<VelmorZone> zones() const;
    bool showValue() const;
    int valueDecimals() const;
    int labelDecimals() const;
    bool showOverRange() const;
    int animationStep() const;
    bool labelThinning() const;
    bool isReadOnly() const;

    // Writes the labels and the readout: called with each value, it returns
    // the text to show (a unit, a thousands separator ...). An empty
    // function (the default) brings back the decimals rules. A formatter
    // that throws is reported once (a warning and errorOccurred) and the
    // values it fails on are written by the decimals rules.
    using Formatter = std::function<QString(double value)>;
    void setLabelFormatter(Formatter formatter);

    // The largest side the gauge takes, in pixels; a larger widget shows the
    // gauge at this side, centred.
    static int maximumSide();

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;

public Q_SLOTS:
    void setValue(double value);
    // Sets both limits at once, so that no equal pair is ever passed through.
    void setRange(double scaleMin, double scaleMax);
    void setScaleMin(double scaleMin);
    void setScaleMax(double scaleMax);
    void setMajorStep(double step);
    void setMinorStep(double step);
    void setUnit(const QString& unit);
    void setBodyType(VelmorWidget::BodyType bodyType);
    void setAnimated(bool animated);
    void setBorderInColor(const QColor& color);
    void setBorderOutColor(const QColor& color);
    void setLineInColor(const QColor& color);
    void setLineMedColor(const QColor& color);
    void setLineOutColor(const QColor& color);
    void setScaleColor(const QColor& color);
    void setStrokeColor(const QColor& color);
    void resetBorderInColor();
    void resetBorderOutColor();
    void resetLineInColor();
    void resetLineMedColor();
    void resetLineOutColor();
    void resetScaleColor();
    void resetStrokeColor();
    void setLabelFont(const QFont& font);
    void resetLabelFont();
    void setAntialiased(bool antialiased);
    void setZones(const QList<VelmorZone>& zones);
    void setShowValue(bool show);
    void setValueDecimals(int decimals);
    void setLabelDecimals(int decimals);
    void setShowOverRange(bool show);
    void setAnimationStep(int degrees);
    void setLabelThinning(bool thinning);
    void setReadOnly(bool readOnly);

Q_SIGNALS:
    // The stored value changed (after clamping to the scale).
    void valueChanged(double value);
    void rangeChanged(double scaleMin, double scaleMax);
    void majorStepChanged(double step);
    void minorStepChanged(double step);
    void unitChanged(const QString& unit);
    void bodyTypeChanged(VelmorWidget::BodyType bodyType);
    void animatedChanged(bool animated);
    // One of the seven colours changed, set or taken from a new palette.
    void colorsChanged();
    void labelFontChanged(const QFont& font);
    // The needle was drawn at a new position: each step of a sweep.
    void needleMoved(int position);
    // The needle came to rest at position.
    void needleArrived(int position);
    // A setting was refused, or the label formatter failed; message says
    // why.
    void errorOccurred(const QString& message);
    // The user set the value (pointer, wheel or keys), after valueChanged.
    void valueEdited(double value);
    void antialiasedChanged(bool antialiased);
    void zonesChanged(const QList<VelmorZone>& zones);
    void showValueChanged(bool show);
    void valueDecimalsChanged(int decimals);
    void labelDecimalsChanged(int decimals);
    void showOverRangeChanged(bool show);
    void animationStepChanged(int degrees);
    void labelThinningChanged(bool thinning);
    void readOnlyChanged(bool readOnly);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    friend class VelmorWidgetPrivate;
    std::unique_ptr<VelmorWidgetPrivate> d;
};
