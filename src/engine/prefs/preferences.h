#pragma once
// The client's key-value preferences: the last server, the skillbar of each character, the graphics
// quality and the like. Values are strings, integers, floats or booleans, kept in one JSON file in the
// user's configuration folder ($XDG_CONFIG_HOME/drossmoor/prefs.json, else ~/.config/drossmoor/prefs.json).
// A missing or unreadable file gives empty preferences and one warning; nothing here ever throws on bad
// data. Save() replaces the file atomically (a temporary file renamed over it), so a crash while saving
// leaves the old file or the new one, never half of one.
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <variant>

namespace dm {

class Preferences {
public:
    using Value = std::variant<std::string, int64_t, double, bool>;

    // The file in the user's configuration folder.
    Preferences();
    // An explicit file, for tests and tools.
    explicit Preferences(std::filesystem::path file);
    // Saves unsaved changes, like a game that quits.
    ~Preferences();
    Preferences(const Preferences&) = delete;
    Preferences& operator=(const Preferences&) = delete;

    // $XDG_CONFIG_HOME/drossmoor/prefs.json when that variable is set and absolute, else
    // $HOME/.config/drossmoor/prefs.json, else prefs.json in the working folder.
    static std::filesystem::path DefaultPath();
    const std::filesystem::path& Path() const { return path_; }

    bool Has(const std::string& key) const { return values_.count(key) != 0; }
    void Remove(const std::string& key);
    void Clear();
    size_t Size() const { return values_.size(); }

    void SetString(const std::string& key, std::string value);
    void SetInt(const std::string& key, int64_t value);
    void SetFloat(const std::string& key, double value);
    void SetBool(const std::string& key, bool value);

    // The stored value, or `fallback` when the key is missing or holds another type.
    std::string GetString(const std::string& key, const std::string& fallback = {}) const;
    int64_t GetInt(const std::string& key, int64_t fallback = 0) const;
    double GetFloat(const std::string& key, double fallback = 0) const;
    bool GetBool(const std::string& key, bool fallback = false) const;
    std::optional<Value> Get(const std::string& key) const;

    // Writes the file now (creating its folder); false, with one warning, when it cannot.
    bool Save();
    bool HasUnsavedChanges() const { return dirty_; }

private:
    void Load();
    void Set(const std::string& key, Value value);

    std::filesystem::path path_;
    std::map<std::string, Value> values_;
    bool dirty_ = false;
};

}  // namespace dm
