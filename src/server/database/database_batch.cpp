#include "server/database/database_batch.h"

#include <optional>
#include <utility>

namespace dm {

SaveBatch& SaveBatch::Add(const char* sql) { return AddUpdateElseInsert(sql, nullptr); }

SaveBatch& SaveBatch::AddUpdateElseInsert(const char* update, const char* insert) {
    ops_.push_back(Op{update, insert, static_cast<uint32_t>(values_.size()), 0});
    return *this;
}

SaveBatch& SaveBatch::Push(Value value) {
    values_.push_back(value);
    ++ops_.back().count;
    return *this;
}

SaveBatch& SaveBatch::Bind(db::ParamName name, int64_t value) {
    return Push({.name = name.c_str(), .kind = Value::Kind::kInt, .integer = value});
}

SaveBatch& SaveBatch::Bind(db::ParamName name, double value) {
    return Push({.name = name.c_str(), .kind = Value::Kind::kReal, .real = value});
}

SaveBatch& SaveBatch::Bind(db::ParamName name, std::string_view value) {
    const auto offset = static_cast<uint32_t>(texts_.size());
    texts_.append(value);
    return Push({.name = name.c_str(),
                 .kind = Value::Kind::kText,
                 .textOffset = offset,
                 .textLength = static_cast<uint32_t>(value.size())});
}

void SaveBatch::Append(const SaveBatch& other) {
    const auto valueBase = static_cast<uint32_t>(values_.size());
    const auto textBase = static_cast<uint32_t>(texts_.size());
    for (Op op : other.ops_) {
        op.first += valueBase;
        ops_.push_back(op);
    }
    for (Value value : other.values_) {
        value.textOffset += textBase;
        values_.push_back(value);
    }
    texts_ += other.texts_;
    characters.insert(characters.end(), other.characters.begin(), other.characters.end());
    accounts.insert(accounts.end(), other.accounts.begin(), other.accounts.end());
}

namespace {

// The statements of one run, by the address of their text: a save uses a score of texts a hundred
// thousand times, and the connection's cache would build a string key for every look-up.
class RunStatements {
public:
    explicit RunStatements(db::Connection& connection) : connection_(connection) {}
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
                    s.Bind(name, std::string_view(texts_).substr(v.textOffset, v.textLength));
                    break;
            }
        }
        s.Run();
        s.Reset();
    };
    for (const Op& op : ops_) {
        run(op, op.sql);
        if (op.fallback && connection.Changes() == 0) run(op, op.fallback);
    }
    if (query) query(connection);
    if (transaction) transaction->Commit();
}

}  // namespace dm
