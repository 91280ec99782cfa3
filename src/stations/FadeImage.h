#pragma once
// The full-screen fade of the gameplay UI that the wash stations flash between the stages of a
// wash. Activating its object runs one cycle: the image's alpha climbs to 90 % by the frame time,
// falls back to 0, and the object switches itself off, ready to be activated again.
#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/SchemaFwd.h"
#include "platform/ui/Widgets.h"

namespace game {

class FadeImage final : public engine::Behaviour {
public:
    static void Describe(engine::Schema<FadeImage>& s);

    engine::Ref<engine::Image> fadeImage;
    engine::Color imagecolor{0, 0, 0, 0};  // kept for the content that sets it; the image's own colour is what fades
    bool fading = false;
    bool fadeIn = false;
    bool fadeOut = false;
    bool Started = false;

    void OnEnable() override;
    void Update() override;
    void FadingIn();
    void FadingOut();
};

}  // namespace game
