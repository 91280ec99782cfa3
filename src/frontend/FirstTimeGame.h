#pragma once
// The first-run overlay: hints (an image, its first child, one more object) that show only until
// the player has completed a level, and a typewriter that types the hint's text in real time, so it
// types over a paused game too. While it shows it keeps the interstitial off the loading panel it
// is given.
#include "platform/assets/Assets.h"
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "platform/core/SchemaFwd.h"

namespace engine {
class Text;
}

namespace game {

class FirstTimeGame final : public engine::Behaviour {
public:
    static void Describe(engine::Schema<FirstTimeGame>& s);

    engine::Ref<engine::GameObject> ChildObject;  // optional
    engine::Ref<engine::GameObject> LoadingAd;    // optional: the loading panel with the interstitial caller
    bool isTextAnimation = false;
    engine::Ref<engine::AudioClip> ticksound;
    engine::Ref<engine::Text> objectiveText;

    void OnEnable() override;
    void StartText();

    // The registered type of the loading panel's interstitial caller.
    static constexpr const char* kInterstitialCaller = "Adscaller_Vq";

private:
    engine::Routine TypeStatement();
};

}  // namespace game
