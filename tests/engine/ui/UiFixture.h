#pragma once
// An engine with input and pointer routing in its frame and the UI types registered, on an
// 800 x 600 screen, with helpers to build widgets and to press on the screen.

#include "engine/input/InputSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTypes.h"
#include "tests/support/EngineTest.h"

namespace testing_support {

class UiTest : public EngineTest {
  protected:
    UiTest() {
        engine::RegisterUiTypes(engine->types());
        engine->AddModule(input);
        engine->AddModule(events);
        input.SetScreenSize(800, 600);
    }
    ~UiTest() override {
        engine->RemoveModule(events);
        engine->RemoveModule(input);
    }

    // A canvas of one unit per pixel.
    engine::GameObject* MakeCanvas(int sortingOrder = 0) {
        engine::GameObject* object = Create("Canvas");
        auto* canvas = object->AddComponent<engine::Canvas>();
        canvas->scaleMode = engine::Canvas::ScaleMode::ConstantPixelSize;
        canvas->sortingOrder = sortingOrder;
        return object;
    }

    // An element with its lower-left corner at (x, y) of its parent, anchored there.
    template <class T = engine::Image>
    T* MakeWidget(engine::GameObject* parent, const char* name, engine::Rect rect) {
        engine::GameObject* object = Create(name);
        object->SetParent(parent, false);
        auto* layout = object->AddComponent<engine::RectTransform>();
        layout->anchorMin = layout->anchorMax = {0, 0};
        layout->pivot = {0, 0};
        layout->anchoredPosition = {rect.x, rect.y};
        layout->sizeDelta = {rect.width, rect.height};
        return object->AddComponent<T>();
    }

    // A finger (the touch id) pressed and lifted at a point, one frame each.
    void Tap(float x, float y, int finger = 0) {
        input.TouchDown(finger, x, y);
        Step();
        input.TouchUp(finger, x, y);
        Step();
    }

    engine::InputSystem input;
    engine::EventSystem events;
};

}  // namespace testing_support
