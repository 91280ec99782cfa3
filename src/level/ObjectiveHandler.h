#pragma once
// The objective scenario of the scenario levels and the free-mode map: each level is a list of
// objectives, walked one step at a time on the reports of the "Progress" and "CarPark" zones, the
// stations' hand-backs and the player getting into a vehicle (and, for Kill objectives, one report
// per target stopped). Each step shows the level's instruction, puts the player on foot where the
// level says, flashes the screen and wakes the next objective's objects; after the last one the
// level ends complete.
#include "level/Objective.h"

#include "platform/core/Behaviour.h"
#include "platform/core/Event.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/core/SchemaFwd.h"
#include "platform/ui/Widgets.h"

#include <string>
#include <vector>

namespace game {

class ObjectiveHandler final : public engine::Behaviour {
public:
    static void Describe(engine::Schema<ObjectiveHandler>& s);

    static inline ObjectiveHandler* instance = nullptr;
    static inline engine::Event<> OnLastEnemy;  // for scene content; the scenario never raises it

    std::vector<Level> AllObjectives;  // by level index: 0-24 the scenario levels, 25 the free-mode map
    engine::Ref<engine::Image> toFade;
    int currentLevel = 0;
    bool Started = false;
    engine::Ref<engine::GameObject> malestretcher;
    engine::Ref<engine::Text> enemytext;
    int Progress = 0;
    int Enemies = 0;
    engine::Ref<engine::Text> lastcheckpointtext;
    bool fading = false;
    bool fadeIn = false;
    bool fadeOut = false;

    // What a step to PROGRESS shows on level LEVELINDEX: a dialog TEXT after DELAY seconds, or a
    // switch to foot beside vehicle VEHICLE at on-foot spot SPOT. Neither for most steps.
    struct Instruction {
        const char* text = nullptr;
        float delay = 0;
        int vehicle = -1;
        int spot = -1;
    };
    static Instruction InstructionFor(int levelIndex, int progress);

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void InitObjeiveMech();
    void Progressed();
    void EnemyKilled();
    void SetDisableObject();
    void checklastobjective(std::string text);
    void settextontext(std::string settext);
    void on_highlightedtext();
    void off_highlightedtext();
    void level_caseScenerio();

private:
    // The objectives of this run, or null (said once) when the scene holds none for currentLevel.
    const std::vector<Objective>* Objectives();
    void ActivateObjective(int index);
    void StartFlash();
    void Complete(float disableSeconds);
    void FootSwitch(int vehicle, int spot);
    bool missingSaid_ = false;
};

}  // namespace game
