/*
 * Reads definition names and lists of objects. A name is checked in two steps: its JSON type at
 * once, its target later, through a function added to the shared pending references that searches
 * the loaded registries and returns an error text, or an empty one when the name fits. That way a
 * definition can name one that is read after it. Lists go element by element through sub-readers
 * that share the error and reference lists.
 */
#pragma once
// Template members of FieldReader; included from field_reader.h.
#include "content/content.h"

namespace dm {

template <typename T>
void FieldReader::Read(const char* key, DefinitionRef<T>& out, const char* expectedKind) {
    const nlohmann::json* v = Find(key);
    if (!v || v->is_null()) return;
    if (!v->is_string()) {
        Fail(key, "expected the name of " + WithArticle(expectedKind) + ", found " + DescribeJson(*v));
        return;
    }
    std::string name = v->get<std::string>();
    out = DefinitionRef<T>(name);
    // An empty name means no reference: out becomes unset, even over a default, and no check is
    // queued. Null, handled above, keeps the default instead.
    if (name.empty()) return;
    std::string label = expectedKind;
    // The check can run after this reader is gone, so it captures copies of the name and label,
    // and the file and path are worked out now.
    refs_.push_back({file_, FieldPath(key), [name, label](Content& content) -> std::string {
                         using Family = typename T::Family;
                         const auto* registry = content.Cached<Family>();
                         if (!registry) return "";  // the family's own errors are reported already
                         const Family* found = registry->FindByName(name);
                         if (!found) {
                             std::string problem = "\"" + name + "\" names no " + label;
                             // Looks beyond this family, so a skill named where an item is
                             // expected is reported with its kind and file instead of a spelling
                             // suggestion.
                             if (const Definition* other = content.FindLoaded(name))
                                 return problem + "; it is " + WithArticle(other->Kind()) + " (" + other->File() + ")";
                             std::vector<std::string> names;
                             for (const auto& d : registry->All()) names.push_back(d->Name());
                             std::string suggestion = ClosestName(name, names);
                             if (!suggestion.empty()) problem += "; did you mean \"" + suggestion + "\"?";
                             return problem;
                         }
                         // The registry holds the whole family, so a name can be found and still
                         // be of the wrong kind, such as a potion where T is a weapon item.
                         if (!dynamic_cast<const T*>(found))
                             return "\"" + name + "\" is " + WithArticle(found->Kind()) + " (" + found->File() +
                                    "), expected " + WithArticle(label);
                         return "";
                     }});
}

template <typename T>
void FieldReader::Read(const char* key, std::vector<DefinitionRef<T>>& out, const char* expectedKind) {
    const nlohmann::json* v = Find(key);
    if (!v || v->is_null()) return;
    if (!v->is_array()) {
        Fail(key, std::string("expected a list of ") + expectedKind + " names, found " + DescribeJson(*v));
        return;
    }
    // Each element is read as a one-field object so that it gets the same checks as a single reference.
    std::vector<DefinitionRef<T>> refs;
    for (size_t i = 0; i < v->size(); ++i) {
        std::string element = std::string(key) + "[" + std::to_string(i) + "]";
        nlohmann::json wrapper = {{element, (*v)[i]}};
        FieldReader sub(wrapper, file_, path_, errors_, refs_);
        // Stays unset when the element is null or of the wrong type, but is pushed all the same,
        // so refs[i] matches element i of the JSON list.
        DefinitionRef<T> ref;
        sub.Read(element.c_str(), ref, expectedKind);
        refs.push_back(std::move(ref));
    }
    out = std::move(refs);
}

template <typename T>
void FieldReader::ReadList(const char* key, std::vector<T>& out,
                           const std::function<void(FieldReader&, T&)>& readOne) {
    const nlohmann::json* v = Find(key);
    if (!v || v->is_null()) return;
    if (!v->is_array()) {
        Fail(key, "expected a list, found " + DescribeJson(*v));
        return;
    }
    // Cleared only after the type check, so a wrong type keeps the default list. Elements that are
    // not objects are skipped: three with a bad middle one give two values, while the paths keep
    // the JSON positions.
    out.clear();
    for (size_t i = 0; i < v->size(); ++i) {
        const auto& element = (*v)[i];
        std::string path = FieldPath(key) + "[" + std::to_string(i) + "]";
        if (!element.is_object()) {
            // The path is complete already; Fail would put path_ in front a second time.
            errors_.push_back({file_, path, "expected an object, found " + DescribeJson(element)});
            continue;
        }
        FieldReader sub(element, file_, path, errors_, refs_);
        T value{};
        readOne(sub, value);
        sub.ReportUnknownFields();
        out.push_back(std::move(value));
    }
}


}  // namespace dm
