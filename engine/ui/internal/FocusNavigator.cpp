#include "engine/ui/internal/FocusNavigator.h"

#include "engine/core/GameObject.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/BackAction.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/internal/UiDrawList.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Below this the control, or the screen it is on, counts as faded out.
constexpr float kMinAlpha = 0.05f;
// Canvas units the ring stands out from the control on each side.
constexpr float kFramePadding = 5;
const Color kFrameColor{1.0f, 0.82f, 0.25f, 1};

struct DirectionKeys {
    KeyCode arrow;
    KeyCode pad;
};
// In MoveDirection order.
constexpr std::array<DirectionKeys, 4> kDirectionKeys{{
    {KeyCode::LeftArrow, KeyCode::PadLeft},
    {KeyCode::RightArrow, KeyCode::PadRight},
    {KeyCode::UpArrow, KeyCode::PadUp},
    {KeyCode::DownArrow, KeyCode::PadDown},
}};

Vector2 Unit(MoveDirection direction) {
    switch (direction) {
        case MoveDirection::Left:
            return {-1, 0};
        case MoveDirection::Right:
            return {1, 0};
        case MoveDirection::Up:
            return {0, 1};
        case MoveDirection::Down:
            break;
    }
    return {0, -1};
}

bool IsHorizontal(MoveDirection direction) {
    return direction == MoveDirection::Left || direction == MoveDirection::Right;
}

Selectable* ExplicitTarget(const Selectable& from, MoveDirection direction) {
    switch (direction) {
        case MoveDirection::Left:
            return from.selectOnLeft.get();
        case MoveDirection::Right:
            return from.selectOnRight.get();
        case MoveDirection::Up:
            return from.selectOnUp.get();
        case MoveDirection::Down:
            break;
    }
    return from.selectOnDown.get();
}

// Whether the arrow `direction` means anything on this control.
bool UsesDirection(const Selectable& selectable, MoveDirection direction) {
    switch (selectable.navigation) {
        case Selectable::Navigation::Automatic:
            return true;
        case Selectable::Navigation::Horizontal:
            return IsHorizontal(direction);
        case Selectable::Navigation::Vertical:
            return !IsHorizontal(direction);
        case Selectable::Navigation::Explicit:
            return ExplicitTarget(selectable, direction) != nullptr;
        case Selectable::Navigation::None:
            break;
    }
    return false;
}

// How many steps a held arrow has given after being held `seconds`.
int StepsAfter(float seconds) {
    if (seconds < FocusNavigator::kRepeatDelay) return 0;
    return 1 + static_cast<int>((seconds - FocusNavigator::kRepeatDelay) /
                                FocusNavigator::kRepeatInterval);
}

int Depth(const Transform& transform) {
    int depth = 0;
    for (const Transform* at = transform.parent(); at; at = at->parent())
        ++depth;
    return depth;
}

// The index in `graphics` (back to front) of the topmost one that catches a pointer at
// `point`, or -1.
int TopmostAt(const std::vector<Graphic*>& graphics, Vector2 point) {
    for (int i = static_cast<int>(graphics.size()) - 1; i >= 0; --i)
        if (graphics[i]->CatchesPointerAt(point)) return i;
    return -1;
}

bool OnScreen(Vector2 point) {
    return point.x >= 0 && point.y >= 0 && point.x < Screen::width() && point.y < Screen::height();
}

}  // namespace

// The controls that can take the focus now, in Tab order, and the graphics they were found
// with.
struct FocusNavigator::Candidates {
    std::vector<Graphic*> graphics;
    std::vector<Selectable*> controls;

    bool Contains(const Selectable* selectable) const {
        return std::find(controls.begin(), controls.end(), selectable) != controls.end();
    }
};

// --- Reading the keys ---

void FocusNavigator::Poll(InputSystem& input, float realSeconds) {
    KeepFocusReachable();
    const InputSystem::State& state = input.state();
    auto down = [&state](KeyCode key) { return state.down[static_cast<int>(key)]; };
    auto held = [&state](KeyCode key) { return state.held[static_cast<int>(key)]; };

    // Going back: each key a back action listens to.
    for (BackAction* action : BackAction::AllEnabled())
        for (KeyCode key : action->keys)
            if (down(key) && Back(key)) input.ConsumeKeyDown(key);

    if (down(KeyCode::Return) || down(KeyCode::PadA)) {
        if (Submit()) {
            input.ConsumeKeyDown(KeyCode::Return);
            input.ConsumeKeyDown(KeyCode::PadA);
        }
    }
    if (down(KeyCode::Tab) && Tab(held(KeyCode::LeftShift) || held(KeyCode::RightShift)))
        input.ConsumeKeyDown(KeyCode::Tab);

    const float stickX = state.sticks[static_cast<int>(StickAxis::LeftX) - 1];
    const float stickY = state.sticks[static_cast<int>(StickAxis::LeftY) - 1];
    const std::array<bool, 4> stick{stickX<-kStickThreshold, stickX> kStickThreshold,
                                    stickY > kStickThreshold, stickY < -kStickThreshold};
    bool anyArrow = std::any_of(kDirectionKeys.begin(), kDirectionKeys.end(),
                                [&](const DirectionKeys& keys) { return held(keys.arrow); });
    const bool arrowsToGame = anyArrow && ArrowsLeftToGame();
    for (size_t i = 0; i < kDirectionKeys.size(); ++i) {
        const DirectionKeys& keys = kDirectionKeys[i];
        bool arrowDown = down(keys.arrow) && !arrowsToGame;
        bool arrowHeld = held(keys.arrow) && !arrowsToGame;
        bool pressed = arrowDown || down(keys.pad) || (stick[i] && heldFor_[i] < 0);
        bool stillHeld = arrowHeld || held(keys.pad) || stick[i];
        bool step = pressed;
        if (pressed) {
            heldFor_[i] = stillHeld ? 0.0f : -1.0f;
        } else if (stillHeld && heldFor_[i] >= 0) {
            float before = heldFor_[i];
            heldFor_[i] += realSeconds;
            step = StepsAfter(heldFor_[i]) > StepsAfter(before);
        } else {
            heldFor_[i] = -1;
        }
        if (step && Move(static_cast<MoveDirection>(i)) && pressed) {
            if (!arrowsToGame) input.ConsumeKeyDown(keys.arrow);
            input.ConsumeKeyDown(keys.pad);
        }
    }
    ShowFrame();
}

void FocusNavigator::PointerPressed() {
    visible_ = false;
    ShowFrame();
}

// --- What the keys do ---

void FocusNavigator::Select(Selectable* selectable) {
    selected_ = selectable;
    visible_ = selectable != nullptr;
    ShowFrame();
}

bool FocusNavigator::Move(MoveDirection direction) {
    Candidates candidates = Gather();
    if (!visible_ || !candidates.Contains(selected_.get())) return Reveal(candidates, &direction);
    Selectable& from = *selected_;
    if (from.OnMove(direction)) return true;
    Selectable* next = Neighbour(from, direction, candidates);
    if (!next) return false;
    selected_ = next;
    return true;
}

bool FocusNavigator::Tab(bool backwards) {
    Candidates candidates = Gather();
    if (!visible_ || !candidates.Contains(selected_.get())) return Reveal(candidates, nullptr);
    const auto& controls = candidates.controls;
    auto at = std::find(controls.begin(), controls.end(), selected_.get()) - controls.begin();
    auto count = static_cast<ptrdiff_t>(controls.size());
    selected_ = controls[static_cast<size_t>((at + (backwards ? count - 1 : 1)) % count)];
    return true;
}

bool FocusNavigator::Submit() {
    Candidates candidates = Gather();
    if (!visible_ || !candidates.Contains(selected_.get())) return Reveal(candidates, nullptr);
    selected_->OnSubmit();
    return true;
}

bool FocusNavigator::Back(KeyCode key) {
    BackAction* action = FrontBackAction(key, GraphicsInDrawOrder());
    if (!action) return false;
    action->GoBack();
    return true;
}

// --- Helpers ---

FocusNavigator::Candidates FocusNavigator::Gather() const {
    Candidates candidates;
    std::vector<Selectable*> enabled = Selectable::AllEnabled();
    std::erase_if(enabled, [](const Selectable* selectable) {
        return selectable->navigation == Selectable::Navigation::None ||
               !selectable->IsInteractable() ||
               CanvasGroup::AlphaAt(selectable->gameObject()) < kMinAlpha;
    });
    if (enabled.empty()) return candidates;
    candidates.graphics = GraphicsInDrawOrder();
    for (Selectable* selectable : enabled)
        if (Reachable(*selectable, candidates.graphics)) candidates.controls.push_back(selectable);
    // Tab order: the screen's numbers, then reading order.
    std::stable_sort(candidates.controls.begin(), candidates.controls.end(),
                     [](const Selectable* a, const Selectable* b) {
                         if (a->navigationOrder != b->navigationOrder)
                             return a->navigationOrder < b->navigationOrder;
                         Rect ra = RectTransform::ScreenRectOf(a->gameObject());
                         Rect rb = RectTransform::ScreenRectOf(b->gameObject());
                         float topA = std::round(ra.y + ra.height),
                               topB = std::round(rb.y + rb.height);
                         if (topA != topB) return topA > topB;
                         return ra.x < rb.x;
                     });
    return candidates;
}

bool FocusNavigator::Reachable(const Selectable& selectable,
                               const std::vector<Graphic*>& graphics) const {
    Graphic* shown = selectable.graphic();
    if (!shown || !shown->isActiveAndEnabled() || shown->drawnAlpha() < kMinAlpha) return false;
    Rect rect = RectTransform::ScreenRectOf(selectable.gameObject());
    if (rect.width <= 0 || rect.height <= 0 || !OnScreen(rect.center())) return false;
    int top = TopmostAt(graphics, rect.center());
    return top >= 0 &&
           graphics[static_cast<size_t>(top)]->transform().IsChildOf(selectable.transform());
}

bool FocusNavigator::Reveal(const Candidates& candidates, const MoveDirection* direction) {
    if (candidates.controls.empty()) return false;
    Selectable* target =
        candidates.Contains(selected_.get()) ? selected_.get() : candidates.controls.front();
    if (direction && !UsesDirection(*target, *direction)) return false;
    selected_ = target;
    visible_ = true;
    return true;
}

bool FocusNavigator::ArrowsLeftToGame() const {
    Candidates candidates = Gather();
    if (candidates.controls.empty()) return false;
    const Selectable* target =
        candidates.Contains(selected_.get()) ? selected_.get() : candidates.controls.front();
    return !target->keyboardArrows;
}

Selectable* FocusNavigator::Neighbour(const Selectable& from, MoveDirection direction,
                                      const Candidates& candidates) const {
    if (!UsesDirection(from, direction)) return nullptr;
    if (from.navigation == Selectable::Navigation::Explicit) {
        Selectable* target = ExplicitTarget(from, direction);
        return candidates.Contains(target) ? target : nullptr;
    }
    // The nearest control that way, counting a distance to the side twice: from a button, the
    // one straight below comes before one nearer but off to the side. Controls beside this one
    // (ahead by less than a quarter of how far they are to the side) are not that way.
    Vector2 way = Unit(direction);
    Vector2 start = RectTransform::ScreenRectOf(from.gameObject()).center();
    Selectable* best = nullptr;
    float bestCost = 0;
    for (Selectable* candidate : candidates.controls) {
        if (candidate == &from) continue;
        Vector2 offset = RectTransform::ScreenRectOf(candidate->gameObject()).center() - start;
        float ahead = glm::dot(offset, way);
        float aside = std::fabs(glm::dot(offset, Vector2(-way.y, way.x)));
        if (ahead <= 0 || ahead < 0.25f * aside) continue;
        float cost = ahead + 2 * aside;
        if (!best || cost < bestCost) {
            bestCost = cost;
            best = candidate;
        }
    }
    return best;
}

BackAction* FocusNavigator::FrontBackAction(KeyCode key,
                                            const std::vector<Graphic*>& graphics) const {
    // The screen whose middle shows the frontmost graphic of its own wins; one with nothing
    // at its middle is not covered either, and then the canvas's order and the inner of two
    // screens decide.
    struct Rank {
        int top, order, depth;
        auto operator<=>(const Rank&) const = default;
    };
    BackAction* front = nullptr;
    Rank frontRank{};
    for (BackAction* action : BackAction::AllEnabled()) {
        const GameObject& object = action->gameObject();
        if (!action->ListensTo(key) || !CanvasGroup::InteractableAt(object) ||
            CanvasGroup::AlphaAt(object) < kMinAlpha)
            continue;
        int top = TopmostAt(graphics, RectTransform::ScreenRectOf(object).center());
        if (top >= 0 &&
            !graphics[static_cast<size_t>(top)]->transform().IsChildOf(action->transform()))
            continue;  // under another screen
        const Canvas* canvas = object.GetComponentInParent<Canvas>();
        Rank rank{top, canvas ? canvas->sortingOrder : 0, Depth(action->transform())};
        if (!front || rank > frontRank) {
            front = action;
            frontRank = rank;
        }
    }
    return front;
}

// A focused control that goes away (its screen closed) hands the focus to the first control of
// what is in front now, while the player is using the keys.
void FocusNavigator::KeepFocusReachable() {
    if (!visible_) return;
    Candidates candidates = Gather();
    if (candidates.Contains(selected_.get())) return;
    selected_ = candidates.controls.empty() ? nullptr : candidates.controls.front();
}

// The ring about the focused control: an outline drawn as its last child, so that it is drawn
// over the control, faded with its screen, and under any screen in front of it.
void FocusNavigator::ShowFrame() {
    Selectable* focused = visible_ ? selected_.get() : nullptr;
    GameObject* frame = frame_.get();
    if (frame && frame->IsDestroyRequested()) frame = nullptr;
    if (!focused) {
        if (frame) frame->SetActive(false);
        return;
    }
    if (!frame) {
        frame = GameObject::Create("Focus Frame");
        auto* layout = frame->AddComponent<RectTransform>();
        layout->anchorMin = {0, 0};
        layout->anchorMax = {1, 1};
        layout->sizeDelta = {2 * kFramePadding, 2 * kFramePadding};
        auto* ring = frame->AddComponent<Image>();
        ring->sprite = "outline";
        ring->color = kFrameColor;
        ring->raycastTarget = false;
        frame_ = frame;
    }
    GameObject& owner = focused->gameObject();
    if (frame->parent() != &owner) frame->SetParent(&owner, false);
    frame->transform().SetSiblingIndex(owner.transform().childCount() - 1);
    frame->SetActive(true);
}

}  // namespace engine
