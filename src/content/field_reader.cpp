/*
 * Turns the fields of one JSON object into typed C++ values and collects an error with its file
 * and field path for each value that does not fit. Every typed read goes through Find, which notes
 * the key as known, and a field that is absent leaves the caller's default in place. Errors don't
 * stop the reading, so one pass can report several. Nested objects and list elements are read by
 * short-lived sub-readers that add to the same error and reference lists. ReportUnknownFields
 * compares the object's keys with the noted ones, so it has to run after all the reads.
 */
#include "content/field_reader.h"

#include <cmath>
#include <limits>

namespace dm {

std::string DescribeJson(const nlohmann::json& v) {
    switch (v.type()) {
        case nlohmann::json::value_t::null: return "null";
        case nlohmann::json::value_t::boolean: return std::string("a boolean (") + (v.get<bool>() ? "true" : "false") + ")";
        case nlohmann::json::value_t::string: {
            std::string s = v.get<std::string>();
            if (s.size() > 40) {
                // Steps back over continuation bytes (10xxxxxx) to the start of a character, which
                // is then dropped whole. With plain ASCII the result is 37 bytes plus the dots, 40
                // in all.
                size_t cut = 37;  // not inside a character's UTF-8 sequence
                while (cut > 0 && (static_cast<unsigned char>(s[cut]) & 0xC0) == 0x80) --cut;
                s = s.substr(0, cut) + "...";
            }
            return "a string (\"" + s + "\")";
        }
        case nlohmann::json::value_t::number_integer:
        case nlohmann::json::value_t::number_unsigned: return "an integer (" + v.dump() + ")";
        case nlohmann::json::value_t::number_float: return "a number (" + v.dump() + ")";
        case nlohmann::json::value_t::object: return "an object";
        case nlohmann::json::value_t::array: return "a list";
        default: return "an unreadable value";
    }
}

// Goes by the first letter alone: "item" gives "an item", "skill" gives "a skill".
std::string WithArticle(const std::string& noun) {
    bool vowel = !noun.empty() && std::string("aeiouAEIOU").find(noun[0]) != std::string::npos;
    return (vowel ? "an " : "a ") + noun;
}

// An empty path means the top level of a file; ReportUnknownFields relies on that to accept "kind"
// there.
FieldReader::FieldReader(const nlohmann::json& object, std::string file, std::string path, ContentErrors& errors,
                         std::vector<PendingRef>& refs)
    : object_(object), file_(std::move(file)), path_(std::move(path)), errors_(errors), refs_(refs) {}

// The key is noted even when the object lacks it, so that a misspelt field can be matched against
// the name it was meant to have.
const nlohmann::json* FieldReader::Find(const char* key) {
    read_.insert(key);
    auto it = object_.find(key);
    return it == object_.end() ? nullptr : &*it;
}

void FieldReader::Fail(const std::string& key, const std::string& message) {
    errors_.push_back({file_, FieldPath(key), message});
}

// The path is worked out now because the check runs after this reader is gone; for the same reason
// the check must not hold on to the reader.
void FieldReader::CheckLater(const std::string& key, std::function<std::string(Content&)> check) {
    refs_.push_back({file_, FieldPath(key), std::move(check)});
}

// Judges only the type, not the range: with `integer` set, 5.0 passes and 5.5 fails.
bool FieldReader::ExpectNumber(const char* key, const nlohmann::json& v, bool integer) {
    if (integer ? v.is_number_integer() : v.is_number()) return true;
    if (integer && v.is_number_float()) {
        double d = v.get<double>();
        // Infinity equals its own floor, so the comparison alone would let it through.
        if (std::isfinite(d) && d == std::floor(d)) return true;  // 5.0 is an integer
    }
    Fail(key, std::string(integer ? "expected an integer" : "expected a number") + ", found " + DescribeJson(v));
    return false;
}

// On any failure `out` keeps its value. Null is an error here, unlike for texts, lists and
// objects.
template <typename Int>
void FieldReader::ReadInteger(const char* key, Int& out) {
    const nlohmann::json* v = Find(key);
    if (!v) return;
    if (!ExpectNumber(key, *v, true)) return;
    bool inRange;
    // Unsigned has to be tested first, since is_number_integer is true for it as well:
    // 18446744073709551615 fetched as int64_t would become -1 and pass. In the floating-point
    // branch the upper bound is -min, exclusive, because the int64_t maximum is no exact double
    // and would round up to 2^63, one too many.
    if (v->is_number_unsigned())
        inRange = v->get<uint64_t>() <= static_cast<uint64_t>(std::numeric_limits<Int>::max());
    else if (v->is_number_integer())
        inRange = v->get<int64_t>() >= std::numeric_limits<Int>::min() && v->get<int64_t>() <= std::numeric_limits<Int>::max();
    else
        inRange = v->get<double>() >= static_cast<double>(std::numeric_limits<Int>::min()) &&
                  v->get<double>() < -static_cast<double>(std::numeric_limits<Int>::min());
    if (!inRange) {
        Fail(key, "expected an integer from " + std::to_string(std::numeric_limits<Int>::min()) + " to " +
                      std::to_string(std::numeric_limits<Int>::max()) + ", found " + v->dump());
        return;
    }
    // Converting a double outside the range of Int is undefined, so this must stay behind the
    // range check.
    out = v->is_number_float() ? static_cast<Int>(v->get<double>()) : v->get<Int>();
}

void FieldReader::Read(const char* key, int32_t& out) { ReadInteger(key, out); }
void FieldReader::Read(const char* key, int64_t& out) { ReadInteger(key, out); }

void FieldReader::Read(const char* key, double& out) {
    const nlohmann::json* v = Find(key);
    if (v && ExpectNumber(key, *v, false)) out = v->get<double>();
}

// The range is checked as a double, before narrowing: 1e39 is an error, while lost precision
// passes silently.
void FieldReader::Read(const char* key, float& out) {
    const nlohmann::json* v = Find(key);
    if (!v || !ExpectNumber(key, *v, false)) return;
    double d = v->get<double>();
    if (std::abs(d) > std::numeric_limits<float>::max()) {
        Fail(key, "expected a number within the single-precision range, found " + v->dump());
        return;
    }
    out = static_cast<float>(d);
}

// Nothing is converted: 0, 1 and "true" are errors.
void FieldReader::Read(const char* key, bool& out) {
    const nlohmann::json* v = Find(key);
    if (!v) return;
    if (!v->is_boolean()) {
        Fail(key, "expected true or false, found " + DescribeJson(*v));
        return;
    }
    out = v->get<bool>();
}

// Null counts as absent and keeps the default; "" is a value and replaces it.
void FieldReader::Read(const char* key, std::string& out) {
    const nlohmann::json* v = Find(key);
    if (!v || v->is_null()) return;
    if (!v->is_string()) {
        Fail(key, "expected a text, found " + DescribeJson(*v));
        return;
    }
    out = v->get<std::string>();
}

// All or nothing: elements gather in a local list, and the first bad one ends the read with `out`
// untouched. An empty list does replace `out`.
void FieldReader::Read(const char* key, std::vector<std::string>& out) {
    const nlohmann::json* v = Find(key);
    if (!v || v->is_null()) return;
    if (!v->is_array()) {
        Fail(key, "expected a list of texts, found " + DescribeJson(*v));
        return;
    }
    std::vector<std::string> values;
    for (size_t i = 0; i < v->size(); ++i) {
        if (!(*v)[i].is_string()) {
            Fail(std::string(key) + "[" + std::to_string(i) + "]", "expected a text, found " + DescribeJson((*v)[i]));
            return;
        }
        values.push_back((*v)[i].get<std::string>());
    }
    out = std::move(values);
}

void FieldReader::Read(const char* key, std::vector<float>& out) {
    const nlohmann::json* v = Find(key);
    if (!v || v->is_null()) return;
    if (!v->is_array()) {
        Fail(key, "expected a list of numbers, found " + DescribeJson(*v));
        return;
    }
    std::vector<float> values;
    for (size_t i = 0; i < v->size(); ++i) {
        const auto& element = (*v)[i];
        std::string at = std::string(key) + "[" + std::to_string(i) + "]";
        if (!element.is_number()) {
            Fail(at, "expected a number, found " + DescribeJson(element));
            return;
        }
        double d = element.get<double>();
        if (std::abs(d) > std::numeric_limits<float>::max()) {
            Fail(at, "expected a number within the single-precision range, found " + element.dump());
            return;
        }
        values.push_back(static_cast<float>(d));
    }
    out = std::move(values);
}

// Stricter than the single-integer read: an element written as 5.0 is rejected.
void FieldReader::Read(const char* key, std::vector<int64_t>& out) {
    const nlohmann::json* v = Find(key);
    if (!v || v->is_null()) return;
    if (!v->is_array()) {
        Fail(key, "expected a list of whole numbers, found " + DescribeJson(*v));
        return;
    }
    std::vector<int64_t> values;
    for (size_t i = 0; i < v->size(); ++i) {
        const auto& element = (*v)[i];
        // 9223372036854775808 is held as unsigned and would turn negative as int64_t, hence the
        // extra comparison.
        if (!element.is_number_integer() || (element.is_number_unsigned() && element.get<uint64_t>() >
                                                                              uint64_t(std::numeric_limits<int64_t>::max()))) {
            Fail(std::string(key) + "[" + std::to_string(i) + "]", "expected a whole number, found " + element.dump());
            return;
        }
        values.push_back(element.get<int64_t>());
    }
    out = std::move(values);
}

// Goes on after a bad inner list, so each bad one gets its error, but `out` changes only if all of
// them were good.
void FieldReader::Read(const char* key, std::vector<std::vector<float>>& out) {
    const nlohmann::json* v = Find(key);
    if (!v || v->is_null()) return;
    if (!v->is_array()) {
        Fail(key, "expected a list of number lists, found " + DescribeJson(*v));
        return;
    }
    std::vector<std::vector<float>> lists;
    bool ok = true;
    for (size_t i = 0; i < v->size(); ++i) {
        // Read as a one-field object so that each element gets the same checks and a path of its own.
        std::string element = std::string(key) + "[" + std::to_string(i) + "]";
        // The inner read would take null as absent and yield an empty list without an error.
        if ((*v)[i].is_null()) {
            Fail(element, "expected a list of numbers, found null");
            ok = false;
            continue;
        }
        // The element's path serves as the key, so a bad first number in the second list is
        // reported at "key[1][0]".
        nlohmann::json wrapper = {{element, (*v)[i]}};
        FieldReader sub(wrapper, file_, path_, errors_, refs_);
        // Read returns nothing; growth of the shared error list is the only sign that it failed.
        size_t before = errors_.size();
        std::vector<float> list;
        sub.Read(element.c_str(), list);
        ok = ok && errors_.size() == before;
        lists.push_back(std::move(list));
    }
    if (ok) out = std::move(lists);
}

// `readAll` is not called when the field is absent or null. It should only read: unknown fields
// are reported here afterwards, once the sub-reader has seen every name.
void FieldReader::ReadObject(const char* key, const std::function<void(FieldReader&)>& readAll) {
    const nlohmann::json* v = Find(key);
    if (!v || v->is_null()) return;
    if (!v->is_object()) {
        Fail(key, "expected an object, found " + DescribeJson(*v));
        return;
    }
    FieldReader sub(*v, file_, FieldPath(key), errors_, refs_);
    readAll(sub);
    sub.ReportUnknownFields();
}

// The types of the two members pick the Read overloads, so an integer pair refuses 2.5 in either
// form.
template <typename A, typename B>
void FieldReader::ReadPair(const char* key, A& first, const char* firstName, B& second, const char* secondName) {
    const nlohmann::json* v = Find(key);
    if (!v || v->is_null()) return;
    if (v->is_number()) {
        // A plain number is the base with no growth.
        nlohmann::json wrapper = {{key, *v}};
        // Keeps this reader's path rather than extending it, as the wrapper's only key is the
        // field itself.
        FieldReader sub(wrapper, file_, path_, errors_, refs_);
        sub.Read(key, first);
        // Clears any default growth: with defaults 10 and 2, a plain 50 gives 50 and 0, whereas
        // {"baseValue": 50} gives 50 and 2.
        second = B{};
        return;
    }
    // Checked before ReadObject so that the message can name both accepted forms.
    if (!v->is_object()) {
        Fail(key, std::string("expected a number or an object with \"") + firstName + "\" and \"" + secondName +
                      "\", found " + DescribeJson(*v));
        return;
    }
    ReadObject(key, [&](FieldReader& sub) {
        sub.Read(firstName, first);
        sub.Read(secondName, second);
    });
}

void FieldReader::Read(const char* key, LinearInt& out) {
    ReadPair(key, out.baseValue, "baseValue", out.bonusPerLevel, "bonusPerLevel");
}
void FieldReader::Read(const char* key, LinearLong& out) {
    ReadPair(key, out.baseValue, "baseValue", out.bonusPerLevel, "bonusPerLevel");
}
void FieldReader::Read(const char* key, LinearFloat& out) {
    ReadPair(key, out.baseValue, "baseValue", out.bonusPerLevel, "bonusPerLevel");
}

// Has no short form: a plain number is an error.
void FieldReader::Read(const char* key, ExponentialLong& out) {
    const nlohmann::json* v = Find(key);
    if (!v || v->is_null()) return;
    if (!v->is_object()) {
        Fail(key, "expected an object with \"multiplier\" and \"baseValue\", found " + DescribeJson(*v));
        return;
    }
    ReadObject(key, [&](FieldReader& sub) {
        sub.Read("multiplier", out.multiplier);
        sub.Read("baseValue", out.baseValue);
    });
}

// Knows only the keys asked for so far, so a field whose Read was skipped by a condition is
// reported as unknown.
void FieldReader::ReportUnknownFields() {
    std::vector<std::string> known(read_.begin(), read_.end());
    for (auto it = object_.begin(); it != object_.end(); ++it) {
        const std::string& key = it.key();
        // Inside a nested object "kind" gets no exemption and must be read like any other field.
        if (read_.count(key) || (path_.empty() && key == "kind")) continue;
        std::string message = path_.empty() ? "is not a field of this kind" : "is not a field of \"" + path_ + "\"";
        std::string suggestion = ClosestName(key, known);
        if (!suggestion.empty()) {
            message += "; did you mean \"" + suggestion + "\"?";
        } else if (!known.empty()) {
            // Without a close match the message lists every name that was asked for, including
            // those the file leaves out.
            message += " (its fields: ";
            for (size_t i = 0; i < known.size(); ++i) message += (i ? ", " : "") + known[i];
            message += ")";
        }
        Fail(key, message);
    }
}

}  // namespace dm
