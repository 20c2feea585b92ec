#pragma once
// What a store file holds on the disk, read as another program would: without taking the
// game's hold on the store and without the unsaved changes of a store that has it open.

#include "engine/store/backend/Database.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace testing_support {

inline std::optional<int64_t> StoredOnDisk(const std::filesystem::path& store,
                                           const std::string& key) {
    auto database = engine::Database::Open(
        store, "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, value)");
    engine::Statement read = database->Prepare("SELECT value FROM prefs WHERE key = ?1");
    read.Bind(1, key);
    if (!read.Step()) return std::nullopt;
    return read.IntColumn(0);
}

// A device value as the file holds it, in its text form.
inline std::optional<std::string> DeviceValueOnDisk(const std::filesystem::path& store,
                                                    const std::string& key) {
    auto database = engine::Database::Open(
        store, "CREATE TABLE IF NOT EXISTS device_values (key TEXT PRIMARY KEY NOT NULL, value)");
    engine::Statement read = database->Prepare("SELECT value FROM device_values WHERE key = ?1");
    read.Bind(1, key);
    if (!read.Step()) return std::nullopt;
    return read.TextColumn(0);
}

// SQLite's full integrity check of the file: "ok" when it is sound.
inline std::string IntegrityOf(const std::filesystem::path& store) {
    auto database = engine::Database::Open(store, "SELECT 1");
    engine::Statement check = database->Prepare("PRAGMA integrity_check");
    std::string result;
    while (check.Step())
        result += (result.empty() ? "" : "; ") + check.TextColumn(0);
    return result;
}

}  // namespace testing_support
