/*
 * Plays voices through OpenAL sources, with one device buffer for each uploaded clip. Start finds
 * or uploads the clip's buffer, takes a source from the pool and records the pair under the voice
 * id; Stop, or Update once the sound has ended, returns the source to the pool. OpenAL's current
 * context is shared by the whole process, so methods make their own context current before
 * touching a source, a buffer or the listener. Playback state and position are read from OpenAL
 * when asked for, not tracked here.
 */
#include "engine/audio/backend/OpenAlBackend.h"

#include "engine/core/Log.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>
#include <AL/efx.h>

#include <algorithm>
#include <cmath>
#include <map>

namespace engine {

// Owns the device, the context and all that is made in it. The destructor copes with a half-built
// object, so the Open functions can simply return when a step fails.
struct OpenAlBackend::Device {
    struct Voice {
        ALuint source = 0;
        std::shared_ptr<const AudioClip> clip;
    };
    struct Buffer {
        ALuint buffer = 0;
        std::shared_ptr<const AudioClip> clip;  // keeps the key's clip alive
    };

    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    LPALCRENDERSAMPLESSOFT render = nullptr;  // loopback devices only
    std::string name;
    std::vector<ALuint> sources;      // every source made
    std::vector<ALuint> freeSources;  // of those, the ones no voice holds
    // A voice stays listed after its sound ends, until Update or Stop takes its source back, so
    // being in the map does not mean it is heard.
    std::map<VoiceId, Voice> voices;
    // Keyed by address, which works only while the clip lives: were it freed, a new clip could
    // land on the same address and play the old sound.
    std::map<const AudioClip*, Buffer> buffers;
    float listenerGain = 1;
    bool reportedUploadFailure = false;

    // The order matters: a buffer cannot be deleted while a source still uses it, and a device
    // cannot be closed while it has a context. Without a context there are no sources or buffers,
    // so only the device is closed.
    ~Device() {
        if (!context) {
            if (device) alcCloseDevice(device);
            return;
        }
        MakeCurrent();
        for (auto& [id, voice] : voices)
            alSourceStop(voice.source);
        if (!sources.empty()) alDeleteSources(static_cast<ALsizei>(sources.size()), sources.data());
        for (auto& [clip, entry] : buffers)
            alDeleteBuffers(1, &entry.buffer);
        // This leaves no context current; another backend restores its own through MakeCurrent at
        // its next call.
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(context);
        alcCloseDevice(device);
    }

    // Another backend may have made its own context current since this one's last call.
    void MakeCurrent() const {
        if (alcGetCurrentContext() != context) alcMakeContextCurrent(context);
    }

    // Every voice is heard as it is, unpositioned and unattenuated.
    void SetUpListener() {
        MakeCurrent();
        alDistanceModel(AL_NONE);
        alListenerf(AL_GAIN, listenerGain);
    }

    // The device's copy of a clip loaded or played before, else of `clip`'s samples made now;
    // 0 when there are none or the device refuses them.
    ALuint BufferFor(const std::shared_ptr<const AudioClip>& clip) {
        if (auto found = buffers.find(clip.get()); found != buffers.end())
            return found->second.buffer;
        // A clip reduced to its length can play only if Load managed to upload it; if not, this
        // makes Start return false.
        if (!clip->holdsSamples()) return 0;
        ALuint buffer = Upload(*clip);
        // A refused upload is not recorded, so the next Start of a clip that holds samples tries
        // again.
        if (buffer) buffers[clip.get()] = Buffer{buffer, clip};
        return buffer;
    }

    ALuint Upload(const AudioClip& clip) {
        // Clears any error left by an earlier call, so that the check below sees only this upload.
        alGetError();
        ALuint buffer = 0;
        alGenBuffers(1, &buffer);
        const std::vector<int16_t>& pcm = clip.pcm16();
        // The size is in bytes: 1000 mono samples of 16 bits are 2000 bytes.
        alBufferData(buffer, AL_FORMAT_MONO16, pcm.data(),
                     static_cast<ALsizei>(pcm.size() * sizeof(int16_t)), clip.sampleRate());
        if (alGetError() == AL_NO_ERROR) return buffer;
        alDeleteBuffers(1, &buffer);
        // Only the first refusal is logged for each Device, which keeps a clip that fails at every
        // play from filling the log.
        if (!reportedUploadFailure)
            Log::Error("Audio: the sound device refused the clip \"" + clip.name() + "\".");
        reportedUploadFailure = true;
        return 0;
    }

    // Reuses a returned source before making a new one. Returns 0, which is never a valid source,
    // once kMaxVoices exist and all are held, or when OpenAL will make no more.
    ALuint TakeSource() {
        if (!freeSources.empty()) {
            ALuint source = freeSources.back();
            freeSources.pop_back();
            return source;
        }
        if (static_cast<int>(sources.size()) >= kMaxVoices) return 0;
        alGetError();
        ALuint source = 0;
        alGenSources(1, &source);
        if (alGetError() != AL_NO_ERROR) return 0;
        // A position of zero relative to the listener keeps the source centred. Nothing changes
        // this later, so it is set once and holds through every reuse.
        alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
        alSource3f(source, AL_POSITION, 0, 0, 0);
        sources.push_back(source);
        return source;
    }

    // The caller must also erase the voice, or two voices could end up sharing one source.
    // Stopping comes first because OpenAL does not let the buffer of a playing or paused source be
    // changed.
    void GiveBack(ALuint source) {
        alSourceStop(source);
        alSourcei(source, AL_BUFFER, 0);
        freeSources.push_back(source);
    }

    // Values are brought into the range OpenAL accepts: a gain of 1.5 becomes 1 and a pitch of -1
    // becomes 0. All three are written each time, so a reused source keeps nothing from its last
    // voice.
    static void ApplyTo(ALuint source, const VoiceSettings& settings) {
        alSourcef(source, AL_GAIN, std::clamp(settings.gain, 0.0f, 1.0f));
        alSourcef(source, AL_PITCH, std::max(settings.pitch, 0.0f));
        alSourcei(source, AL_LOOPING, settings.loop ? AL_TRUE : AL_FALSE);
    }

    const Voice* Find(VoiceId id) const {
        auto found = voices.find(id);
        return found == voices.end() ? nullptr : &found->second;
    }

    ALint StateOf(ALuint source) const {
        // If the query fails, the state stays as set here and the voice counts as over.
        ALint state = AL_STOPPED;
        alGetSourcei(source, AL_SOURCE_STATE, &state);
        return state;
    }
};

namespace {

// The game sends no voice through an effect. OpenAL Soft makes its voices up front, each sized for
// the effect sends asked for (two unless told): a megabyte of them with none used.
constexpr ALCint kNoEffectSends = 0;

void Report(std::string* failure, const std::string& text) {
    if (failure) *failure = text;
}

}  // namespace

std::unique_ptr<OpenAlBackend> OpenAlBackend::OpenDevice(const std::string& deviceName,
                                                         std::string* failure) {
    auto device = std::make_unique<Device>();
    device->device = alcOpenDevice(deviceName.empty() ? nullptr : deviceName.c_str());
    if (!device->device) {
        Report(failure, deviceName.empty()
                            ? "no sound device could be opened"
                            : "the sound device \"" + deviceName + "\" could not be opened");
        return nullptr;
    }
    // The list is pairs of attribute and value, ended by a single 0.
    const ALCint attributes[] = {ALC_MAX_AUXILIARY_SENDS, kNoEffectSends, 0};
    device->context = alcCreateContext(device->device, attributes);
    if (!device->context) {
        Report(failure, "the sound device would not start");
        return nullptr;
    }
    const ALCchar* name = alcGetString(device->device, ALC_DEVICE_SPECIFIER);
    device->name = name ? name : "sound device";
    device->SetUpListener();
    return std::unique_ptr<OpenAlBackend>(new OpenAlBackend(std::move(device)));
}

std::unique_ptr<OpenAlBackend> OpenAlBackend::OpenLoopback(int sampleRate, std::string* failure) {
    // The loopback functions belong to an extension, so they are looked up at run time, and all
    // three must be found before a device is opened.
    if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) {
        Report(failure, "OpenAL has no loopback devices (ALC_SOFT_loopback)");
        return nullptr;
    }
    auto open = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(
        alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    auto supports = reinterpret_cast<LPALCISRENDERFORMATSUPPORTEDSOFT>(
        alcGetProcAddress(nullptr, "alcIsRenderFormatSupportedSOFT"));
    auto device = std::make_unique<Device>();
    device->render = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(
        alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
    device->device = open && supports && device->render ? open(nullptr) : nullptr;
    if (!device->device) {
        Report(failure, "no loopback device could be opened");
        return nullptr;
    }
    // The format is checked before the context is made, because the context is created with
    // exactly this rate, channel layout and sample type.
    if (!supports(device->device, sampleRate, ALC_MONO_SOFT, ALC_FLOAT_SOFT)) {
        Report(failure, "the loopback device cannot mix mono float samples");
        return nullptr;
    }
    const ALCint attributes[] = {ALC_FREQUENCY,
                                 sampleRate,
                                 ALC_FORMAT_CHANNELS_SOFT,
                                 ALC_MONO_SOFT,
                                 ALC_FORMAT_TYPE_SOFT,
                                 ALC_FLOAT_SOFT,
                                 ALC_HRTF_SOFT,
                                 ALC_FALSE,
                                 ALC_MAX_AUXILIARY_SENDS,
                                 kNoEffectSends,
                                 0};
    device->context = alcCreateContext(device->device, attributes);
    if (!device->context) {
        Report(failure, "the loopback device would not start");
        return nullptr;
    }
    device->name = "loopback device";
    device->SetUpListener();
    return std::unique_ptr<OpenAlBackend>(new OpenAlBackend(std::move(device)));
}

OpenAlBackend::OpenAlBackend(std::unique_ptr<Device> device) : device_(std::move(device)) {}

// Defined here, where Device is complete, as the header only declares it and unique_ptr needs the
// full type to delete it.
OpenAlBackend::~OpenAlBackend() = default;

std::string OpenAlBackend::description() const {
    return device_->name;
}

// Uploads from the whole clip but files the buffer under the copy without samples, so Start must
// be given the returned clip to find it. If the upload fails, the copy is still returned, and
// starting it later returns false.
std::shared_ptr<const AudioClip> OpenAlBackend::Load(const AudioClip& whole) {
    auto kept = std::make_shared<const AudioClip>(whole.WithoutSamples());
    device_->MakeCurrent();
    if (ALuint buffer = device_->Upload(whole))
        device_->buffers[kept.get()] = Device::Buffer{buffer, kept};
    return kept;
}

// The id must not belong to a listed voice: overwriting the entry would lose its source without
// giving it back to the pool.
bool OpenAlBackend::Start(VoiceId id, std::shared_ptr<const AudioClip> clip,
                          const VoiceSettings& settings, double offsetSeconds) {
    // Refusing an empty clip here also keeps a zero length out of the fmod below.
    if (!clip || clip->sampleCount() == 0) return false;
    double length = clip->length();
    double offset = std::max(0.0, offsetSeconds);
    // A looping clip of 2 seconds started at 5 begins at 1; one that does not loop has nothing
    // left there and is refused.
    if (settings.loop) offset = std::fmod(offset, length);
    if (offset >= length) return false;
    device_->MakeCurrent();
    ALuint buffer = device_->BufferFor(clip);
    // The buffer is settled first, so a clip that cannot be uploaded never takes a source out of
    // the pool.
    ALuint source = buffer ? device_->TakeSource() : 0;
    if (!source) return false;
    alSourcei(source, AL_BUFFER, static_cast<ALint>(buffer));
    Device::ApplyTo(source, settings);
    // Set before playing, so that the first sample heard is already the one at the offset.
    alSourcei(source, AL_SAMPLE_OFFSET, static_cast<ALint>(offset * clip->sampleRate()));
    alSourcePlay(source);
    device_->voices[id] = Device::Voice{source, std::move(clip)};
    return true;
}

void OpenAlBackend::Apply(VoiceId id, const VoiceSettings& settings) {
    if (const Device::Voice* voice = device_->Find(id)) {
        device_->MakeCurrent();
        Device::ApplyTo(voice->source, settings);
    }
}

void OpenAlBackend::Pause(VoiceId id) {
    if (const Device::Voice* voice = device_->Find(id)) {
        device_->MakeCurrent();
        if (device_->StateOf(voice->source) == AL_PLAYING) alSourcePause(voice->source);
    }
}

void OpenAlBackend::Resume(VoiceId id) {
    if (const Device::Voice* voice = device_->Find(id)) {
        device_->MakeCurrent();
        // Only a paused source may be played here: alSourcePlay on a playing or stopped one would
        // start it again from the beginning.
        if (device_->StateOf(voice->source) == AL_PAUSED) alSourcePlay(voice->source);
    }
}

void OpenAlBackend::Stop(VoiceId id) {
    auto found = device_->voices.find(id);
    if (found == device_->voices.end()) return;
    device_->MakeCurrent();
    device_->GiveBack(found->second.source);
    device_->voices.erase(found);
}

VoiceState OpenAlBackend::State(VoiceId id) const {
    const Device::Voice* voice = device_->Find(id);
    if (!voice) return VoiceState::Stopped;
    device_->MakeCurrent();
    switch (device_->StateOf(voice->source)) {
        case AL_PLAYING:
            return VoiceState::Playing;
        case AL_PAUSED:
            return VoiceState::Paused;
        // This covers a voice that has ended but that Update has not yet collected.
        default:
            return VoiceState::Stopped;
    }
}

double OpenAlBackend::Offset(VoiceId id) const {
    const Device::Voice* voice = device_->Find(id);
    if (!voice) return 0;
    device_->MakeCurrent();
    ALint sample = 0;
    alGetSourcei(voice->source, AL_SAMPLE_OFFSET, &sample);
    // The position is in samples of the clip, so dividing by the clip's own rate gives seconds:
    // 11025 at a rate of 22050 is 0.5.
    return static_cast<double>(sample) / voice->clip->sampleRate();
}

// Asks OpenAL about each voice instead of returning the map's size, which would include ended
// voices not yet collected.
int OpenAlBackend::voiceCount() const {
    int count = 0;
    for (const auto& [id, voice] : device_->voices)
        if (State(id) != VoiceState::Stopped) ++count;
    return count;
}

void OpenAlBackend::SetListenerGain(float gain) {
    // OpenAL rejects a negative gain, so it becomes 0. There is no upper limit here, unlike the
    // gain of a voice.
    device_->listenerGain = std::max(gain, 0.0f);
    device_->MakeCurrent();
    alListenerf(AL_GAIN, device_->listenerGain);
}

float OpenAlBackend::listenerGain() const {
    return device_->listenerGain;
}

void OpenAlBackend::Update(double) {
    // The device keeps its own time; all that is left is to take back finished voices.
    device_->MakeCurrent();
    for (auto it = device_->voices.begin(); it != device_->voices.end();) {
        // Paused voices are not AL_STOPPED, so they keep their source however long they wait.
        if (device_->StateOf(it->second.source) == AL_STOPPED) {
            device_->GiveBack(it->second.source);
            it = device_->voices.erase(it);
        } else {
            ++it;
        }
    }
}

std::vector<float> OpenAlBackend::Render(int frames) {
    if (!device_->render || frames <= 0) return {};
    // The loopback context is mono, so one frame is one float.
    std::vector<float> samples(frames);
    device_->MakeCurrent();
    device_->render(device_->device, samples.data(), frames);
    return samples;
}

int OpenAlBackend::bufferCount() const {
    return static_cast<int>(device_->buffers.size());
}

}  // namespace engine
