// docs/protocol.md's table of command and call ids against the list the code is built from, both ways:
// every row of the document is an id of the list with the same name, class, kind, wiring and number of
// arguments, and every id of the list has its row. So the document and the code cannot drift apart.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "protocol/remote_methods.h"
#include "support/temp_dir.h"

namespace dm {
namespace {

struct DocumentRow {
    int line = 0;
    int id = 0;
    std::string name, className, kind, arguments, wired;
};

std::string Trim(const std::string& text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return "";
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

std::vector<std::string> Cells(const std::string& line) {
    std::vector<std::string> cells;
    // After the leading '|'; getline yields nothing after the trailing one.
    std::stringstream in(line.substr(1));
    for (std::string cell; std::getline(in, cell, '|');) cells.push_back(Trim(cell));
    return cells;
}

// The rows of the table under the heading "### Ids", by id.
std::map<int, DocumentRow> ReadIdTable(const std::string& path, std::vector<std::string>& problems) {
    std::ifstream in(path);
    std::map<int, DocumentRow> rows;
    if (!in) {
        problems.push_back("cannot read " + path);
        return rows;
    }
    bool inSection = false;
    int number = 0;
    for (std::string line; std::getline(in, line);) {
        ++number;
        if (line.rfind("#", 0) == 0) {
            inSection = line == "### Ids";
            continue;
        }
        if (!inSection || line.rfind("|", 0) != 0) continue;
        const std::vector<std::string> cells = Cells(line);
        if (cells.size() != 6) {
            problems.push_back("line " + std::to_string(number) + ": not six cells: " + line);
            continue;
        }
        if (cells[0] == "id" || cells[0].rfind("---", 0) == 0) continue;  // the header and its rule
        DocumentRow row;
        row.line = number;
        try {
            row.id = std::stoi(cells[0]);
        } catch (const std::exception&) {
            problems.push_back("line " + std::to_string(number) + ": no id: " + cells[0]);
            continue;
        }
        row.name = cells[1];
        if (row.name.size() > 2 && row.name.front() == '`' && row.name.back() == '`')
            row.name = row.name.substr(1, row.name.size() - 2);
        row.className = cells[2].substr(0, cells[2].find(' '));  // "Player (the rubber band)" -> "Player"
        row.kind = cells[3];
        row.arguments = cells[4];
        row.wired = cells[5];
        if (!rows.emplace(row.id, row).second)
            problems.push_back("line " + std::to_string(number) + ": id " + cells[0] + " has a second row");
    }
    return rows;
}

// "packed int32 fromIndex, packed int32 toIndex" -> 2; "none" -> 0. Commas inside parentheses explain an
// argument ("byte damageType (0 normal, 1 block, 2 crit)") and do not separate two.
size_t ArgumentCount(const std::string& arguments) {
    if (arguments == "none" || arguments.empty()) return 0;
    size_t count = 1;
    int depth = 0;
    for (char c : arguments) {
        if (c == '(') ++depth;
        if (c == ')') --depth;
        if (c == ',' && depth == 0) ++count;
    }
    return count;
}

const char* DocumentKind(RemoteKind kind) {
    switch (kind) {
        case RemoteKind::Command:
            return "command";
        case RemoteKind::Broadcast:
            return "broadcast";
        case RemoteKind::Target:
            return "target";
    }
    return "?";
}

TEST(ProtocolDocument, TheTableOfIdsIsTheListOfTheCodeBothWays) {
    std::vector<std::string> problems;
    const std::map<int, DocumentRow> rows = ReadIdTable((test::SourceDir() / "docs" / "protocol.md").string(), problems);
    ASSERT_FALSE(rows.empty()) << "no table under \"### Ids\" in docs/protocol.md";

    const RemoteMethodTable& methods = GameRemoteMethods();
    std::map<int, const RemoteDeclaration*> declared;
    for (const RemoteDeclaration& d : GameRemoteDeclarations()) declared[static_cast<int>(d.id)] = &d;

    for (const auto& [id, row] : rows) {
        const std::string where = "docs/protocol.md line " + std::to_string(row.line) + " (" + row.name + "): ";
        auto it = declared.find(id);
        if (it == declared.end()) {
            problems.push_back(where + "id " + std::to_string(id) + " is not in the code's list");
            continue;
        }
        const RemoteDeclaration& d = *it->second;
        if (row.name != d.name) problems.push_back(where + "the code names id " + std::to_string(id) + " " + d.name);
        if (row.className != d.className) problems.push_back(where + "the code's class is " + d.className);
        if (row.kind != DocumentKind(d.kind)) problems.push_back(where + "the code's kind is " + DocumentKind(d.kind));
        if ((row.wired == "yes") != d.wired)
            problems.push_back(where + (d.wired ? "wired in the code" : "reserved in the code"));
        if (const RemoteMethod* m = methods.ById(static_cast<net::RemoteMethodId>(id));
            m && ArgumentCount(row.arguments) != m->argCount)
            problems.push_back(where + "the method takes " + std::to_string(m->argCount) + " argument(s), the row lists " +
                               std::to_string(ArgumentCount(row.arguments)));
    }
    for (const auto& [id, d] : declared)
        if (!rows.count(id)) problems.push_back(std::string("the code's ") + d->name + " (" + std::to_string(id) + ") has no row");

    std::string all;
    for (const std::string& p : problems) all += "\n  " + p;
    EXPECT_TRUE(problems.empty()) << problems.size() << " difference(s):" << all;
}

TEST(ProtocolDocument, TheListWiresExactlyTheMethodsOfTheTable) {
    // A wired declaration is a row of the method table under the same id, name and kind; a reserved one has
    // no row, so its id is unknown on the wire.
    const RemoteMethodTable& methods = GameRemoteMethods();
    size_t wired = 0;
    for (const RemoteDeclaration& d : GameRemoteDeclarations()) {
        const RemoteMethod* m = methods.ById(static_cast<net::RemoteMethodId>(d.id));
        EXPECT_EQ(m != nullptr, d.wired) << d.name;
        if (!m) continue;
        ++wired;
        EXPECT_STREQ(m->name, d.name);
        EXPECT_EQ(m->kind, d.kind) << d.name;
        EXPECT_STREQ(m->className, d.className) << d.name;
    }
    EXPECT_EQ(wired, methods.All().size());
}

TEST(ProtocolDocument, ArgumentCountsReadFromTheTable) {
    struct Case {
        const char* arguments;
        size_t count;
    };
    for (const Case& c : std::vector<Case>{{"none", 0},
                                           {"packed int32 index", 1},
                                           {"packed int32 fromIndex, packed int32 toIndex", 2},
                                           {"packed int32 amount, byte damageType (0 normal, 1 block, 2 crit)", 2},
                                           {"array of packed int32 entries (6 entries)", 1}})
        EXPECT_EQ(ArgumentCount(c.arguments), c.count) << c.arguments;
}

}  // namespace
}  // namespace dm
