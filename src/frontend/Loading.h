#pragma once
// The loading screen's registration: the panel publishes itself once it has first shown, with the
// text it writes its caption into.
#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"
#include "platform/core/SchemaFwd.h"

namespace engine {
class Text;
}

namespace game {

class Loading final : public engine::Behaviour {
public:
    static void Describe(engine::Schema<Loading>& s);

    static Loading* Instance;

    engine::Ref<engine::Text> m_Text;
    int LevelValue = 0;

    void Start() override;
    void OnDestroy() override;
};

}  // namespace game
