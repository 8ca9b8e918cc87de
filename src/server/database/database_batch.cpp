/*
 * Replays a recorded batch on a connection: each op binds its own range of the shared value array,
 * with text cut out of one joined string, and runs through a statement prepared once per run.
 * Replaying changes nothing in the batch, so it can be run again after a failure.
 */
#include "server/database/database_batch.h"

#include <optional>
#include <utility>

namespace dm {

void SaveBatch::ReserveLike(size_t statements, size_t values, size_t textBytes) {
    ops_.reserve(statements);
    values_.reserve(values);
    texts_.reserve(textBytes);
}

namespace {

// The statements of one run, by the address of their text: a save uses a score of texts a hundred
// thousand times, and the connection's cache would build a string key for every look-up.
class RunStatements {
public:
    explicit RunStatements(db::Connection& connection) : connection_(connection) {}
    // The reference holds only until the next call, since adding a statement may move the others.
    db::Statement& For(const char* sql) {
        for (auto& [text, statement] : statements_)
            if (text == sql) return statement;
        statements_.emplace_back(sql, connection_.Prepare(sql));
        return statements_.back().second;
    }

private:
    db::Connection& connection_;
    std::vector<std::pair<const char*, db::Statement>> statements_;
};

}  // namespace

void SaveBatch::Run(db::Connection& connection, bool ownTransaction) const {
    // Declared before the statements, so on a throw they are destroyed first and the transaction
    // after them.
    std::optional<db::Transaction> transaction;
    if (ownTransaction) transaction.emplace(connection);
    RunStatements statements(connection);
    const auto run = [&](const Op& op, const char* sql) {
        db::Statement& s = statements.For(sql);
        for (uint32_t i = op.first; i < op.first + op.count; ++i) {
            const Value& v = values_[i];
            const db::ParamName name(db::ParamName::Recorded{}, v.name);
            switch (v.kind) {
                case Value::Kind::kInt:
                    s.Bind(name, v.integer);
                    break;
                case Value::Kind::kReal:
                    s.Bind(name, v.real);
                    break;
                case Value::Kind::kText:
                    // With "ab" and "cde" recorded, the second text has offset 2 and length 3.
                    s.Bind(name, std::string_view(texts_).substr(v.text.offset, v.text.length));
                    break;
            }
        }
        s.Run();
        s.Reset();
    };
    for (const Op& op : ops_) {
        run(op, op.sql);
        // Must directly follow the update, because the next statement run would replace the change
        // count.
        if (op.fallback && connection.Changes() == 0) run(op, op.fallback);
    }
    // Runs before the commit, so it sees the batch's writes.
    if (query) query(connection);
    if (transaction) transaction->Commit();
}

}  // namespace dm
