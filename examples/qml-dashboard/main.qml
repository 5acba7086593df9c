// Three Velmor gauges of different shapes on one slider, with a label that
// follows the value.
import QtQuick
import QtQuick.Controls
import QtQuick.Window
import Velmor

Window {
    id: window
    // Set by the program for a screenshot: the needles jump instead of sweeping.
    property bool screenshot: false
    width: 900
    height: 320
    visible: true
    // The gauges show the palette's window colour beside a round body.
    color: palette.window
    title: "Velmor QML dashboard"

    // What the three gauges share; each is given its shape and its place.
    // They are written out, not a Repeater's delegate, which would reach the
    // window and the slider across its component's edge (qmllint warns).
    component DashboardGauge: VelmorGauge {
        scaleMin: 0
        scaleMax: 100
        majorStep: 20
        minorStep: 5
        unit: "%"
    }

    Row {
        id: gauges
        objectName: "gauges"
        // Each gauge's width.
        readonly property real gaugeWidth: (width - 2 * spacing) / 3
        anchors { top: parent.top; left: parent.left; right: parent.right; margins: 10 }
        height: 240
        spacing: 10
        DashboardGauge {
            bodyType: VelmorGauge.Circle
            width: gauges.gaugeWidth; height: gauges.height
            animated: !window.screenshot; value: slider.value
        }
        DashboardGauge {
            bodyType: VelmorGauge.Rectangle
            width: gauges.gaugeWidth; height: gauges.height
            animated: !window.screenshot; value: slider.value
        }
        DashboardGauge {
            bodyType: VelmorGauge.Horizontal
            width: gauges.gaugeWidth; height: gauges.height
            animated: !window.screenshot; value: slider.value
        }
    }
    Slider {
        id: slider
        objectName: "slider"
        anchors { top: gauges.bottom; left: parent.left; right: parent.right; margins: 10 }
        from: 0
        to: 100
        stepSize: 1
    }
    Text {
        id: label
        objectName: "label"
        anchors { top: slider.bottom; horizontalCenter: parent.horizontalCenter }
        text: slider.value + " %"
    }
}
