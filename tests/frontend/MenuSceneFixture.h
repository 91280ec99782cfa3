#pragma once
// The real menu scene on a fresh store: what the menu, garage and level-selection tests stand on.
// Stored values go in before Open, which builds and starts the scene.
#include "frontend/DogSelectionManager.h"
#include "frontend/MainMenuManager.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/Core.h"
#include "platform/store/Store.h"
#include "support/GameContentFixture.h"
#include "support/QuietStderr.h"
#include "support/TempStore.h"

#include <gtest/gtest.h>

namespace game::test {

class MenuSceneFixture : public engine::test::GameContentFixture {
protected:
    void Open() {
        GameContent().Install(world);
        ASSERT_TRUE(world.LoadScene("MenuScene"));
        Frame(2);
        menu = MainMenuManager::instance;
        garage = DogSelectionManager::instance;
        ASSERT_NE(menu, nullptr);
        ASSERT_NE(garage, nullptr);
    }
    // Whether a click (or any effect) has sounded on the audio service's effect source; a world
    // without sound keeps it sounding once asked, so this tells whether anything asked.
    bool Clicked() const {
        engine::GameObject* service = world.FindWithTag("SoundManager");
        if (!service || service->GetTransform().ChildCount() == 0) return false;
        auto* effects = service->GetTransform().GetChild(0).GetGameObject().GetComponent<engine::AudioSource>();
        return effects && effects->IsPlaying();
    }
    static bool Active(const engine::Ref<engine::GameObject>& object) { return object && object->ActiveInHierarchy(); }
    // Switched on itself, whether or not the panel it is on shows now.
    static bool On(const engine::Ref<engine::GameObject>& object) { return object && object->ActiveSelf(); }

    engine::test::QuietStderr quiet;
    engine::test::TempStore prefs;
    engine::Store& store = prefs.Get();
    MainMenuManager* menu = nullptr;
    DogSelectionManager* garage = nullptr;
};

}  // namespace game::test
