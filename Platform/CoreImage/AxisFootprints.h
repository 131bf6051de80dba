#pragma once

#include "CoreImage/WorkingSpace.h"

#include <span>
#include <vector>

// Along one axis: how the footprint of each working pixel (its extent in
// the framework's space) splits over a row of bins, as shares of the
// footprint. Bins are source pixels when a bitmap is resampled, and cells
// when a pixellated image is seen at a reduced resolution.
class AxisFootprints {
public:
    struct Bins {
        // Bin k spans [edge(k), edge(k + 1)), edge(k) = origin + k · step,
        // rounded to a whole source pixel when snapped: a pixel belongs to
        // the bin holding its centre.
        double origin = 0;
        double step = 1;
        bool snapToPixels = false;
        // Bins outside contribute nothing (transparent), or, when the edges
        // extend, the first and last bins stand for everything beyond them.
        long long firstBin = -PixelRect::farAway;
        long long lastBin = PixelRect::farAway;
        bool extendEdges = false;
    };

    struct Share {
        long long bin;
        float weight;
    };

    // Working pixels first ..< first + count; scale and offset map the
    // framework's axis to the working axis (working = framework · scale + offset).
    AxisFootprints(long long first, long long count, double scale, double offset, const Bins& bins);

    std::span<const Share> shares(long long pixel) const;

private:
    double edge(long long bin) const;
    long long binAt(double position) const;
    void addPixel(double start, double end);
    void addBeyondEdges(double start, double end);

    Bins m_bins;
    long long m_first;
    std::vector<Share> m_shares;
    std::vector<std::size_t> m_starts;
};
