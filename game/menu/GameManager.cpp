/*
 * Swaps the model shown on the turntable, spins it each frame and keeps a coin balance in memory.
 * The first child of this object counts as the displayed model. Start sends a child already in
 * place through SelectedCharacter, the same path a later selection takes, so ItemSelected ends up
 * on the copy that Update turns. Purchase and ResetPurshase move amounts between Coins and
 * CoinsSpent and leave their sum unchanged.
 */
#include "game/menu/GameManager.h"

#include "game/core/GameType.h"
#include "game/core/MainManager.h"
#include "game/menu/ItemsManager.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Text.h"

namespace {

// Works on the squared distance, so the limit 1e-10 stands for a gap of 0.00001 units.
bool Differs(const engine::Vector3& a, const engine::Vector3& b) {
    engine::Vector3 d = a - b;
    return glm::dot(d, d) >= 1e-10f;
}

engine::GameObject* FirstChild(const engine::GameObject& object) {
    const auto& children = object.transform().children();
    return children.empty() ? nullptr : &children.front()->gameObject();
}

}  // namespace

void GameManager::Start() {
    MainManager::Instance();
    if (engine::GameObject* shown = FirstChild(gameObject())) SelectedCharacter(*shown);
}

void GameManager::Update() {
    RotateCurrentItem();
}

void GameManager::SelectedCharacter(engine::GameObject& item) {
    // Looked up before the copy joins the children. On an empty turntable a later look-up would
    // return the copy itself, and it would be destroyed below.
    engine::GameObject* previous = FirstChild(gameObject());
    engine::GameObject* copy = engine::Instantiate(item, &transform());
    // The copy is made first: at the menu's start the shown model is the copy's source.
    if (previous) {
        if (auto* data = previous->GetComponent<ItemsManager>())
            data->DestroyItem();
        else
            engine::Destroy(previous);
    }
    ItemSelected = copy;
    if (!copy) return;
    if (engine::GameObject* marker = PosInMainScreen.get()) {
        engine::Vector3 spot = marker->transform().position();
        // The pose comes first, because the bounds read below depend on where the model stands and
        // how it is turned.
        copy->transform().SetPositionAndRotation(spot, marker->transform().rotation());
        if (engine::MeshRenderer* renderer = ItemsManager::RendererOf(*copy)) {
            engine::Vector3 centre = renderer->bounds().center;
            engine::Vector3 at = copy->transform().position();
            // Shifts the pivot so that the drawn centre lands on the marker. With the marker at x
            // = 5 and the centre at 5.4, the pivot goes to 4.6.
            if (Differs(at, centre)) copy->transform().SetPosition(spot + (at - centre));
        }
    }
}

void GameManager::Purchase(int32_t amount) {
    // An amount equal to the balance is accepted and leaves 0. A larger one changes nothing, and
    // the caller is not told.
    if (Coins - amount < 0) return;
    Coins -= amount;
    CoinsSpent += amount;
}

void GameManager::ResetPurshase() {
    Coins += CoinsSpent;
    CoinsSpent = 0;
}

void GameManager::PlaySfx(const std::string& clip) {
    auto* source = GetComponent<engine::AudioSource>();
    if (!source) return;
    source->SetClip(clip);
    source->SetLoop(false);
    if (!source->isPlaying()) source->Play();
}

void GameManager::Children(int32_t state) {
    if (engine::GameObject* shown = FirstChild(gameObject())) shown->SetActive(state != 0);
}

void GameManager::ChangeToScene(const std::string& SceneName) {
    engine::SceneManager::LoadScene(SceneName);
}

void GameManager::RotateCurrentItem() {
    engine::GameObject* shown = ItemSelected.get();
    if (!TurnTable || !shown || transform().childCount() == 0) return;
    engine::MeshRenderer* renderer = ItemsManager::RendererOf(*shown);
    if (!renderer) return;
    // With Speed 10 and a frame of 0.02 s the step is 10 * 0.02 * 10 = 2 degrees.
    shown->transform().RotateAround(renderer->bounds().center, engine::Vec3::up,
                                    Speed * engine::Time::deltaTime() * 10);
}

void GameManager::Reflect(engine::TypeBuilder<GameManager>& type) {
    type.Field("Level", &GameManager::Level)
        .Field("PosInMainScreen", &GameManager::PosInMainScreen)
        .Field("Coins", &GameManager::Coins)
        .Field("CoinsSpent", &GameManager::CoinsSpent)
        .Field("ItemSelected", &GameManager::ItemSelected)
        .Field("TurnTable", &GameManager::TurnTable)
        .Field("Speed", &GameManager::Speed)
        .Field("startButton", &GameManager::startButton)
        .Field("unlockButton", &GameManager::unlockButton)
        .Field("diamondText", &GameManager::diamondText)
        .Field("myDiamondText", &GameManager::myDiamondText)
        .Field("myStarText", &GameManager::myStarText)
        .Field("mainmenu", &GameManager::mainmenu)
        .Field("sndUnlock", &GameManager::sndUnlock)
        .Field("sndLocked", &GameManager::sndLocked)
        .Field("sndStart", &GameManager::sndStart)
        .Method("Purchase", &GameManager::Purchase)
        .Method("ResetPurshase", &GameManager::ResetPurshase)
        .Method("PlaySfx", &GameManager::PlaySfx)
        .Method("Children", &GameManager::Children)
        .Method("ChangeToScene", &GameManager::ChangeToScene);
}

namespace {
// Nothing refers to this object: its constructor does the registration during static
// initialisation.
const Skylark::GameType<GameManager> registration("GameManager");
}  // namespace
