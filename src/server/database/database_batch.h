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
    SaveBatch& Add(const char* sql) { return AddUpdateElseInsert(sql, nullptr); }
    // An update that, when it changes no row (an outside tool deleted it), runs `insert` with the same
    // parameters instead.
    SaveBatch& AddUpdateElseInsert(const char* update, const char* insert) {
        ops_.push_back(Op{update, insert, static_cast<uint32_t>(values_.size()), 0});
        return *this;
    }

    // (Defined here: a periodic save binds some 150,000 values on the game thread.)
    SaveBatch& Bind(db::ParamName name, int64_t value) {
        Value v{name.c_str(), Value::Kind::kInt, {}};
        v.integer = value;
        return Push(v);
    }
    SaveBatch& Bind(db::ParamName name, int32_t value) { return Bind(name, static_cast<int64_t>(value)); }
    SaveBatch& Bind(db::ParamName name, bool value) { return Bind(name, static_cast<int64_t>(value ? 1 : 0)); }
    SaveBatch& Bind(db::ParamName name, double value) {
        Value v{name.c_str(), Value::Kind::kReal, {}};
        v.real = value;
        return Push(v);
    }
    // REAL columns hold single precision: the value goes through float on the way in.
    SaveBatch& BindFloat(db::ParamName name, float value) { return Bind(name, static_cast<double>(value)); }
    // The text is copied.
    SaveBatch& Bind(db::ParamName name, std::string_view value) {
        Value v{name.c_str(), Value::Kind::kText, {}};
        v.text.offset = static_cast<uint32_t>(texts_.size());
        v.text.length = static_cast<uint32_t>(value.size());
        texts_.append(value);
        return Push(v);
    }
    SaveBatch& Bind(db::ParamName name, const char* value) { return Bind(name, std::string_view(value)); }
    SaveBatch& Bind(db::ParamName name, const std::string& value) { return Bind(name, std::string_view(value)); }

    // Room for a batch the size of `like` (the last one of its kind), so that recording a large save does
    // not copy its growing arrays over and over.
    void ReserveLike(size_t statements, size_t values, size_t textBytes);
    size_t Statements() const { return ops_.size(); }
    size_t Values() const { return values_.size(); }
    size_t TextBytes() const { return texts_.size(); }
    bool Empty() const { return ops_.empty() && !query; }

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
    // 24 bytes: a periodic save of a thousand characters records some 150,000 of them.
    struct Value {
        enum class Kind : uint8_t { kInt, kReal, kText };
        const char* name;
        Kind kind;
        union {
            int64_t integer;
            double real;
            struct {
                uint32_t offset;  // into texts_
                uint32_t length;
            } text;
        };
    };
    struct Op {
        const char* sql;
        const char* fallback;  // the insert of an update-else-insert, else null
        uint32_t first;        // into values_
        uint32_t count;
    };
    SaveBatch& Push(Value value) {
        values_.push_back(value);
        ++ops_.back().count;
        return *this;
    }
    void RunOp(db::Connection& connection, const Op& op, const char* sql) const;

    std::vector<Op> ops_;
    std::vector<Value> values_;
    std::string texts_;  // every bound text, one after the other
};

}  // namespace dm
