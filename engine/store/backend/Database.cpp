#include "engine/store/backend/Database.h"

#include "engine/core/Log.h"
#include "engine/store/StoreError.h"
#include "engine/store/StorePaths.h"

#include <sqlite3.h>

#include <fcntl.h>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <optional>
#include <vector>

namespace engine {

struct Database::Connection {
    sqlite3* db = nullptr;
    ~Connection() { sqlite3_close_v2(db); }
};

struct Statement::Handle {
    sqlite3* db = nullptr;
    sqlite3_stmt* statement = nullptr;
    ~Handle() { sqlite3_finalize(statement); }
};

namespace {

// How long opening waits for another program's lock on the same file before giving up.
constexpr int kOpeningBusyMilliseconds = 2000;

std::string Describe(sqlite3* db) {
    const char* file = sqlite3_db_filename(db, "main");
    std::string where = std::string(file ? file : "(store)") + ": ";
    if ((sqlite3_errcode(db) & 0xff) == SQLITE_BUSY)
        return where + "held by another program (" + sqlite3_errmsg(db) + ")";
    return where + sqlite3_errmsg(db);
}

bool IsDamage(int code) {
    int primary = code & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

// Thrown inside opening only: the file is there but is not a sound database.
struct Damaged {
    std::string reason;
};

void Run(sqlite3* db, const char* sql) {
    int code = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
    if (code == SQLITE_OK) return;
    if (IsDamage(code)) throw Damaged{sqlite3_errmsg(db)};
    throw StoreError("Store file " + Describe(db));
}

// The rows of the full integrity check; one row "ok" when the file is sound. The quick check
// does not compare the keys' index with the rows: a file whose index lost rows passes it, and
// a save would then add to a total it cannot find, replacing the one the player had. A
// player's store is a few hundred rows, so the full check costs next to nothing.
std::vector<std::string> IntegrityCheck(sqlite3* db) {
    std::vector<std::string> rows;
    auto collect = [](void* out, int, char** values, char**) {
        static_cast<std::vector<std::string>*>(out)->push_back(values[0] ? values[0] : "");
        return 0;
    };
    int code = sqlite3_exec(db, "PRAGMA integrity_check", collect, &rows, nullptr);
    if (IsDamage(code)) throw Damaged{sqlite3_errmsg(db)};
    if (code != SQLITE_OK) throw StoreError("Store file " + Describe(db));
    return rows;
}

// Renames without ever replacing a file of the new name, even one made a moment ago.
int RenameWithoutReplacing(const std::filesystem::path& from, const std::filesystem::path& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
    if (errno != EINVAL) return errno;
    // A file system without the flag: the name was free when chosen.
    return std::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

void MoveAside(const std::filesystem::path& path, const std::string& reason) {
    std::filesystem::path aside;
    int error = EEXIST;
    while (error == EEXIST) {
        aside = MovedAsideName(path, std::time(nullptr));
        error = RenameWithoutReplacing(path, aside);
    }
    if (error)
        throw StoreError("Store file " + path.string() + " is damaged (" + reason +
                         ") and cannot be moved aside: " + std::strerror(error));
    Log::Error("Store file " + path.string() + " is damaged (" + reason + "); moved aside as " +
               aside.string() + "; starting empty");
}

}  // namespace

Statement::Statement(std::unique_ptr<Handle> handle) : handle_(std::move(handle)) {}
Statement::Statement(Statement&&) noexcept = default;
Statement& Statement::operator=(Statement&&) noexcept = default;
Statement::~Statement() = default;

Statement& Statement::Bind(int index, int64_t value) {
    if (sqlite3_bind_int64(handle_->statement, index, value) != SQLITE_OK)
        throw StoreError("Store file " + Describe(handle_->db));
    return *this;
}

Statement& Statement::Bind(int index, std::string_view text) {
    if (sqlite3_bind_text64(handle_->statement, index, text.data(), text.size(), SQLITE_TRANSIENT,
                            SQLITE_UTF8) != SQLITE_OK)
        throw StoreError("Store file " + Describe(handle_->db));
    return *this;
}

bool Statement::Step() {
    int code = sqlite3_step(handle_->statement);
    if (code == SQLITE_ROW) return true;
    if (code == SQLITE_DONE) return false;
    throw StoreError("Store file " + Describe(handle_->db));
}

void Statement::Run() {
    while (Step()) {
    }
}

void Statement::Reset() {
    sqlite3_reset(handle_->statement);
    sqlite3_clear_bindings(handle_->statement);
}

int64_t Statement::IntColumn(int column) const {
    return sqlite3_column_int64(handle_->statement, column);
}

bool Statement::IsIntegerColumn(int column) const {
    return sqlite3_column_type(handle_->statement, column) == SQLITE_INTEGER;
}

std::string Statement::TextColumn(int column) const {
    const unsigned char* text = sqlite3_column_text(handle_->statement, column);
    int bytes = sqlite3_column_bytes(handle_->statement, column);
    return text ? std::string(reinterpret_cast<const char*>(text), bytes) : std::string();
}

Database::Database(std::filesystem::path path, std::unique_ptr<Connection> connection)
    : path_(std::move(path)), connection_(std::move(connection)) {}

Database::~Database() = default;

std::unique_ptr<Database::Connection> Database::Connect(const std::filesystem::path& path,
                                                        const char* schemaSql) {
    auto connection = std::make_unique<Connection>();
    int code = sqlite3_open_v2(path.c_str(), &connection->db,
                               SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (code != SQLITE_OK) {
        std::string reason = connection->db ? sqlite3_errmsg(connection->db) : "out of memory";
        throw StoreError("Cannot open store file " + path.string() + ": " + reason);
    }
    sqlite3_busy_timeout(connection->db, kOpeningBusyMilliseconds);
    Run(connection->db, "PRAGMA journal_mode=WAL");
    Run(connection->db, "PRAGMA synchronous=FULL");
    std::vector<std::string> check = IntegrityCheck(connection->db);
    if (check.size() != 1 || check[0] != "ok")
        throw Damaged{check.empty() ? "integrity check gave no answer" : check[0]};
    Run(connection->db, schemaSql);
    return connection;
}

std::unique_ptr<Database> Database::Open(const std::filesystem::path& path, const char* schemaSql) {
    std::error_code error;
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), error);
    if (error)
        throw StoreError("Cannot create the folder of store file " + path.string() + ": " +
                         error.message());
    // SQLite reads a name starting with "file:" as a URI whose options change how the file
    // is opened; an absolute path is always just a file.
    std::filesystem::path file = std::filesystem::absolute(path, error);
    if (error) throw StoreError("Cannot find store file " + path.string() + ": " + error.message());
    std::unique_ptr<Connection> connection;
    try {
        connection = Connect(file, schemaSql);
    } catch (const Damaged& damage) {
        MoveAside(file, damage.reason);
        try {
            connection = Connect(file, schemaSql);
        } catch (const Damaged& again) {
            throw StoreError("Store file " + path.string() + " is damaged again: " + again.reason);
        }
    }
    return std::unique_ptr<Database>(new Database(path, std::move(connection)));
}

void Database::Execute(const char* sql) {
    if (sqlite3_exec(connection_->db, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
        throw StoreError("Store file " + Describe(connection_->db));
}

Statement Database::Prepare(const char* sql) {
    auto handle = std::make_unique<Statement::Handle>();
    handle->db = connection_->db;
    if (sqlite3_prepare_v3(connection_->db, sql, -1, SQLITE_PREPARE_PERSISTENT, &handle->statement,
                           nullptr) != SQLITE_OK)
        throw StoreError("Store file " + Describe(connection_->db));
    return Statement(std::move(handle));
}

void Database::SetBusyWait(int milliseconds) {
    sqlite3_busy_timeout(connection_->db, milliseconds);
}

Transaction::Transaction(Database& database) : database_(database) {
    database_.Execute("BEGIN IMMEDIATE");
}

Transaction::~Transaction() {
    if (!open_) return;
    try {
        database_.Execute("ROLLBACK");
    } catch (const StoreError&) {
        // A failed statement may already have ended the transaction; nothing is left to undo.
    }
}

void Transaction::Commit() {
    database_.Execute("COMMIT");
    open_ = false;
}

}  // namespace engine
