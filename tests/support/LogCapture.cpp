/*
 * A sink registered for the object's lifetime copies each line into a list that the queries
 * search.
 */
#include "tests/support/LogCapture.h"

#include <algorithm>

namespace testing_support {

LogCapture::LogCapture() {
    platform::log::SetConsoleEnabled(false);
    m_Sink = platform::log::AddSink([this](platform::log::Level level, std::string_view text) {
        m_Lines.push_back({level, std::string(text)});
    });
}

LogCapture::~LogCapture() {
    // The sink holds this object's address, so it must go before the lines do.
    platform::log::RemoveSink(m_Sink);
    platform::log::SetConsoleEnabled(true);
}

bool LogCapture::Contains(std::string_view needle, platform::log::Level level) const {
    return std::ranges::any_of(m_Lines, [&](const LogLine& l) {
        return l.level >= level && l.text.find(needle) != std::string::npos;
    });
}

// Matches the level exactly, unlike Contains, which also accepts higher ones.
int LogCapture::Count(platform::log::Level level) const {
    return static_cast<int>(
        std::ranges::count_if(m_Lines, [&](const LogLine& l) { return l.level == level; }));
}

} // namespace testing_support
