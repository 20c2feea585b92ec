/*
 * Answers reads from maps in memory and brings the file up to date in transactions. Player values
 * change in values_ at once and leave one entry per key in pending_, which Save() writes through
 * Attempt() and WriteChanges(); after a failure the entries stay for RetrySave() or Close().
 * Device values have maps of their own and are written as soon as they are set. A store without a
 * database works the same way but writes nothing.
 */
#include "engine/store/PrefsStore.h"

#include "engine/core/Integers.h"
#include "engine/core/Log.h"
#include "engine/store/Prefs.h"
#include "engine/store/StoreError.h"
#include "engine/store/backend/Database.h"
#include "engine/store/backend/StoreLock.h"

#include <fmt/format.h>

#include <algorithm>
#include <limits>

namespace engine {

namespace {
// Device values keep their kind in SQLite's own typing: an integer or a text.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL);"
    "CREATE TABLE IF NOT EXISTS device_values (key TEXT PRIMARY KEY NOT NULL, value NOT NULL)";
// The last save may wait this long for another program's hold on the file; a save during play
// never waits.
constexpr int kClosingWaitMilliseconds = 2000;
// Unsaved changes named in full when a player is told they are lost; the rest are counted.
constexpr size_t kChangesDescribed = 8;
// Past this, a sum of 32-bit values is saturated whatever it is added to.
constexpr int64_t kLargestDelta = int64_t{1} << 40;

// A stored value the game can read: a whole number in the 32-bit range.
std::optional<int32_t> ReadableValue(const Statement& rows, int column) {
    // Any other kind of value, or an integer such as 3000000000, gives nullopt. Load() then treats
    // the key as unset, while LoadDeviceValues() keeps the value as text.
    int64_t value = rows.IntColumn(column);
    if (!rows.IsIntegerColumn(column) || value < std::numeric_limits<int32_t>::min() ||
        value > std::numeric_limits<int32_t>::max())
        return std::nullopt;
    return static_cast<int32_t>(value);
}
}  // namespace

PrefsStore::PrefsStore() = default;

PrefsStore::PrefsStore(const std::filesystem::path& path) : path_(path) {
    std::error_code error;
    // A bare file name has no folder to create.
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), error);
    if (error)
        throw StoreError("Cannot create the folder of store file " + path.string() + ": " +
                         error.message());
    // Taken before the file is opened: a damaged file is moved aside only by its one game.
    lock_ = std::make_unique<StoreLock>(path);
    database_ = Database::Open(path, kSchema);
    database_->SetBusyWait(0);
    Load();
    LoadDeviceValues();
}

PrefsStore::~PrefsStore() {
    // Comes first, so that Prefs no longer hands out this store while it closes.
    Prefs::Forget(this);
    Close();
}

int32_t PrefsStore::GetInt(std::string_view key, int32_t defaultValue) const {
    auto found = values_.find(key);
    return found == values_.end() ? defaultValue : found->second;
}

void PrefsStore::SetInt(std::string_view key, int32_t value) {
    values_.insert_or_assign(std::string(key), value);
    // Replaces whatever was pending for the key: an add of 5 followed by a set to 3 is saved as 3
    // alone.
    pending_.insert_or_assign(std::string(key), Change{Change::Kind::Set, value, 0});
}

int32_t PrefsStore::AddInt(std::string_view key, int64_t delta) {
    int32_t sum = SaturatingAdd(GetInt(key, 0), delta);
    values_.insert_or_assign(std::string(key), sum);
    auto change = pending_.find(key);
    // Only the delta is recorded, to be applied to what the file holds at save time. This also
    // holds after DeleteAll(), because WriteChanges() empties the table before it reads any value.
    if (change == pending_.end()) {
        pending_.emplace(std::string(key), Change{Change::Kind::Add, 0, delta});
    } else if (change->second.kind == Change::Kind::Add) {
        // Two sums in one save: each stays far inside 64 bits, so theirs cannot overflow.
        change->second.delta = std::clamp(change->second.delta, -kLargestDelta, kLargestDelta) +
                               std::clamp(delta, -kLargestDelta, kLargestDelta);
    } else {
        // After a set or a delete in this same save, the value is known: write it.
        change->second = Change{Change::Kind::Set, sum, 0};
    }
    return sum;
}

bool PrefsStore::HasKey(std::string_view key) const {
    return values_.find(key) != values_.end();
}

void PrefsStore::DeleteKey(std::string_view key) {
    auto found = values_.find(key);
    // A key whose stored value could not be read is not in values_ either, so deleting it does
    // nothing and its row stays in the file.
    if (found == values_.end()) return;
    values_.erase(found);
    pending_.insert_or_assign(std::string(key), Change{Change::Kind::Delete, 0, 0});
}

void PrefsStore::DeleteAll() {
    values_.clear();
    // Earlier changes are overtaken by the deletion. Later ones gather in pending_ again and are
    // written after it in the same transaction. Device values are not touched.
    pending_.clear();
    cleared_ = true;
}

bool PrefsStore::Save() {
    if (!hasUnsavedChanges()) return true;
    // Tested before database_, which Close() also resets: a closed store must report failure, not
    // pass for one that lives in memory.
    if (closed_) return false;
    if (!database_) {
        pending_.clear();
        cleared_ = false;
        return true;
    }
    return Attempt();
}

// Retries a failed player save or device values still pending; ordinary unsaved changes wait for
// Save(). The first call after a failure only sets the time, and a later call at or past that time
// makes the attempt.
void PrefsStore::RetrySave(double realSeconds) {
    bool saveFailed = !saveError_.empty();
    if ((!saveFailed && pendingDevice_.empty()) || closed_) return;
    if (!nextRetry_) nextRetry_ = realSeconds + kRetrySeconds;
    if (realSeconds < *nextRetry_) return;
    nextRetry_ = realSeconds + kRetrySeconds;
    bool saved = !saveFailed || Save();
    // The device values are tried even when the player's save has just failed. The timer is
    // cleared only when both are written.
    if (AttemptDeviceValues() && saved) nextRetry_.reset();
}

bool PrefsStore::Close() {
    // closed_ holds a value once Close() has run, so later calls, the destructor's among them,
    // repeat the first result without writing again.
    if (closed_) return *closed_;
    bool saved = true;
    if (database_ && hasUnsavedChanges()) {
        database_->SetBusyWait(kClosingWaitMilliseconds);
        saved = Attempt();
        if (!saved)
            Log::Error("The player's data could not be saved to " + path_.string() + " (" +
                       saveError_ + "); lost: " + DescribeUnsaved());
    }
    if (database_ && !pendingDevice_.empty()) {
        database_->SetBusyWait(kClosingWaitMilliseconds);
        if (!AttemptDeviceValues())
            Log::Error("The device values could not be saved to " + path_.string() + " (" +
                       deviceError_ + ")");
    }
    // Reports the player's data only; lost device values are logged but do not change the result.
    closed_ = saved;
    // The database goes before the lock, so the lock is held for as long as this store has the
    // file open.
    database_.reset();
    lock_.reset();
    return saved;
}

std::string PrefsStore::DescribeUnsaved() const {
    std::string text = cleared_ ? "every value deleted" : "";
    size_t described = 0;
    for (const auto& [key, change] : pending_) {
        // With ten changes pending, eight are named and the text ends in " and 2 more".
        if (described == kChangesDescribed) {
            text += fmt::format(" and {} more", pending_.size() - described);
            break;
        }
        if (!text.empty()) text += ", ";
        switch (change.kind) {
            case Change::Kind::Set:
                text += fmt::format("{} = {}", key, change.value);
                break;
            case Change::Kind::Delete:
                text += key + " deleted";
                break;
            case Change::Kind::Add:
                text += fmt::format("{} {:+}", key, change.delta);
                break;
        }
        ++described;
    }
    return text;
}

int32_t PrefsStore::GetDeviceInt(std::string_view key, int32_t defaultValue) const {
    auto found = deviceValues_.find(key);
    if (found == deviceValues_.end()) return defaultValue;
    // get_if gives null when the value is of the other kind, and the default is returned.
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

void PrefsStore::SetDeviceValue(std::string_view key, DeviceValue value) {
    // Copied here because the same value is moved into pendingDevice_ below. In memory or after
    // Close() this map is the only place it goes.
    deviceValues_.insert_or_assign(std::string(key), value);
    if (!database_ || closed_) return;
    pendingDevice_.insert_or_assign(std::string(key), std::move(value));
    AttemptDeviceValues();
}

// Writes everything pending, including what earlier failures left behind. The list is cleared only
// after the commit, so a failure part way keeps all of it, and writing a key again just replaces
// its row.
bool PrefsStore::AttemptDeviceValues() {
    if (pendingDevice_.empty() || !database_) return true;
    try {
        Transaction transaction(*database_);
        Statement write = database_->Prepare(
            "INSERT INTO device_values (key, value) VALUES (?1, ?2) "
            "ON CONFLICT (key) DO UPDATE SET value = excluded.value");
        for (const auto& [key, value] : pendingDevice_) {
            write.Bind(1, key);
            if (const int32_t* number = std::get_if<int32_t>(&value))
                write.Bind(2, int64_t{*number});
            else
                write.Bind(2, std::get<std::string>(value));
            write.Run();
            write.Reset();
        }
        transaction.Commit();
    } catch (const StoreError& error) {
        // Logged only when the message differs from the last one, so that repeated retries do not
        // fill the log.
        if (deviceError_ != error.what())
            Log::Error(std::string("Saving the device values failed: ") + error.what() +
                       "; they are kept and saved again in a moment");
        deviceError_ = error.what();
        return false;
    }
    deviceError_.clear();
    pendingDevice_.clear();
    return true;
}

// saveError_ is also the sign that the last save failed: RetrySave() acts only while it is set,
// and the first success clears it and logs the recovery.
bool PrefsStore::Attempt() {
    try {
        WriteChanges();
    } catch (const StoreError& error) {
        if (saveError_ != error.what())
            Log::Error(std::string("Saving the player's data failed: ") + error.what() +
                       "; the changes are kept and saved again in a moment");
        saveError_ = error.what();
        return false;
    }
    if (!saveError_.empty()) Log::Info("The player's data is saved again");
    saveError_.clear();
    pending_.clear();
    cleared_ = false;
    return true;
}

void PrefsStore::Load() {
    Statement rows = database_->Prepare("SELECT key, value FROM prefs");
    while (rows.Step()) {
        std::string key = rows.TextColumn(0);
        std::optional<int32_t> value = ReadableValue(rows, 1);
        if (!value) {
            // Left in the file as it is: only a new value the game sets replaces it.
            Log::Error("Store file " + path_.string() + ": the value under \"" + key + "\" (" +
                       rows.TextColumn(1) +
                       ") is not a whole number the game can read; it reads "
                       "as unset until the game sets it again");
            continue;
        }
        values_.insert_or_assign(std::move(key), *value);
    }
}

void PrefsStore::LoadDeviceValues() {
    Statement rows = database_->Prepare("SELECT key, value FROM device_values");
    while (rows.Step()) {
        std::string key = rows.TextColumn(0);
        if (std::optional<int32_t> number = ReadableValue(rows, 1))
            deviceValues_.insert_or_assign(std::move(key), *number);
        else
            deviceValues_.insert_or_assign(std::move(key), rows.TextColumn(1));
    }
}

void PrefsStore::WriteChanges() {
    Transaction transaction(*database_);
    // Must run before the pending changes, which were all made after the deletion.
    if (cleared_) database_->Execute("DELETE FROM prefs");
    Statement write = database_->Prepare(
        "INSERT INTO prefs (key, value) VALUES (?1, ?2) "
        "ON CONFLICT (key) DO UPDATE SET value = excluded.value");
    Statement erase = database_->Prepare("DELETE FROM prefs WHERE key = ?1");
    Statement read = database_->Prepare("SELECT value FROM prefs WHERE key = ?1");
    std::map<std::string, int32_t, std::less<>> sums;
    for (const auto& [key, change] : pending_) {
        if (change.kind == Change::Kind::Delete) {
            erase.Bind(1, key).Run();
            erase.Reset();
            continue;
        }
        int32_t value = change.value;
        if (change.kind == Change::Kind::Add) {
            // What the file holds now, which another writer may have changed since this
            // store read it; a value the game cannot read counts as absent, as it reads.
            std::optional<int32_t> stored;
            // If this store read 10 and added 5 while another writer stored 20, the save reads 20
            // and writes 25. The column is read before Reset(), which ends the row.
            if (read.Bind(1, key).Step()) stored = ReadableValue(read, 0);
            read.Reset();
            value = SaturatingAdd(stored.value_or(0), change.delta);
            sums[key] = value;
        }
        write.Bind(1, key).Bind(2, int64_t{value}).Run();
        write.Reset();
    }
    transaction.Commit();
    // Only after the commit do reads take on the sums from the file. If it throws, values_ and
    // pending_ are as they were, and the deltas are applied afresh at the next attempt.
    for (auto& [key, sum] : sums)
        values_.insert_or_assign(key, sum);
}

}  // namespace engine
