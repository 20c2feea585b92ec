#pragma once
// The player's data: integer values under string keys, kept in a database file.
//
// Reads and writes go to a cache in memory, so a value set is read back at once. Save() writes
// every change since the last save in one transaction and returns once it is on the disk; a
// process killed before that loses only the unsaved changes, never what an earlier Save()
// wrote. One game at a time opens a store: a second one on the same file is refused. A save
// never waits for another program that holds the file: the changes stay pending and are
// tried again (RetrySave); closing the store (Close() or the destructor) saves them a last
// time and reports what could not be written.

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace engine {

class Database;
class StoreLock;

class PrefsStore {
public:
    // How long after a failed save the next try comes (real seconds, see RetrySave).
    static constexpr double kRetrySeconds = 1.0;

    // A store kept in process memory only: Save() keeps nothing past the process.
    PrefsStore();
    // The store in `path`, its folders created, held by this store alone until it closes.
    // Throws StoreError naming the path when the file cannot be created or opened, and when
    // another open store (another game) holds it. A damaged file is moved aside and the store
    // starts empty (one error line).
    explicit PrefsStore(const std::filesystem::path& path);
    ~PrefsStore();
    PrefsStore(const PrefsStore&) = delete;
    PrefsStore& operator=(const PrefsStore&) = delete;

    int32_t GetInt(std::string_view key, int32_t defaultValue = 0) const;
    void SetInt(std::string_view key, int32_t value);
    // Adds `delta` to the value (an absent key counts as 0), stopping at the largest or
    // smallest 32-bit value. The file's sum is made at the next save from what the file holds
    // then, so what another writer stored meanwhile is added to, not replaced. Returns the
    // value this store reads now.
    int32_t AddInt(std::string_view key, int64_t delta);
    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();

    // Makes every earlier change durable at once, without waiting for another program that
    // holds the file. On failure the file keeps its last saved state, the changes stay
    // pending for the next try, and the first failure of a run of them is logged; returns
    // whether they were written.
    bool Save();
    // Called every frame with the real time: after a failed save, tries again every
    // kRetrySeconds until one goes through.
    void RetrySave(double realSeconds);
    // The last save, waiting up to two seconds for another program's hold on the file, then
    // lets go of the file. Returns false, with an error line saying what is lost, when the
    // changes cannot be written. Later calls return the same answer and write nothing.
    bool Close();

    // --- Values the device's own services keep (the consent form's answer) ---
    // Apart from the player's keys: DeleteAll() leaves them, and each Set goes to the file at
    // once, without the player's unsaved changes and without waiting; one the file refuses
    // (another program holds it) stays pending and is tried again with RetrySave and Close.
    // A value of the other kind reads as the default.
    int32_t GetDeviceInt(std::string_view key, int32_t defaultValue = 0) const;
    std::string GetDeviceString(std::string_view key, std::string_view defaultValue = {}) const;
    void SetDeviceInt(std::string_view key, int32_t value);
    void SetDeviceString(std::string_view key, std::string_view value);
    bool hasUnsavedDeviceValues() const { return !pendingDevice_.empty(); }

    bool hasUnsavedChanges() const { return cleared_ || !pending_.empty(); }
    // Why the last save failed; empty when it went through.
    const std::string& saveError() const { return saveError_; }
    // The unsaved changes in words ("TOTAL_STAR +3, SELECTED_CAR = 2"), for a player told
    // that they could not be written.
    std::string DescribeUnsaved() const;
    // Empty for a store in memory.
    const std::filesystem::path& path() const { return path_; }

private:
    // A change since the last save: a value to write, a key to delete, or a sum to make.
    struct Change {
        enum class Kind { Set, Delete, Add } kind = Kind::Set;
        int32_t value = 0;  // Set
        int64_t delta = 0;  // Add
    };

    using DeviceValue = std::variant<int32_t, std::string>;

    void Load();
    void LoadDeviceValues();
    bool Attempt();
    void WriteChanges();
    void SetDeviceValue(std::string_view key, DeviceValue value);
    // Writes the pending device values; false, with the first failure of a run logged, when
    // the file refuses them.
    bool AttemptDeviceValues();

    std::filesystem::path path_;
    std::unique_ptr<StoreLock> lock_;
    std::unique_ptr<Database> database_;
    std::map<std::string, int32_t, std::less<>> values_;
    std::map<std::string, Change, std::less<>> pending_;
    bool cleared_ = false;  // DeleteAll() since the last save
    std::string saveError_;
    std::optional<double> nextRetry_;
    std::optional<bool> closed_;  // the answer of Close() once it ran
    std::map<std::string, DeviceValue, std::less<>> deviceValues_;
    std::map<std::string, DeviceValue, std::less<>> pendingDevice_;
    std::string deviceError_;  // why the last write of device values failed
};

}  // namespace engine
