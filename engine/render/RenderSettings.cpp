/*
 * Overlays the keys of a scene's settings on the default look, one field at a time. Each value is
 * decoded by its type's FieldCodec, and a FieldError is logged and leaves that field alone, so
 * loading carries on. The sun's length and the fog range are checked after their reads and put
 * back to the defaults when they fail.
 */
#include "engine/render/RenderSettings.h"

#include "engine/core/Log.h"

namespace engine {

namespace {

// Settings name no objects.
class NoReferences : public ReadContext {
public:
    GameObject* ResolveObject(const Json&) override {
        throw FieldError("a render setting cannot name an object");
    }
};

class SettingsReader {
public:
    SettingsReader(const Json& settings, const std::string& sceneName)
        : settings_(settings), sceneName_(sceneName) {}

    // Reads `key` into `value` when present; false (after an error line) when it does not fit.
    template <class T>
    bool Read(const char* key, T& value) {
        // An absent key, or settings that are not an object, count as success and leave the value
        // as it was.
        if (!settings_.is_object() || !settings_.contains(key)) return true;
        // Decoded into a copy, so a codec that throws halfway cannot leave the value partly
        // changed.
        T read = value;
        try {
            FieldCodec<T>::Read(read, settings_[key], context_);
        } catch (const FieldError& e) {
            Fail(key, e.what());
            return false;
        }
        value = read;
        return true;
    }

    void Fail(const char* key, const std::string& why) {
        Log::Error("Scene \"" + sceneName_ + "\" setting \"" + key + "\": " + why +
                   "; the default is kept.");
    }

private:
    const Json& settings_;
    const std::string& sceneName_;
    NoReferences context_;
};

}  // namespace

RenderSettings RenderSettings::FromSceneSettings(const Json& settings,
                                                 const std::string& sceneName) {
    const RenderSettings defaults;
    RenderSettings look;
    SettingsReader reader(settings, sceneName);
    reader.Read("skyTopColor", look.skyTopColor);
    reader.Read("skyHorizonColor", look.skyHorizonColor);
    if (reader.Read("sunDirection", look.sunDirection) && glm::length(look.sunDirection) < 1e-6f) {
        reader.Fail("sunDirection", "a direction cannot be zero");
        look.sunDirection = defaults.sunDirection;
    }
    reader.Read("sunColor", look.sunColor);
    reader.Read("sunIntensity", look.sunIntensity);
    reader.Read("ambientSkyColor", look.ambientSkyColor);
    reader.Read("ambientGroundColor", look.ambientGroundColor);
    reader.Read("fog", look.fog);
    reader.Read("fogColor", look.fogColor);
    bool rangeRead = reader.Read("fogStart", look.fogStart);
    // The read stands first in the && so that fogEnd is still read, and its error reported, after
    // fogStart failed.
    rangeRead = reader.Read("fogEnd", look.fogEnd) && rangeRead;
    // Both ends fall back together: a scene giving only fogStart 700 meets the default fogEnd 600,
    // so they return to 80 and 600.
    if (!rangeRead || look.fogEnd <= look.fogStart) {
        if (rangeRead) reader.Fail("fogEnd", "must be greater than fogStart");
        look.fogStart = defaults.fogStart;
        look.fogEnd = defaults.fogEnd;
    }
    return look;
}

}  // namespace engine
