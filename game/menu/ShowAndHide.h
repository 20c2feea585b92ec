#pragma once
// A menu button's change of screen: shows some objects and hides others (the garage's way back
// from the level map to the carousel, whose objects are not all interface). With applyOnStart
// it does so once when the scene starts (a headset's scene hiding the on-screen controls).

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"

#include <vector>

class ShowAndHide : public engine::Behaviour {
public:
    std::vector<engine::Ref<engine::GameObject>> show;
    std::vector<engine::Ref<engine::GameObject>> hide;
    bool applyOnStart = false;

    void Start() override;

    // Hides first, then shows: an object in both lists ends shown.
    void Apply();

    static void Reflect(engine::TypeBuilder<ShowAndHide>& type);
};
