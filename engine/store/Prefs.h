#pragma once
// The player's data as the game reaches it: the store the app installed at start-up.
//
// With no store installed the values live in process memory only: reads see what was set in
// this run (or the default), writes are kept until the engine ends, and the first use writes
// one error line. Every new engine starts with no store installed: install it after making
// the engine and uninstall it before the engine ends.

#include <cstdint>
#include <string_view>

namespace engine {

class PrefsStore;

class Prefs {
  public:
    // Not owned; a store that is destroyed while installed uninstalls itself.
    static void Install(PrefsStore* store);
    static void Uninstall();
    static PrefsStore* Installed();
    // The installed store, else the one in process memory.
    static PrefsStore& Current();

    static int32_t GetInt(std::string_view key, int32_t defaultValue = 0);
    static void SetInt(std::string_view key, int32_t value);
    // Adds to the value in the store itself at the next save (see PrefsStore::AddInt), so that
    // a sum is never lost to another writer; returns the value read now.
    static int32_t AddInt(std::string_view key, int64_t delta);
    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();
    // Makes every earlier write durable (see PrefsStore::Save).
    static void Save();

    // Called by a store that is going away.
    static void Forget(PrefsStore* store);
};

}  // namespace engine
