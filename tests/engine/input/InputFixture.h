#pragma once
// An engine with the input module in its frame, as the app sets it up.

#include "engine/input/InputSystem.h"
#include "tests/support/EngineTest.h"

namespace testing_support {

class InputTest : public EngineTest {
  protected:
    InputTest() { engine->AddModule(input); }
    ~InputTest() override { engine->RemoveModule(input); }

    engine::InputSystem input;
};

}  // namespace testing_support
