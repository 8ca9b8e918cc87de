#pragma once
// Reads the fields of one definition from its JSON object, collecting an error for every field of the
// wrong type instead of stopping at the first, and for every field it never read (a misspelt name).
#include <nlohmann/json.hpp>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "content/content.h"
#include "content/content_error.h"
#include "content/definition.h"
#include "content/scaled_values.h"

namespace dm {

class FieldReader {
public:
    FieldReader(const nlohmann::json& object, std::string file, std::string path, ContentErrors& errors,
                std::vector<PendingRef>& refs);

    const std::string& FileName() const { return file_; }
    bool Has(const char* key) const { return object_.contains(key); }

    // Each Read leaves `out` unchanged when the field is absent (its default stands).
    void Read(const char* key, int32_t& out);
    void Read(const char* key, int64_t& out);
    void Read(const char* key, float& out);
    void Read(const char* key, double& out);
    void Read(const char* key, bool& out);
    void Read(const char* key, std::string& out);
    // Scaled values: an object {"baseValue": b, "bonusPerLevel": p} or a plain number meaning {b, 0}.
    void Read(const char* key, LinearInt& out);
    void Read(const char* key, LinearLong& out);
    void Read(const char* key, LinearFloat& out);
    // {"multiplier": m, "baseValue": b}
    void Read(const char* key, ExponentialLong& out);
    void Read(const char* key, std::vector<std::string>& out);
    // A list of numbers, such as a point [x, y, z]; the caller checks how many it needs.
    void Read(const char* key, std::vector<float>& out);
    // A list of whole numbers, such as a table of prices.
    void Read(const char* key, std::vector<int64_t>& out);
    // A list of such lists, such as an outline [[x, y, z], ...]; each element is checked like one list.
    void Read(const char* key, std::vector<std::vector<float>>& out);

    // A definition name; checked after loading to name a definition of T's kind.
    template <typename T>
    void Read(const char* key, DefinitionRef<T>& out, const char* expectedKind = T::kKindLabel);

    // A list of definition names, each checked like a single reference.
    template <typename T>
    void Read(const char* key, std::vector<DefinitionRef<T>>& out, const char* expectedKind = T::kKindLabel);

    // An array of objects, each read by `readOne` with its own reader.
    template <typename T>
    void ReadList(const char* key, std::vector<T>& out, const std::function<void(FieldReader&, T&)>& readOne);
    // A nested object read by `readAll`; absent objects are not read.
    void ReadObject(const char* key, const std::function<void(FieldReader&)>& readAll);

    // Records an error on `key` of this object.
    void Fail(const std::string& key, const std::string& message);
    // A check of `key` that needs other definitions (the maxStack of a named item, say): it runs once every
    // family has loaded and returns what is wrong, or the empty text.
    void CheckLater(const std::string& key, std::function<std::string(Content&)> check);
    // Errors for every key that no Read asked for ("kind" is always allowed at the top level).
    void ReportUnknownFields();

    std::vector<PendingRef>& Refs() { return refs_; }

private:
    const nlohmann::json* Find(const char* key);
    std::string FieldPath(const std::string& key) const { return path_.empty() ? key : path_ + "." + key; }
    bool ExpectNumber(const char* key, const nlohmann::json& v, bool integer);
    template <typename Int>
    void ReadInteger(const char* key, Int& out);
    template <typename A, typename B>
    void ReadPair(const char* key, A& first, const char* firstName, B& second, const char* secondName);

    const nlohmann::json& object_;
    std::string file_, path_;
    ContentErrors& errors_;
    std::vector<PendingRef>& refs_;
    std::set<std::string> read_;
};

// The candidate nearest to a misspelt name, or empty when none is near.
std::string ClosestName(const std::string& wrong, const std::vector<std::string>& candidates);

// "an item", "a quest", "a buff skill": the noun with its indefinite article.
std::string WithArticle(const std::string& noun);

// Describes a JSON value for an error message: a string ("ten"), a number (1.5), an object, ...
std::string DescribeJson(const nlohmann::json& v);

}  // namespace dm

#include "content/field_reader_impl.h"
