/*
 * Adds the game's component classes to the engine's type registry, one call per class, each under
 * a string name. The name is the class name without its namespace, so Skylark classes and global
 * ones share one flat set of names. None of the calls names a base type, unlike some of those for
 * the user interface, so no line here refers to another. Every class needs its full header above,
 * because Add is a template instantiated with the class itself.
 */
#include "game/GameTypes.h"

#include "game/aircraft/AeroplaneController.h"
#include "game/aircraft/AirplaneTouchControl.h"
#include "game/aircraft/AirplaneTrails.h"
#include "game/aircraft/AirplaneUserControl.h"
#include "game/aircraft/ControlsSetting.h"
#include "game/aircraft/DemoPilot.h"
#include "game/aircraft/KeyButton.h"
#include "game/aircraft/MobileInputDependentContent.h"
#include "game/aircraft/MobileInputUIActivator.h"
#include "game/aircraft/SaturationController.h"
#include "game/aircraft/SimplePropellerAnimator.h"
#include "game/aircraft/TiltInputCalibration.h"
#include "game/aircraft/TrailsOnTakeOff.h"
#include "game/core/MainManager.h"
#include "game/core/UIEventsPublisher.h"
#include "game/level/ActivateOnTakeOff.h"
#include "game/level/Collectible.h"
#include "game/level/CollectibleCounter.h"
#include "game/level/CrashController.h"
#include "game/level/FuelController.h"
#include "game/level/GameProgressTracker.h"
#include "game/level/LevelBroundsTracker.h"
#include "game/level/LevelCompleteController.h"
#include "game/level/LevelFailController.h"
#include "game/level/ObjectResetter.h"
#include "game/level/ParticleScaler.h"
#include "game/level/PauseButton.h"
#include "game/level/PauseController.h"
#include "game/level/PickupSphere.h"
#include "game/level/RestartLevelButton.h"
#include "game/level/RevivePermissionProvider.h"
#include "game/level/StartLevelController.h"
#include "game/level/TakeOffPublisher.h"
#include "game/presentation/BackButton.h"
#include "game/presentation/ButtonSound.h"
#include "game/presentation/CameraFollow.h"
#include "game/presentation/CrossFadeCanvasGroups.h"
#include "game/presentation/FadeInOnStart.h"
#include "game/presentation/FuelProgressBarCircle.h"
#include "game/presentation/FuelProgressBarDial.h"
#include "game/presentation/FuelProgressBarRect.h"
#include "game/presentation/MenuFadeInController.h"
#include "game/presentation/MenuFadeOutController.h"
#include "game/presentation/MusicController.h"
#include "game/presentation/SceneTransition.h"
#include "game/presentation/SelectedAircraftCamera.h"
#include "game/presentation/SfxController.h"
#include "game/presentation/SoundButton.h"
#include "game/presentation/SoundStateLabels.h"
#include "game/services/LeaderboardPanel.h"
#include "game/services/LoadFirstScene.h"
#include "game/services/RewardedVideoPanel.h"
#include "game/services/TarnAdManager.h"

#include "engine/core/TypeRegistry.h"

// GameTypes.h only forward-declares TypeRegistry, which is enough to pass a reference but not to
// call Add, hence the include of its full definition just above. A new component needs two edits
// in this source: its header and a line below.
void RegisterGameTypes(engine::TypeRegistry& types) {
    // The strings are separate literals: renaming a class in C++ leaves its registered name as it
    // was until the literal is changed too.
    types.Add<MainManager>("MainManager");
    types.Add<UIEventsPublisher>("UIEventsPublisher");
    types.Add<LoadFirstScene>("LoadFirstScene");
    types.Add<TarnAdManager>("TarnAdManager");
    // The namespace appears only in the template argument. A global class with the same short name
    // as a Skylark one would ask for the same registered name, so short names have to stay unique
    // across both.
    types.Add<Skylark::StartLevelController>("StartLevelController");
    types.Add<Skylark::TakeOffPublisher>("TakeOffPublisher");
    types.Add<Skylark::ActivateOnTakeOff>("ActivateOnTakeOff");
    types.Add<Skylark::FuelController>("FuelController");
    types.Add<Skylark::PickupSphere>("PickupSphere");
    types.Add<Skylark::RevivePermissionProvider>("RevivePermissionProvider");
    types.Add<Skylark::Collectible>("Collectible");
    types.Add<Skylark::CollectibleCounter>("CollectibleCounter");
    types.Add<Skylark::GameProgressTracker>("GameProgressTracker");
    types.Add<Skylark::LevelCompleteController>("LevelCompleteController");
    types.Add<Skylark::ParticleScaler>("ParticleScaler");
    // This class's Reflect binds its settings and running state as fields, and Immobilize and
    // Reset as methods, all by string.
    types.Add<Skylark::AeroplaneController>("AeroplaneController");
    types.Add<Skylark::AirplaneUserControl>("AirplaneUserControl");
    // This one is global although its neighbours are in Skylark; the qualifier follows the class's
    // declaration, not its place in the list.
    types.Add<CameraFollow>("CameraFollow");
    types.Add<Skylark::AirplaneTouchControl>("AirplaneTouchControl");
    types.Add<Skylark::KeyButton>("KeyButton");
    types.Add<Skylark::TiltInputCalibration>("TiltInputCalibration");
    // The next three come from the aircraft headers but are global, so the folder does not tell
    // the namespace either.
    types.Add<ControlsSetting>("ControlsSetting");
    types.Add<MobileInputUIActivator>("MobileInputUIActivator");
    types.Add<MobileInputDependentContent>("MobileInputDependentContent");
    types.Add<Skylark::PauseController>("PauseController");
    types.Add<Skylark::PauseButton>("PauseButton");
    types.Add<Skylark::RestartLevelButton>("RestartLevelButton");
    types.Add<FadeInOnStart>("FadeInOnStart");
    types.Add<CrossFadeCanvasGroups>("CrossFadeCanvasGroups");
    types.Add<BackButton>("BackButton");
    types.Add<MenuFadeInController>("MenuFadeInController");
    types.Add<MenuFadeOutController>("MenuFadeOutController");
    types.Add<SceneTransition>("SceneTransition");
    // The three fuel bar variants are separate classes, each with its own entry; a further variant
    // would need its own as well.
    types.Add<FuelProgressBarCircle>("FuelProgressBarCircle");
    types.Add<FuelProgressBarDial>("FuelProgressBarDial");
    types.Add<FuelProgressBarRect>("FuelProgressBarRect");
    types.Add<MusicController>("MusicController");
    types.Add<SfxController>("SfxController");
    types.Add<SoundButton>("SoundButton");
    types.Add<SoundStateLabels>("SoundStateLabels");
    types.Add<ButtonSound>("ButtonSound");
    types.Add<Skylark::ObjectResetter>("ObjectResetter");
    types.Add<Skylark::CrashController>("CrashController");
    // The class and its string share this spelling. Correcting one alone would leave the type
    // registered under a name that no longer matches the class.
    types.Add<Skylark::LevelBroundsTracker>("LevelBroundsTracker");
    types.Add<Skylark::LevelFailController>("LevelFailController");
    types.Add<Skylark::AirplaneTrails>("AirplaneTrails");
    types.Add<Skylark::TrailsOnTakeOff>("TrailsOnTakeOff");
    types.Add<Skylark::SimplePropellerAnimator>("SimplePropellerAnimator");
    types.Add<Skylark::SaturationController>("SaturationController");
    types.Add<RewardedVideoPanel>("RewardedVideoPanel");
    types.Add<LeaderboardPanel>("LeaderboardPanel");
    types.Add<Skylark::DemoPilot>("DemoPilot");
    // A presentation header again, but this class is in Skylark, unlike CameraFollow.
    types.Add<Skylark::SelectedAircraftCamera>("SelectedAircraftCamera");
}
