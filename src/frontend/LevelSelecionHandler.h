#pragma once
// The level-selection canvas: one grid of level buttons per level mode, of which it shows the
// stored mode's, and the mode buttons that switch grids or start the free town.
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/core/SchemaFwd.h"

#include <vector>

namespace game {

class LevelSelecionHandler final : public engine::Behaviour {
public:
    static void Describe(engine::Schema<LevelSelecionHandler>& s);

    std::vector<engine::Ref<engine::GameObject>> Levels;  // the grid of each level mode, by mode
    engine::Ref<engine::GameObject> Modes;                // the mode panel on this canvas
    engine::Ref<engine::GameObject> loading;              // a child carries the scene loader

    void OnEnable() override;
    void FreeMode();
    void ChallangeMode(int modselect);
    void ModeSelected(int modselect);

private:
    void ShowGrid(int levelMode);
};

}  // namespace game
