/*
 * Keeps one process-wide spdlog logger that starts with standard output as its sink, and lets
 * callers set its level, add rotating files or capture lines in memory. File sinks and captures
 * work on the same sink list. A capture saves that list and puts it back when destroyed, so
 * captures must end in reverse order of creation, and a file added during a capture is dropped
 * with it.
 */
#include "engine/core/log.h"
#include "engine/core/log_file.h"

#include <spdlog/sinks/base_sink.h>
#include <spdlog/sinks/rotating_file_sink.h>
#include <spdlog/sinks/stdout_sinks.h>

#include <algorithm>
#include <filesystem>

namespace dm::log {

namespace {
constexpr const char* kPattern = "%Y-%m-%d %H:%M:%S.%e %l %v";
}  // namespace

// The static local is built once, on the first call. Lines at info or above are flushed
// immediately.
std::shared_ptr<spdlog::logger> Logger() {
    static std::shared_ptr<spdlog::logger> logger = [] {
        auto l = std::make_shared<spdlog::logger>("drossmoor", std::make_shared<spdlog::sinks::stdout_sink_mt>());
        l->set_pattern(kPattern);
        l->set_level(spdlog::level::info);
        l->flush_on(spdlog::level::info);
        return l;
    }();
    return logger;
}

void SetLevel(spdlog::level::level_enum level) { Logger()->set_level(level); }

namespace {

constexpr std::pair<const char*, spdlog::level::level_enum> kLevelNames[] = {
    {"debug", spdlog::level::debug}, {"info", spdlog::level::info}, {"warning", spdlog::level::warn},
    {"error", spdlog::level::err},   {"off", spdlog::level::off}};

}  // namespace

// Names match exactly, including case; an unknown one leaves the level as it was.
bool SetLevel(const std::string& name) {
    for (auto& [n, level] : kLevelNames)
        if (name == n) {
            // `level` is an enum value, so this picks the other overload and does not recurse.
            SetLevel(level);
            return true;
        }
    return false;
}

bool IsLevelName(const std::string& name) {
    for (auto& [n, level] : kLevelNames)
        if (name == n) return true;
    return false;
}

std::string AddRotatingFile(const std::string& path, size_t maxBytes, size_t files) {
    try {
        const std::filesystem::path folder = std::filesystem::path(path).parent_path();
        if (!folder.empty()) std::filesystem::create_directories(folder);
        // spdlog counts the rotated files apart from the live one: `files` = 3 passes 2, making
        // three in all. The test also keeps 0 from wrapping round in the unsigned subtraction.
        auto sink = std::make_shared<spdlog::sinks::rotating_file_sink_mt>(path, maxBytes, files > 1 ? files - 1 : 0);
        // The logger's own set_pattern reached just the sinks it had then, so a later sink needs
        // the pattern set here.
        sink->set_pattern(kPattern);
        Logger()->sinks().push_back(std::move(sink));
        return "";
    } catch (const std::exception& e) {
        // The sink is attached last, so a failure to create the folder or open the file leaves the
        // logger's sinks unchanged.
        return e.what();
    }
}

// base_sink holds its mutex around sink_it_, so threads logging at once append one after another.
class LogCapture::Sink final : public spdlog::sinks::base_sink<std::mutex> {
public:
    std::vector<CapturedLine> lines;

protected:
    void sink_it_(const spdlog::details::log_msg& msg) override {
        // The payload is a view of the message buffer, so its text is copied to outlive the call.
        // It is the bare message, without the pattern's time and level.
        lines.push_back({msg.level, std::string(msg.payload.data(), msg.payload.size())});
    }
    void flush_() override {}
};

LogCapture::LogCapture(bool silence) : sink_(std::make_shared<Sink>()) {
    auto& sinks = Logger()->sinks();
    // The copy must be taken before the list is edited, since the destructor restores from it.
    savedSinks_ = sinks;
    // Silence means the console: a capture already in place (a fixture's) keeps receiving the lines.
    if (silence)
        sinks.erase(std::remove_if(sinks.begin(), sinks.end(),
                                   [](const spdlog::sink_ptr& s) { return dynamic_cast<Sink*>(s.get()) == nullptr; }),
                    sinks.end());
    sinks.push_back(sink_);
}

LogCapture::~LogCapture() { Logger()->sinks() = savedSinks_; }

std::vector<CapturedLine> LogCapture::Lines() const { return sink_->lines; }

// Matches this level exactly: asking for warnings leaves errors out.
std::vector<std::string> LogCapture::Texts(spdlog::level::level_enum level) const {
    std::vector<std::string> out;
    for (auto& l : sink_->lines)
        if (l.level == level) out.push_back(l.text);
    return out;
}

bool LogCapture::Contains(const std::string& fragment) const {
    return std::any_of(sink_->lines.begin(), sink_->lines.end(),
                       [&](const CapturedLine& l) { return l.text.find(fragment) != std::string::npos; });
}

size_t LogCapture::Count(spdlog::level::level_enum level) const {
    return std::count_if(sink_->lines.begin(), sink_->lines.end(),
                         [&](const CapturedLine& l) { return l.level == level; });
}

// Forgets the lines so far; the capture stays attached and goes on recording.
void LogCapture::Clear() { sink_->lines.clear(); }

}  // namespace dm::log
