// The player's control choices in the store: the first run's defaults, a store written by an
// older version, the strict reading of stored values, the save at every write and the tilt
// announcements.

#include "tests/support/GameTest.h"

#include "game/aircraft/ControlsPrefs.h"

#include "engine/store/Prefs.h"
#include "engine/store/PrefsStore.h"

#include <gmock/gmock.h>

using testing::ElementsAre;

namespace {

const char* const kKeys[] = {
    ControlsPrefs::PREF_KEY_ROLL_ENABLED, ControlsPrefs::PREF_KEY_MOUSE_ENABLED,
    ControlsPrefs::PREF_KEY_TILT_ENABLED, ControlsPrefs::PREF_KEY_INVERSE_PITCH};

std::vector<bool> Flags() {
    return {ControlsPrefs::IsRollEnabled(), ControlsPrefs::IsMouseEnabled(),
            ControlsPrefs::IsTiltEnabled(), ControlsPrefs::IsInversePitch()};
}

// The stored values of the four keys, -1 for a missing one.
std::vector<int> Stored() {
    std::vector<int> values;
    for (const char* key : kKeys)
        values.push_back(engine::Prefs::HasKey(key) ? engine::Prefs::GetInt(key) : -1);
    return values;
}

// Records the tilt announcements in order.
struct TiltListener {
    std::vector<std::string> heard;
    void Enabled() { heard.push_back("enabled"); }
    void Disabled() { heard.push_back("disabled"); }
    void Listen() {
        ControlsPrefs::OnTiltEnabledEvent.Subscribe({this, &TiltListener::Enabled});
        ControlsPrefs::OnTiltDisabledEvent.Subscribe({this, &TiltListener::Disabled});
    }
    void Stop() {
        ControlsPrefs::OnTiltEnabledEvent.Unsubscribe({this, &TiltListener::Enabled});
        ControlsPrefs::OnTiltDisabledEvent.Unsubscribe({this, &TiltListener::Disabled});
    }
};

class ControlsPrefsTest : public testing_support::GameTest {
protected:
    void StoreAndRestart(const std::vector<std::pair<const char*, int>>& values) {
        for (const auto& [key, value] : values)
            engine::Prefs::SetInt(key, value);
        engine::Prefs::Save();
        Restart({});
    }
};

TEST_F(ControlsPrefsTest, FirstRunChoosesClassicTouchControlsAndStoresThem) {
    EXPECT_THAT(Stored(), ElementsAre(-1, -1, -1, -1));
    EXPECT_THAT(Flags(), ElementsAre(true, false, false, false));
    EXPECT_THAT(Stored(), ElementsAre(1, 0, 0, 0));
    EXPECT_FALSE(engine::Prefs::Installed()->hasUnsavedChanges());
}

TEST_F(ControlsPrefsTest, OnlyTheRollKeySaysWhetherAnythingWasStored) {
    struct Case {
        std::vector<std::pair<const char*, int>> stored;
        std::vector<bool> flags;
        std::vector<int> written;
    };
    const Case cases[] = {
        // An older store with the roll choice only: the others read false and are written.
        {{{ControlsPrefs::PREF_KEY_ROLL_ENABLED, 0}}, {false, false, false, false}, {0, 0, 0, 0}},
        {{{ControlsPrefs::PREF_KEY_ROLL_ENABLED, 1}}, {true, false, false, false}, {1, 0, 0, 0}},
        // Without the roll key the others are ignored and the defaults written over them.
        {{{ControlsPrefs::PREF_KEY_TILT_ENABLED, 1}, {ControlsPrefs::PREF_KEY_INVERSE_PITCH, 1}},
         {true, false, false, false},
         {1, 0, 0, 0}},
        // Only a stored 1 is true.
        {{{ControlsPrefs::PREF_KEY_ROLL_ENABLED, 2},
          {ControlsPrefs::PREF_KEY_MOUSE_ENABLED, 1},
          {ControlsPrefs::PREF_KEY_TILT_ENABLED, -1},
          {ControlsPrefs::PREF_KEY_INVERSE_PITCH, 1}},
         {false, true, false, true},
         {0, 1, 0, 1}},
    };
    for (const Case& c : cases) {
        engine::Prefs::DeleteAll();
        StoreAndRestart(c.stored);
        EXPECT_EQ(Flags(), c.flags);
        EXPECT_EQ(Stored(), c.written);
        EXPECT_FALSE(engine::Prefs::Installed()->hasUnsavedChanges());
    }
}

TEST_F(ControlsPrefsTest, EveryWriteIsSavedAtOnceAndKeptForTheNextRun) {
    ControlsPrefs::SetMouseEnabled(true);
    EXPECT_FALSE(engine::Prefs::Installed()->hasUnsavedChanges());
    ControlsPrefs::SetTiltEnabled(true);
    ControlsPrefs::SetInversePitch(true);
    ControlsPrefs::SetRollEnabled(false);
    EXPECT_FALSE(engine::Prefs::Installed()->hasUnsavedChanges());
    Restart({});
    EXPECT_THAT(Flags(), ElementsAre(false, true, true, true));
}

TEST_F(ControlsPrefsTest, EachTiltWriteAnnouncesItsValueOnceAlsoWhenUnchanged) {
    EXPECT_FALSE(ControlsPrefs::IsTiltEnabled());
    TiltListener listener;
    listener.Listen();
    ControlsPrefs::SetTiltEnabled(true);
    EXPECT_THAT(listener.heard, ElementsAre("enabled"));
    ControlsPrefs::SetTiltEnabled(true);
    ControlsPrefs::SetTiltEnabled(false);
    ControlsPrefs::SetTiltEnabled(false);
    EXPECT_THAT(listener.heard, ElementsAre("enabled", "enabled", "disabled", "disabled"));
    // The other choices announce nothing.
    ControlsPrefs::SetRollEnabled(false);
    ControlsPrefs::SetMouseEnabled(true);
    ControlsPrefs::SetInversePitch(true);
    EXPECT_EQ(listener.heard.size(), 4u);
    listener.Stop();
}

TEST_F(ControlsPrefsTest, LoadingAnnouncesNothingEvenToAnEarlySubscriber) {
    StoreAndRestart({{ControlsPrefs::PREF_KEY_ROLL_ENABLED, 1}, {ControlsPrefs::PREF_KEY_TILT_ENABLED, 1}});
    TiltListener listener;
    listener.Listen();  // before anything has been read
    EXPECT_TRUE(ControlsPrefs::IsTiltEnabled());
    EXPECT_TRUE(listener.heard.empty());
    listener.Stop();
}

}  // namespace
