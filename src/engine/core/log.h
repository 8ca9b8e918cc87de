#pragma once
// Plain-text log lines (debug, info, warning, error) through spdlog. Tests install a LogCapture to read them.
#include <spdlog/spdlog.h>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace dm::log {

std::shared_ptr<spdlog::logger> Logger();
void SetLevel(spdlog::level::level_enum level);
// Reads "debug", "info", "warning", "error" or "off"; returns false for any other text.
bool SetLevel(const std::string& name);
// True for the names SetLevel takes: debug, info, warning, error, off.
bool IsLevelName(const std::string& name);

template <typename... Args>
void Debug(spdlog::format_string_t<Args...> fmt, Args&&... args) {
    Logger()->debug(fmt, std::forward<Args>(args)...);
}
template <typename... Args>
void Info(spdlog::format_string_t<Args...> fmt, Args&&... args) {
    Logger()->info(fmt, std::forward<Args>(args)...);
}
template <typename... Args>
void Warning(spdlog::format_string_t<Args...> fmt, Args&&... args) {
    Logger()->warn(fmt, std::forward<Args>(args)...);
}
template <typename... Args>
void Error(spdlog::format_string_t<Args...> fmt, Args&&... args) {
    Logger()->error(fmt, std::forward<Args>(args)...);
}

struct CapturedLine {
    spdlog::level::level_enum level;
    std::string text;
};

// While alive, every line logged is also kept here; with `silence` the console sinks stay quiet.
class LogCapture {
public:
    explicit LogCapture(bool silence = true);
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<CapturedLine> Lines() const;
    std::vector<std::string> Texts(spdlog::level::level_enum level) const;
    // True when some captured line contains `fragment`.
    bool Contains(const std::string& fragment) const;
    size_t Count(spdlog::level::level_enum level) const;
    void Clear();

private:
    class Sink;
    std::shared_ptr<Sink> sink_;
    std::vector<spdlog::sink_ptr> savedSinks_;
};

}  // namespace dm::log
