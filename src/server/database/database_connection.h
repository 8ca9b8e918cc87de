#pragma once
// The thin layer between Database and SQLite: one open connection, its cache of prepared statements,
// named-parameter binding, and an RAII transaction. Nothing outside Database includes this header.
//
// Every failing call throws DatabaseError with the statement and SQLite's reason; Database catches it
// at the edge of each operation, logs it once and reports it to its caller.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace dm::db {

class DatabaseError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// One column value: NULL, INTEGER, REAL or TEXT (blobs are not used by the game).
using Value = std::variant<std::monostate, int64_t, double, std::string>;

// A parameter name as written in the statement ("@slot"). Only a literal makes one (the constructor runs
// at compile time), so the text lives as long as the program and a statement can remember a parameter's
// index by the address of its name.
class ParamName {
public:
    template <size_t N>
    consteval ParamName(const char (&text)[N]) : text_(text) {}  // NOLINT: a literal converts
    // The text of a ParamName kept by a recorded statement (database_batch.h), which made it from a literal.
    struct Recorded {};
    ParamName(Recorded, const char* text) : text_(text) {}
    const char* c_str() const { return text_; }

private:
    const char* text_;
};

struct Param {
    ParamName name;
    Value value;
};
using Params = std::initializer_list<Param>;
using Row = std::vector<Value>;

class Connection;

// One entry of a connection's statement cache.
struct CachedStatement {
    sqlite3_stmt* stmt = nullptr;
    std::string sql;
    bool busy = false;  // a Statement handle has it
    // Parameter indices by the address of the name's text: the names are literals, so a save binds
    // each of its thousands of rows without searching the statement's parameter list.
    std::vector<std::pair<const char*, int>> indices;
};

// A prepared statement taken from the connection's cache. It is reset and its bindings cleared when the
// handle goes out of scope, so a cached statement never keeps a read open between operations.
class Statement {
public:
    Statement(Statement&& other) noexcept;
    Statement& operator=(Statement&&) = delete;
    Statement(const Statement&) = delete;
    ~Statement();

    // Binds by name ("@slot"); a name the statement lacks is an error of ours and throws.
    Statement& Bind(ParamName name, int64_t value);
    Statement& Bind(ParamName name, int32_t value) { return Bind(name, static_cast<int64_t>(value)); }
    Statement& Bind(ParamName name, bool value) { return Bind(name, static_cast<int64_t>(value ? 1 : 0)); }
    Statement& Bind(ParamName name, double value);
    // REAL columns hold single precision: the value goes through float on the way in.
    Statement& BindFloat(ParamName name, float value) { return Bind(name, static_cast<double>(value)); }
    // Text is not copied (a save binds a hundred thousand names): it must stay alive until the statement
    // has run. A temporary string would not, and does not compile.
    Statement& Bind(ParamName name, std::string_view value);
    Statement& Bind(ParamName name, const char* value) { return Bind(name, std::string_view(value)); }
    Statement& Bind(ParamName name, const std::string& value) { return Bind(name, std::string_view(value)); }
    Statement& Bind(ParamName name, std::string&& value) = delete;
    Statement& Bind(ParamName name, const Value& value);
    Statement& BindNull(ParamName name);
    Statement& Bind(Params params);

    // Steps once: true when a row is ready, false when the statement is done.
    bool Step();
    // Steps to the end (statements without result).
    void Run();
    // Resets for another execution. The bindings stay until they are bound again (every loop of ours
    // binds every parameter for each row); the handle clears them when it goes.
    void Reset();

    int ColumnCount() const;
    bool IsNull(int column) const;
    int64_t Int(int column) const;
    double Real(int column) const;
    std::string Text(int column) const;
    Value Column(int column) const;

    const std::string& Sql() const { return slot_ ? slot_->sql : ownSql_; }

private:
    friend class Connection;
    // A cached statement (`slot`), or one of its own that the handle finalizes (`slot` null).
    Statement(Connection& connection, CachedStatement* slot, sqlite3_stmt* stmt, std::string sql);
    int IndexOf(ParamName name);
    [[noreturn]] void Fail(const char* what) const;

    Connection* connection_;
    CachedStatement* slot_;
    sqlite3_stmt* stmt_;
    std::string ownSql_;  // the text of a statement of its own
};

class Connection {
public:
    // Opens (and creates when missing) the file. Throws DatabaseError when it cannot be opened.
    explicit Connection(const std::filesystem::path& file);
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // The cached prepared statement for `sql`, ready for binding.
    Statement Prepare(const std::string& sql);

    // Runs statements without parameters or results (pragmas, schema).
    void Exec(const std::string& sql);
    // The low-level operations every Database operation is made of.
    void ExecuteNonQuery(const std::string& sql, Params params = {});
    // The first column of the first row; none when there is no row.
    std::optional<Value> ExecuteScalar(const std::string& sql, Params params = {});
    // Every row, each a list of column values in column order.
    std::vector<Row> ExecuteReader(const std::string& sql, Params params = {});

    // True while a transaction is open on this connection.
    bool InTransaction() const;
    // Rows the last INSERT, UPDATE or DELETE changed.
    int64_t Changes() const;
    // Called when a transaction of this connection rolls back, whatever the cause (an explicit ROLLBACK,
    // or a failure that ends it inside SQLite); it must not run statements. Empty to stop.
    void SetRollbackObserver(std::function<void()> observer);
    // Called with the text of every statement as it starts (Exec, or the first Step of an execution), on
    // this thread; an empty function stops it.
    void SetStatementObserver(std::function<void(const std::string&)> observer);
    const std::function<void(const std::string&)>& statementObserver() const { return observer_; }

    sqlite3* handle() const { return db_; }
    std::string LastError() const;

private:
    sqlite3_stmt* PrepareRaw(const std::string& sql);

    sqlite3* db_ = nullptr;
    std::unordered_map<std::string, std::unique_ptr<CachedStatement>> cache_;
    std::function<void(const std::string&)> observer_;
    std::function<void()> rollbackObserver_;
};

// "BEGIN IMMEDIATE" on construction, "ROLLBACK" on destruction unless Commit ran. A transaction opened
// while another is open on the connection joins it: the outer one commits or rolls back for both.
//
// IMMEDIATE takes the write lock at the start, where SQLite's busy timeout applies; a deferred BEGIN
// that later wants to write after an outside writer committed fails at once (a stale snapshot in WAL
// mode), which the busy timeout cannot help.
class Transaction {
public:
    explicit Transaction(Connection& connection);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    void Commit();

private:
    Connection& connection_;
    bool joined_;
    bool done_ = false;
};

}  // namespace dm::db
