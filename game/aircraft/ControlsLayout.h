#pragma once
// Which of the two control layouts the player sees. The phone layout (touch stick or tilt, the
// BRAKE button, the phone's choices on the controls panel) shows on a phone, with
// `--platform mobile=true`, and on any machine from the moment a finger touches the screen; the
// keyboard layout (key hints, the keyboard's choices) shows otherwise. Content marked for one of
// them follows it (MobileInputDependentContent).

class ControlsLayout {
public:
    static bool IsPhoneLayout();
};
