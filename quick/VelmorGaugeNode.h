// VelmorGaugeNode: the scene graph node that shows a VelmorGauge's frame.
//
// The gauge draws each frame into one image, in the window's device pixels,
// and knows the part of it the frame changed. The node shows that image in
// the item's square and takes from it only what changed since the scene
// graph last took it, where the back end lets it:
// - software: the frame (where the scene graph renders on the thread that
//   draws it, right after taking it) or a copy of it renewed in the changed
//   part, shown by an image node, and over it the changed part (rounded out
//   to cells) painted by a render node: the software renderer then repaints
//   and flushes only that part of the window, not the gauge's square. Where
//   the window's
//   texture of an image would copy the pixels rather than show them, a
//   render node paints the copy, and the square is repainted;
// - OpenGL: a texture of its own, into which the changed rectangle is
//   uploaded, drawn by the scene graph as any texture;
// - any other back end (Vulkan, Direct3D, Metal): a new texture of the
//   whole frame each time it changed, as Qt's public textures take whole
//   images.
// After the first frame of a size, neither of the first two allocates.
#pragma once

#include "host/Coverage.h"

#include <QImage>
#include <QRect>

class QQuickWindow;
class QRectF;
class QSGNode;

class VelmorGaugeNode {
public:
    // What of the frame the gauge's body covers (host::TCoverage): Mask is
    // null where it covers the whole frame, and Core the part it covers
    // whole. Elsewhere the node shows what lies beneath it.
    struct TCoverage {
        host::TCoverageMask Mask;
        QRect Core;
    };

    // How a node takes frames on a hardware scene graph.
    enum class TTextureUpdates {
        // The changed part, on OpenGL; the whole frame elsewhere.
        Partial,
        // A new texture of the whole frame each time, on every back end but
        // the software one: what Partial is measured against.
        WholeFrame,
    };

    // Returns the node that shows frame in target (in the item's
    // coordinates), made from old: the node this function returned for the
    // item the last time, or null. change is the part of frame, in its
    // pixels, that differs from what old shows (the whole frame when old is
    // null). renderedAtOnce: the scene graph renders on the thread that
    // draws frame, before it draws another, and so may show frame's pixels
    // where they lie. The scene graph owns the node returned. Called from
    // the item's updatePaintNode, on the render thread.
    static QSGNode* Update(QSGNode* old, QQuickWindow& window, const QImage& frame, const TCoverage& coverage,
        bool renderedAtOnce, const QRect& change, const QRectF& target);

    // Chooses how the nodes made from now on take frames, for every window
    // of the process. Default Partial.
    static void SetTextureUpdates(TTextureUpdates updates);
    static TTextureUpdates TextureUpdates();

    // On the software scene graph a step repaints the part of the item it
    // changed rounded out to square cells of this many pixels (in the
    // item's coordinates, from the gauge's top left corner).
    static constexpr int RepaintCell = 8;

    // The bytes of frame pixels the process's nodes have handed to the
    // graphics API since it started: each rectangle uploaded into a
    // texture, each frame made into a new texture. The software scene graph
    // hands none.
    static unsigned long long UploadedBytes();
};
