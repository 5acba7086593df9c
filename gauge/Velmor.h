// TVelmor: an analogue needle gauge. It draws a pointer instrument into a
// square of Size × Size pixels: a body in one of four shapes, a scale with
// major and minor ticks, numeric labels at the major ticks, a unit caption and
// a triangular needle with a round hub. A value maps onto a needle position in
// whole degrees; the needle jumps there or sweeps one degree per 10 ms tick.
//
// The static face is drawn into DialImage on every rebuild; each frame copies
// it into FrameImage, adds the needle and copies the result to the screen.
// Every published property except Value rebuilds the face when it is set
// (the compared ones only when the value changes); Value only moves the
// needle. Angles and positions follow the conventions of VelmorGeometry.h.
#pragma once

#include "classlib/components/GraphicControl.h"
#include "classlib/components/Timer.h"
#include "classlib/graphics/Bitmap.h"
#include "classlib/graphics/Font.h"
#include "gauge/VelmorGeometry.h"

#include <string>

namespace gauge {

using classlib::TBitmap;
using classlib::TColor;
using classlib::TComponent;
using classlib::TFont;
using classlib::TTimer;

class TVelmor : public classlib::TGraphicControl {
public:
    // The largest side a gauge takes; Size beyond it raises
    // EArgumentOutOfRange, since its three images would no longer fit a
    // reasonable amount of memory (4096² pixels are 64 MiB each).
    static constexpr int MaxSize = 4096;

    // Draws the face, and starts the needle's first animation (a one-degree
    // twitch at the scale start); owner frees the gauge.
    explicit TVelmor(TComponent* owner);

    // Published properties, in stream order.
    bool EnableAnimation() const { return m_enableAnimation; }
    void SetEnableAnimation(bool enable);
    // The unit caption, UTF-8.
    const std::string& TypeVelmor() const { return m_typeVelmor; }
    void SetTypeVelmor(const std::string& text);
    double ScaleMin() const { return m_scaleMin; }
    void SetScaleMin(double value);
    double ScaleMax() const { return m_scaleMax; }
    void SetScaleMax(double value);
    // The value step between major ticks and labels.
    double GratingPeriodBasic() const { return m_gratingPeriodBasic; }
    void SetGratingPeriodBasic(double period);
    // The value step between minor ticks.
    double GratingPeriodSupplementary() const { return m_gratingPeriodSupplementary; }
    void SetGratingPeriodSupplementary(double period);
    // The side of the square control and of its images, pixels; values below
    // 1 are ignored.
    int Size() const { return m_size; }
    void SetSize(int size);
    // Clamps the value to the scale, then moves the needle towards it.
    double Value() const { return m_value; }
    void SetValue(double value);
    // Also resets Value and the needle position to 0.
    TBodyType BodyType() const { return m_bodyType; }
    void SetBodyType(TBodyType body);
    // Font and colour of the labels and the caption; the setter copies all
    // attributes, and a change made to Font() in place shows at the next
    // rebuild.
    const TFont& Font() const { return m_font; }
    TFont& Font() { return m_font; }
    void SetFont(const TFont& font);
    TColor BorderInColor() const { return m_borderInColor; }
    void SetBorderInColor(TColor color);
    TColor BorderOutColor() const { return m_borderOutColor; }
    void SetBorderOutColor(TColor color);
    TColor LineInColor() const { return m_lineInColor; }
    void SetLineInColor(TColor color);
    TColor LineMedColor() const { return m_lineMedColor; }
    void SetLineMedColor(TColor color);
    TColor LineOutColor() const { return m_lineOutColor; }
    void SetLineOutColor(TColor color);
    TColor ScaleBkColor() const { return m_scaleBkColor; }
    void SetScaleBkColor(TColor color);
    TColor ScaleStrokeColor() const { return m_scaleStrokeColor; }
    void SetScaleStrokeColor(TColor color);

    std::span<const classlib::TPropertyInfo> Properties() const override;

    // Layout and motion state.
    int CenterX() const { return m_centerX; }
    int CenterY() const { return m_centerY; }
    int NeedleLength() const { return m_needleLength; }
    double StartAngle() const { return m_startAngle; }
    int Sweep() const { return m_sweep; }
    int CurrentPos() const { return m_currentPos; }
    int TargetPos() const { return m_targetPos; }
    bool Rising() const { return m_rising; }
    const TTimer& AnimationTimer() const { return m_animationTimer; }
    TTimer& AnimationTimer() { return m_animationTimer; }
    const TBitmap& DialImage() const { return m_dialImage; }
    TBitmap& DialImage() { return m_dialImage; }
    const TBitmap& FrameImage() const { return m_frameImage; }
    TBitmap& FrameImage() { return m_frameImage; }

    // Renews the layout, redraws the face and shows it with the needle at
    // CurrentPos. A scale that divides by zero stops it after the body is
    // drawn, before the screen changes.
    void Rebuild();
    // Shows the needle at position (degrees from the scale start).
    void DrawFrame(double position);
    // One animation step: the needle moves one degree towards TargetPos.
    void TimerTick(TComponent* sender);

    // The steps of the face drawing, in the order Rebuild runs them.
    void DrawBody();
    void DrawScale();
    void DrawTicks(const TMarkSeries& marks, int length, int penWidth);
    void DrawLabels(const TLabelSeries& labels);
    void DrawTypeCaption();

    // Platform callbacks.
    void Paint() override;
    // Keeps the control square by its width; a new width rebuilds the face
    // at that size.
    void Resize() override;

private:
    TPoint Pivot() const { return { m_centerX, m_centerY }; }
    // Sets a colour property: store, then rebuild.
    void SetColorProperty(TColor& field, TColor color);
    // Draws text centred on a point, over the face without a background box.
    void DrawCentredText(TPoint centre, const std::string& text);

    // Milliseconds between two one-degree steps of the needle.
    static constexpr int TickInterval = 10;

    // Renews the bounds and the layout from Size and BodyType and redraws
    // the face into DialImage; the screen is left as it is.
    void DrawFace();

    TBodyType m_bodyType = btRectangle;
    int m_size = 200;
    std::string m_typeVelmor = "V";
    bool m_enableAnimation = true;
    double m_scaleMin = 0;
    double m_scaleMax = 50;
    double m_gratingPeriodBasic = 10;
    double m_gratingPeriodSupplementary = 1;
    double m_value = 0;
    TFont m_font = [] {
        TFont font;
        font.SetSize(14);
        return font;
    }();
    TColor m_borderInColor = classlib::clGray;
    TColor m_borderOutColor = classlib::clBlack;
    TColor m_lineInColor = classlib::clBlack;
    TColor m_lineMedColor = classlib::clBlack;
    TColor m_lineOutColor = classlib::clBlack;
    TColor m_scaleBkColor = classlib::clWhite;
    TColor m_scaleStrokeColor = classlib::clBlack;

    // The layout, renewed from BodyType and Size by every face drawing.
    int m_centerX = 0;
    int m_centerY = 0;
    int m_needleLength = 0;
    double m_startAngle = 0;
    int m_sweep = 0;

    // The needle's motion.
    int m_currentPos = 0;
    int m_targetPos = 0;
    bool m_rising = true;

    TBitmap m_dialImage;
    TBitmap m_frameImage;
    // Declared last so that it is destroyed first, before the images and
    // the state its handler works on.
    TTimer m_animationTimer { nullptr };
};

// Makes TVelmor known to form loading by its class name.
void RegisterVelmor();

}
