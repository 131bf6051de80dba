#include "CoreImage/AxisFootprints.h"

#include <algorithm>
#include <cmath>

AxisFootprints::AxisFootprints(long long first, long long count, double scale, double offset, const Bins& bins)
    : m_bins(bins)
    , m_first(first)
{
    m_starts.reserve(static_cast<std::size_t>(count) + 1);
    for (long long pixel = first; pixel < first + count; ++pixel)
        addPixel((pixel - offset) / scale, (pixel + 1 - offset) / scale);
    m_starts.push_back(m_shares.size());
}

double AxisFootprints::edge(long long bin) const
{
    double position = m_bins.origin + static_cast<double>(bin) * m_bins.step;
    return m_bins.snapToPixels ? std::ceil(position - 0.5) : position;
}

long long AxisFootprints::binAt(double position) const
{
    double sampled = m_bins.snapToPixels ? std::floor(position) + 0.5 : position;
    return PixelRect::saturated(std::floor((sampled - m_bins.origin) / m_bins.step));
}

void AxisFootprints::addPixel(double start, double end)
{
    m_starts.push_back(m_shares.size());
    double width = end - start;
    long long bin = std::max(binAt(start), m_bins.firstBin);
    // Rounding may put the start one bin early.
    while (bin < m_bins.lastBin && edge(bin + 1) <= start)
        ++bin;
    for (; bin <= m_bins.lastBin && edge(bin) < end; ++bin) {
        double overlap = std::min(end, edge(bin + 1)) - std::max(start, edge(bin));
        if (overlap > 0)
            m_shares.push_back({ bin, static_cast<float>(overlap / width) });
    }
    if (m_bins.extendEdges)
        addBeyondEdges(start, end);
}

// What the footprint covers before the first bin and after the last goes to them.
void AxisFootprints::addBeyondEdges(double start, double end)
{
    double width = end - start;
    auto add = [this, width](long long bin, double overlap) {
        if (overlap <= 0)
            return;
        auto begin = m_shares.begin() + static_cast<std::ptrdiff_t>(m_starts.back());
        auto same = std::find_if(begin, m_shares.end(), [bin](const Share& share) { return share.bin == bin; });
        if (same != m_shares.end())
            same->weight += static_cast<float>(overlap / width);
        else
            m_shares.push_back({ bin, static_cast<float>(overlap / width) });
    };
    add(m_bins.firstBin, std::min(end, edge(m_bins.firstBin)) - start);
    add(m_bins.lastBin, end - std::max(start, edge(m_bins.lastBin + 1)));
}

std::span<const AxisFootprints::Share> AxisFootprints::shares(long long pixel) const
{
    auto index = static_cast<std::size_t>(pixel - m_first);
    return { m_shares.data() + m_starts[index], m_starts[index + 1] - m_starts[index] };
}
