#pragma once
// Captures every log line written while it lives, and keeps the console quiet.
#include "platform/log/Log.h"

#include <string>
#include <string_view>
#include <vector>

namespace testing_support {

struct LogLine {
    platform::log::Level level;
    std::string text;
};

class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogLine>& Lines() const { return m_Lines; }
    // True when some line at or above `level` contains `needle`.
    bool Contains(std::string_view needle, platform::log::Level level = platform::log::Level::Debug) const;
    int Count(platform::log::Level level) const;
    void Clear() { m_Lines.clear(); }

private:
    std::vector<LogLine> m_Lines;
    int m_Sink = 0;
};

} // namespace testing_support
