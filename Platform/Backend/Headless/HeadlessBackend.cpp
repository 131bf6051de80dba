#include "Backend/Headless/HeadlessBackend.h"

#include <algorithm>
#include <cstdio>
#include <utility>

HeadlessBackend::HeadlessBackend(CGSize screenSize, CGFloat scale, DeviceIdiom idiom, UIEdgeInsets safeAreaInsets)
    : m_scale(scale)
    , m_idiom(idiom)
    , m_safeAreaInsets(safeAreaInsets)
    , m_screenSize(screenSize)
{
}

CGSize HeadlessBackend::screenSize() const
{
    std::lock_guard lock(m_mutex);
    return m_screenSize;
}

std::vector<BackendEvent> HeadlessBackend::waitForEvents(double)
{
    std::lock_guard lock(m_mutex);
    return std::exchange(m_queue, {});
}

void HeadlessBackend::present(const Frame& frame)
{
    if (!frame.isValid()) {
        std::fprintf(stderr, "HeadlessBackend: ignoring a frame of %d x %d pixels with no usable pixels\n", frame.width, frame.height);
        return;
    }
    std::lock_guard lock(m_mutex);
    m_lastFrameBytes.resize(static_cast<std::size_t>(frame.width) * frame.height * 4);
    const std::size_t rowBytes = static_cast<std::size_t>(frame.width) * 4;
    for (int row = 0; row < frame.height; ++row) {
        const std::uint8_t* source = frame.bytes + static_cast<std::size_t>(row) * frame.stride * 4;
        std::copy(source, source + rowBytes, m_lastFrameBytes.begin() + row * rowBytes);
    }
    m_lastFrame = { frame.width, frame.height, frame.width, m_lastFrameBytes.data() };
    ++m_presentCount;
}

void HeadlessBackend::inject(const BackendEvent& event)
{
    std::lock_guard lock(m_mutex);
    m_queue.push_back(event);
}

void HeadlessBackend::resize(CGSize size, double timestamp)
{
    std::lock_guard lock(m_mutex);
    m_screenSize = size;
    m_queue.push_back(BackendEvent::resize(size, timestamp));
}

Frame HeadlessBackend::lastFrame() const
{
    std::lock_guard lock(m_mutex);
    return m_lastFrame;
}

int HeadlessBackend::presentCount() const
{
    std::lock_guard lock(m_mutex);
    return m_presentCount;
}

void HeadlessBackend::setClipboardText(const std::string& text)
{
    std::lock_guard lock(m_mutex);
    m_clipboardText = text;
}

std::optional<std::string> HeadlessBackend::clipboardText() const
{
    std::lock_guard lock(m_mutex);
    return m_clipboardText;
}
