#pragma once

#include "CoreGraphics/CGAffineTransform.h"
#include "QuartzCore/CADamageRegion.h"
#include "QuartzCore/CALayerValues.h"

#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

class CALayer;

// Finds what a frame must redraw, by remembering where each layer of the
// last frame was drawn, in pixels, sublayers and shadow included. Damage is
// the old and the new place of every layer that changed since, moved, is
// animating, appeared or went away. A layer that draws nothing (hidden,
// transparent, masked by an empty mask) is not remembered, so adding or
// changing one damages nothing.
//
// Some layers are drawn as one piece: once damage touches them, all of them
// is damaged. A shadow blurs the layer's whole picture and a backdrop blurs
// what lies beneath it (all its blur reads is damaged); a group (opacity,
// mask), a slanted or curved edge or a resampled picture cut by the clip
// would come out a shade apart beside the cut. So a frame drawn over the
// last one only where there is damage is the same, pixel for pixel, as one
// drawn whole.
class CADamageTracker {
public:
    // The damage of a frame of widthPx × heightPx pixels at the scale,
    // showing the trees back to front at the time. The whole frame the
    // first time, after forget(), or when the size or scale changed.
    CADamageRegion frameDamage(const std::vector<CALayer*>& roots, int widthPx, int heightPx, CGFloat scale, double time);
    // The next frame is drawn whole (the picture it drew on is gone).
    void forget() { m_remembers = false; }

private:
    using Box = CADamageRegion::Box;
    // An area drawn as one piece.
    struct Piece {
        Box area;
        bool damaged = false;
    };
    struct Walk {
        CGAffineTransform superlayerToPixels;
        // Where the superlayers' masks-to-bounds let a layer show.
        Box clip;
    };

    std::optional<CGRect> visit(CALayer& layer, const Walk& walk);
    void remember(const CALayer& layer, const CALayerValues& values, CGRect extent, const CGAffineTransform& toPixels, const Box& clip);
    void notePieces(const CALayer& layer, const CALayerValues& values, const Box& box, const CGAffineTransform& toPixels);
    bool isDrawnWholeOnly(const CALayer& layer, const CALayerValues& values, const CGAffineTransform& toPixels) const;
    bool changedSinceLastFrame(const CALayer& layer, const CALayerValues& values) const;
    bool maskChangedSinceLastFrame(const CALayer& mask) const;
    void spreadThroughPieces();

    std::unordered_map<std::uint64_t, Box> m_previous;
    std::unordered_map<std::uint64_t, Box> m_current;
    // What the animated layers showed: an animation that holds still (not
    // begun, or the clock stood still) damages nothing.
    std::unordered_map<std::uint64_t, CALayerValues> m_previousAnimated;
    std::unordered_map<std::uint64_t, CALayerValues> m_currentAnimated;
    std::vector<Piece> m_pieces;
    CADamageRegion m_damage;
    std::uint64_t m_lastGeneration = 0;
    double m_time = 0;
    double m_lastTime = 0;
    CGFloat m_scale = 0;
    Box m_frame;
    bool m_remembers = false;
};
