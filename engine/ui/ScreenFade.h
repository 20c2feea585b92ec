#pragma once
// The colour-fade scene change: the screen fades to a colour over the first half of the
// duration, the scene is loaded, and the colour fades away over the second half. It runs in
// real time, so it works the same while the game is paused (time scale 0).
//
//     engine::ScreenFade::LoadScene("Menu", engine::Color{1, 1, 1, 1}, 0.5f);
//
// The overlay is an object of its own, "Screen Fade": a full-screen image on a canvas drawn over
// everything else, the immediate-mode GUI included (sorting order kSortingOrder). It survives
// the scene load and destroys itself once the colour has gone. While it is up it catches every
// pointer, so that nothing on the screen being left can be pressed on the way out.

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

#include <string>

namespace engine {

class ScreenFade : public Behaviour {
public:
    // Above any canvas of the game's.
    static constexpr int kSortingOrder = 32767;

    enum class Phase : int {
        FadingIn,   // towards the colour
        Loading,    // covered; the new scene comes in at the start of the next frame
        FadingOut,  // the new scene shows through
        Done,       // destroyed at the end of this frame
    };

    Color color{0, 0, 0, 1};
    float duration = 1;  // seconds of real time, both halves together
    std::string sceneName;
    int buildIndex = -1;  // used when sceneName is empty

    static void Reflect(TypeBuilder<ScreenFade>& type);

    // Starts the fade and returns its overlay (valid during this frame). With no duration the
    // scene is loaded at once as by SceneManager::LoadScene, and null is returned. While a fade
    // is already running it goes on alone: the new request is ignored (logged) and the running
    // fade is returned, so that a scene is never loaded twice over.
    static ScreenFade* LoadScene(const std::string& sceneName, Color color, float durationSeconds);
    static ScreenFade* LoadScene(int buildIndex, Color color, float durationSeconds);
    // The fade running now, or null.
    static ScreenFade* current();

    void Update() override;

    // How much of the colour covers the screen, 0..1 (the colour's own alpha on top).
    float alpha() const { return alpha_; }
    Phase phase() const { return phase_; }

private:
    static ScreenFade* Begin(const std::string& sceneName, int buildIndex, Color color,
                             float durationSeconds);
    void RequestLoad();
    void ShowAlpha();

    Phase phase_ = Phase::FadingIn;
    float elapsed_ = 0;  // real seconds into the current half
    float alpha_ = 0;
};

}  // namespace engine
