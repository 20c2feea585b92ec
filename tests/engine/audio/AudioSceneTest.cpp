// Audio sources as scenes write them, their methods called by name, and sources that run with
// no audio system at all.

#include "tests/engine/audio/AudioTest.h"

#include "engine/core/SceneManager.h"
#include "engine/core/TypeRegistry.h"

using namespace audio_testing;

namespace {

// Checks audio sources from three sides: as scene files describe them, as the type registry calls
// them, and as they behave when the audio system is absent or replaced. The first fixture writes
// JSON to a temporary file and loads it into an engine with a silent backend. The second starts
// with no audio system, and its tests install or remove one themselves.
class AudioSceneTest : public AudioTest {
protected:
    void LoadSceneText(const std::string& json) {
        engine->scenes().LoadFileNow(WriteFile("scene.json", json));
    }
};

// Only Music starts on waking, hence the single voice. SoundFX leaves out volume, pitch and loop,
// so its checks pin the defaults: 1, 1 and false.
TEST_F(AudioSceneTest, ScenesSetEveryFieldAndPlayOnAwakeStartsTheClip) {
    LoadSceneText(R"({"objects": [
        {"id": 1, "name": "Music",
         "components": [{"type": "AudioSource", "clip": "second", "volume": 0.4, "pitch": 1.5,
                         "loop": true, "playOnAwake": true}]},
        {"id": 2, "name": "SoundFX",
         "components": [{"type": "AudioSource", "clip": "blip", "playOnAwake": false}]},
        {"id": 3, "name": "Camera", "components": [{"type": "AudioListener"}]}
      ]})");
    auto* music = GameObject::Find("Music")->GetComponent<AudioSource>();
    EXPECT_EQ(music->clip(), "second");
    EXPECT_FLOAT_EQ(music->volume(), 0.4f);
    EXPECT_FLOAT_EQ(music->pitch(), 1.5f);
    EXPECT_TRUE(music->loop());
    EXPECT_TRUE(music->isPlaying());
    EXPECT_EQ(silent->voiceCount(), 1);

    auto* effects = GameObject::Find("SoundFX")->GetComponent<AudioSource>();
    EXPECT_FALSE(effects->isPlaying());
    EXPECT_EQ(effects->volume(), 1.0f);
    EXPECT_EQ(effects->pitch(), 1.0f);
    EXPECT_FALSE(effects->loop());
    EXPECT_TRUE(log.Errors().empty());
}

// With playOnAwake off nothing tries to play the clip, so the error comes from loading alone. The
// whole list is compared, so a second report would fail too.
TEST_F(AudioSceneTest, AClipNameThatDoesNotExistIsReportedWhenTheSceneLoads) {
    LoadSceneText(R"({"objects": [
        {"id": 1, "name": "Horn",
         "components": [{"type": "AudioSource", "clip": "hooter", "playOnAwake": false}]}]})");
    EXPECT_EQ(log.Errors(),
              std::vector<std::string>{
                  "AudioSource on \"Horn\": there is no audio clip named \"hooter\"."});
}

// Volume 5 comes down to 1 and pitch 9 to 3, the upper ends of their ranges.
TEST_F(AudioSceneTest, OutOfRangeSceneValuesAreClampedWhenTheSourceWakes) {
    LoadSceneText(R"({"objects": [
        {"id": 1, "name": "Loud",
         "components": [{"type": "AudioSource", "clip": "second", "volume": 5, "pitch": 9}]}]})");
    auto* loud = GameObject::Find("Loud")->GetComponent<AudioSource>();
    EXPECT_EQ(loud->volume(), 1.0f);
    EXPECT_EQ(loud->pitch(), 3.0f);
}

TEST_F(AudioSceneTest, PlaybackMethodsAreBoundByName) {
    const TypeInfo* type = engine->types().Find("AudioSource");
    ASSERT_NE(type, nullptr);
    AudioSource* source = Source("second");
    // The assertion inside the lambda leaves only the lambda, so after an unknown method name the
    // test carries on with the calls below.
    auto call = [&](const char* method, MethodArgument argument = {}) {
        const MethodInfo* info = type->FindMethod(method);
        ASSERT_NE(info, nullptr) << method;
        info->Call(*source, argument);
    };
    call("Play");
    EXPECT_TRUE(source->isPlaying());
    call("Pause");
    EXPECT_TRUE(source->isPaused());
    call("UnPause");
    EXPECT_TRUE(source->isPlaying());
    call("PlayOneShot", std::string("blip"));
    EXPECT_EQ(source->oneShotCount(), 1);
    // Stop ends the one-shots along with the main clip, which is why the count falls from 1 to 0.
    call("Stop");
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(source->oneShotCount(), 0);
}

// The game's scenes and components may run where nobody made an audio system.
class NoAudioSystemTest : public AudioTestBase {
protected:
    // The clip library works without an audio system, so the clip can be added here while `audio`
    // stays null.
    NoAudioSystemTest() { ClipLibrary::Add(ToneClip("second", 1.0)); }
};

TEST_F(NoAudioSystemTest, SourcesKeepTheirStateAndNothingAdvances) {
    ASSERT_EQ(AudioSystem::Current(), nullptr);
    AudioSource* source = Source("second");
    source->Play();
    source->PlayOneShot("second");
    // Three seconds is well past the end of the one-second clip, yet the source still counts as
    // playing at time 0, because no backend times it.
    StepSeconds(3);
    EXPECT_TRUE(source->isPlaying()) << "what it was asked, kept";
    EXPECT_EQ(source->time(), 0.0f);
    source->Pause();
    EXPECT_TRUE(source->isPaused());
    source->UnPause();
    EXPECT_TRUE(source->isPlaying());
    source->Stop();
    EXPECT_FALSE(source->isPlaying());
    source->SetVolume(0.5f);
    AudioListener::SetVolume(0);
    EXPECT_EQ(AudioListener::volume(), 0.0f);
    EXPECT_TRUE(log.Errors().empty());
}

TEST_F(NoAudioSystemTest, SourcesOutliveTheAudioSystemThatPlayedThem) {
    Install(AudioSystem::MakeNull());
    // The clip loops, so it cannot run out by itself before the system goes.
    AudioSource* source = Source("second", true);
    source->Play();
    Step(3);
    // The engine was given a reference to the module, so the module is taken out before it is
    // destroyed. The source then holds a voice of a system that is gone, and the next three calls
    // must cope with that.
    engine->RemoveModule(*audio);
    audio.reset();
    source->Pause();
    source->UnPause();
    source->SetPitch(2);
    Step(3);

    Install(AudioSystem::MakeNull());  // a new system knows nothing of the old voices
    Step();
    EXPECT_FALSE(source->isPlaying());
    source->Play();
    EXPECT_TRUE(source->isPlaying());
    // One voice, from the new Play alone: the old playback was not carried over.
    EXPECT_EQ(audio->backend().voiceCount(), 1);
}

}  // namespace
