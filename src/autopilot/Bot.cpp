#include "autopilot/Bot.h"

#include "level/LevelManger.h"
#include "level/ObjectiveHandler.h"
#include "level/TimeController.h"
#include "progress/PrefsManager.h"
#include "ui/UIManagerObject.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"

#include <map>
#include <string_view>

namespace autopilot {
namespace {

std::map<std::string, PlayerFactory>& Factories() {
    static std::map<std::string, PlayerFactory> factories;
    return factories;
}

// The member name of VALUE in an enumeration's "A = 0, B = 1" text.
template <typename E>
std::string MemberName(E value) {
    const std::string_view text = EnumMemberText(value);
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t comma = std::min(text.find(',', at), text.size());
        const std::string_view entry = text.substr(at, comma - at);
        const std::size_t equals = entry.find('=');
        auto trim = [](std::string_view s) {
            while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
            while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
            return s;
        };
        if (equals != std::string_view::npos && std::stoi(std::string(trim(entry.substr(equals + 1)))) == static_cast<int>(value)) {
            return std::string(trim(entry.substr(0, equals)));
        }
        at = comma + 1;
    }
    return std::to_string(static_cast<int>(value));
}

bool Active(const engine::Ref<engine::GameObject>& object) { return object && object->ActiveInHierarchy(); }

}  // namespace

game::LevelManger* BotContext::Level() const { return game::LevelManger::instance; }
game::ObjectiveHandler* BotContext::Scenario() const { return game::ObjectiveHandler::instance; }

const game::Task* BotContext::CurrentTask() const {
    const game::LevelManger* level = Level();
    if (!level || !level->levelObjective) return nullptr;
    const auto& tasks = level->levelObjective->taskHandler.tasks;
    if (level->currentTask < 0 || level->currentTask >= static_cast<int>(tasks.size())) return nullptr;
    return &tasks[static_cast<std::size_t>(level->currentTask)];
}

double BotContext::Seconds() const { return world.Time().Seconds(); }

void BotContext::Fail(std::string reason, std::string where) {
    if (!failure.empty()) return;
    failure = std::move(reason);
    place = std::move(where);
}

bool PlayerRegistry::Register(std::string kind, PlayerFactory factory) {
    Factories()[std::move(kind)] = std::move(factory);
    return true;
}

std::unique_ptr<LevelPlayer> PlayerRegistry::Make(const std::string& kind) {
    const auto found = Factories().find(kind);
    return found == Factories().end() ? nullptr : found->second();
}

Bot::Bot(engine::World& world, engine::InputQueue& queue, std::uint64_t seed)
    : world_(world), input_(queue), ui_(world), pilot_(world, input_), random_(seed),
      context_{world, input_, ui_, pilot_, random_, {}, 0, 0, {}, {}} {}

void Bot::Fail(std::string reason, std::string place) {
    context_.Fail(std::move(reason), std::move(place));
    state_ = BotState::Failed;
    input_.LetGo();
}

std::string Bot::KindNow(int& step) const {
    const game::LevelManger* level = game::LevelManger::instance;
    if (!level) return {};
    if (level->levelObjective) {
        const game::Task* task = context_.CurrentTask();
        step = level->currentTask;
        return task ? "Task:" + MemberName(task->taskType) : std::string();
    }
    const game::ObjectiveHandler* scenario = game::ObjectiveHandler::instance;
    if (!scenario || !scenario->Started) return {};
    const int index = scenario->currentLevel;
    if (index < 0 || index >= static_cast<int>(scenario->AllObjectives.size())) return {};
    const auto& all = scenario->AllObjectives[static_cast<std::size_t>(index)].All;
    step = scenario->Progress;
    if (step < 0 || step >= static_cast<int>(all.size())) return {};
    return "Objective:" + MemberName(all[static_cast<std::size_t>(step)].type);
}

bool Bot::Screens() {
    // The UI is looked at ten times a second, as quick as a player's eye, and at once after a
    // frame in which the bot tapped (what it tapped may have opened the next screen).
    if (++frames_ % kLookEveryFrames == 0 || input_.TapJustTaken()) ui_.Refresh();
    const game::UIManagerObject* hud = game::UIManagerObject::instance;
    if (hud && Active(hud->levelCompleteMenu)) {
        state_ = BotState::Complete;
        input_.LetGo();
        return true;
    }
    // An ad over everything is closed as soon as it lets a finger do so; a rewarded video is watched
    // to its end (skipped, it would give nothing).
    if (const UiTarget* close = ui_.ByName("CloseButton")) {
        UiFinder::Tap(input_, *close);
        return true;
    }
    if (ui_.ByName("SkipButton")) return true;
    // The clock's last seconds offer more time for a video, and a player takes it (the report
    // counts each). Free mode has no level time: its clock running out is no failure of its jobs,
    // and its time-up dialog offers more time too.
    if (!freeMode_) freeMode_ = game::PrefsManager::IsFreeMode();
    const bool freeMode = *freeMode_;
    if (game::LevelManger::instance) {
        const auto* clock = game::LevelManger::instance->GetGameObject().GetComponent<game::TimeController>();
        // Once asked for, the video takes a moment to come over the offer: it is not asked twice.
        const double now = world_.Time().UnscaledSeconds();
        const UiTarget* offer = clock ? ui_.Of(clock->getTimeButton.Get()) : nullptr;
        if (offer && moreTime_ < kMoreTimeTaken && now - offerTaken_ > kOfferWaitSeconds) {
            UiFinder::Tap(input_, *offer);
            ++moreTime_;
            offerTaken_ = now;
            return true;
        }
    }
    if (freeMode && hud && Active(hud->timeupsDialog) && moreTime_ < kMoreTimeTaken) {
        for (const UiTarget& target : ui_.Targets()) {
            if (target.object->ActiveInHierarchy() && PlainText(target.label).find("video") != std::string::npos &&
                target.object->GetTransform().IsChildOf(hud->timeupsDialog->GetTransform())) {
                UiFinder::Tap(input_, target);
                ++moreTime_;
                offerSeen_ = -1;
                return true;
            }
        }
        // The offer may take a moment to come (its video loading).
        const double now = world_.Time().UnscaledSeconds();
        if (offerSeen_ < 0) offerSeen_ = now;
        if (now - offerSeen_ < kOfferWaitSeconds) return true;
    }
    if (hud && (Active(hud->levelFailMenu) || Active(hud->timeupsDialog) || Active(hud->ContinuePannel))) {
        std::string statement = hud->LevelfailSetment ? hud->LevelfailSetment->text : std::string();
        if (Active(hud->timeupsDialog) && statement.empty()) statement = "time up";
        Fail("failed panel: " + PlainText(statement.empty() ? "no statement" : statement), context_.place);
        return true;
    }
    if (hud && Active(hud->ObjectivePanel)) {
        if (const UiTarget* start = ui_.ByLabel("Start")) {
            UiFinder::Tap(input_, *start);
            return true;
        }
    }
    if (hud && Active(hud->conversationPanel)) {
        if (const UiTarget* next = ui_.Of(hud->nextConversationButton.Get())) {
            UiFinder::Tap(input_, *next);
            return true;
        }
    }
    return false;
}

BotState Bot::Step() {
    if (state_ != BotState::Playing) return state_;
    input_.BeginFrame();
    if (Screens()) return state_;

    int step = -1;
    const std::string kind = KindNow(step);
    if (kind.empty()) {
        pilot_.Release();
        return state_;
    }
    if (kind != kind_ || step != step_) {
        kind_ = kind;
        step_ = step;
        pilot_.Reset();
        context_.kind = kind;
        context_.step = step;
        context_.stepBegan = context_.Seconds();
        context_.place.clear();
        player_ = PlayerRegistry::Make(kind);
        if (!player_) {
            Fail("not handled: " + kind);
            return state_;
        }
        player_->Begin(context_);
    }
    player_->Step(context_);
    if (!context_.failure.empty()) Fail(context_.failure, context_.place);
    return state_;
}

}  // namespace autopilot
