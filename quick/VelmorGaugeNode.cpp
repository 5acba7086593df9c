#include "VelmorGaugeNode.h"

#include <QImage>
#include <QPainter>
#include <QQuickWindow>
#include <QRect>
#include <QSGRenderNode>
#include <QSGRendererInterface>
#include <QSGSimpleTextureNode>
#include <QSGTexture>

#include <cstring>
#include <memory>

namespace {

// The gauge's picture on a hardware scene graph: one texture of the frame,
// which the node owns and replaces when the frame changed (Qt's public
// textures take whole images).
class TTextureGaugeNode : public QSGSimpleTextureNode {
public:
    std::unique_ptr<QSGTexture> Texture;
};

// The gauge's picture on the software scene graph: a copy of the frame that
// each step renews only where it changed, painted straight onto the
// window. It allocates nothing per step; a new texture per step would take
// a whole image each time.
class TSoftwareGaugeNode : public QSGRenderNode {
public:
    explicit TSoftwareGaugeNode(QQuickWindow& window) : m_window(window) { }

    // Takes the part of frame that changed; a frame of a new size whole.
    void Take(const QImage& frame, const QRect& change)
    {
        if (m_frame.size() != frame.size() || m_frame.format() != frame.format()) {
            m_frame = frame.copy();
            return;
        }
        QRect const part = change.intersected(frame.rect());
        int const bytes = frame.depth() / 8;
        for (int y = part.top(); y <= part.bottom(); ++y)
            std::memcpy(m_frame.scanLine(y) + part.left() * bytes, frame.constScanLine(y) + part.left() * bytes,
                static_cast<std::size_t>(part.width()) * bytes);
    }
    void SetTarget(const QRectF& target) { m_target = target; }

    StateFlags changedStates() const override { return {}; }
    RenderingFlags flags() const override { return BoundedRectRendering | OpaqueRendering; }
    QRectF rect() const override { return m_target; }
    void render(const RenderState* state) override
    {
        auto* painter = static_cast<QPainter*>(
            m_window.rendererInterface()->getResource(&m_window, QSGRendererInterface::PainterResource));
        if (painter == nullptr)
            return;
        // The clip goes first: it is given in the window's coordinates.
        QRegion const* clip = state->clipRegion();
        if (clip != nullptr && !clip->isEmpty())
            painter->setClipRegion(*clip, Qt::ReplaceClip);
        painter->setTransform(matrix()->toTransform());
        painter->setOpacity(inheritedOpacity());
        painter->drawImage(m_target, m_frame);
    }

private:
    QQuickWindow& m_window;
    QImage m_frame;
    QRectF m_target;
};

}

QSGNode* VelmorGaugeNode::Update(
    QSGNode* old, QQuickWindow& window, const QImage& frame, const QRect& change, const QRectF& target)
{
    if (window.rendererInterface()->graphicsApi() == QSGRendererInterface::Software) {
        auto* node = static_cast<TSoftwareGaugeNode*>(old);
        if (node == nullptr)
            node = new TSoftwareGaugeNode(window);
        if (!change.isEmpty()) {
            node->Take(frame, change);
            node->markDirty(QSGNode::DirtyMaterial);
        }
        node->SetTarget(target);
        return node;
    }
    auto* node = static_cast<TTextureGaugeNode*>(old);
    if (node == nullptr)
        node = new TTextureGaugeNode;
    if (!change.isEmpty()) {
        std::unique_ptr<QSGTexture> texture(window.createTextureFromImage(frame));
        node->setTexture(texture.get());
        node->Texture = std::move(texture);
    }
    node->setRect(target);
    node->setFiltering(QSGTexture::Linear);
    return node;
}
