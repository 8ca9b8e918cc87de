#pragma once
// What a Database operation hands back: its value, or the reason it failed. The reason has been logged
// already (once); the caller decides what the failure means for the game.
#include <optional>
#include <string>
#include <utility>

namespace dm {

class DbStatus {
public:
    DbStatus() = default;  // success
    static DbStatus Failed(std::string reason) {
        DbStatus s;
        s.error_ = std::move(reason);
        s.failed_ = true;
        return s;
    }
    bool ok() const { return !failed_; }
    explicit operator bool() const { return ok(); }
    const std::string& error() const { return error_; }

private:
    bool failed_ = false;
    std::string error_;
};

template <typename T>
class DbResult {
public:
    DbResult(T value) : value_(std::move(value)) {}  // NOLINT: a value converts to its success
    DbResult(DbStatus failure) : error_(failure.error()) {}
    static DbResult Failed(std::string reason) { return DbResult(DbStatus::Failed(std::move(reason))); }

    bool ok() const { return value_.has_value(); }
    explicit operator bool() const { return ok(); }
    // Only on success.
    const T& value() const { return *value_; }
    T& value() { return *value_; }
    T value_or(T fallback) const { return value_ ? *value_ : std::move(fallback); }
    const std::string& error() const { return error_; }

private:
    std::optional<T> value_;
    std::string error_;
};

}  // namespace dm
