#include "VelmorGaugeNode.h"

#include "host/Coverage.h"

#include <QImage>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QPainter>
#include <QPointer>
#include <QQuickWindow>
#include <QRect>
#include <QSGImageNode>
#include <QSGRectangleNode>
#include <QSGRenderNode>
#include <QSGRendererInterface>
#include <QSGSimpleTextureNode>
#include <QSGTexture>
#include <QSysInfo>
#include <QtQuick/qsgtexture_platform.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <memory>
#include <optional>

// Contents: what the nodes share; the software nodes; the OpenGL node; the
// texture node of any other back end; choosing and updating a node.

// The names of OpenGL 1.2 and of OpenGL ES's BGRA extension, where Qt was
// built on OpenGL ES and its headers lack the desktop ones.
#ifndef GL_BGRA
#define GL_BGRA 0x80E1
#endif
#ifndef GL_RGBA8
#define GL_RGBA8 0x8058
#endif
#ifndef GL_UNSIGNED_INT_8_8_8_8_REV
#define GL_UNSIGNED_INT_8_8_8_8_REV 0x8367
#endif
#ifndef GL_UNPACK_ROW_LENGTH
#define GL_UNPACK_ROW_LENGTH 0x0CF2
#endif

namespace {

// What every kind of node does with a frame.
using TCoverage = VelmorGaugeNode::TCoverage;

class TFrameNode {
public:
    explicit TFrameNode(const TCoverage& coverage) : m_masked(!coverage.Mask.isNull()) { }
    // A node that shows the frame's pixels where they lie takes frames only
    // while they are rendered at once.
    virtual bool Views() const { return false; }
    virtual ~TFrameNode() = default;
    // Whether the node can go on taking frames such as frame, with such a
    // coverage, where it is called now: a node shows a masked frame or an
    // opaque one.
    bool Usable(const QImage& frame, const TCoverage& coverage) const
    {
        return m_masked == !coverage.Mask.isNull() && TakesFrame(frame);
    }
    // Shows frame, masked by coverage, in target, taking the part change of
    // it (in its pixels).
    virtual void Show(const QImage& frame, const TCoverage& coverage, const QRect& change, const QRectF& target) = 0;

protected:
    virtual bool TakesFrame(const QImage& /*frame*/) const { return true; }
    bool Masked() const { return m_masked; }

private:
    bool m_masked;
};

std::atomic<unsigned long long>& Uploaded()
{
    static std::atomic<unsigned long long> bytes { 0 };
    return bytes;
}

// Four bytes a pixel.
void CountUpload(const QRect& part)
{
    Uploaded().fetch_add(4ULL * part.width() * part.height(), std::memory_order_relaxed);
}

std::atomic<VelmorGaugeNode::TTextureUpdates>& Updates()
{
    static std::atomic<VelmorGaugeNode::TTextureUpdates> updates { VelmorGaugeNode::TTextureUpdates::Partial };
    return updates;
}

// The software nodes ---------------------------------------------------------

// The pixels a software node shows, by a texture that reads them where they
// lie: the node's copy of the frame, memory of its own of which each QImage
// over it holds a share, so that it lives as long as the last image Qt keeps
// of it; or the frame's own pixels, which the node does not own.
using TPixels = std::shared_ptr<uchar[]>;

void ReleasePixels(void* share) { delete static_cast<TPixels*>(share); }

// Copies the rectangle part of frame into pixels, laid out as frame.
void CopyPart(uchar* pixels, const QImage& frame, const QRect& part)
{
    int const bytes = frame.depth() / 8;
    for (int y = part.top(); y <= part.bottom(); ++y)
        std::memcpy(pixels + y * frame.bytesPerLine() + part.left() * bytes,
            frame.constScanLine(y) + part.left() * bytes, static_cast<std::size_t>(part.width()) * bytes);
}

// Whether part of a frame shows as it is: where the body covers it whole,
// within the core or, row by row, beyond it (a needle's part near the rim
// mostly is).
bool Opaque(const TCoverage& coverage, const QRect& part)
{
    return coverage.Mask.isNull() || coverage.Core.contains(part) || coverage.Mask.CoversWhole(part);
}

// Copies the rectangle part of frame into pixels laid out as frame, masked
// by coverage where the body does not cover it whole.
void TakePart(uchar* pixels, const QImage& frame, const TCoverage& coverage, const QRect& part)
{
    if (Opaque(coverage, part))
        CopyPart(pixels, frame, part);
    else
        host::CopyCovered(frame, coverage.Mask, part, pixels + part.top() * frame.bytesPerLine() + part.left() * 4,
            frame.bytesPerLine());
}

// The format of a node's copy of a frame: with alpha where it is masked.
QImage::Format CopyFormat(const QImage& frame, const TCoverage& coverage)
{
    return coverage.Mask.isNull() ? frame.format() : QImage::Format_ARGB32_Premultiplied;
}

// The software renderer's painter for a render node, clipped as the renderer
// asks and set to the node's coordinates; null where there is none.
QPainter* PainterFor(const QSGRenderNode& node, QQuickWindow& window, const QSGRenderNode::RenderState& state)
{
    auto* painter = static_cast<QPainter*>(
        window.rendererInterface()->getResource(&window, QSGRendererInterface::PainterResource));
    if (painter == nullptr)
        return nullptr;
    // The clip goes first: it is given in the window's coordinates.
    QRegion const* clip = state.clipRegion();
    if (clip != nullptr && !clip->isEmpty())
        painter->setClipRegion(*clip, Qt::ReplaceClip);
    painter->setTransform(node.matrix()->toTransform());
    return painter;
}

// The part of the gauge's picture a step changed, over the face: a render
// node that paints that part of the node's copy. While the item and the part
// are opaque, so is this node, and the software renderer repaints only it;
// at a lower opacity, or where the part reaches beyond what a round body
// covers whole, the renderer repaints the face beneath it as well, which
// then shows the part, and this node paints nothing, so that each pixel
// blends once.
class TChangedPartNode : public QSGRenderNode {
public:
    TChangedPartNode(QQuickWindow& window, const QImage& copy) : m_window(window), m_copy(copy) { }

    // Shows source, a rectangle of the copy, in target; opaque where all of
    // it is.
    void Place(const QRectF& target, const QRect& source, bool opaque)
    {
        m_target = target;
        m_source = source;
        m_opaque = opaque;
        markDirty(QSGNode::DirtyMaterial);
    }

    StateFlags changedStates() const override { return {}; }
    RenderingFlags flags() const override
    {
        return m_opaque ? BoundedRectRendering | OpaqueRendering : RenderingFlags(BoundedRectRendering);
    }
    QRectF rect() const override { return m_target; }
    void render(const RenderState* state) override
    {
        if (!m_opaque || inheritedOpacity() < 1)
            return;
        if (QPainter* painter = PainterFor(*this, m_window, *state))
            painter->drawImage(m_target, m_copy, m_source);
    }

private:
    QQuickWindow& m_window;
    const QImage& m_copy;
    QRectF m_target;
    QRect m_source;
    bool m_opaque = true;
};

// The gauge's picture on the software scene graph: the face, an image node
// whose texture shows the frame, and over it the part a step changed,
// rounded out to cells of VelmorGaugeNode::RepaintCell. Where the scene
// graph renders on the thread that draws the frames, right after taking
// them, the node shows the frame's own pixels; elsewhere, and for a frame it
// masks, a copy renewed in the part each step changed. The
// software renderer repaints a node's whole rectangle when the node is
// marked dirty: a step marks only the part, and the face is repainted only
// where the part leaves cells it covered before. The cells keep the part
// still over several steps and the edges of many gauges' parts in a row
// few, which keeps the renderer's regions small. A step allocates nothing;
// a frame of a new size makes a new node.
class TSoftwareGaugeNode : public QSGNode, public TFrameNode {
public:
    // Null where the window's texture of an image is a copy of its pixels
    // rather than a view of them: the face would not follow the steps.
    static TSoftwareGaugeNode* Make(
        QQuickWindow& window, const QImage& frame, const TCoverage& coverage, bool renderedAtOnce)
    {
        if (frame.isNull() || frame.format() != QImage::Format_RGB32)
            return nullptr;
        bool const views = renderedAtOnce && coverage.Mask.isNull();
        TPixels pixels;
        if (views) {
            pixels = TPixels(const_cast<uchar*>(frame.constBits()), [](uchar*) { });
        } else {
            pixels = TPixels(new uchar[static_cast<std::size_t>(frame.sizeInBytes())]);
            TakePart(pixels.get(), frame, coverage, frame.rect());
        }
        std::unique_ptr<QSGTexture> texture;
        {
            QImage const view(pixels.get(), frame.width(), frame.height(), frame.bytesPerLine(),
                CopyFormat(frame, coverage), ReleasePixels, new TPixels(pixels));
            texture.reset(window.createTextureFromImage(view));
        }
        // The view is gone; a share left is the texture's.
        if (!texture || pixels.use_count() < 2)
            return nullptr;
        return new TSoftwareGaugeNode(window, frame, coverage, std::move(pixels), std::move(texture), views);
    }

    ~TSoftwareGaugeNode() override
    {
        // The children go first: they show the texture and the copy.
        delete m_part;
        delete m_face;
    }

    void Show(const QImage& frame, const TCoverage& coverage, const QRect& change, const QRectF& target) override
    {
        QRect const part = change.intersected(frame.rect());
        if (!part.isEmpty() && !m_views)
            TakePart(m_pixels.get(), frame, coverage, part);
        if (target != m_target || part == frame.rect()) {
            // All of it: the face, and the part over it, which hides it.
            if (target != m_target) {
                m_target = target;
                m_face->setRect(target);
            }
            m_face->markDirty(QSGNode::DirtyMaterial);
            if (!m_cells.isEmpty())
                m_part->Place(InTarget(m_cells), m_cells, Opaque(coverage, m_cells));
            return;
        }
        if (part.isEmpty())
            return;
        m_cells = Cells(part);
        m_part->Place(InTarget(m_cells), m_cells, Opaque(coverage, m_cells));
    }

private:
    TSoftwareGaugeNode(QQuickWindow& window, const QImage& frame, const TCoverage& coverage, TPixels pixels,
        std::unique_ptr<QSGTexture> texture, bool views)
        : TFrameNode(coverage), m_views(views), m_pixels(std::move(pixels)),
          m_copy(m_pixels.get(), frame.width(), frame.height(), frame.bytesPerLine(), QImage::Format_RGB32),
          m_texture(std::move(texture)), m_face(window.createImageNode()), m_part(new TChangedPartNode(window, m_copy))
    {
        m_face->setTexture(m_texture.get());
        m_face->setFiltering(QSGTexture::Linear);
        m_face->setSourceRect(QRectF(QPointF(0, 0), frame.size()));
        m_face->setFlag(QSGNode::OwnedByParent, false);
        appendChildNode(m_face);
        // Empty until a step.
        m_part->setFlag(QSGNode::OwnedByParent, false);
        appendChildNode(m_part);
    }

    bool Views() const override { return m_views; }
    // A frame of another size or format needs a new copy, and one in other
    // memory a new view; and the texture must still show the pixels, as it
    // did when the node was made.
    bool TakesFrame(const QImage& frame) const override
    {
        return frame.size() == m_copy.size() && frame.bytesPerLine() == m_copy.bytesPerLine()
            && frame.format() == QImage::Format_RGB32 && m_pixels.use_count() > 1
            && (!m_views || frame.constBits() == m_pixels.get());
    }

    // The cells of the copy that part touches, in its pixels.
    QRect Cells(const QRect& part) const
    {
        int const width = std::max(1, qRound(VelmorGaugeNode::RepaintCell * m_copy.width() / m_target.width()));
        int const height = std::max(1, qRound(VelmorGaugeNode::RepaintCell * m_copy.height() / m_target.height()));
        int const left = part.left() / width * width, top = part.top() / height * height;
        int const right = std::min(m_copy.width(), (part.right() / width + 1) * width);
        int const bottom = std::min(m_copy.height(), (part.bottom() / height + 1) * height);
        return { left, top, right - left, bottom - top };
    }

    // Where a rectangle of the copy lies in the item.
    QRectF InTarget(const QRect& source) const
    {
        double const x = m_target.width() / m_copy.width(), y = m_target.height() / m_copy.height();
        return { m_target.x() + source.x() * x, m_target.y() + source.y() * y, source.width() * x, source.height() * y };
    }

    bool m_views;
    TPixels m_pixels;
    // A view of the pixels for painting the part; it holds no share. The
    // part is painted only where the body covers the frame whole, where a
    // masked copy's pixels are opaque too: read as opaque ones, they are
    // copied onto the window rather than blended.
    QImage m_copy;
    std::unique_ptr<QSGTexture> m_texture;
    QSGImageNode* m_face;
    TChangedPartNode* m_part;
    QRectF m_target;
    // The cells the part covers, in the copy's pixels.
    QRect m_cells;
};

// Where a texture cannot show the node's copy: a render node that keeps a
// copy of the frame, renewed in the changed part, and paints it onto the
// window. The software renderer repaints its whole square at each step.
class TSoftwareSquareNode : public QSGRenderNode, public TFrameNode {
public:
    TSoftwareSquareNode(QQuickWindow& window, const TCoverage& coverage) : TFrameNode(coverage), m_window(window) { }

    void Show(const QImage& frame, const TCoverage& coverage, const QRect& change, const QRectF& target) override
    {
        if (!change.isEmpty()) {
            Take(frame, coverage, change);
            markDirty(QSGNode::DirtyMaterial);
        }
        m_target = target;
    }

    StateFlags changedStates() const override { return {}; }
    RenderingFlags flags() const override
    {
        return Masked() ? RenderingFlags(BoundedRectRendering) : BoundedRectRendering | OpaqueRendering;
    }
    QRectF rect() const override { return m_target; }
    void render(const RenderState* state) override
    {
        QPainter* const painter = PainterFor(*this, m_window, *state);
        if (painter == nullptr)
            return;
        painter->setOpacity(inheritedOpacity());
        painter->drawImage(m_target, m_frame);
    }

private:
    // Takes the part of frame that changed; a frame of a new size whole.
    void Take(const QImage& frame, const TCoverage& coverage, const QRect& change)
    {
        if (m_frame.size() != frame.size() || m_frame.format() != CopyFormat(frame, coverage)
            || m_frame.bytesPerLine() != frame.bytesPerLine()) {
            m_frame = coverage.Mask.isNull() ? frame.copy() : host::CoveredPart(frame, coverage.Mask, frame.rect());
            return;
        }
        TakePart(m_frame.bits(), frame, coverage, change.intersected(frame.rect()));
    }

    QQuickWindow& m_window;
    QImage m_frame;
    QRectF m_target;
};

// The OpenGL node ------------------------------------------------------------

// How the current OpenGL context takes a rectangle of a frame: the frame is
// Format_RGB32, each pixel a 32-bit 0xffRRGGBB, and the rectangle's rows lie
// within the frame's longer ones (GL_UNPACK_ROW_LENGTH).
struct TUploadFormat {
    GLint InternalFormat;
    GLenum Format;
    GLenum Type;
};

std::optional<TUploadFormat> UploadFormat(QOpenGLContext& context)
{
    // Desktop OpenGL 1.2 has both; its packed type reads the pixel as one
    // 32-bit number on a machine of either byte order.
    if (!context.isOpenGLES())
        return TUploadFormat { GL_RGBA8, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV };
    // OpenGL ES needs an extension for each; bytes B, G, R, A in memory are
    // the frame's pixels on a little-endian machine only.
    bool const rows = context.format().majorVersion() >= 3 || context.hasExtension("GL_EXT_unpack_subimage");
    if (rows && context.hasExtension("GL_EXT_texture_format_BGRA8888") && QSysInfo::ByteOrder == QSysInfo::LittleEndian)
        return TUploadFormat { GL_BGRA, GL_BGRA, GL_UNSIGNED_BYTE };
    return std::nullopt;
}

// The gauge's picture on OpenGL: a texture of the node's own, of the
// frame's size, into which each step uploads only the rectangle it changed;
// the scene graph draws it as any texture, so the item's transform, clip
// and opacity apply as they do to an Image. It allocates nothing per step:
// the texture and Qt's wrapper of it are made again only for a frame of a
// new size.
class TOpenGLGaugeNode : public QSGSimpleTextureNode, public TFrameNode {
public:
    // Null where the current context cannot take parts of the frame.
    static TOpenGLGaugeNode* Make(QQuickWindow& window, const QImage& frame, const TCoverage& coverage)
    {
        QOpenGLContext* context = QOpenGLContext::currentContext();
        if (context == nullptr || frame.format() != QImage::Format_RGB32)
            return nullptr;
        std::optional<TUploadFormat> const format = UploadFormat(*context);
        if (!format)
            return nullptr;
        return new TOpenGLGaugeNode(window, *context, *format, coverage);
    }

    ~TOpenGLGaugeNode() override
    {
        m_wrapper.reset();
        // The scene graph lets its nodes go with the window's context
        // current; a texture left otherwise goes with its context.
        if (m_texture != 0 && m_context != nullptr && QOpenGLContext::currentContext() == m_context)
            m_context->functions()->glDeleteTextures(1, &m_texture);
    }

    void Show(const QImage& frame, const TCoverage& coverage, const QRect& change, const QRectF& target) override
    {
        if (!change.isEmpty())
            Take(frame, coverage, change);
        setRect(target);
    }

private:
    TOpenGLGaugeNode(QQuickWindow& window, QOpenGLContext& context, TUploadFormat format, const TCoverage& coverage)
        : TFrameNode(coverage), m_window(window), m_context(&context), m_format(format)
    {
        setFiltering(QSGTexture::Linear);
    }

    // Its texture belongs to the context it was made in.
    bool TakesFrame(const QImage& /*frame*/) const override
    {
        return m_context != nullptr && m_context == QOpenGLContext::currentContext();
    }

    void Take(const QImage& frame, const TCoverage& coverage, const QRect& change)
    {
        QOpenGLFunctions& gl = *m_context->functions();
        // Raw OpenGL beside the scene graph's: Qt sets its own state again
        // afterwards, and the state Qt does not track is put back here.
        m_window.beginExternalCommands();
        GLint binding = 0, alignment = 4, rowLength = 0;
        gl.glGetIntegerv(GL_TEXTURE_BINDING_2D, &binding);
        gl.glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
        gl.glGetIntegerv(GL_UNPACK_ROW_LENGTH, &rowLength);
        gl.glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        if (m_texture == 0)
            gl.glGenTextures(1, &m_texture);
        gl.glBindTexture(GL_TEXTURE_2D, m_texture);
        // A part beyond what a round body covers whole goes masked, from a
        // copy of its own.
        QRect const part = frame.size() != m_size ? frame.rect() : change.intersected(frame.rect());
        QImage const masked = part.isEmpty() || Opaque(coverage, part) ? QImage() : host::CoveredPart(frame, coverage.Mask, part);
        uchar const* pixels = masked.isNull() ? frame.constScanLine(part.top()) + part.left() * 4 : masked.constBits();
        qsizetype const rowBytes = masked.isNull() ? frame.bytesPerLine() : masked.bytesPerLine();
        gl.glPixelStorei(GL_UNPACK_ROW_LENGTH, static_cast<GLint>(rowBytes / 4));
        if (frame.size() != m_size) {
            gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
            gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
            gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
            gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
            gl.glTexImage2D(GL_TEXTURE_2D, 0, m_format.InternalFormat, frame.width(), frame.height(), 0,
                m_format.Format, m_format.Type, pixels);
            CountUpload(frame.rect());
            m_size = frame.size();
            std::unique_ptr<QSGTexture> wrapper(QNativeInterface::QSGOpenGLTexture::fromNative(m_texture, &m_window,
                m_size, Masked() ? QQuickWindow::TextureHasAlphaChannel : QQuickWindow::CreateTextureOptions()));
            setTexture(wrapper.get());
            m_wrapper = std::move(wrapper);
        } else {
            if (!part.isEmpty()) {
                gl.glTexSubImage2D(GL_TEXTURE_2D, 0, part.x(), part.y(), part.width(), part.height(), m_format.Format,
                    m_format.Type, pixels);
                CountUpload(part);
            }
            // The texture is the same; what it shows is not.
            markDirty(DirtyMaterial);
        }
        gl.glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(binding));
        gl.glPixelStorei(GL_UNPACK_ALIGNMENT, alignment);
        gl.glPixelStorei(GL_UNPACK_ROW_LENGTH, rowLength);
        m_window.endExternalCommands();
    }

    QQuickWindow& m_window;
    QPointer<QOpenGLContext> m_context;
    TUploadFormat m_format;
    GLuint m_texture = 0;
    QSize m_size;
    std::unique_ptr<QSGTexture> m_wrapper;
};

// The texture node of any other back end ---------------------------------

// The gauge's picture where the node cannot update a texture in part: one
// texture of the whole frame, which the node owns and replaces each time
// the frame changed (Qt's public textures take whole images), allocating a
// texture per step.
class TTextureGaugeNode : public QSGSimpleTextureNode, public TFrameNode {
public:
    TTextureGaugeNode(QQuickWindow& window, const TCoverage& coverage) : TFrameNode(coverage), m_window(window)
    {
        setFiltering(QSGTexture::Linear);
    }

    void Show(const QImage& frame, const TCoverage& coverage, const QRect& change, const QRectF& target) override
    {
        if (!change.isEmpty()) {
            std::unique_ptr<QSGTexture> texture(m_window.createTextureFromImage(
                coverage.Mask.isNull() ? frame : host::CoveredPart(frame, coverage.Mask, frame.rect())));
            setTexture(texture.get());
            m_texture = std::move(texture);
            CountUpload(frame.rect());
        }
        setRect(target);
    }

private:
    QQuickWindow& m_window;
    std::unique_ptr<QSGTexture> m_texture;
};

}

// Choosing and updating a node ---------------------------------------------

namespace {

TFrameNode* MakeNode(QQuickWindow& window, const QImage& frame, const TCoverage& coverage, bool renderedAtOnce)
{
    QSGRendererInterface::GraphicsApi const api = window.rendererInterface()->graphicsApi();
    if (api == QSGRendererInterface::Software) {
        if (TSoftwareGaugeNode* node = TSoftwareGaugeNode::Make(window, frame, coverage, renderedAtOnce))
            return node;
        return new TSoftwareSquareNode(window, coverage);
    }
    bool const partial = VelmorGaugeNode::TextureUpdates() == VelmorGaugeNode::TTextureUpdates::Partial;
    if (api == QSGRendererInterface::OpenGL && partial) {
        if (TOpenGLGaugeNode* node = TOpenGLGaugeNode::Make(window, frame, coverage))
            return node;
    }
    return new TTextureGaugeNode(window, coverage);
}

}

QSGNode* VelmorGaugeNode::Update(QSGNode* old, QQuickWindow& window, const QImage& frame, const TCoverage& coverage,
    bool renderedAtOnce, const QRect& change, const QRectF& target)
{
    auto* node = dynamic_cast<TFrameNode*>(old);
    if (node != nullptr && node->Usable(frame, coverage) && (renderedAtOnce || !node->Views())) {
        node->Show(frame, coverage, change, target);
        return old;
    }
    delete old;
    node = MakeNode(window, frame, coverage, renderedAtOnce);
    node->Show(frame, coverage, frame.rect(), target);
    return dynamic_cast<QSGNode*>(node);
}

void VelmorGaugeNode::SetTextureUpdates(TTextureUpdates updates) { Updates().store(updates); }
VelmorGaugeNode::TTextureUpdates VelmorGaugeNode::TextureUpdates() { return Updates().load(); }
unsigned long long VelmorGaugeNode::UploadedBytes() { return Uploaded().load(std::memory_order_relaxed); }
