#pragma once
// The loading panel's bar: it fills at a steady pace whatever the load is doing, so the panel
// never looks stuck. Its start-up also lets the game run again, since the panel is raised from
// paused screens (a time-up dialog's Home) and the next scene must not start frozen.
#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"
#include "platform/core/SchemaFwd.h"

namespace engine {
class Image;
}

namespace game {

class FilledLoading final : public engine::Behaviour {
public:
    static void Describe(engine::Schema<FilledLoading>& s);

    float stratpoint = 0;  // progress counted so far, 60 a second
    float endpoint = 50;   // the bar stops once the count reaches this
    engine::Ref<engine::Image> image;  // the first child's; taken each time the bar is enabled

    void Start() override;
    void OnEnable() override;
    void Update() override;
    void OnDisable() override;
};

}  // namespace game
