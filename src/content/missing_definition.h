#pragma once
#include <cstdint>
#include <stdexcept>
#include <string>

namespace dm {

// A record names a definition that its registry does not hold (or the registry is unavailable).
struct MissingDefinitionError : std::runtime_error {
    MissingDefinitionError(const char* familyName, int32_t hash)
        : std::runtime_error(std::string("There is no ") + familyName + " with hash=" + std::to_string(hash) +
                             ". Make sure that all " + familyName +
                             " definitions are in the content folder (data/, subfolders included) so that they "
                             "are loaded.") {}
};

// The definition of `hash` in `Base`'s registry, or MissingDefinitionError.
template <typename Base>
const Base& LookUpDefinition(int32_t hash) {
    const auto* registry = Base::dict();
    const Base* found = registry ? registry->Find(hash) : nullptr;
    if (!found) throw MissingDefinitionError(Base::kFamilyName, hash);
    return *found;
}

}  // namespace dm
