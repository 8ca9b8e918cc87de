/*
 * Keeps typed values in a map in memory and stores them as one JSON object on disk. Construction
 * loads the file, setters change only the map and set dirty_, and Save writes everything out; the
 * destructor saves if changes are still pending. A save goes to a temporary file that is renamed
 * over the real one, so a failed write leaves the earlier file as it was. The typed getters return
 * their fallback for a missing key as well as for a value of another type.
 */
#include "engine/prefs/preferences.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/log.h"

namespace dm {

namespace {

// Writes all of `text` to a new file and flushes it to the disk before it is renamed into place.
bool WriteDurably(const std::filesystem::path& file, const std::string& text, std::string& error) {
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = std::strerror(errno);
        return false;
    }
    size_t done = 0;
    // A write may accept only part of the data, so each round continues at done; one interrupted
    // by a signal is simply repeated.
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // Read before the close, which may change errno.
            error = std::strerror(errno);
            ::close(fd);
            return false;
        }
        done += size_t(n);
    }
    if (::fsync(fd) != 0 || ::close(fd) != 0) {
        error = std::strerror(errno);
        return false;
    }
    return true;
}

}  // namespace

Preferences::Preferences() : Preferences(DefaultPath()) {}

Preferences::Preferences(std::filesystem::path file) : path_(std::move(file)) { Load(); }

Preferences::~Preferences() {
    if (dirty_) Save();
}

std::filesystem::path Preferences::DefaultPath() {
    std::filesystem::path base;
    // An unset, empty or relative value is passed over in favour of HOME.
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && std::filesystem::path(xdg).is_absolute()) {
        base = xdg;
    } else if (const char* home = std::getenv("HOME"); home && *home) {
        base = std::filesystem::path(home) / ".config";
    } else {
        // With neither variable usable, the file is placed in the working directory.
        return "prefs.json";
    }
    return base / "drossmoor" / "prefs.json";
}

void Preferences::Load() {
    std::ifstream in(path_, std::ios::binary);
    if (!in) {
        log::Warning("preferences: no file at {}, starting empty", path_.string());
        return;
    }
    std::stringstream text;
    text << in.rdbuf();
    // With exceptions off, a syntax error yields a discarded value, which is no object either, so
    // the next check covers both cases.
    const auto doc = nlohmann::json::parse(text.str(), nullptr, /*allow_exceptions=*/false);
    if (!doc.is_object()) {
        log::Warning("preferences: {} is not a JSON object, starting empty", path_.string());
        return;
    }
    size_t skipped = 0;
    // Stored directly rather than through Set, so that loading does not count as a change.
    for (const auto& [key, value] : doc.items()) {
        if (value.is_string()) {
            values_[key] = value.get<std::string>();
        } else if (value.is_boolean()) {
            values_[key] = value.get<bool>();
        } else if (value.is_number_integer()) {
            values_[key] = value.get<int64_t>();
        } else if (value.is_number_float()) {
            // The library writes a whole double as 3.0, not 3, so it comes back here as a double
            // and GetFloat still finds it.
            values_[key] = value.get<double>();
        } else {
            ++skipped;
        }
    }
    if (skipped)
        log::Warning("preferences: ignored {} values of {} that are no string, number or bool", skipped,
                     path_.string());
}

void Preferences::Set(const std::string& key, Value value) {
    auto it = values_.find(key);
    // Setting an equal value causes no write. The comparison includes the type, so replacing the
    // integer 1 with the double 1.0 is a change.
    if (it != values_.end() && it->second == value) return;
    values_[key] = std::move(value);
    dirty_ = true;
}

void Preferences::Remove(const std::string& key) {
    if (values_.erase(key)) dirty_ = true;
}

void Preferences::Clear() {
    if (values_.empty()) return;
    values_.clear();
    dirty_ = true;
}

void Preferences::SetString(const std::string& key, std::string value) { Set(key, std::move(value)); }
void Preferences::SetInt(const std::string& key, int64_t value) { Set(key, value); }
void Preferences::SetBool(const std::string& key, bool value) { Set(key, value); }

void Preferences::SetFloat(const std::string& key, double value) {
    // JSON has no form for these; the library would write null, which Load skips.
    if (!std::isfinite(value)) {
        log::Warning("preferences: {} not stored, {} is not a finite number", key, value);
        return;
    }
    Set(key, value);
}

std::optional<Preferences::Value> Preferences::Get(const std::string& key) const {
    auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    return it->second;
}

namespace {
template <typename T>
T Typed(const std::map<std::string, Preferences::Value>& values, const std::string& key, const T& fallback) {
    auto it = values.find(key);
    if (it == values.end()) return fallback;
    // Nothing is converted: a value stored as the integer 3 makes GetFloat return its fallback.
    const T* v = std::get_if<T>(&it->second);
    return v ? *v : fallback;
}
}  // namespace

std::string Preferences::GetString(const std::string& key, const std::string& fallback) const {
    return Typed(values_, key, fallback);
}
int64_t Preferences::GetInt(const std::string& key, int64_t fallback) const { return Typed(values_, key, fallback); }
double Preferences::GetFloat(const std::string& key, double fallback) const { return Typed(values_, key, fallback); }
bool Preferences::GetBool(const std::string& key, bool fallback) const { return Typed(values_, key, fallback); }

bool Preferences::Save() {
    // Starts as an object so that an empty map is written as {} rather than null, which Load would
    // reject.
    nlohmann::json doc = nlohmann::json::object();
    // A plain pair rather than structured bindings: clang before 16 cannot capture those in a lambda.
    for (const auto& entry : values_) std::visit([&](const auto& v) { doc[entry.first] = v; }, entry.second);

    std::error_code ec;
    if (path_.has_parent_path()) std::filesystem::create_directories(path_.parent_path(), ec);
    if (ec) {
        log::Warning("preferences: cannot create {}: {}", path_.parent_path().string(), ec.message());
        return false;
    }
    auto temp = path_;
    // Placed beside the target because a rename cannot cross file systems; the process id keeps
    // two running processes from sharing a temporary file.
    temp += ".tmp-" + std::to_string(::getpid());
    std::string error;
    // The replace handler substitutes invalid UTF-8 in strings, where the default would throw.
    if (!WriteDurably(temp, doc.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n", error)) {
        log::Warning("preferences: cannot write {}: {}", temp.string(), error);
        std::filesystem::remove(temp, ec);
        return false;
    }
    std::filesystem::rename(temp, path_, ec);
    if (ec) {
        // Logged before the removal below, which overwrites ec.
        log::Warning("preferences: cannot replace {}: {}", path_.string(), ec.message());
        std::filesystem::remove(temp, ec);
        return false;
    }
    // Cleared only once the new file is in place, so after a failure the destructor tries again.
    dirty_ = false;
    return true;
}

}  // namespace dm
