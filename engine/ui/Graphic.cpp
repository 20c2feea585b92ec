/*
 * Works out how an element is drawn and whether it stops a pointer. The effective alpha is a
 * product of the colour's alpha, the drawn alpha and the groups' alpha; the tint's own alpha joins
 * only in DrawColor. A cross-fade is a routine that writes drawnAlpha_ each frame, and fade_ keeps
 * its id so that a new fade or a direct set can stop it first.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTypes.h"

namespace engine {

void Graphic::Reflect(TypeBuilder<Graphic>& type) {
    type.Field("color", &Graphic::color)
        .Field("raycastTarget", &Graphic::raycastTarget)
        .PrivateField("_drawnAlpha", &Graphic::drawnAlpha_);
}

void Graphic::SetDrawnAlpha(float alpha) {
    // Without this, a running fade would overwrite the new value in its next frame.
    if (isFading()) StopRoutine(fade_);
    fade_ = 0;
    drawnAlpha_ = Mathf::Clamp01(alpha);
}

void Graphic::CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale) {
    if (duration <= 0 || !gameObject().activeInHierarchy()) {
        SetDrawnAlpha(alpha);
        return;
    }
    if (isFading()) StopRoutine(fade_);
    fade_ = StartRoutine(Fade(drawnAlpha_, Mathf::Clamp01(alpha), duration, ignoreTimeScale));
}

bool Graphic::isFading() const {
    // The id stays non-zero after a fade runs out, so the engine has to be asked.
    return fade_ != 0 && Engine::HasCurrent() && Engine::Current().routines().IsRunning(fade_);
}

Routine Graphic::Fade(float from, float to, float duration, bool realTime) {
    // Frame times summed in floats miss the duration by rounding; a hair short is the end.
    constexpr float kTolerance = 1e-5f;
    float elapsed = 0;
    while (elapsed + kTolerance < duration) {
        co_await NextFrame();
        elapsed += realTime ? Time::unscaledDeltaTime() : Time::deltaTime();
        drawnAlpha_ = Mathf::Lerp(from, to, elapsed / duration);
    }
    // The last frame may overshoot: over 0.5 seconds in steps of 0.2 the ratios are 0.4, 0.8 and
    // 1.2. The exact target is set here, in that same frame.
    drawnAlpha_ = to;
}

float Graphic::EffectiveAlpha() const {
    return Mathf::Clamp01(color.a) * drawnAlpha_ * CanvasGroup::AlphaAt(gameObject());
}

Color Graphic::DrawColor() const {
    return {color.r * tint_.r, color.g * tint_.g, color.b * tint_.b, EffectiveAlpha() * tint_.a};
}

Rect Graphic::ScreenRect() const {
    return RectTransform::ScreenRectOf(gameObject());
}

Canvas* Graphic::canvas() const {
    return gameObject().GetComponentInParent<Canvas>();
}

// The rectangle comes last, as it takes a layout walk up the hierarchy that the earlier tests can
// spare.
bool Graphic::CatchesPointerAt(Vector2 point) const {
    return raycastTarget && isActiveAndEnabled() && CanvasGroup::BlocksRaycastsAt(gameObject()) &&
           ScreenRect().Contains(point);
}

namespace {
const ComponentType<Graphic> registration(UiTypes(), "Graphic");
}  // namespace

}  // namespace engine
