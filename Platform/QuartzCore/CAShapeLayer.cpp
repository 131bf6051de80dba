#include "QuartzCore/CAShapeLayer.h"

#include "CoreGraphics/CGContext.h"

std::shared_ptr<CAShapeLayer> CAShapeLayer::layer()
{
    return make<CAShapeLayer>();
}

void CAShapeLayer::setPath(const std::optional<CGPath>& path)
{
    if (path == m_path)
        return;
    m_path = path;
    markChanged();
}

void CAShapeLayer::setFillColor(const std::optional<CGColor>& color)
{
    if (color == m_fillColor)
        return;
    m_fillColor = color;
    markChanged();
}

void CAShapeLayer::setFillRule(CGPathFillRule rule)
{
    if (rule == m_fillRule)
        return;
    m_fillRule = rule;
    markChanged();
}

void CAShapeLayer::setStrokeColor(const std::optional<CGColor>& color)
{
    if (color == m_strokeColor)
        return;
    m_strokeColor = color;
    markChanged();
}

void CAShapeLayer::setLineWidth(CGFloat width)
{
    if (!std::isfinite(width) || width < 0 || width == m_lineWidth)
        return;
    m_lineWidth = width;
    markChanged();
}

void CAShapeLayer::setLineCap(CGLineCap cap)
{
    if (cap == m_lineCap)
        return;
    m_lineCap = cap;
    markChanged();
}

void CAShapeLayer::setLineJoin(CGLineJoin join)
{
    if (join == m_lineJoin)
        return;
    m_lineJoin = join;
    markChanged();
}

void CAShapeLayer::setMiterLimit(CGFloat limit)
{
    if (!std::isfinite(limit) || limit < 1 || limit == m_miterLimit)
        return;
    m_miterLimit = limit;
    markChanged();
}

void CAShapeLayer::setLineDashPattern(const std::vector<CGFloat>& pattern)
{
    if (pattern == m_lineDashPattern)
        return;
    m_lineDashPattern = pattern;
    markChanged();
}

void CAShapeLayer::setLineDashPhase(CGFloat phase)
{
    if (!std::isfinite(phase) || phase == m_lineDashPhase)
        return;
    m_lineDashPhase = phase;
    markChanged();
}

void CAShapeLayer::renderOwnContent(CGContext& context) const
{
    if (!m_path || m_path->isEmpty())
        return;
    context.saveGState();
    if (m_fillColor) {
        context.setFillColor(*m_fillColor);
        context.beginPath();
        context.addPath(*m_path);
        context.fillPath(m_fillRule);
    }
    if (m_strokeColor && m_lineWidth > 0) {
        context.setStrokeColor(*m_strokeColor);
        context.setLineWidth(m_lineWidth);
        context.setLineCap(m_lineCap);
        context.setLineJoin(m_lineJoin);
        context.setMiterLimit(m_miterLimit);
        context.setLineDash(m_lineDashPhase, m_lineDashPattern);
        context.beginPath();
        context.addPath(*m_path);
        context.strokePath();
    }
    context.restoreGState();
}

// Miter joins may reach miterLimit × half the line width past the path.
std::optional<CGRect> CAShapeLayer::ownContentExtent() const
{
    if (!m_path || m_path->isEmpty())
        return std::nullopt;
    CGFloat reach = m_strokeColor ? m_lineWidth / 2 * (m_lineJoin == CGLineJoin::miter ? m_miterLimit : 1.5) : 0;
    return CGRectInset(m_path->pathBoundingBox(), -reach, -reach);
}

std::shared_ptr<CALayer> CAShapeLayer::makeBlankCopy() const
{
    auto copy = layer();
    copy->m_path = m_path;
    copy->m_fillColor = m_fillColor;
    copy->m_fillRule = m_fillRule;
    copy->m_strokeColor = m_strokeColor;
    copy->m_lineWidth = m_lineWidth;
    copy->m_lineCap = m_lineCap;
    copy->m_lineJoin = m_lineJoin;
    copy->m_miterLimit = m_miterLimit;
    copy->m_lineDashPattern = m_lineDashPattern;
    copy->m_lineDashPhase = m_lineDashPhase;
    return copy;
}
