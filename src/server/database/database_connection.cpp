/*
 * Runs SQL text through SQLite as prepared statements and turns failures into exceptions that
 * carry SQLite's reason. Connection compiles each text once and lends the result out as a
 * Statement, which binds, steps and reads columns, then gives its cache slot back on destruction.
 * The Execute helpers are that same path in one call, and Transaction sends its BEGIN and END
 * through them. Statements point into the connection and its cache, so they must be gone before
 * the connection closes.
 */
#include "server/database/database_connection.h"

#include <sqlite3.h>

namespace dm::db {

namespace {

// SQLite keeps only the error of the latest call on a connection, so this has to run before
// another call on it replaces the reason.
std::string Describe(sqlite3* db, const std::string& sql, const char* what) {
    std::string text = what;
    text += ": ";
    text += db ? sqlite3_errmsg(db) : "no connection";
    if (!sql.empty()) text += " (in: " + sql + ")";
    return text;
}

}  // namespace

// ---- Statement ----

Statement::Statement(Connection& connection, CachedStatement* slot, sqlite3_stmt* stmt, std::string sql)
    : connection_(&connection), slot_(slot), stmt_(stmt), ownSql_(std::move(sql)) {
    // Held for the whole life of the handle, not just while it steps: a second Prepare of the same
    // text meanwhile must not rebind this statement.
    if (slot_) slot_->busy = true;
}

Statement::Statement(Statement&& other) noexcept
    : connection_(other.connection_), slot_(other.slot_), stmt_(other.stmt_), ownSql_(std::move(other.ownSql_)) {
    // A null statement makes the moved-from destructor return at once; otherwise the slot would be
    // released, or the statement finalized, while the new handle still uses it.
    other.stmt_ = nullptr;
    other.slot_ = nullptr;
}

Statement::~Statement() {
    if (!stmt_) return;
    if (!slot_) {
        sqlite3_finalize(stmt_);
        return;
    }
    sqlite3_reset(stmt_);
    // Bound text is the caller's memory, so the pointers are dropped here rather than left in the
    // cache after that memory is gone.
    sqlite3_clear_bindings(stmt_);
    slot_->busy = false;
}

void Statement::Fail(const char* what) const { throw DatabaseError(Describe(connection_->handle(), Sql(), what)); }

// Compares addresses, not characters, and asks SQLite only for an address not seen on this slot.
// For "SET coins=@coins WHERE name=@name" the list ends up with @coins at 1 and @name at 2.
int Statement::IndexOf(ParamName name) {
    if (slot_)
        for (const auto& [known, index] : slot_->indices)
            if (known == name.c_str()) return index;
    // SQLite counts parameters from 1, which leaves 0 to mean that the name is not in the
    // statement.
    const int index = sqlite3_bind_parameter_index(stmt_, name.c_str());
    if (index == 0) throw DatabaseError(std::string("no parameter ") + name.c_str() + " in: " + Sql());
    // The same name may sit at two addresses (two literals); the list stays as short as the parameters.
    if (slot_ && slot_->indices.size() < static_cast<size_t>(sqlite3_bind_parameter_count(stmt_)))
        slot_->indices.emplace_back(name.c_str(), index);
    return index;
}

Statement& Statement::Bind(ParamName name, int64_t value) {
    if (sqlite3_bind_int64(stmt_, IndexOf(name), value) != SQLITE_OK) Fail("bind");
    return *this;
}

Statement& Statement::Bind(ParamName name, double value) {
    if (sqlite3_bind_double(stmt_, IndexOf(name), value) != SQLITE_OK) Fail("bind");
    return *this;
}

Statement& Statement::Bind(ParamName name, std::string_view value) {
    // SQLITE_STATIC makes SQLite keep the pointer instead of copying. The explicit length means
    // the view needs no terminating zero.
    if (sqlite3_bind_text64(stmt_, IndexOf(name), value.data(), value.size(), SQLITE_STATIC, SQLITE_UTF8) != SQLITE_OK)
        Fail("bind");
    return *this;
}

Statement& Statement::BindNull(ParamName name) {
    if (sqlite3_bind_null(stmt_, IndexOf(name)) != SQLITE_OK) Fail("bind");
    return *this;
}

Statement& Statement::Bind(ParamName name, const Value& value) {
    if (std::holds_alternative<int64_t>(value)) return Bind(name, std::get<int64_t>(value));
    if (std::holds_alternative<double>(value)) return Bind(name, std::get<double>(value));
    if (std::holds_alternative<std::string>(value)) return Bind(name, std::string_view(std::get<std::string>(value)));
    return BindNull(name);
}

Statement& Statement::Bind(Params params) {
    for (const Param& p : params) Bind(p.name, p.value);
    return *this;
}

bool Statement::Step() {
    // A statement that is not stepping yet starts an execution here.
    if (const auto& observer = connection_->statementObserver(); observer && !sqlite3_stmt_busy(stmt_)) observer(Sql());
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    // The reason is on the statement; reset makes it the connection's error text as well.
    sqlite3_reset(stmt_);
    // Fail never returns, so no return value is needed after it.
    Fail("statement failed");
}

void Statement::Run() {
    while (Step()) {
    }
}

void Statement::Reset() { sqlite3_reset(stmt_); }

int Statement::ColumnCount() const { return sqlite3_column_count(stmt_); }
bool Statement::IsNull(int column) const { return sqlite3_column_type(stmt_, column) == SQLITE_NULL; }
int64_t Statement::Int(int column) const { return sqlite3_column_int64(stmt_, column); }
double Statement::Real(int column) const { return sqlite3_column_double(stmt_, column); }

std::string Statement::Text(int column) const {
    // Ask for the text before the byte count: reading a number as text converts it, and the count
    // must describe the converted form. A NULL column gives an empty string; IsNull tells the two
    // apart.
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
    if (!text) return {};
    return std::string(text, static_cast<size_t>(sqlite3_column_bytes(stmt_, column)));
}

Value Statement::Column(int column) const {
    switch (sqlite3_column_type(stmt_, column)) {
        case SQLITE_INTEGER:
            return Int(column);
        case SQLITE_FLOAT:
            return Real(column);
        case SQLITE_NULL:
            return std::monostate{};
        default:
            return Text(column);
    }
}

// ---- Connection ----

Connection::Connection(const std::filesystem::path& file) {
    const int rc = sqlite3_open_v2(file.string().c_str(), &db_,
                                   SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    // A failed open usually still hands back a handle, which holds the reason and must be closed.
    // That happens here because the destructor does not run when a constructor throws.
    if (rc != SQLITE_OK) {
        std::string reason = Describe(db_, "", ("cannot open " + file.string()).c_str());
        sqlite3_close(db_);
        db_ = nullptr;
        throw DatabaseError(reason);
    }
    sqlite3_extended_result_codes(db_, 1);
}

Connection::~Connection() {
    // sqlite3_close refuses to close a connection that still has unfinalized statements, so the
    // cache goes first.
    for (auto& [sql, cached] : cache_) sqlite3_finalize(cached->stmt);
    cache_.clear();
    // Closing checkpoints the write-ahead log into the file and removes it when nobody else has it open.
    if (db_) sqlite3_close(db_);
}

sqlite3_stmt* Connection::PrepareRaw(const std::string& sql) {
    sqlite3_stmt* stmt = nullptr;
    // The length includes the terminating zero, which spares SQLite a copy of the text. Only the
    // first statement in the text is compiled; several at once go through Exec.
    const int rc = sqlite3_prepare_v3(db_, sql.c_str(), static_cast<int>(sql.size() + 1), SQLITE_PREPARE_PERSISTENT,
                                      &stmt, nullptr);
    // Text that is empty or only a comment prepares without an error but yields no statement.
    if (rc != SQLITE_OK || !stmt) {
        sqlite3_finalize(stmt);
        throw DatabaseError(Describe(db_, sql, "prepare"));
    }
    return stmt;
}

Statement Connection::Prepare(const std::string& sql) {
    auto it = cache_.find(sql);
    if (it == cache_.end()) {
        auto cached = std::make_unique<CachedStatement>();
        // If this throws, nothing has entered the cache yet, so no entry without a statement is
        // left behind. Entries stay until the connection closes, so changing values belong in
        // parameters rather than in the text.
        cached->stmt = PrepareRaw(sql);
        cached->sql = sql;
        it = cache_.emplace(sql, std::move(cached)).first;
    }
    CachedStatement& slot = *it->second;
    // The same text while its cached statement is still stepping (a query inside its own loop) gets a
    // statement of its own for the duration.
    if (slot.busy) return Statement(*this, nullptr, PrepareRaw(sql), sql);
    return Statement(*this, &slot, slot.stmt, {});
}

void Connection::Exec(const std::string& sql) {
    if (observer_) observer_(sql);
    char* message = nullptr;
    if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
        // The message is SQLite's allocation: it is copied into the string before being freed.
        std::string reason = message ? message : sqlite3_errmsg(db_);
        sqlite3_free(message);
        throw DatabaseError(reason + " (in: " + sql + ")");
    }
}

void Connection::ExecuteNonQuery(const std::string& sql, Params params) { Prepare(sql).Bind(params).Run(); }

std::optional<Value> Connection::ExecuteScalar(const std::string& sql, Params params) {
    Statement s = Prepare(sql);
    s.Bind(params);
    // No row gives an empty optional, while a row whose first column is NULL gives a Value holding
    // monostate.
    if (!s.Step()) return std::nullopt;
    return s.Column(0);
}

std::vector<Row> Connection::ExecuteReader(const std::string& sql, Params params) {
    Statement s = Prepare(sql);
    s.Bind(params);
    std::vector<Row> rows;
    while (s.Step()) {
        Row row;
        row.reserve(static_cast<size_t>(s.ColumnCount()));
        for (int c = 0; c < s.ColumnCount(); ++c) row.push_back(s.Column(c));
        rows.push_back(std::move(row));
    }
    return rows;
}

// SQLite switches autocommit off for as long as a transaction is open.
bool Connection::InTransaction() const { return sqlite3_get_autocommit(db_) == 0; }

int64_t Connection::Changes() const { return sqlite3_changes64(db_); }

void Connection::SetRollbackObserver(std::function<void()> observer) {
    rollbackObserver_ = std::move(observer);
    if (!rollbackObserver_) {
        sqlite3_rollback_hook(db_, nullptr, nullptr);
        return;
    }
    // SQLite takes a plain function pointer, so the connection travels as the user argument; its
    // address stays valid because a Connection cannot be copied or moved.
    sqlite3_rollback_hook(
        db_, [](void* self) { static_cast<Connection*>(self)->rollbackObserver_(); }, this);
}

void Connection::SetStatementObserver(std::function<void(const std::string&)> observer) {
    observer_ = std::move(observer);
}

std::string Connection::LastError() const { return db_ ? sqlite3_errmsg(db_) : "no connection"; }

// ---- Transaction ----

Transaction::Transaction(Connection& connection) : connection_(connection), joined_(connection.InTransaction()) {
    if (!joined_) connection_.ExecuteNonQuery("BEGIN IMMEDIATE");
}

Transaction::~Transaction() {
    if (joined_ || done_) return;
    // Some failures (a full disk, a lost lock) end the transaction inside SQLite already.
    if (connection_.InTransaction()) sqlite3_exec(connection_.handle(), "ROLLBACK", nullptr, nullptr, nullptr);
}

void Transaction::Commit() {
    if (joined_ || done_) return;
    connection_.ExecuteNonQuery("END");
    // Set only after END succeeded: if it throws, the destructor still rolls back a transaction
    // that remains open.
    done_ = true;
}

}  // namespace dm::db
