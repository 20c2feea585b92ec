/*
 * Routes every static call to one process-wide choice of store: the installed one, or else a
 * memory-only PrefsStore made on first need. Installing or uninstalling only changes a pointer; it
 * neither saves a store nor copies values between the two.
 */
#include "engine/store/Prefs.h"

#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "engine/store/PrefsStore.h"

#include <memory>

namespace engine {

namespace {

class PrefsState : public ProcessState {
  public:
    void Reset() override {
        installed = nullptr;
        memory.reset();
        warned = false;
    }
    bool IsClean() const override { return installed == nullptr; }
    // Reads through `installed`, so it may be called only while IsClean() is false.
    std::string Describe() const override {
        return "a player-data store is still installed (" + installed->path().string() + ")";
    }

    PrefsStore& Current() {
        if (installed) return *installed;
        if (!warned) {
            Log::Error("No player-data store is installed; values are kept in memory only");
            warned = true;
        }
        // Kept until Reset(), so its values are there again if an installed store is later
        // uninstalled.
        if (!memory) memory = std::make_unique<PrefsStore>();
        return *memory;
    }

    PrefsStore* installed = nullptr;
    std::unique_ptr<PrefsStore> memory;
    bool warned = false;
};

PrefsState state;

}  // namespace

void Prefs::Install(PrefsStore* store) {
    state.installed = store;
}
void Prefs::Uninstall() {
    state.installed = nullptr;
}
PrefsStore* Prefs::Installed() {
    return state.installed;
}

PrefsStore& Prefs::Current() {
    return state.Current();
}

int32_t Prefs::GetInt(std::string_view key, int32_t defaultValue) {
    return state.Current().GetInt(key, defaultValue);
}
void Prefs::SetInt(std::string_view key, int32_t value) {
    state.Current().SetInt(key, value);
}
int32_t Prefs::AddInt(std::string_view key, int64_t delta) {
    return state.Current().AddInt(key, delta);
}
bool Prefs::HasKey(std::string_view key) {
    return state.Current().HasKey(key);
}
void Prefs::DeleteKey(std::string_view key) {
    state.Current().DeleteKey(key);
}
void Prefs::DeleteAll() {
    state.Current().DeleteAll();
}
void Prefs::Save() {
    state.Current().Save();
}

// The comparison matters when stores overlap: if B was installed after A, destroying A must leave
// B installed.
void Prefs::Forget(PrefsStore* store) {
    if (state.installed == store) state.installed = nullptr;
}

}  // namespace engine
