/*
 * Steps a scenario level through its objectives and shows the dialog, screen flash and foot switch
 * that go with each step. Start picks the level index, InitObjeiveMech begins objective 0, and
 * then Progressed or EnemyKilled raises Progress until it reaches the number of objectives, when
 * Complete ends the level. Progress is the shared state: it is both the index of the current
 * objective and the key into the instruction table. Update runs apart from this and only animates
 * the flash that StartFlash sets going.
 */
#include "level/ObjectiveHandler.h"

#include "level/LevelManger.h"
#include "level/LevelNumbering.h"
#include "progress/PrefsManager.h"
#include "ui/UIManagerObject.h"

#include "platform/core/Clock.h"
#include "platform/core/Log.h"
#include "platform/core/Schema.h"

#include <map>
#include <utility>

namespace game {
namespace {

// Seconds between a new step beginning and the finished step's DisableOnNext objects being put
// away.
constexpr float kRetireSeconds = 10;
// Alpha changes by one unit per second, so rising from 0 to this peak takes about a tenth of a
// second, and the fall takes about as long.
constexpr float kFlashPeak = 0.1f;
constexpr float kLastStepPanelSeconds = 5;

// The scenario's dialog lines. The ones that begin with a blank are shown so, like the others.
using Line = ObjectiveHandler::Instruction;
// The number after each text is the delay handed to ShowDialogAfter.
constexpr Line W{" Ooopss \n Drive to service station and get your car washed.", 2};
constexpr Line P{" Now park car to Parking Slot", 1};
constexpr Line T{" Now drive car to tyre shop.", 1};
constexpr Line t{"Now drive car to tyre shop.", 1};
constexpr Line F{" Drive car to fuel station for refilling.", 1};
constexpr Line f{"Drive car to fuel station for refilling.", 1};
constexpr Line A{" Drive to auto workshop for maintenance.", 1};
constexpr Line a{"Drive to auto workshop for maintenance.", 1};
constexpr Line S{" Drive car to paint shop for some paint work.", 1};
constexpr Line s{"Drive car to paint shop for some paint work.", 1};

// The null text keeps the dialog quiet, while a vehicle of 0 or more makes level_caseScenerio call
// FootSwitch.
Line Foot(int vehicle, int spot) { return Line{nullptr, 0, vehicle, spot}; }

// Each level's steps from Progress 1 on, in order; an entry without a line shows nothing.
const std::map<int, std::vector<Line>>& Table() {
    // Keys are the zero-based currentLevel, not the stored number. Stored level 9 gives key 8, and
    // its second step (Progress 2) shows T.
    static const std::map<int, std::vector<Line>> table = {
        {0, {W}},
        {5, {P}},
        {6, {Line{}, Line{}, Foot(1, 1), Line{}, Line{}, Foot(2, 2)}},
        {7, {Line{}, Foot(1, 4), Line{}, Foot(2, 5)}},
        {8, {W, T, P}},
        {12, {W, T, P}},
        {9, {W, S, P}},
        {10, {W, F, P}},
        {11, {W, A, P}},
        {13, {W, F, A, P}},
        {14, {W, A, S, P}},
        {15, {W, T, F, P}},
        {16, {W, s, a, P}},
        {17, {W, t, F, P}},
        {18, {W, f, a, t, P}},
        {19, {W, a, s, P}},
        {20, {W, t, f, a, P}},
        {21, {W, t, f, P}},
        {22, {W, t, f, P}},
        {23, {W, t, f, a, s, P}},
        {24, {W, f, a, t, s, P}},
        {25, {W, f, a, t, s, P}},
    };
    return table;
}

void SetAlpha(engine::Image& image, float alpha) {
    engine::Color color = image.color;
    color.a = alpha;
    image.color = color;
}

}  // namespace

// SetDisableObject and the two highlight methods are started through Invoke by the names given
// here, so a rename has to be made in both places.
void ObjectiveHandler::Describe(engine::Schema<ObjectiveHandler>& s) {
    s.Field("AllObjectives", &ObjectiveHandler::AllObjectives)
        .Field("toFade", &ObjectiveHandler::toFade)
        .Field("currentLevel", &ObjectiveHandler::currentLevel)
        .Field("Started", &ObjectiveHandler::Started)
        .Field("malestretcher", &ObjectiveHandler::malestretcher)
        .Field("enemytext", &ObjectiveHandler::enemytext)
        .Field("Progress", &ObjectiveHandler::Progress)
        .Field("Enemies", &ObjectiveHandler::Enemies)
        .Field("lastcheckpointtext", &ObjectiveHandler::lastcheckpointtext)
        .Field("fading", &ObjectiveHandler::fading)
        .Field("fadeIn", &ObjectiveHandler::fadeIn)
        .Field("fadeOut", &ObjectiveHandler::fadeOut)
        .Method("InitObjeiveMech", &ObjectiveHandler::InitObjeiveMech)
        .Method("Progressed", &ObjectiveHandler::Progressed)
        .Method("EnemyKilled", &ObjectiveHandler::EnemyKilled)
        .Method("SetDisableObject", &ObjectiveHandler::SetDisableObject)
        .Method("checklastobjective", &ObjectiveHandler::checklastobjective)
        .Method("settextontext", &ObjectiveHandler::settextontext)
        .Method("on_highlightedtext", &ObjectiveHandler::on_highlightedtext)
        .Method("off_highlightedtext", &ObjectiveHandler::off_highlightedtext)
        .Method("level_caseScenerio", &ObjectiveHandler::level_caseScenerio)
        .Singleton(&ObjectiveHandler::instance);
}

// Gives an empty Instruction for a level without an entry, such as index 1, and for a Progress
// outside its list. Progress 0 is outside every list, so beginning a level shows no line; Progress
// 1 reads entry 0.
ObjectiveHandler::Instruction ObjectiveHandler::InstructionFor(int levelIndex, int progress) {
    const auto found = Table().find(levelIndex);
    if (found == Table().end() || progress < 1 || progress > static_cast<int>(found->second.size())) return {};
    return found->second[static_cast<std::size_t>(progress - 1)];
}

void ObjectiveHandler::Awake() { instance = this; }

void ObjectiveHandler::OnDestroy() {
    // Clears the pointer only if it still refers to this handler, so one that woke later keeps its
    // place.
    if (instance == this) instance = nullptr;
}

void ObjectiveHandler::Start() {
    Started = false;
    const int stored = PrefsManager::GetCurrentLevel();
    currentLevel = stored - 1 > 26 ? 0 : stored - 1;
    // Comes last so that free mode overrides whatever index the stored number gave.
    if (PrefsManager::IsFreeMode()) currentLevel = LevelNumbering::kFreeModeIndex;
}

// Returns the current level's steps, or null when the index is out of range or the level's list is
// empty. The pointer leads into AllObjectives, so it must not be kept across a change to that
// list.
const std::vector<Objective>* ObjectiveHandler::Objectives() {
    if (currentLevel >= 0 && currentLevel < static_cast<int>(AllObjectives.size()) &&
        !AllObjectives[static_cast<std::size_t>(currentLevel)].All.empty()) {
        return &AllObjectives[static_cast<std::size_t>(currentLevel)].All;
    }
    // Several methods ask for the list on every call, so the error is logged once per handler
    // instead of each time.
    if (!missingSaid_) {
        engine::Log::Error("[level] ObjectiveHandler: AllObjectives has no objectives for level ", currentLevel + 1,
                           " (index ", currentLevel, "; it holds ", AllObjectives.size(), " levels); its steps are ignored");
        missingSaid_ = true;
    }
    return nullptr;
}

// Wakes the objects of one objective; an index outside the list does nothing.
void ObjectiveHandler::ActivateObjective(int index) {
    const std::vector<Objective>* objectives = Objectives();
    if (!objectives || index < 0 || index >= static_cast<int>(objectives->size())) return;
    const Objective& objective = (*objectives)[static_cast<std::size_t>(index)];
    for (const AssociatedObject& associated : objective.AsociatedObjects) engine::SetActive(associated.AObject, true);
    // Sets the count that EnemyKilled runs down. Other objective types leave Enemies as it was.
    if (objective.type == ObjectiveTypes::Kill) Enemies = static_cast<int>(objective.AsociatedObjects.size());
}

void ObjectiveHandler::InitObjeiveMech() {
    Started = true;
    // Must be reset before level_caseScenerio, which looks up its step by Progress.
    Progress = 0;
    ActivateObjective(0);
    level_caseScenerio();
}

void ObjectiveHandler::Progressed() {
    // A task level's stations hand their vehicle back through the same call; that is no step of a
    // scenario (the stored level there would otherwise count as level 1's).
    if (!PrefsManager::IsFreeMode() && LevelNumbering::IsTaskLevel(LevelNumbering::IndexOf(PrefsManager::GetCurrentLevel()))) {
        return;
    }
    const std::vector<Objective>* objectives = Objectives();
    if (!objectives) return;
    // Raised first, so the dialog, the flash and the activation below all refer to the new step.
    // With three objectives, the first two calls wake objectives 1 and 2, and the third makes
    // Progress 3 and completes the level.
    Progress += 1;
    level_caseScenerio();
    if (Progress < static_cast<int>(objectives->size())) {
        StartFlash();
        Invoke("SetDisableObject", kRetireSeconds);
        ActivateObjective(Progress);
    } else {
        Complete(1);
    }
}

void ObjectiveHandler::SetDisableObject() {
    const std::vector<Objective>* objectives = Objectives();
    // Progress has already moved on when this runs, so the finished step is one behind: Progress 2
    // gives objective 1. At Progress 0 the result is -1 and the check below stops it.
    const int finished = Progress - 1;
    if (!objectives || finished < 0 || finished >= static_cast<int>(objectives->size())) return;
    for (const AssociatedObject& associated : (*objectives)[static_cast<std::size_t>(finished)].AsociatedObjects) {
        if (associated.DisableOnNext) engine::SetActive(associated.AObject, false);
    }
}

void ObjectiveHandler::EnemyKilled() {
    const std::vector<Objective>* objectives = Objectives();
    if (!objectives || Progress < 0 || Progress >= static_cast<int>(objectives->size())) return;
    // Kills reported during another kind of objective are ignored and leave both Enemies and
    // Progress alone.
    if ((*objectives)[static_cast<std::size_t>(Progress)].type != ObjectiveTypes::Kill) return;
    Enemies -= 1;
    // With three targets, the first two reports return here and the third goes on. An objective
    // without associated objects starts at 0, so its first report already ends it.
    if (Enemies > 0) return;
    Progress += 1;
    level_caseScenerio();
    if (Progress >= static_cast<int>(objectives->size())) {
        Complete(kLastStepPanelSeconds);
    } else {
        StartFlash();
    }
}

// The argument affects only how the player is disabled; the panel's wait is the same for both ways
// of ending. A missing UI manager or driver is skipped without holding up the other.
void ObjectiveHandler::Complete(float disableSeconds) {
    if (UIManagerObject* ui = UIManagerObject::instance) ui->ShowLevelCompleteAfter(kLastStepPanelSeconds);
    if (LevelManger* driver = LevelManger::instance) driver->MakePlayerDisable(disableSeconds);
}

// Leaves the alpha as it is, so a flash begun while an earlier one is fading climbs from the value
// reached so far.
void ObjectiveHandler::StartFlash() {
    if (toFade) toFade->GetGameObject().SetActive(true);
    fading = true;
    fadeIn = true;
    fadeOut = false;
}

void ObjectiveHandler::Update() {
    // Nothing is animated before InitObjeiveMech has set Started, even if a flash was requested.
    if (!Started || !fading || !toFade) return;
    engine::Image& overlay = *toFade;
    const float step = static_cast<float>(Time().Delta());
    if (fadeIn) {
        SetAlpha(overlay, overlay.color.a + step);
        // A long frame can carry the alpha past the peak; the fall then starts from there and
        // takes correspondingly longer.
        if (overlay.color.a >= kFlashPeak) {
            fadeIn = false;
            fadeOut = true;
        }
    } else if (fadeOut) {
        SetAlpha(overlay, overlay.color.a - step);
        if (overlay.color.a <= 0) {
            // Ends the flash and switches the overlay off until StartFlash wakes it again.
            fading = fadeIn = fadeOut = false;
            overlay.GetGameObject().SetActive(false);
        }
    }
}

// The text changes at once, but both delays count from this call: the label's parent is shown
// after 3 seconds and hidden after 15, so it is up for about 12.
void ObjectiveHandler::checklastobjective(std::string text) {
    if (lastcheckpointtext) lastcheckpointtext->text = std::move(text);
    Invoke("on_highlightedtext", 3);
    Invoke("off_highlightedtext", 15);
}

// The quick variant of checklastobjective: shown almost at once and hidden 5 seconds after the
// call.
void ObjectiveHandler::settextontext(std::string settext) {
    if (lastcheckpointtext) lastcheckpointtext->text = std::move(settext);
    Invoke("on_highlightedtext", 0.1f);
    Invoke("off_highlightedtext", 5);
}

// Acts on the label's parent, so whatever else sits under that parent appears and disappears with
// the text.
void ObjectiveHandler::on_highlightedtext() { engine::SetActive(engine::ParentOf(lastcheckpointtext.Get()), true); }

void ObjectiveHandler::off_highlightedtext() { engine::SetActive(engine::ParentOf(lastcheckpointtext.Get()), false); }

// Called after each change of Progress, and carries out that step's table entry. The dialog and
// the foot switch are checked separately, so an entry may have either one or neither.
void ObjectiveHandler::level_caseScenerio() {
    if (currentLevel == 6) engine::Log::Info("Current ", Progress);
    const Instruction step = InstructionFor(currentLevel, Progress);
    if (step.text) {
        if (UIManagerObject* ui = UIManagerObject::instance) ui->ShowDialogAfter(step.text, step.delay);
    }
    if (step.vehicle >= 0) FootSwitch(step.vehicle, step.spot);
}

// Wakes the given vehicle and puts the player on foot at the given spot. In level index 6,
// Progress 3 holds Foot(1, 1), which wakes selectPlayer entry 1 and passes on spot 1. The caller
// has already ruled out negative vehicles, so only the upper bound is checked.
void ObjectiveHandler::FootSwitch(int vehicle, int spot) {
    LevelManger* driver = LevelManger::instance;
    if (!driver) return;
    if (vehicle < static_cast<int>(driver->selectPlayer.size())) {
        engine::SetActive(driver->selectPlayer[static_cast<std::size_t>(vehicle)], true);
    } else {
        engine::Log::Error("[level] ObjectiveHandler: level ", currentLevel + 1, " walks to vehicle ", vehicle,
                           ", which the run does not have (", driver->selectPlayer.size(), ")");
    }
    // Runs even when the vehicle was out of range: the error is logged, and the player still
    // changes to walking and CurrentPlayer still advances.
    driver->SetTpsPosition(spot);
    driver->ChangeToTps();
    driver->CurrentPlayer += 1;
    if (vehicle == 1) engine::Log::Info("Tps Position Set ", driver->CurrentPlayer);
}

}  // namespace game

ENGINE_REGISTER(game::ObjectiveHandler)
