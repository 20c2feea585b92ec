// The drone's input side: the command flags from the on-screen controls each frame (or from the
// eight rectangles each physics step), the heading jumps and tricks, the animation's parameters,
// the crash reset of the hub, and the rectangles drawn over the view.

#include "game/core/MainManager.h"
#include "game/drone/DrawGUI.h"
#include "game/drone/DroneMovementScript.h"

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/input/TouchControls.h"

#include <fmt/format.h>

namespace {
constexpr float kTrickTurn = 100;
}  // namespace

void DroneMovementScript::Update() {
    if (!_hub) _hub = MainManager::Instance();
    if (_hub->bInfo || _hub->bFailed) return;
    if (_hub->bReset) {
        engine::Log::Info(fmt::format("RESET: {}", wantedYRotation));
        wantedYRotation = 0;
        _hub->bReset = false;
    }
    RotationUpdateLoop_TrickRotation();
    Animations();
    ReadTouchControls();
}

void DroneMovementScript::OnGUI() {
    if (!mobile_turned_on) return;
    for (const engine::Rect* rect :
         {&wRect, &sRect, &aRect, &dRect, &iRect, &jRect, &kRect, &lRect})
        DrawGUI::DrawTexture(rect->x, rect->y, rect->width, rect->height, buttonTexture);
}

// The first two fingers on the screen, in percent from its top left; a finger lifted in this
// frame is no longer on it.
void DroneMovementScript::TouchCalculations() {
    PositionMoja = {};
    size_t stored = 0;
    for (const engine::Touch& touch : engine::Input::touches()) {
        if (stored == PositionMoja.size()) break;
        if (touch.phase == engine::TouchPhase::Ended || touch.phase == engine::TouchPhase::Canceled)
            continue;
        float fromTop = static_cast<float>(engine::Screen::height()) - touch.position.y;
        PositionMoja[stored++] = DrawGUI::Percentages(engine::Vector2{touch.position.x, fromTop});
    }
}

// A flag is set while a finger is in its rectangle (neighbours overlap, so one finger may set
// two), or while the other controls command it.
void DroneMovementScript::CheckingIfInside() {
    auto touched = [this](const engine::Rect& rect) {
        return rect.Contains(PositionMoja[0]) || rect.Contains(PositionMoja[1]);
    };
    W = touched(wRect) || _controlFlags[0];
    S = touched(sRect) || _controlFlags[1];
    A = touched(aRect) || _controlFlags[2];
    D = touched(dRect) || _controlFlags[3];
    I = touched(iRect) || _controlFlags[4];
    J = touched(jRect) || _controlFlags[5];
    K = touched(kRect) || _controlFlags[6];
    L = touched(lRect) || _controlFlags[7];
}

void DroneMovementScript::RotationUpdateLoop_TrickRotation() {
    if (engine::Input::GetButtonDown("Twirl left")) wantedYRotation -= kTrickTurn;
    if (engine::Input::GetButtonDown("Twirl right")) wantedYRotation += kTrickTurn;
}

void DroneMovementScript::Animations() {
    engine::Animator* animator = animatedObject.get();
    if (!animator) return;
    animator->SetBool("idle", idle);
    if (engine::Input::GetButtonDown("Twirl left")) StartRoutine(Twirl_left_Method());
    if (engine::Input::GetButtonDown("Twirl right")) StartRoutine(Twirl_right_Method());
    animator->SetBool("left_passage", engine::Input::GetButton("Passage left"));
    animator->SetBool("right_passage", engine::Input::GetButton("Passage right"));
}

// The stick forward and back, and turning; the buttons slide sideways, climb and sink.
void DroneMovementScript::ReadTouchControls() {
    float vertical = engine::TouchControls::GetAxis("Vertical");
    float horizontal = engine::TouchControls::GetAxis("Horizontal");
    std::array<bool, 8> flags{
        vertical > 0,
        vertical < 0,
        engine::TouchControls::GetButton("Button left"),
        engine::TouchControls::GetButton("Button right"),
        engine::TouchControls::GetButton("Button up"),
        horizontal<0, engine::TouchControls::GetButton("Button down"), horizontal> 0};
    if (mobile_turned_on) {
        _controlFlags = flags;
        return;
    }
    W = flags[0];
    S = flags[1];
    A = flags[2];
    D = flags[3];
    I = flags[4];
    J = flags[5];
    K = flags[6];
    L = flags[7];
}

engine::Routine DroneMovementScript::Twirl_left_Method() {
    return Pulse("twirl_left");
}

engine::Routine DroneMovementScript::Twirl_right_Method() {
    return Pulse("twirl_right");
}

// The parameter is up for the rest of this frame: the animator, which reads it after every
// frame's Update, sees it once.
engine::Routine DroneMovementScript::Pulse(std::string parameter) {
    if (engine::Animator* animator = animatedObject.get()) animator->SetBool(parameter, true);
    co_await engine::EndOfFrame();
    if (engine::Animator* animator = animatedObject.get()) animator->SetBool(parameter, false);
}
