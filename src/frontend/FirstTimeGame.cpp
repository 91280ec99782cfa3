/*
 * Shows or hides the first-run hints from one stored flag, where 1 means a first run. OnEnable
 * applies it to the image, first child and ChildObject alike, and StartText checks it again before
 * starting the typing coroutine.
 */
#include "frontend/FirstTimeGame.h"

#include "progress/PrefsManager.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/Schema.h"
#include "platform/ui/Widgets.h"

#include <string>

namespace game {

void FirstTimeGame::Describe(engine::Schema<FirstTimeGame>& s) {
    s.Field("ChildObject", &FirstTimeGame::ChildObject)
        .Field("LoadingAd", &FirstTimeGame::LoadingAd)
        .Field("isTextAnimation", &FirstTimeGame::isTextAnimation)
        .Field("ticksound", &FirstTimeGame::ticksound)
        .Field("objectiveText", &FirstTimeGame::objectiveText)
        .Method("StartText", &FirstTimeGame::StartText);
}

void FirstTimeGame::OnEnable() {
    const bool firstRun = PrefsManager::GetFirstTimeGame() == 1;
    engine::GameObject& self = GetGameObject();
    if (engine::Image* image = self.GetComponent<engine::Image>()) image->enabled = firstRun;
    const engine::Transform& transform = self.GetTransform();
    if (transform.ChildCount() > 0) transform.GetChild(0).GetGameObject().SetActive(firstRun);
    engine::SetActive(ChildObject, firstRun);
    // Past the first run the interstitial caller is left as it is; nothing here switches it back
    // on.
    if (!firstRun || !LoadingAd) return;
    // Found by its registered name: the caller belongs to the ads, which this overlay only silences.
    for (engine::Behaviour* behaviour : LoadingAd->GetComponents<engine::Behaviour>()) {
        if (behaviour->TypeName() == kInterstitialCaller) behaviour->SetEnabled(false);
    }
}

void FirstTimeGame::StartText() {
    if (PrefsManager::GetFirstTimeGame() != 1 || !isTextAnimation || !objectiveText) return;
    StartRoutine(TypeStatement());
}

engine::Routine FirstTimeGame::TypeStatement() {
    // The text is copied before it is cleared, as the label itself is the source of the statement.
    const std::string statement = objectiveText->text;
    objectiveText->text.clear();
    // After one second, each letter takes at least 0.05 more, so 40 letters need about 3 seconds.
    co_await engine::WaitRealSeconds{1};
    engine::AudioSource* source = GetGameObject().GetComponent<engine::AudioSource>();
    for (const char letter : statement) {
        // The label can go away during a wait, so it is tested again before each letter.
        if (!objectiveText) co_return;
        objectiveText->text += letter;
        co_await engine::WaitRealSeconds{0.05f};
        if (source && ticksound) source->PlayOneShot(ticksound);
    }
}

}  // namespace game

ENGINE_REGISTER(game::FirstTimeGame)
