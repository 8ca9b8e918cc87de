#pragma once
#include <cstdint>
#include <stdexcept>
#include <string>

namespace dm {

// A record names a definition that its registry does not hold (or the registry is unavailable).
// `registryLoaded` is false when the family did not load at all: then the definition may well be in the
// folder, and the advice points at the content errors instead.
struct MissingDefinitionError : std::runtime_error {
    MissingDefinitionError(const char* familyName, int32_t hash, bool registryLoaded = true)
        : std::runtime_error(std::string("There is no ") + familyName + " with hash=" + std::to_string(hash) + ". " +
                             (registryLoaded ? std::string("Make sure that all ") + familyName +
                                                   " definitions are in the content folder (data/, subfolders "
                                                   "included) so that they are loaded."
                                             : std::string("The ") + familyName +
                                                   " definitions did not load because of the content errors logged "
                                                   "above; `drossmoor content check` lists them.")) {}
};

// The definition of `hash` in `Base`'s registry, or MissingDefinitionError.
template <typename Base>
const Base& LookUpDefinition(int32_t hash) {
    const auto* registry = Base::dict();
    const Base* found = registry ? registry->Find(hash) : nullptr;
    if (!found) throw MissingDefinitionError(Base::kFamilyName, hash, registry != nullptr);
    return *found;
}

}  // namespace dm
