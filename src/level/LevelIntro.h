#pragma once
// The fly-by of a scenario level: when the level's object is activated, the intro camera shows the
// level's set pieces for `delay` seconds, then hands over to the objectives and removes itself,
// so re-activating the level does not replay it.
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/core/SchemaFwd.h"
#include "platform/render/Render.h"

#include <vector>

namespace game {

class LevelIntro final : public engine::Behaviour {
public:
    static void Describe(engine::Schema<LevelIntro>& s);

    engine::Ref<engine::Camera> Cam;
    std::vector<engine::Ref<engine::GameObject>> ToEnable;  // shown only during the intro
    engine::Ref<engine::GameObject> CamDummie;
    bool DontRotate = false;  // when set, the camera starts with CamDummie's rotation
    float delay = 0;          // seconds, scaled time

    void OnEnable() override;
    void EndIt();
};

}  // namespace game
