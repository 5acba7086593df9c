// TFrontEnd: a TGaugeHost whose news are the signals of a Qt front end,
// VelmorWidget or VelmorGauge alike. Both declare the same signals and
// getters, so each news is emitted once, here, with what the getter reads.
// The front end's own part derives from it and answers the toolkit hooks.
#pragma once

#include "host/GaugeHost.h"

#include <QtGlobal>

namespace host {

// The host calls these hooks only while the front end lives, and checks again afterwards, since a
// slot may delete it. Each hook therefore reads its getters before the signal goes out and touches
// nothing once it has. A busy host can outlive its front end for a while (Dispose), and then calls
// none of them.
template <typename Front>
class TFrontEnd : public TGaugeHost {
public:
    // Only binds the reference and asks nothing of front, which may still be under construction.
    explicit TFrontEnd(Front& front) : q(front) { }

protected:
    // Warns under the front end's class name and emits errorOccurred.
    void Refused(const QString& message) override
    {
        // Logged before the signal, whose slot may delete the front end. The message goes in as an
        // argument, so a percent sign in it is not read as a format.
        qWarning("%s: %s", Front::staticMetaObject.className(), qUtf8Printable(message));
        Q_EMIT q.errorOccurred(message);
    }

    // Called through Say, after the host has made the change. There is no default case, so a
    // compiler can warn of a news that has none here; without one it would pass in silence.
    void Tell(TNews news) override
    {
        switch (news) {
        // A new range, body or animation setting can send this too, after its own news, when the
        // value the gauge holds has changed with it.
        case TNews::Value:
            Q_EMIT q.valueChanged(q.value());
            break;
        // One signal for both limits, sent when either differs. It follows the scale asked for,
        // even while the host holds that scale back and the gauge still shows the earlier one.
        case TNews::Range:
            Q_EMIT q.rangeChanged(q.scaleMin(), q.scaleMax());
            break;
        case TNews::MajorStep:
            Q_EMIT q.majorStepChanged(q.majorStep());
            break;
        case TNews::MinorStep:
            Q_EMIT q.minorStepChanged(q.minorStep());
            break;
        case TNews::Unit:
            Q_EMIT q.unitChanged(q.unit());
            break;
        case TNews::BodyType:
            Q_EMIT q.bodyTypeChanged(q.bodyType());
            break;
        case TNews::Animated:
            Q_EMIT q.animatedChanged(q.isAnimated());
            break;
        // Carries no argument, since one news stands for a change of one colour or of several, as
        // when the palette changes.
        case TNews::Colors:
            Q_EMIT q.colorsChanged();
            break;
        case TNews::LabelFont:
            Q_EMIT q.labelFontChanged(q.labelFont());
            break;
        // Sent when the position differs from the one last told, so a setting that draws several
        // frames reports where the needle ended up.
        case TNews::NeedleMoved:
            Q_EMIT q.needleMoved(q.needlePosition());
            break;
        // Follows the last needleMoved once the needle stands at its target, and is not repeated
        // until the position changes again.
        case TNews::NeedleArrived:
            Q_EMIT q.needleArrived(q.needlePosition());
            break;
        // Only for input by pointer, wheel or key that changed the value. It comes after
        // valueChanged, which the same edit sends first.
        case TNews::ValueEdited:
            Q_EMIT q.valueEdited(q.value());
            break;
        case TNews::Antialiased:
            Q_EMIT q.antialiasedChanged(q.isAntialiased());
            break;
        case TNews::Zones:
            Q_EMIT q.zonesChanged(q.zones());
            break;
        case TNews::ShowValue:
            Q_EMIT q.showValueChanged(q.showValue());
            break;
        case TNews::ValueDecimals:
            Q_EMIT q.valueDecimalsChanged(q.valueDecimals());
            break;
        case TNews::LabelDecimals:
            Q_EMIT q.labelDecimalsChanged(q.labelDecimals());
            break;
        case TNews::ShowOverRange:
            Q_EMIT q.showOverRangeChanged(q.showOverRange());
            break;
        case TNews::AnimationStep:
            Q_EMIT q.animationStepChanged(q.animationStep());
            break;
        case TNews::ReadOnly:
            Q_EMIT q.readOnlyChanged(q.isReadOnly());
            break;
        case TNews::StartAngle:
            Q_EMIT q.startAngleChanged(q.startAngle());
            break;
        // By now a scale held back has been tried again with the new sweep.
        case TNews::SweepAngle:
            Q_EMIT q.sweepAngleChanged(q.sweepAngle());
            break;
        case TNews::NeedleResolution:
            Q_EMIT q.needleResolutionChanged(q.needleResolution());
            break;
        case TNews::LabelThinning:
            Q_EMIT q.labelThinningChanged(q.labelThinning());
            break;
        case TNews::ZoneHysteresis:
            Q_EMIT q.zoneHysteresisChanged(q.zoneHysteresis());
            break;
        case TNews::ZoneColoring:
            Q_EMIT q.zoneColoringChanged(q.zoneColoring());
            break;
        // Sent when the name of the current zone changes: a needle passing between two zones of
        // one name sends nothing.
        case TNews::Zone:
            Q_EMIT q.zoneChanged(q.currentZone());
            break;
        case TNews::AnimationDuration:
            Q_EMIT q.animationDurationChanged(q.animationDuration());
            break;
        case TNews::EasingCurve:
            Q_EMIT q.easingCurveChanged(q.easingCurve());
            break;
        case TNews::MeterMotion:
            Q_EMIT q.meterMotionChanged(q.meterMotion());
            break;
        case TNews::MeterFrequency:
            Q_EMIT q.meterFrequencyChanged(q.meterFrequency());
            break;
        case TNews::MeterDamping:
            Q_EMIT q.meterDampingChanged(q.meterDamping());
            break;
        // Sent for a new list, and also after needleValueChanged when a needle's value changed; a
        // new scale that moves several needles sends it once, after the last of them.
        case TNews::Needles:
            Q_EMIT q.needlesChanged(q.needles());
            break;
        case TNews::NeedleStyle:
            Q_EMIT q.needleStyleChanged(q.needleStyle());
            break;
        case TNews::NeedleColor:
            Q_EMIT q.needleColorChanged(q.needleColor());
            break;
        case TNews::HubColor:
            Q_EMIT q.hubColorChanged(q.hubColor());
            break;
        // Sent even while the pivot does not fit the image, since the two may be set in either
        // order.
        case TNews::NeedleImage:
            Q_EMIT q.needleImageChanged(q.needleImage());
            break;
        case TNews::NeedlePivot:
            Q_EMIT q.needlePivotChanged(q.needlePivot());
            break;
        case TNews::TargetValue:
            Q_EMIT q.targetValueChanged(q.targetValue());
            break;
        case TNews::TargetColor:
            Q_EMIT q.targetColorChanged(q.targetColor());
            break;
        // Sent as a drag moves the target mark, after targetValueChanged. The press that grabs the
        // mark sends nothing.
        case TNews::TargetEdited:
            Q_EMIT q.targetEdited(q.targetValue());
            break;
        case TNews::PeakHold:
            Q_EMIT q.peakHoldChanged(q.peakHold());
            break;
        case TNews::PeakHoldTime:
            Q_EMIT q.peakHoldTimeChanged(q.peakHoldTime());
            break;
        case TNews::HistorySeconds:
            Q_EMIT q.historySecondsChanged(q.historySeconds());
            break;
        case TNews::ProgressArc:
            Q_EMIT q.progressArcChanged(q.progressArc());
            break;
        case TNews::ProgressOrigin:
            Q_EMIT q.progressOriginChanged(q.progressOrigin());
            break;
        case TNews::ProgressColor:
            Q_EMIT q.progressColorChanged(q.progressColor());
            break;
        case TNews::ProgressWidth:
            Q_EMIT q.progressWidthChanged(q.progressWidth());
            break;
        // The last of a scale change's own news, after the range and the steps; only valueChanged
        // may follow it.
        case TNews::ScaleType:
            Q_EMIT q.scaleTypeChanged(q.scaleType());
            break;
        case TNews::LabelStep:
            Q_EMIT q.labelStepChanged(q.labelStep());
            break;
        case TNews::LabelTexts:
            Q_EMIT q.labelTextsChanged(q.labelTexts());
            break;
        case TNews::LabelOrientation:
            Q_EMIT q.labelOrientationChanged(q.labelOrientation());
            break;
        case TNews::TickPlacement:
            Q_EMIT q.tickPlacementChanged(q.tickPlacement());
            break;
        case TNews::LabelPlacement:
            Q_EMIT q.labelPlacementChanged(q.labelPlacement());
            break;
        }
    }

    // The index counts from 0, and the value is the one the gauge holds, not the one asked for.
    // This does not pass through Say, so the callers check for themselves that the front end
    // lives.
    void TellNeedleValue(int index) override { Q_EMIT q.needleValueChanged(index, NeedleValue(index)); }

    // Not owned. It must not be used once Dispose has marked the front end as gone.
    Front& q;
};

}
