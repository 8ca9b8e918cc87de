#pragma once
// SaveBatch: the statements of one save, recorded with copies of their values, to be run later in one
// transaction on any connection (database*.cpp only). The game thread builds a batch from the rows it
// compares (database_save.cpp) and hands it to the writer thread (database_writer.h); nothing in it
// refers to a player or any other object of the game.
//
// Statement texts and parameter names are kept by address: both are literals of the save code.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "server/database/database_connection.h"

namespace dm {

class SaveBatch {
public:
    // Starts a statement; the binds that follow belong to it.
    SaveBatch& Add(const char* sql);
    // An update that, when it changes no row (an outside tool deleted it), runs `insert` with the same
    // parameters instead.
    SaveBatch& AddUpdateElseInsert(const char* update, const char* insert);

    SaveBatch& Bind(db::ParamName name, int64_t value);
    SaveBatch& Bind(db::ParamName name, int32_t value) { return Bind(name, static_cast<int64_t>(value)); }
    SaveBatch& Bind(db::ParamName name, bool value) { return Bind(name, static_cast<int64_t>(value ? 1 : 0)); }
    SaveBatch& Bind(db::ParamName name, double value);
    // REAL columns hold single precision: the value goes through float on the way in.
    SaveBatch& BindFloat(db::ParamName name, float value) { return Bind(name, static_cast<double>(value)); }
    // The text is copied.
    SaveBatch& Bind(db::ParamName name, std::string_view value);
    SaveBatch& Bind(db::ParamName name, const char* value) { return Bind(name, std::string_view(value)); }
    SaveBatch& Bind(db::ParamName name, const std::string& value) { return Bind(name, std::string_view(value)); }

    size_t Statements() const { return ops_.size(); }
    bool Empty() const { return ops_.empty() && !query; }
    // Appends every statement of `other` after this one's.
    void Append(const SaveBatch& other);

    // Runs every statement in order, in one transaction of its own unless `ownTransaction` is false (then
    // they join the connection's open transaction, or run one by one). Throws db::DatabaseError on the
    // first failure; the transaction has rolled back then.
    void Run(db::Connection& connection, bool ownTransaction = true) const;

    // The characters and accounts whose rows the batch writes, for the writer's bookkeeping.
    std::vector<std::string> characters;
    std::vector<std::string> accounts;
    // Reads that run after the statements, in the same transaction, on whatever thread runs the batch:
    // it must touch nothing of the game (it fills what it captured, which the caller reads once the
    // batch is done). It may run more than once when the batch is tried again.
    std::function<void(db::Connection&)> query;

private:
    struct Value {
        enum class Kind : uint8_t { kInt, kReal, kText };
        const char* name;
        Kind kind;
        int64_t integer = 0;
        double real = 0;
        uint32_t textOffset = 0;  // into texts_
        uint32_t textLength = 0;
    };
    struct Op {
        const char* sql;
        const char* fallback;  // the insert of an update-else-insert, else null
        uint32_t first;        // into values_
        uint32_t count;
    };
    SaveBatch& Push(Value value);
    void RunOp(db::Connection& connection, const Op& op, const char* sql) const;

    std::vector<Op> ops_;
    std::vector<Value> values_;
    std::string texts_;  // every bound text, one after the other
};

}  // namespace dm
