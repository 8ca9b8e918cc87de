/*
 * Turns a set of JSON texts into typed definitions, gathering everything wrong with them in a list
 * of errors instead of stopping at the first. A ContentSource lists the texts, ParseAll turns each
 * into a document with a registered kind, ReadFamily has the kinds build the definitions of one
 * family, and CheckAll runs that chain for all families before it resolves the references
 * collected on the way. Kinds have to be in the table behind Kinds() before parsing, or their
 * files are reported as unknown. That table, the current content and a generation number, raised
 * when content is swapped or rechecked, are shared by the whole process.
 */
#include "content/content.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <fstream>
#include <set>
#include <sstream>

#include "content/field_reader.h"
#include "engine/core/log.h"

namespace dm {
namespace fs = std::filesystem;

// An error about a whole file has no field and reads like "Sword.json: cannot be read". CheckAll
// compares errors by this text, so two that read the same count as one.
std::string ContentError::Text() const {
    std::string text = file;
    if (!field.empty()) text += ": field \"" + field + "\"";
    return text + ": " + message;
}

void LogContentErrors(const ContentErrors& errors) {
    for (const auto& e : errors) log::Error("{}", e.Text());
}

std::vector<ContentSource::File> FolderSource::Files(ContentErrors& errors) const {
    std::vector<File> files;
    std::error_code ec;
    if (!fs::is_directory(root_, ec)) {
        errors.push_back({root_.string(), "",
                          fs::exists(root_, ec) ? "is not a content folder (it is a file, not a folder)"
                                                : "is not a content folder (no such directory)"});
        return files;
    }
    // Starting the walk and each step report failure through ec instead of throwing. A failure
    // ends the loop, the files read so far are kept, and the error is added below.
    for (auto it = fs::recursive_directory_iterator(root_, fs::directory_options::skip_permission_denied, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        if (!it->is_regular_file()) continue;
        std::string relative = fs::relative(it->path(), root_).generic_string();
        std::string extension = it->path().extension().string();
        if (extension != ".json") {
            // Left out silently, "Sword.JSON" would look like a definition that is there and fine.
            std::transform(extension.begin(), extension.end(), extension.begin(),
                           [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
            if (extension == ".json")
                errors.push_back({relative, "", "is not read: definition files end in \".json\", in lower case"});
            continue;
        }
        std::ifstream in(it->path(), std::ios::binary);
        if (!in) {
            errors.push_back({relative, "", "cannot be read"});
            continue;
        }
        std::ostringstream text;
        text << in.rdbuf();
        files.push_back({relative, text.str()});
    }
    if (ec) errors.push_back({root_.string(), "", "cannot be listed: " + ec.message()});
    // Directory order is unspecified. Sorting keeps the errors in the same order on every run, and
    // also decides which of several duplicates ReadFamily blames, since it takes the last.
    std::sort(files.begin(), files.end(), [](const File& a, const File& b) { return a.path < b.path; });
    return files;
}

std::vector<ContentSource::File> MemorySource::Files(ContentErrors&) const {
    std::vector<File> files;
    for (const auto& [path, text] : files_) files.push_back({path, text});
    return files;  // std::map keeps them sorted by path
}

// The table is built on the first call, so code running during static initialization can already
// use it.
KindTable& Kinds() {
    static KindTable table;
    return table;
}

// The pointer leads into the table itself and ParsedFile keeps it, so the entry has to stay in
// place while parsed files are in use.
const KindTable::Kind* KindTable::Find(const std::string& name) const {
    auto it = kinds_.find(name);
    return it == kinds_.end() ? nullptr : &it->second;
}

std::vector<std::string> KindTable::Names() const {
    std::vector<std::string> names;
    for (const auto& [name, kind] : kinds_) names.push_back(name);
    return names;
}

namespace {

// Levenshtein distance, ignoring case, with one row in place of the full table: row[j] is the cost
// of turning the part of a read so far into the first j characters of b. "Sward" against "sword"
// gives 1, "SWORD" against "sword" gives 0.
size_t EditDistance(const std::string& a, const std::string& b) {
    std::vector<size_t> row(b.size() + 1);
    for (size_t j = 0; j <= b.size(); ++j) row[j] = j;
    for (size_t i = 1; i <= a.size(); ++i) {
        size_t diagonal = row[0];
        row[0] = i;
        for (size_t j = 1; j <= b.size(); ++j) {
            // Still the value from the previous round. It is saved before being overwritten
            // because the next column needs it as its diagonal.
            size_t above = row[j];
            bool same = std::tolower(static_cast<unsigned char>(a[i - 1])) ==
                        std::tolower(static_cast<unsigned char>(b[j - 1]));
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (same ? 0 : 1)});
            diagonal = above;
        }
    }
    return row[b.size()];
}

// Line and column (1-based) of a byte offset; columns count characters, as editors show them.
std::pair<int, int> LineAndColumn(const std::string& text, size_t offset) {
    int line = 1, column = 1;
    for (size_t i = 0; i < offset && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) {
            ++column;
        }
    }
    return {line, column};
}

bool Has(const std::string& text, const char* fragment) { return text.find(fragment) != std::string::npos; }

// The JSON reader reports the position of the last character it read. When it stopped at an unexpected
// string, number or literal, that is the token's end; the author looks for its start.
size_t TokenStart(const std::string& text, size_t last, const std::string& detail) {
    // At the end of the input there is no token to walk back over.
    if (last >= text.size()) return last;
    if (Has(detail, "unexpected string literal") && text[last] == '"') {
        for (size_t i = last; i-- > 0;) {
            if (text[i] != '"') continue;
            // A quote after an odd number of backslashes is escaped and belongs to the string; an
            // even number means the backslashes escape each other and the quote opens it. In
            // "a\"b" the search therefore passes the inner quote and stops at the first.
            size_t backslashes = 0;
            for (size_t k = i; k > 0 && text[k - 1] == '\\'; --k) ++backslashes;
            if (backslashes % 2 == 0) return i;
        }
        return last;
    }
    if (Has(detail, "unexpected number literal") || Has(detail, "unexpected true literal") ||
        Has(detail, "unexpected false literal") || Has(detail, "unexpected null literal")) {
        // With last on the 5 of 12.5 this walks back to the 1.
        size_t i = last;
        auto partOfToken = [](char c) {
            return std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '+' || c == '-';
        };
        while (i > 0 && partOfToken(text[i - 1])) --i;
        return i;
    }
    return last;
}

// Looks strictly before pos and gives 0 when only blanks, or nothing, lie there.
char PreviousNonBlank(const std::string& text, size_t pos) {
    while (pos > 0) {
        char c = text[--pos];
        if (!std::isspace(static_cast<unsigned char>(c))) return c;
    }
    return 0;
}

// The usual causes of the reader's complaints, in the author's terms.
std::string JsonHint(const std::string& detail, char before) {
    if (Has(detail, "unexpected end of input") && (Has(detail, "parsing object") || Has(detail, "parsing array")))
        return "; the file ends before every '{' and '[' is closed";
    // For [1, ] the complaint is about the ']' and the character before it is the comma, which
    // tells this case from other stray brackets.
    if ((Has(detail, "unexpected '}'") || Has(detail, "unexpected ']'")) && before == ',')
        return "; JSON allows no comma after the last entry";
    // In {"a": 1 "b": 2} the reader has finished a value and wants the object to close, but meets
    // "b". The " - " in the fragment keeps out messages about an "object key".
    if ((Has(detail, "while parsing object - ") && Has(detail, "expected '}'")) ||
        (Has(detail, "while parsing array - ") && Has(detail, "expected ']'")))
        return "; is a comma missing before it?";
    return "";
}

std::string JoinNames(const std::vector<std::string>& names) {
    std::string out;
    for (const auto& n : names) out += (out.empty() ? "" : ", ") + n;
    return out;
}

std::string StemOf(const std::string& path) { return fs::path(path).stem().string(); }

}  // namespace

std::string ClosestName(const std::string& wrong, const std::vector<std::string>& candidates) {
    std::string best;
    // The comparison below is strict, so the largest accepted distance is the greater of 2 and a
    // third of the length: 2 for a 5-letter name, 4 for a 12-letter one. On a tie the earlier
    // candidate stays, and an empty result means nothing was close enough.
    size_t bestDistance = std::max<size_t>(2, wrong.size() / 3) + 1;
    for (const auto& c : candidates) {
        size_t d = EditDistance(wrong, c);
        if (d < bestDistance) {
            bestDistance = d;
            best = c;
        }
    }
    return best;
}

Content::Content(std::shared_ptr<const ContentSource> source) : source_(std::move(source)) {}

std::shared_ptr<Content> Content::FromFolder(const fs::path& root) {
    return std::make_shared<Content>(std::make_shared<FolderSource>(root));
}

// Each call lists the source again. A file with a problem adds its error and is left out, so every
// entry returned holds a JSON object and a non-null kind, which ReadFamily follows without
// checking.
std::vector<ParsedFile> Content::ParseAll(ContentErrors& errors) const {
    std::vector<ParsedFile> parsed;
    for (auto& file : source_->Files(errors)) {
        // The name is the file name without folder or extension: "Warrior/Slash.json" and
        // "Archer/Slash.json" are both "Slash", which ReadFamily reports as a duplicate within one
        // family.
        ParsedFile p{file.path, StemOf(file.path), {}, nullptr};
        // all_of is true for no characters at all, so a zero-length file gets the same message as
        // a blank one.
        if (std::all_of(file.text.begin(), file.text.end(),
                        [](char c) { return std::isspace(static_cast<unsigned char>(c)); })) {
            errors.push_back(
                {file.path, "", "is empty: a definition file holds one JSON object with a \"kind\" field"});
            continue;
        }
        try {
            p.doc = nlohmann::json::parse(file.text);
        } catch (const nlohmann::json::parse_error& e) {
            std::string what = e.what();
            // Keep the library's description of the problem, without its own position prefix.
            size_t colon = what.find(": ");
            std::string detail = colon == std::string::npos ? what : what.substr(colon + 2);
            // The library counts bytes from 1 and offsets here start at 0. The guard keeps a byte
            // of 0 from wrapping round to a huge size_t.
            size_t at = TokenStart(file.text, e.byte > 0 ? e.byte - 1 : 0, detail);
            auto [line, column] = LineAndColumn(file.text, at);
            errors.push_back({file.path, "",
                              "is not valid JSON (line " + std::to_string(line) + ", column " + std::to_string(column) +
                                  "): " + detail + JsonHint(detail, PreviousNonBlank(file.text, at))});
            continue;
        }
        if (!p.doc.is_object()) {
            errors.push_back({file.path, "", "must hold one JSON object with a \"kind\" field, found " +
                                                 DescribeJson(p.doc)});
            continue;
        }
        auto kind = p.doc.find("kind");
        if (kind == p.doc.end()) {
            errors.push_back(
                {file.path, "kind",
                 "is missing: every definition file names its kind (one of " + JoinNames(Kinds().Names()) + ")"});
            continue;
        }
        if (!kind->is_string()) {
            errors.push_back({file.path, "kind", "expected the name of a kind, found " + DescribeJson(*kind)});
            continue;
        }
        std::string kindName = kind->get<std::string>();
        p.kind = Kinds().Find(kindName);
        if (!p.kind) {
            std::string message = "unknown kind \"" + kindName + "\"";
            std::string suggestion = ClosestName(kindName, Kinds().Names());
            if (!suggestion.empty())
                message += "; did you mean \"" + suggestion + "\"?";
            else
                message += " (known kinds: " + JoinNames(Kinds().Names()) + ")";
            errors.push_back({file.path, "kind", message});
            continue;
        }
        parsed.push_back(std::move(p));
    }
    return parsed;
}

// Builds the definitions of one family and leaves the others alone. References go into refs
// unchecked, as their targets may not be loaded yet. Definitions with clashing names or hashes are
// reported but still returned.
std::vector<std::unique_ptr<Definition>> Content::ReadFamily(const std::vector<ParsedFile>& parsed,
                                                             std::type_index family, const char* familyName,
                                                             const char* duplicateExample, ContentErrors& errors,
                                                             std::vector<PendingRef>& refs) const {
    std::vector<std::unique_ptr<Definition>> definitions;
    std::map<std::string, std::vector<std::string>> filesByName;
    for (const auto& p : parsed) {
        if (p.kind->family != family) continue;
        filesByName[p.name].push_back(p.path);
        FieldReader reader(p.doc, p.path, "", errors, refs);
        auto d = p.kind->read(reader);
        std::string displayName;
        reader.Read("displayName", displayName);
        // Runs after the kind's reader and displayName have both taken their fields.
        reader.ReportUnknownFields();
        d->SetIdentity(p.name, p.path, p.kind->name);
        d->SetDisplayName(std::move(displayName));
        definitions.push_back(std::move(d));
    }
    // Records keep only the hash: two names with one hash would be one definition to them.
    std::map<int32_t, const Definition*> byHash;
    for (const auto& d : definitions) {
        // emplace keeps the first definition with a hash, so if three different names collide, the
        // second and third are each reported against the first.
        auto [it, added] = byHash.emplace(d->Hash(), d.get());
        if (added || it->second->Name() == d->Name()) continue;  // the same name is a duplicate, reported below
        errors.push_back({d->File(), "",
                          std::string(familyName) + " name \"" + d->Name() + "\" has the same name hash (" +
                              std::to_string(d->Hash()) + ") as \"" + it->second->Name() + "\" in " +
                              it->second->File() + ", so records could not tell them apart; rename one of them."});
    }
    // One error per name, however many files share it: it is filed under the last path and lists
    // the others.
    for (const auto& [name, files] : filesByName) {
        if (files.size() < 2) continue;
        std::string others;
        for (size_t i = 0; i + 1 < files.size(); ++i) others += (i ? ", " : "") + files[i];
        std::string example = duplicateExample;
        errors.push_back({files.back(), "",
                          std::string("duplicate ") + familyName + " name \"" + name + "\" (also in " + others +
                              "). If you are using subfolders like 'Warrior/" + example + "' and 'Archer/" +
                              example + "', then rename them to 'Warrior/(Warrior)" + example +
                              "' and 'Archer/(Archer)" + example + "' instead."});
    }
    return definitions;
}

// Old caches go and the generation rises before anything is loaded, so a lookup remembered under
// the earlier number can be recognised as out of date.
ContentErrors Content::CheckAll() {
    caches_.clear();
    BumpContentGeneration();
    ContentErrors errors;
    // The checks at the end receive these raw texts, which include files that ParseAll rejects.
    std::vector<ContentSource::File> files = source_->Files(errors);
    std::vector<ParsedFile> parsed = ParseAll(errors);
    // ParseAll lists the source again; keep its read errors once.
    std::set<std::string> seen;
    ContentErrors unique;
    for (auto& e : errors)
        if (seen.insert(e.Text()).second) unique.push_back(std::move(e));
    errors = std::move(unique);

    std::vector<PendingRef> refs;
    // Every family is loaded before any reference is checked, because a definition may refer to
    // one in a family that comes later in the table.
    for (const auto& family : Kinds().Families()) family.load(*this, parsed, errors, refs);
    for (const auto& ref : refs) {
        // An empty string means the reference holds.
        std::string problem = ref.check(*this);
        if (!problem.empty()) errors.push_back({ref.file, ref.field, problem});
    }
    for (const auto& [name, check] : Kinds().Checks()) check(*this, files, errors);
    return errors;
}

namespace {
std::shared_ptr<Content>& CurrentSlot() {
    // Starts with an empty in-memory source, so CurrentContent has an object to return before any
    // content is set.
    static std::shared_ptr<Content> current = std::make_shared<Content>(std::make_shared<MemorySource>());
    return current;
}
}  // namespace

// The first family that has the name wins. Names are checked for duplicates only within a family,
// so one in a later family can stay hidden behind it.
const Definition* Content::FindLoaded(const std::string& name) const {
    for (const auto& family : Kinds().Families())
        if (const Definition* d = family.findLoaded(*this, name)) return d;
    return nullptr;
}

namespace {
// Counting starts at 1, which leaves 0 free to stand for a generation not seen yet.
std::atomic<uint64_t> generation{1};
std::atomic<size_t> familySlots{0};
}  // namespace

// Hands out 0, 1, 2 and so on. A second call gives a new number, so a caller has to keep the one
// it got.
size_t Content::NextFamilySlot() { return familySlots++; }
uint64_t ContentGeneration() { return generation.load(std::memory_order_relaxed); }
void BumpContentGeneration() { generation.fetch_add(1, std::memory_order_relaxed); }

Content& CurrentContent() { return *CurrentSlot(); }
// The content must not be null, since CurrentContent dereferences the slot. A reference taken from
// CurrentContent earlier stays valid only while some other shared_ptr still holds the old content.
void SetCurrentContent(std::shared_ptr<Content> content) {
    CurrentSlot() = std::move(content);
    BumpContentGeneration();
}

}  // namespace dm
