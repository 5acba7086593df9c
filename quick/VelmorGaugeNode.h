// VelmorGaugeNode: the scene graph node that shows a VelmorGauge's frame.
//
// The gauge draws each frame into one image, in the window's device pixels,
// and knows the part of it the frame changed. The node shows that image in
// the item's square and takes from it what changed since the scene graph
// last took it.
#pragma once

class QImage;
class QQuickWindow;
class QRect;
class QRectF;
class QSGNode;

class VelmorGaugeNode {
public:
    // Returns the node that shows frame in target (in the item's
    // coordinates), made from old: the node this function returned for the
    // item the last time, or null. change is the part of frame, in its
    // pixels, that differs from what old shows (the whole frame when old is
    // null). The scene graph owns the node returned. Called from the item's
    // updatePaintNode, on the render thread.
    static QSGNode* Update(
        QSGNode* old, QQuickWindow& window, const QImage& frame, const QRect& change, const QRectF& target);
};
