#pragma once
// The player's data: integer values under string keys, kept in a database file.
//
// Reads and writes go to a cache in memory, so a value set is read back at once. Save() writes
// every change since the last save in one transaction and returns once it is on the disk; a
// process killed before that loses only the unsaved changes, never what an earlier Save()
// wrote. Closing the store (its destructor) saves.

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
class Statement;

class PrefsStore {
public:
    // A store kept in process memory only: Save() keeps nothing past the process.
    PrefsStore();
    // The store in `path`, its folders created. A damaged file is moved aside and the store
    // starts empty (one error line). Throws StoreError naming the path when the file cannot
    // be created or opened.
    explicit PrefsStore(const std::filesystem::path& path);
    ~PrefsStore();
    PrefsStore(const PrefsStore&) = delete;
    PrefsStore& operator=(const PrefsStore&) = delete;

    int32_t GetInt(std::string_view key, int32_t defaultValue = 0) const;
    void SetInt(std::string_view key, int32_t value);
    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();

    // Makes every earlier change durable at once. On failure the error is logged, the file
    // keeps its last saved state, and the changes stay pending for the next Save(); returns
    // whether they were written.
    bool Save();

    // --- Values the device's own services keep (the consent form's answer) ---
    // Apart from the player's keys: DeleteAll() leaves them, and each is on the disk when its
    // Set returns (a failed write is logged and the value kept for this run). A value of the
    // other kind reads as the default.
    int32_t GetDeviceInt(std::string_view key, int32_t defaultValue = 0) const;
    std::string GetDeviceString(std::string_view key, std::string_view defaultValue = {}) const;
    void SetDeviceInt(std::string_view key, int32_t value);
    void SetDeviceString(std::string_view key, std::string_view value);

    bool hasUnsavedChanges() const { return cleared_ || !pending_.empty(); }
    // Empty for a store in memory.
    const std::filesystem::path& path() const { return path_; }

private:
    using DeviceValue = std::variant<int32_t, std::string>;

    void Load();
    void LoadDeviceValues();
    void WriteChanges();
    void SetDeviceValue(std::string_view key, DeviceValue value);

    std::filesystem::path path_;
    std::unique_ptr<Database> database_;
    std::map<std::string, int32_t, std::less<>> values_;
    // Changes since the last save: a value to write, or nothing for a key deleted.
    std::map<std::string, std::optional<int32_t>, std::less<>> pending_;
    bool cleared_ = false;  // DeleteAll() since the last save
    std::map<std::string, DeviceValue, std::less<>> deviceValues_;
};

}  // namespace engine
