// The level's music when the player's moves come at awkward moments: a revive while the menu
// track still fades out after Play, a second revive request over the first. Each case is a timed
// script of moves on the real frame loop (silent backend, playback in real time), then the state
// both tracks are left in.

#include "tests/game/presentation/SoundScene.h"
#include "tests/support/GameTest.h"

#include "game/core/UIEventsPublisher.h"
#include "game/level/RevivePermissionProvider.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"

#include <ostream>
#include <vector>

using engine::AudioSource;
using engine::Json;
using Skylark::RevivePermissionProvider;

namespace {

constexpr float kMenuVolume = 0.8f, kGameplayVolume = 0.6f;

enum class Move { Play, RequestRevive, GrantRevive };

struct TimedMove {
    double at;  // real seconds since the level loaded
    Move move;
};

struct TrackState {
    bool playing, paused;
    float volume;
};

struct SoundCase {
    const char* name;
    std::vector<TimedMove> moves;
    double until;  // real seconds since the level loaded
    TrackState menu, gameplay;
};

void PrintTo(const SoundCase& value, std::ostream* out) {
    *out << value.name;
}

using testing_support::Object;
using testing_support::Track;

class SoundTimingTest : public testing_support::GameTest,
                        public testing::WithParamInterface<SoundCase> {
protected:
    // Take-off comes 1 s into the level, the gameplay track half a second of game time later.
    // The revive provider is off, so that only the script grants revives.
    void LoadLevel() {
        Json objects = Json::array(
            {Object(1, "LevelScripts",
                    Json::array({{{"type", "PauseController"}},
                                 {{"type", "UIEventsPublisher"}},
                                 {{"type", "RevivePermissionProvider"}, {"enabled", false}}})),
             Object(2, "Music",
                    Json::array({{{"type", "MusicController"}, {"menu", 10}, {"gameplay", 11}}})),
             Track(10, "Menu Music", "music_menu", kMenuVolume),
             Track(11, "Gameplay Music", "music_gameplay", kGameplayVolume),
             Object(3, "Aircraft", Json::array({{{"type", "TakeOffPublisher"}}}))});
        LoadSceneText(Json{{"objects", objects}}.dump());
        Step();
    }
    void Do(Move move) {
        auto* revive = engine::FindObjectOfType<RevivePermissionProvider>(true);
        switch (move) {
            case Move::Play:
                engine::FindObjectOfType<UIEventsPublisher>()->PublishPlay();
                break;
            case Move::RequestRevive:
                revive->RequestRevive();
                break;
            case Move::GrantRevive:
                revive->GrantRevive();
                break;
        }
    }
    static AudioSource* Source(const std::string& name) {
        return engine::GameObject::Find(name)->GetComponent<AudioSource>();
    }
    static void ExpectTrack(const std::string& name, const TrackState& expected) {
        AudioSource* track = Source(name);
        EXPECT_EQ(track->isPlaying(), expected.playing) << name;
        EXPECT_EQ(track->isPaused(), expected.paused) << name;
        if (expected.volume >= 0) {
            EXPECT_NEAR(track->volume(), expected.volume, 1e-3) << name;
        }
    }
};

TEST_P(SoundTimingTest, LeavesEachTrackAsThePlayerExpects) {
    const SoundCase& run = GetParam();
    LoadLevel();
    double elapsed = 0;
    for (const TimedMove& timed : run.moves) {
        StepSeconds(timed.at - elapsed);
        elapsed = timed.at;
        Do(timed.move);
    }
    StepSeconds(run.until - elapsed);
    ExpectTrack("Menu Music", run.menu);
    ExpectTrack("Gameplay Music", run.gameplay);
    EXPECT_TRUE(log.Errors().empty());
}

constexpr TrackState kStopped{false, false, kMenuVolume};
constexpr TrackState kGameplayOn{true, false, kGameplayVolume};

INSTANTIATE_TEST_SUITE_P(
    Level, SoundTimingTest,
    testing::Values(
        // The menu fade ends at about 9.4 s whatever happens to the gameplay track meanwhile.
        SoundCase{"ReviveWhileTheMenuTrackFades",
                  {{0, Move::Play}, {3, Move::RequestRevive}, {6, Move::GrantRevive}},
                  12,
                  kStopped,
                  kGameplayOn},
        // Granted as its fade begins, the gameplay track plays on at the volume reached.
        SoundCase{"ReviveGrantedQuicklyWhileTheMenuTrackFades",
                  {{0, Move::Play}, {2, Move::RequestRevive}, {2.05, Move::GrantRevive}},
                  12,
                  kStopped,
                  {true, false, -1}},
        // A second request while the track fades: it is paused with its volume given back once.
        SoundCase{"SecondRequestWhileTheGameplayTrackFades",
                  {{0, Move::Play}, {12, Move::RequestRevive}, {12.8, Move::RequestRevive}},
                  16,
                  kStopped,
                  {false, true, kGameplayVolume}},
        SoundCase{"GrantAfterTwoOverlappingRequests",
                  {{0, Move::Play},
                   {12, Move::RequestRevive},
                   {12.8, Move::RequestRevive},
                   {16, Move::GrantRevive}},
                  17,
                  kStopped,
                  kGameplayOn}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
