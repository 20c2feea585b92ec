#include "engine/store/PrefsStore.h"

#include "engine/core/Log.h"
#include "engine/store/Prefs.h"
#include "engine/store/StoreError.h"
#include "engine/store/backend/Database.h"

#include <limits>

namespace engine {

namespace {
// Device values keep their kind in SQLite's own typing: an integer or a text.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL);"
    "CREATE TABLE IF NOT EXISTS device_values (key TEXT PRIMARY KEY NOT NULL, value NOT NULL)";
}  // namespace

PrefsStore::PrefsStore() = default;

PrefsStore::PrefsStore(const std::filesystem::path& path)
    : path_(path), database_(Database::Open(path, kSchema)) {
    Load();
    LoadDeviceValues();
}

PrefsStore::~PrefsStore() {
    Prefs::Forget(this);
    Save();
}

int32_t PrefsStore::GetInt(std::string_view key, int32_t defaultValue) const {
    auto found = values_.find(key);
    return found == values_.end() ? defaultValue : found->second;
}

void PrefsStore::SetInt(std::string_view key, int32_t value) {
    values_.insert_or_assign(std::string(key), value);
    pending_.insert_or_assign(std::string(key), value);
}

bool PrefsStore::HasKey(std::string_view key) const {
    return values_.find(key) != values_.end();
}

void PrefsStore::DeleteKey(std::string_view key) {
    auto found = values_.find(key);
    if (found == values_.end()) return;
    values_.erase(found);
    pending_.insert_or_assign(std::string(key), std::nullopt);
}

void PrefsStore::DeleteAll() {
    values_.clear();
    pending_.clear();
    cleared_ = true;
}

int32_t PrefsStore::GetDeviceInt(std::string_view key, int32_t defaultValue) const {
    auto found = deviceValues_.find(key);
    if (found == deviceValues_.end()) return defaultValue;
    const int32_t* value = std::get_if<int32_t>(&found->second);
    return value ? *value : defaultValue;
}

std::string PrefsStore::GetDeviceString(std::string_view key, std::string_view defaultValue) const {
    auto found = deviceValues_.find(key);
    if (found == deviceValues_.end()) return std::string(defaultValue);
    const std::string* value = std::get_if<std::string>(&found->second);
    return value ? *value : std::string(defaultValue);
}

void PrefsStore::SetDeviceInt(std::string_view key, int32_t value) {
    SetDeviceValue(key, value);
}

void PrefsStore::SetDeviceString(std::string_view key, std::string_view value) {
    SetDeviceValue(key, std::string(value));
}

bool PrefsStore::Save() {
    if (!hasUnsavedChanges()) return true;
    if (!database_) {
        pending_.clear();
        cleared_ = false;
        return true;
    }
    try {
        WriteChanges();
    } catch (const StoreError& error) {
        Log::Error(std::string("Saving the player's data failed: ") + error.what());
        return false;
    }
    pending_.clear();
    cleared_ = false;
    return true;
}

void PrefsStore::Load() {
    Statement rows = database_->Prepare("SELECT key, value FROM prefs");
    while (rows.Step()) {
        std::string key = rows.TextColumn(0);
        int64_t value = rows.IntColumn(1);
        if (!rows.IsIntegerColumn(1) || value < std::numeric_limits<int32_t>::min() ||
            value > std::numeric_limits<int32_t>::max()) {
            // Left in the file as it is: only a new value the game sets replaces it.
            Log::Error("Store file " + path_.string() + ": the value under \"" + key + "\" (" +
                       rows.TextColumn(1) +
                       ") is not a whole number the game can read; it reads "
                       "as unset until the game sets it again");
            continue;
        }
        values_.insert_or_assign(std::move(key), static_cast<int32_t>(value));
    }
}

void PrefsStore::LoadDeviceValues() {
    Statement rows = database_->Prepare("SELECT key, value FROM device_values");
    while (rows.Step()) {
        std::string key = rows.TextColumn(0);
        int64_t number = rows.IntColumn(1);
        bool fits = number >= std::numeric_limits<int32_t>::min() &&
                    number <= std::numeric_limits<int32_t>::max();
        if (rows.IsIntegerColumn(1) && fits)
            deviceValues_.insert_or_assign(std::move(key), static_cast<int32_t>(number));
        else
            deviceValues_.insert_or_assign(std::move(key), rows.TextColumn(1));
    }
}

void PrefsStore::SetDeviceValue(std::string_view key, DeviceValue value) {
    deviceValues_.insert_or_assign(std::string(key), value);
    if (!database_) return;
    try {
        Transaction transaction(*database_);
        Statement write = database_->Prepare(
            "INSERT INTO device_values (key, value) VALUES (?1, ?2) "
            "ON CONFLICT (key) DO UPDATE SET value = excluded.value");
        write.Bind(1, key);
        if (const int32_t* number = std::get_if<int32_t>(&value))
            write.Bind(2, int64_t{*number});
        else
            write.Bind(2, std::get<std::string>(value));
        write.Run();
        transaction.Commit();
    } catch (const StoreError& error) {
        Log::Error("Saving the device value \"" + std::string(key) + "\" failed: " + error.what());
    }
}

void PrefsStore::WriteChanges() {
    Transaction transaction(*database_);
    if (cleared_) database_->Execute("DELETE FROM prefs");
    Statement write = database_->Prepare(
        "INSERT INTO prefs (key, value) VALUES (?1, ?2) "
        "ON CONFLICT (key) DO UPDATE SET value = excluded.value");
    Statement erase = database_->Prepare("DELETE FROM prefs WHERE key = ?1");
    for (const auto& [key, value] : pending_) {
        Statement& statement = value ? write : erase;
        statement.Bind(1, key);
        if (value) statement.Bind(2, int64_t{*value});
        statement.Run();
        statement.Reset();
    }
    transaction.Commit();
}

}  // namespace engine
