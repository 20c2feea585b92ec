/*
 * Switches listed objects, listed components and, if asked, direct children on or off together.
 * OnEnable and Update both go through CheckEnableContent, which records the current layout in
 * _phoneLayout and works out the state from it. Update compares the layout with that record, so
 * the content is touched on a change and not on every frame.
 */
#include "game/aircraft/MobileInputDependentContent.h"

#include "game/aircraft/ControlsLayout.h"
#include "game/core/GameType.h"

#include "engine/core/GameObject.h"

void MobileInputDependentContent::OnEnable() {
    // Done without comparing first: _phoneLayout starts false, so on a keyboard layout Update
    // would see no change and leave the content as the scene had it.
    CheckEnableContent();
}

void MobileInputDependentContent::Update() {
    if (ControlsLayout::IsPhoneLayout() != _phoneLayout) CheckEnableContent();
}

void MobileInputDependentContent::CheckEnableContent() {
    _phoneLayout = ControlsLayout::IsPhoneLayout();
    // Shown when both sides agree. MobileInput on a phone layout is true == true, shown;
    // StandaloneInput there is false == true, hidden; StandaloneInput on a keyboard layout is
    // false == false, shown.
    EnableContent((_inputMode == InputMode::MobileInput) == _phoneLayout);
}

void MobileInputDependentContent::EnableContent(bool enabled) {
    for (const auto& object : _content)
        if (object) object->SetActive(enabled);
    if (_childrenOfThisObject) {
        // A copy: switching a child may change the hierarchy's lists.
        std::vector<engine::Transform*> children = transform().children();
        for (engine::Transform* child : children)
            child->gameObject().SetActive(enabled);
    }
    for (const auto& component : _components)
        if (component) component->SetEnabled(enabled);
}

void MobileInputDependentContent::Reflect(engine::TypeBuilder<MobileInputDependentContent>& type) {
    type.EnumField("_inputMode", &MobileInputDependentContent::_inputMode,
                   {{"StandaloneInput", "MobileInput"}})
        .Field("_content", &MobileInputDependentContent::_content)
        .Field("_components", &MobileInputDependentContent::_components)
        .Field("_childrenOfThisObject", &MobileInputDependentContent::_childrenOfThisObject)
        .PrivateField("_phoneLayout", &MobileInputDependentContent::_phoneLayout)
        .Method("CheckEnableContent", &MobileInputDependentContent::CheckEnableContent)
        .Method("EnableContent", &MobileInputDependentContent::EnableContent);
}

namespace {
const Skylark::GameType<MobileInputDependentContent> registration("MobileInputDependentContent");
}  // namespace
