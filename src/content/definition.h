#pragma once
// Base of every authored definition, and the by-name reference from one definition to another.
#include <cstdint>
#include <string>

#include "content/display_name.h"
#include "content/name_hash.h"

namespace dm {

class Definition {
public:
    virtual ~Definition() = default;
    const std::string& Name() const { return name_; }
    int32_t Hash() const { return hash_; }
    // Path of the file it came from, relative to the content folder.
    const std::string& File() const { return file_; }
    // The kind named in the file ("WeaponItem").
    const std::string& Kind() const { return kind_; }
    // What players read: the file's "displayName", else the name split into words (display_name.h). Made
    // once with the identity: panels ask for it every frame.
    const std::string& DisplayName() const { return displayName_; }
    // Empty: the readable form of the name.
    void SetDisplayName(std::string displayName) {
        displayName_ = displayName.empty() ? ReadableName(name_) : std::move(displayName);
    }

    // Set once by the loader.
    void SetIdentity(std::string name, std::string file, std::string kind) {
        hash_ = GetStableHashCode(name);
        name_ = std::move(name);
        file_ = std::move(file);
        kind_ = std::move(kind);
        displayName_ = ReadableName(name_);
    }

private:
    std::string name_, file_, kind_, displayName_;
    int32_t hash_ = GetStableHashCode("");
};

// A reference written as a name in content and resolved through the registry of T's family when read.
// T::Family names the family (ScriptableItem for a WeaponItem reference).
template <typename T>
class DefinitionRef {
public:
    DefinitionRef() = default;
    explicit DefinitionRef(std::string name) : name_(std::move(name)), hash_(GetStableHashCode(name_)) {}

    bool IsSet() const { return !name_.empty(); }
    const std::string& Name() const { return name_; }
    int32_t Hash() const { return hash_; }
    // The definition, or nullptr when unset, unknown or of another kind.
    const T* Get() const;

private:
    std::string name_;
    int32_t hash_ = 0;
};

}  // namespace dm
