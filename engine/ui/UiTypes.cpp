#include "engine/ui/UiTypes.h"

#include "engine/core/TypeRegistry.h"
#include "engine/ui/BackAction.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScreenFade.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "engine/ui/TouchButton.h"
#include "engine/ui/TouchStick.h"
#include "engine/ui/VirtualInputButton.h"

namespace engine {

void RegisterUiTypes(TypeRegistry& types) {
    types.Add<RectTransform>("RectTransform");
    types.Add<Canvas>("Canvas");
    types.Add<CanvasGroup>("CanvasGroup");
    types.Add<Graphic>("Graphic");
    types.Add<Image, Graphic>("Image");
    types.Add<Text, Graphic>("Text");
    types.Add<Selectable>("Selectable");
    types.Add<Button, Selectable>("Button");
    types.Add<Toggle, Selectable>("Toggle");
    types.Add<ToggleGroup>("ToggleGroup");
    types.Add<Slider, Selectable>("Slider");
    types.Add<TouchStick>("TouchStick");
    types.Add<TouchButton>("TouchButton");
    types.Add<VirtualInputButton>("VirtualInputButton");
    types.Add<ScreenFade>("ScreenFade");
    types.Add<BackAction>("BackAction");
}

}  // namespace engine
