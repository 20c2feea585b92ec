/*
 * Runs a scene change behind a coloured full-screen image, as a state machine stepped once per
 * frame. Both LoadScene overloads go through Begin, which builds the overlay object and stores the
 * request in its fields. Update then moves the phase on, asks for the load at full cover and hands
 * the resulting opacity to the image. The two halves share elapsed_, so it has to be reset between
 * them.
 */
#include "engine/ui/ScreenFade.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiTypes.h"

#include <algorithm>

namespace engine {

namespace {
// Frame times summed in floats miss a half by rounding; a hair short is the end.
constexpr float kTolerance = 1e-5f;
}  // namespace

void ScreenFade::Reflect(TypeBuilder<ScreenFade>& type) {
    type.Field("color", &ScreenFade::color)
        .Field("duration", &ScreenFade::duration)
        .Field("sceneName", &ScreenFade::sceneName)
        .Field("buildIndex", &ScreenFade::buildIndex)
        .PrivateField("_elapsed", &ScreenFade::elapsed_)
        .PrivateField("_alpha", &ScreenFade::alpha_);
}

ScreenFade* ScreenFade::LoadScene(const std::string& sceneName, Color color,
                                  float durationSeconds) {
    return Begin(sceneName, -1, color, durationSeconds);
}

ScreenFade* ScreenFade::LoadScene(int buildIndex, Color color, float durationSeconds) {
    return Begin("", buildIndex, color, durationSeconds);
}

ScreenFade* ScreenFade::current() {
    for (ScreenFade* fade : FindObjectsOfType<ScreenFade>())
        if (fade->phase_ != Phase::Done) return fade;
    return nullptr;
}

ScreenFade* ScreenFade::Begin(const std::string& sceneName, int buildIndex, Color color,
                              float durationSeconds) {
    std::string target =
        sceneName.empty() ? "build index " + std::to_string(buildIndex) : "\"" + sceneName + "\"";
    // Tested before the duration, so even a request with no duration is ignored while a fade is
    // running.
    if (ScreenFade* running = current()) {
        Log::Info("ScreenFade: a fade is already running; " + target + " is not loaded.");
        return running;
    }
    if (durationSeconds <= 0) {
        if (sceneName.empty())
            SceneManager::LoadScene(buildIndex);
        else
            SceneManager::LoadScene(sceneName);
        return nullptr;
    }
    GameObject* object = World::Current().CreateObject("Screen Fade");
    auto* canvas = object->AddComponent<Canvas>();
    canvas->scaleMode = Canvas::ScaleMode::ConstantPixelSize;
    canvas->sortingOrder = kSortingOrder;
    // Without a RectTransform the image fills its canvas: the whole screen.
    auto* overlay = object->AddComponent<Image>();
    // Starts fully transparent, so that the overlay cannot flash at full colour before the first
    // Update sets its opacity.
    overlay->color = {color.r, color.g, color.b, 0};
    auto* fade = object->AddComponent<ScreenFade>();
    fade->color = color;
    fade->duration = durationSeconds;
    fade->sceneName = sceneName;
    fade->buildIndex = buildIndex;
    // The second half runs in this same component, so the object has to outlive the scene it was
    // created in.
    DontDestroyOnLoad(object);
    return fade;
}

void ScreenFade::Update() {
    float half = std::max(duration, 0.0f) * 0.5f;
    switch (phase_) {
        case Phase::FadingIn:
            elapsed_ += Time::unscaledDeltaTime();
            // With a duration of 0.5 each half lasts 0.25 s, so 0.1 s into the first one alpha_ is
            // 0.4.
            alpha_ = half > 0 ? std::min(1.0f, elapsed_ / half) : 1.0f;
            if (elapsed_ + kTolerance >= half) {
                alpha_ = 1;
                RequestLoad();
                phase_ = Phase::Loading;
            }
            break;
        case Phase::Loading:
            // The new scene came in at the start of this frame (or failed to, and the old one
            // stays). This frame still shows the full colour: its time went on the loading.
            if (!Engine::Current().scenes().HasPendingLoad()) {
                phase_ = Phase::FadingOut;
                // Without the reset the second half would start at its end, and the colour would
                // vanish in one frame.
                elapsed_ = 0;
            }
            break;
        case Phase::FadingOut:
            elapsed_ += Time::unscaledDeltaTime();
            alpha_ = half > 0 ? std::max(0.0f, 1 - elapsed_ / half) : 0.0f;
            if (elapsed_ + kTolerance >= half) {
                alpha_ = 0;
                // Set along with the destroy request, so that current() skips this overlay at once
                // and a new fade can begin.
                phase_ = Phase::Done;
                Destroy(&gameObject());
            }
            break;
        case Phase::Done:
            break;
    }
    ShowAlpha();
}

void ScreenFade::RequestLoad() {
    if (sceneName.empty())
        SceneManager::LoadScene(buildIndex);
    else
        SceneManager::LoadScene(sceneName);
}

// The colour's own alpha scales the fade: 0.5 at an alpha_ of 0.4 draws at 0.2.
void ScreenFade::ShowAlpha() {
    if (auto* overlay = GetComponent<Image>())
        overlay->color = {color.r, color.g, color.b, Mathf::Clamp01(color.a) * alpha_};
}

namespace {
const ComponentType<ScreenFade> registration(UiTypes(), "ScreenFade");
}  // namespace

}  // namespace engine
