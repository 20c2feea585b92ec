#pragma once
// One SQLite database file as the store's classes use it. Opening creates the folders and the
// file, checks the file, and moves a damaged one aside so that the store starts empty instead
// of failing. Every value reaches SQL as a bound parameter; only fixed SQL text is ever run.
// Nothing of SQLite shows outside this folder's sources.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

class Database;

// A prepared statement; parameters and columns count from 1 and 0 as in SQL.
class Statement {
public:
    Statement(Statement&&) noexcept;
    Statement& operator=(Statement&&) noexcept;
    ~Statement();

    Statement& Bind(int index, int64_t value);
    Statement& Bind(int index, std::string_view text);
    // Runs to the next row: true while there is one, false when done. Throws StoreError.
    bool Step();
    // Steps to the end, for statements that return no rows.
    void Run();
    // Ready to run again with new bindings.
    void Reset();

    int64_t IntColumn(int column) const;
    // Whether the column holds a whole number (rather than text, a real, a blob or null).
    bool IsIntegerColumn(int column) const;
    std::string TextColumn(int column) const;

private:
    friend class Database;
    struct Handle;
    explicit Statement(std::unique_ptr<Handle> handle);
    std::unique_ptr<Handle> handle_;
};

class Database {
public:
    // Opens `path` with its tables made by `schemaSql` (fixed SQL, IF NOT EXISTS). Writes are
    // journalled ahead and every commit is flushed to the disk before it returns. A file that
    // is not a database or fails its check is moved aside (MovedAsideName) with one error
    // line, and a new one started. Throws StoreError naming the path when the file cannot be
    // made or opened.
    static std::unique_ptr<Database> Open(const std::filesystem::path& path, const char* schemaSql);
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // Fixed SQL only, never text built from values. Throws StoreError.
    void Execute(const char* sql);
    Statement Prepare(const char* sql);
    // How long a statement waits for another connection's lock on the file before it fails
    // with "database is locked"; 0 fails at once.
    void SetBusyWait(int milliseconds);

    const std::filesystem::path& path() const { return path_; }

private:
    struct Connection;
    Database(std::filesystem::path path, std::unique_ptr<Connection> connection);
    static std::unique_ptr<Connection> Connect(const std::filesystem::path& path,
                                               const char* schemaSql);

    std::filesystem::path path_;
    std::unique_ptr<Connection> connection_;
};

// Runs a group of writes as one transaction: committed by Commit(), rolled back when left
// without it (an exception on the way).
class Transaction {
public:
    explicit Transaction(Database& database);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    void Commit();

private:
    Database& database_;
    bool open_ = true;
};

}  // namespace engine
