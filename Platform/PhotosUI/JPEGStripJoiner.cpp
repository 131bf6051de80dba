#include "PhotosUI/JPEGStripJoiner.h"

#include <algorithm>
#include <cstring>

namespace {

using Strip = JPEGStripJoiner::Strip;
using Bytes = JPEGStripJoiner::Bytes;

constexpr std::uint8_t kMarkerPrefix = 0xFF;
constexpr std::uint8_t kStuffedZero = 0x00;
constexpr std::uint8_t kBaselineFrame = 0xC0;
constexpr std::uint8_t kHuffmanTables = 0xC4;
constexpr std::uint8_t kFirstRestart = 0xD0;
constexpr std::uint8_t kLastRestart = 0xD7;
constexpr std::uint8_t kStartOfImage = 0xD8;
constexpr std::uint8_t kEndOfImage = 0xD9;
constexpr std::uint8_t kStartOfScan = 0xDA;
constexpr std::uint8_t kQuantisationTables = 0xDB;
constexpr std::uint8_t kRestartInterval = 0xDD;
constexpr std::uint8_t kFirstApplication = 0xE0;
constexpr std::uint8_t kLastApplication = 0xEF;
constexpr std::uint8_t kComment = 0xFE;
constexpr int kRestartCycle = 8;
constexpr int kBlockSide = 8;
// Where a frame header keeps the picture's height: after the marker, the
// segment's length and the sample precision.
constexpr std::size_t kFrameHeightOffset = 5;
constexpr int kLargestHeight = 0xFFFF;

// One marker segment, from its 0xFF to its last byte.
struct Segment {
    std::uint8_t marker = 0;
    Strip bytes;

    Strip payload() const { return bytes.subspan(4); }
};

struct Frame {
    int width = 0;
    int height = 0;
    int componentCount = 0;
    int mcuWidth = kBlockSide;
    int mcuHeight = kBlockSide;

    int mcusPerRow() const { return (width + mcuWidth - 1) / mcuWidth; }
    int mcuCount() const { return mcusPerRow() * ((height + mcuHeight - 1) / mcuHeight); }
};

struct ParsedStrip {
    // Every segment from the one after the start of image through the start of scan.
    std::vector<Segment> headers;
    Frame frame;
    int restartInterval = 0;
    // The entropy-coded data between restart markers, without the markers.
    std::vector<Strip> intervals;
};

int bigEndian16(Strip bytes, std::size_t at)
{
    return bytes[at] << 8 | bytes[at + 1];
}

bool isRestart(std::uint8_t marker)
{
    return marker >= kFirstRestart && marker <= kLastRestart;
}

bool isHeaderMarker(std::uint8_t marker)
{
    return marker == kBaselineFrame || marker == kHuffmanTables || marker == kQuantisationTables || marker == kRestartInterval
        || marker == kStartOfScan || marker == kComment || (marker >= kFirstApplication && marker <= kLastApplication);
}

// The position of the marker code that the 0xFF at `at` introduces, past any
// fill bytes; none when there is no marker there.
std::optional<std::size_t> markerCodeAt(Strip bytes, std::size_t at)
{
    if (at >= bytes.size() || bytes[at] != kMarkerPrefix)
        return std::nullopt;
    while (at < bytes.size() && bytes[at] == kMarkerPrefix)
        ++at;
    if (at == bytes.size())
        return std::nullopt;
    return at;
}

// The headers up to and including the start of scan; the scan's data begins at *end.
bool readHeaders(Strip bytes, ParsedStrip& strip, std::size_t* end)
{
    if (bytes.size() < 2 || bytes[0] != kMarkerPrefix || bytes[1] != kStartOfImage)
        return false;
    std::size_t position = 2;
    for (;;) {
        auto code = markerCodeAt(bytes, position);
        if (!code || !isHeaderMarker(bytes[*code]) || *code + 3 > bytes.size())
            return false;
        std::size_t length = static_cast<std::size_t>(bigEndian16(bytes, *code + 1));
        if (length < 2 || *code + 1 + length > bytes.size())
            return false;
        strip.headers.push_back({ bytes[*code], bytes.subspan(*code - 1, length + 2) });
        position = *code + 1 + length;
        if (bytes[*code] == kStartOfScan) {
            *end = position;
            return true;
        }
    }
}

std::optional<Frame> readFrame(Strip payload)
{
    if (payload.size() < 6 || payload[0] != 8)
        return std::nullopt;
    Frame frame;
    frame.height = bigEndian16(payload, 1);
    frame.width = bigEndian16(payload, 3);
    frame.componentCount = payload[5];
    if (frame.height == 0 || frame.width == 0 || frame.componentCount == 0
        || payload.size() != 6 + 3 * std::size_t(frame.componentCount))
        return std::nullopt;
    int horizontal = 1;
    int vertical = 1;
    for (int component = 0; component < frame.componentCount; ++component) {
        std::uint8_t sampling = payload[6 + 3 * component + 1];
        horizontal = std::max(horizontal, sampling >> 4);
        vertical = std::max(vertical, sampling & 0x0F);
    }
    // A single component is coded block by block, whatever its sampling.
    if (frame.componentCount > 1) {
        frame.mcuWidth = kBlockSide * horizontal;
        frame.mcuHeight = kBlockSide * vertical;
    }
    return frame;
}

// One sequential scan of every component at once, the only scan of a baseline file.
bool isWholeBaselineScan(Strip payload, int componentCount)
{
    if (payload.empty() || payload[0] != componentCount || payload.size() != 1 + 2 * std::size_t(componentCount) + 3)
        return false;
    Strip spectral = payload.subspan(payload.size() - 3);
    return spectral[0] == 0 && spectral[1] == 63 && spectral[2] == 0;
}

bool readSettings(ParsedStrip& strip)
{
    std::optional<Frame> frame;
    for (const Segment& segment : strip.headers) {
        if (segment.marker == kBaselineFrame) {
            if (frame)
                return false;
            frame = readFrame(segment.payload());
            if (!frame)
                return false;
        } else if (segment.marker == kRestartInterval) {
            if (segment.payload().size() != 2)
                return false;
            strip.restartInterval = bigEndian16(segment.payload(), 0);
        }
    }
    if (!frame || !isWholeBaselineScan(strip.headers.back().payload(), frame->componentCount))
        return false;
    strip.frame = *frame;
    return true;
}

// Splits the scan's data at its restart markers, which must count 0 to 7
// over and over, up to the end of image.
bool readIntervals(Strip bytes, std::size_t position, ParsedStrip& strip)
{
    std::size_t intervalStart = position;
    for (;;) {
        const void* found = std::memchr(bytes.data() + position, kMarkerPrefix, bytes.size() - position);
        if (!found)
            return false;
        std::size_t prefix = static_cast<std::size_t>(static_cast<const std::uint8_t*>(found) - bytes.data());
        auto code = markerCodeAt(bytes, prefix);
        if (!code)
            return false;
        std::uint8_t marker = bytes[*code];
        position = *code + 1;
        if (marker == kStuffedZero)
            continue;
        strip.intervals.push_back(bytes.subspan(intervalStart, prefix - intervalStart));
        if (marker == kEndOfImage)
            return true;
        int expected = static_cast<int>((strip.intervals.size() - 1) % kRestartCycle);
        if (!isRestart(marker) || marker - kFirstRestart != expected)
            return false;
        intervalStart = position;
    }
}

std::optional<ParsedStrip> parsed(Strip bytes)
{
    ParsedStrip strip;
    std::size_t scanData = 0;
    if (!readHeaders(bytes, strip, &scanData) || !readSettings(strip) || !readIntervals(bytes, scanData, strip))
        return std::nullopt;
    return strip;
}

// The same tables and settings: every segment byte for byte, but for the
// frame's height.
bool sameHeaders(const ParsedStrip& first, const ParsedStrip& other)
{
    if (first.headers.size() != other.headers.size())
        return false;
    for (std::size_t index = 0; index < first.headers.size(); ++index) {
        Strip a = first.headers[index].bytes;
        Strip b = other.headers[index].bytes;
        if (a.size() != b.size())
            return false;
        std::size_t heightAt = first.headers[index].marker == kBaselineFrame ? kFrameHeightOffset : a.size();
        if (!std::equal(a.begin(), a.begin() + std::min(heightAt, a.size()), b.begin()))
            return false;
        if (heightAt < a.size() && !std::equal(a.begin() + heightAt + 2, a.end(), b.begin() + heightAt + 2))
            return false;
    }
    return true;
}

// The strip's restart intervals cover its MCUs, and every strip but the
// last ends on a whole MCU row and a whole interval.
bool intervalsFit(const ParsedStrip& strip, bool last, std::size_t stripCount)
{
    int mcus = strip.frame.mcuCount();
    if (strip.restartInterval == 0)
        return stripCount == 1 && strip.intervals.size() == 1;
    std::size_t expected = static_cast<std::size_t>((mcus + strip.restartInterval - 1) / strip.restartInterval);
    if (strip.intervals.size() != expected)
        return false;
    return last || (strip.frame.height % strip.frame.mcuHeight == 0 && mcus % strip.restartInterval == 0);
}

bool fitTogether(const std::vector<ParsedStrip>& strips)
{
    int height = 0;
    for (std::size_t index = 0; index < strips.size(); ++index) {
        if (!sameHeaders(strips.front(), strips[index]) || !intervalsFit(strips[index], index + 1 == strips.size(), strips.size()))
            return false;
        height += strips[index].frame.height;
    }
    return height <= kLargestHeight;
}

void append(Bytes& out, Strip bytes)
{
    out.insert(out.end(), bytes.begin(), bytes.end());
}

Bytes joined(const std::vector<ParsedStrip>& strips, std::size_t capacity)
{
    int height = 0;
    for (const ParsedStrip& strip : strips)
        height += strip.frame.height;
    Bytes out;
    out.reserve(capacity);
    out.insert(out.end(), { kMarkerPrefix, kStartOfImage });
    for (const Segment& segment : strips.front().headers) {
        std::size_t start = out.size();
        append(out, segment.bytes);
        if (segment.marker == kBaselineFrame) {
            out[start + kFrameHeightOffset] = static_cast<std::uint8_t>(height >> 8);
            out[start + kFrameHeightOffset + 1] = static_cast<std::uint8_t>(height & 0xFF);
        }
    }
    std::size_t interval = 0;
    for (const ParsedStrip& strip : strips) {
        for (Strip data : strip.intervals) {
            if (interval > 0)
                out.insert(out.end(), { kMarkerPrefix, static_cast<std::uint8_t>(kFirstRestart + (interval - 1) % kRestartCycle) });
            append(out, data);
            ++interval;
        }
    }
    out.insert(out.end(), { kMarkerPrefix, kEndOfImage });
    return out;
}

} // namespace

std::optional<JPEGStripJoiner::Bytes> JPEGStripJoiner::join(const std::vector<Strip>& strips)
{
    std::vector<ParsedStrip> parsedStrips;
    std::size_t capacity = 0;
    for (Strip bytes : strips) {
        auto strip = parsed(bytes);
        if (!strip)
            return std::nullopt;
        parsedStrips.push_back(std::move(*strip));
        capacity += bytes.size();
    }
    if (parsedStrips.empty() || !fitTogether(parsedStrips))
        return std::nullopt;
    return joined(parsedStrips, capacity);
}
