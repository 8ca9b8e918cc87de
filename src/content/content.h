#pragma once
// The content folder and the per-family registries built from it.
//
// Every definition is one JSON file; its name is the file name without extension, its "kind" field says
// what it is ("WeaponItem"). A kind belongs to a family, the base class whose registry holds it
// (ScriptableItem, ScriptableSkill, ...). A family's registry is loaded on first use; while the family has
// an error (a duplicate name, a bad field) it stays unbuilt, every use logs the errors again and finds
// nothing, and the next use loads again.
#include <nlohmann/json.hpp>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "content/content_error.h"
#include "content/definition.h"

namespace dm {

class Content;
class FieldReader;
struct ParsedFile;

// A by-name reference seen while reading, checked once every family has loaded.
struct PendingRef {
    std::string file;
    std::string field;
    // Empty when the reference resolves, else what is wrong with it.
    std::function<std::string(Content&)> check;
};

// Where definition files come from.
class ContentSource {
public:
    struct File {
        std::string path;  // relative, '/'-separated, e.g. "items/potions/HealthPotion.json"
        std::string text;
    };
    virtual ~ContentSource() = default;
    // Every .json file, sorted by path; unreadable files are reported in `errors`.
    virtual std::vector<File> Files(ContentErrors& errors) const = 0;
    virtual std::string Describe() const = 0;
};

// A folder on disk, subfolders included.
class FolderSource final : public ContentSource {
public:
    explicit FolderSource(std::filesystem::path root) : root_(std::move(root)) {}
    std::vector<File> Files(ContentErrors& errors) const override;
    std::string Describe() const override { return root_.string(); }

private:
    std::filesystem::path root_;
};

// Files held in memory, for tests and tools.
class MemorySource final : public ContentSource {
public:
    void Add(std::string path, std::string text) { files_[std::move(path)] = std::move(text); }
    std::vector<File> Files(ContentErrors& errors) const override;
    std::string Describe() const override { return "(memory)"; }

private:
    std::map<std::string, std::string> files_;
};

// The definitions of one family, by name hash (and by name, for the families keyed by name).
template <typename Base>
class Registry {
public:
    const Base* Find(int32_t hash) const {
        auto it = byHash_.find(hash);
        return it == byHash_.end() ? nullptr : it->second;
    }
    const Base* FindByName(const std::string& name) const {
        auto it = byName_.find(name);
        return it == byName_.end() ? nullptr : it->second;
    }
    // Every definition in load order (sorted by file path).
    const std::vector<std::unique_ptr<Base>>& All() const { return all_; }
    size_t Size() const { return all_.size(); }

    void Add(std::unique_ptr<Base> d) {
        byHash_[d->Hash()] = d.get();
        byName_[d->Name()] = d.get();
        all_.push_back(std::move(d));
    }

private:
    std::vector<std::unique_ptr<Base>> all_;
    std::unordered_map<int32_t, const Base*> byHash_;
    std::unordered_map<std::string, const Base*> byName_;
};

// Process-wide table of definition kinds: what each "kind" text reads into and which family holds it.
class KindTable {
public:
    struct Kind {
        std::string name;
        std::type_index family;
        std::function<std::unique_ptr<Definition>(FieldReader&)> read;
    };

    // K must derive from Base and have `void Read(FieldReader&)`.
    template <typename Base, typename K>
    void Add(const std::string& name) {
        kinds_.insert_or_assign(name, Kind{name, typeid(Base), [](FieldReader& r) -> std::unique_ptr<Definition> {
                                               auto k = std::make_unique<K>();
                                               k->Read(r);
                                               return k;
                                           }});
    }
    const Kind* Find(const std::string& name) const;
    std::vector<std::string> Names() const;

    // Families in registration order, each able to load itself into a Content for the checker.
    struct Family {
        std::string name;
        std::type_index type;
        // Loads the family with every error and keeps it when it loaded cleanly.
        std::function<void(Content&, const std::vector<ParsedFile>&, ContentErrors&, std::vector<PendingRef>&)> load;
        // The definition of that name if the family is loaded already (for messages about references).
        std::function<const Definition*(const Content&, const std::string&)> findLoaded;
    };
    template <typename Base>
    void AddFamily();
    const std::vector<Family>& Families() const { return families_; }

    // Checks beyond definitions (scenes, for one), run by Content::CheckAll after the families.
    using ExtraCheck = std::function<void(Content&, const std::vector<ContentSource::File>&, ContentErrors&)>;
    void AddCheck(std::string name, ExtraCheck check) { checks_.insert_or_assign(std::move(name), std::move(check)); }
    const std::map<std::string, ExtraCheck>& Checks() const { return checks_; }

private:
    std::map<std::string, Kind> kinds_;
    std::vector<Family> families_;
    std::map<std::string, ExtraCheck> checks_;
};

KindTable& Kinds();

// One parsed definition file.
struct ParsedFile {
    std::string path;
    std::string name;  // file name without extension
    nlohmann::json doc;
    const KindTable::Kind* kind = nullptr;
};

// Changes whenever a registry is stored or dropped or the current content is replaced: values computed
// from definitions (an entity's bonus sums) stay valid while it stays the same.
uint64_t ContentGeneration();
void BumpContentGeneration();

class Content {
public:
    explicit Content(std::shared_ptr<const ContentSource> source);
    // Content of a folder on disk.
    static std::shared_ptr<Content> FromFolder(const std::filesystem::path& root);

    // The registry of a family, loaded on first use; nullptr while the family has errors (logged).
    template <typename Base>
    const Registry<Base>* Get();

    // Loads everything afresh and returns every error: unreadable or malformed files, unknown kinds,
    // bad fields, duplicate names, references that name nothing, and the extra checks.
    ContentErrors CheckAll();

    // Parses every file; non-definition files (those whose kind belongs to no family) are included.
    std::vector<ParsedFile> ParseAll(ContentErrors& errors) const;
    const ContentSource& Source() const { return *source_; }
    // The definition named `name` in any family loaded already, or nullptr.
    const Definition* FindLoaded(const std::string& name) const;

    // The registry if it is loaded already, without loading or logging.
    // Read on every record look-up, so it is an index, not a search by type.
    template <typename Base>
    const Registry<Base>* Cached() const {
        const size_t slot = FamilySlot<Base>();
        return slot < caches_.size() ? static_cast<const Registry<Base>*>(caches_[slot].get()) : nullptr;
    }
    template <typename Base>
    void Store(std::unique_ptr<Registry<Base>> registry) {
        const size_t slot = FamilySlot<Base>();
        if (slot >= caches_.size()) caches_.resize(slot + 1);
        caches_[slot] = std::shared_ptr<Registry<Base>>(std::move(registry));
        BumpContentGeneration();
    }

    // Loads one family into a fresh registry with every error; used by Get and CheckAll.
    // `parsed` saves parsing again when the caller has the files already (their errors are its own).
    template <typename Base>
    std::unique_ptr<Registry<Base>> Load(ContentErrors& errors, std::vector<PendingRef>* refs = nullptr,
                                         const std::vector<ParsedFile>* parsed = nullptr) const;

private:
    // Reads the definitions of `family` from the parsed files; duplicates are reported per name.
    std::vector<std::unique_ptr<Definition>> ReadFamily(const std::vector<ParsedFile>& parsed,
                                                        std::type_index family, const char* familyName,
                                                        const char* duplicateExample, ContentErrors& errors,
                                                        std::vector<PendingRef>& refs) const;

    // Each family's registry sits at a fixed index, handed out on the family's first use in the process.
    template <typename Base>
    static size_t FamilySlot() {
        static const size_t slot = NextFamilySlot();
        return slot;
    }
    static size_t NextFamilySlot();

    std::shared_ptr<const ContentSource> source_;
    std::vector<std::shared_ptr<void>> caches_;  // by FamilySlot; empty where a family is not loaded
};

// The content the running program uses; the static `dict` of each family reads from it.
Content& CurrentContent();
void SetCurrentContent(std::shared_ptr<Content> content);

template <typename Base>
std::unique_ptr<Registry<Base>> Content::Load(ContentErrors& errors, std::vector<PendingRef>* refs,
                                              const std::vector<ParsedFile>* parsed) const {
    std::vector<PendingRef> localRefs;
    size_t before = errors.size();
    std::vector<ParsedFile> ownParsed;
    if (!parsed) {
        ownParsed = ParseAll(errors);
        parsed = &ownParsed;
    }
    auto definitions = ReadFamily(*parsed, typeid(Base), Base::kFamilyName, Base::kDuplicateExample, errors,
                                  refs ? *refs : localRefs);
    if (errors.size() != before) return nullptr;
    auto registry = std::make_unique<Registry<Base>>();
    for (auto& d : definitions) registry->Add(std::unique_ptr<Base>(static_cast<Base*>(d.release())));
    return registry;
}

void LogContentErrors(const ContentErrors& errors);

template <typename Base>
const Registry<Base>* Content::Get() {
    if (const auto* cached = Cached<Base>()) return cached;
    ContentErrors errors;
    auto registry = Load<Base>(errors);
    if (!registry) {
        LogContentErrors(errors);
        return nullptr;
    }
    Store<Base>(std::move(registry));
    return Cached<Base>();
}

template <typename Base>
void KindTable::AddFamily() {
    for (auto& f : families_)
        if (f.type == typeid(Base)) return;
    families_.push_back(
        {Base::kFamilyName, typeid(Base),
         [](Content& c, const std::vector<ParsedFile>& parsed, ContentErrors& errors, std::vector<PendingRef>& refs) {
             if (auto registry = c.Load<Base>(errors, &refs, &parsed)) c.Store<Base>(std::move(registry));
         },
         [](const Content& c, const std::string& name) -> const Definition* {
             const auto* registry = c.Cached<Base>();
             return registry ? registry->FindByName(name) : nullptr;
         }});
}

// Resolved through the registry of T's family each time, so it never outlives a reload.
template <typename T>
const T* DefinitionRef<T>::Get() const {
    if (name_.empty()) return nullptr;
    const auto* registry = T::Family::dict();
    if (!registry) return nullptr;
    return dynamic_cast<const T*>(registry->Find(hash_));
}

}  // namespace dm
