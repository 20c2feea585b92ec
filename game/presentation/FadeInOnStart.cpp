/*
 * Fades the object's image from transparent to opaque when FadeIn runs, either called directly or
 * by the play event that Start subscribes to.
 */
#include "game/presentation/FadeInOnStart.h"

#include "game/core/GameType.h"
#include "game/core/UIEventsPublisher.h"

#include "engine/ui/Image.h"

void FadeInOnStart::Start() {
    if (listenToPlayEvent) UIEventsPublisher::OnPlayEvent.Subscribe({this, &FadeInOnStart::FadeIn});
}

void FadeInOnStart::OnDestroy() {
    // Does not ask listenToPlayEvent, which may have changed since Start; a subscription left
    // behind would point at a destroyed component.
    UIEventsPublisher::OnPlayEvent.Unsubscribe({this, &FadeInOnStart::FadeIn});
}

void FadeInOnStart::FadeIn() {
    auto* image = GetComponent<engine::Image>();
    if (!image) return;
    // Cleared before enabling, so the image does not flash up at its old alpha.
    image->SetDrawnAlpha(0);
    image->SetEnabled(true);
    image->CrossFadeAlpha(1, duration);
}

void FadeInOnStart::Reflect(engine::TypeBuilder<FadeInOnStart>& type) {
    type.Field("listenToPlayEvent", &FadeInOnStart::listenToPlayEvent)
        .Field("duration", &FadeInOnStart::duration)
        .Method("FadeIn", &FadeInOnStart::FadeIn);
}

namespace {
const Skylark::GameType<FadeInOnStart> registration("FadeInOnStart");
}  // namespace
