// Every property of VelmorGauge, set or (read-only) read, for qmllint to
// check against the installed module's type description (Package.QmlLint): a
// property the module does not describe, or describes with another type, is
// a warning and fails the test, and so does a property of the module that
// this file leaves out. A property added to the gauge is added here.
import QtQuick
import Velmor

Item {
    width: 400
    height: 200

    VelmorGauge {
        id: gauge
        anchors.fill: parent
        value: 35
        scaleMin: -20
        scaleMax: 80
        majorStep: 20
        minorStep: 5
        unit: "°C"
        bodyType: VelmorGauge.Angle
        animated: false
        borderInColor: "#404040"
        borderOutColor: "#202020"
        lineInColor: "#606060"
        lineMedColor: "#808080"
        lineOutColor: "#a0a0a0"
        scaleColor: "ivory"
        strokeColor: "darkred"
        labelFont.family: "DejaVu Sans"
        labelFont.pixelSize: 14
        font.bold: true
        zones: [ { from: 40, to: 60, color: "orange", color2: "orangered", name: "warm" }, { from: 60, to: 80, color: "red", width: 6 } ]
        zoneHysteresis: 0.5
        zoneColoring: true
        onZoneChanged: (name) => console.log("now", name)
        antialiased: true
        showValue: true
        valueDecimals: 1
        labelDecimals: 0
        showOverRange: true
        animationStep: 2
        startAngle: 270
        sweepAngle: 180
        needleResolution: 0
        labelThinning: false
        animationDuration: 300
        meterMotion: true
        meterFrequency: 1.5
        meterDamping: 0.4
        targetValue: 30
        targetColor: "darkgreen"
        peakHold: true
        peakHoldTime: 1500
        historySeconds: 60
        progressArc: true
        progressOrigin: 10
        progressColor: "steelblue"
        progressWidth: 5
        scaleType: VelmorGauge.Linear
        labelStep: 25
        labelOrientation: VelmorGauge.AlongArc
        tickPlacement: VelmorGauge.Outside
        labelPlacement: VelmorGauge.Outside
        labelTexts: [{ value: 0, text: "cold" }, { value: 80, text: "hot" }]
        readOnly: false
        needles: [ { value: 20, color: "navy", style: VelmorGauge.Line }, { value: 50, length: 60, width: 4, style: VelmorGauge.Arrow } ]
        onNeedleValueChanged: (index, value) => console.log("needle", index, "at", value)
        needleStyle: VelmorGauge.Tapered
        needleColor: "darkblue"
        hubColor: "gold"
        labelFormatter: function (value) { return value + "°" }
        onValueEdited: (value) => console.log("set to", value)
        onErrorOccurred: (message) => console.log(message)
    }
    // The read-only ones are read. locale and easingCurve are left out: Qt
    // 6.4's qmllint knows no type for a locale or an easing curve property,
    // bound or read (it says so of Qt's own Control.locale and
    // PropertyAnimation.easing too), nor for needlePivot's point or
    // needleImage's image.
    Text {
        text: "needle at " + gauge.needlePosition + " of at most " + gauge.maximumSide + " px, in " + gauge.currentZone
            + (gauge.hasTargetValue && gauge.hasProgressOrigin ? ", marked" : "")
    }
}
