/*
 * Plays the steps of objective levels by choosing something to reach and letting the pilot press
 * the keys for it. Both players work from the level and step in the context: SecurePlayer searches
 * for one zone and keeps it between searches, while KillPlayer picks the nearest active object
 * again on each call. DrivenVehicle and Walker tell them whether the player is in a vehicle or on
 * foot, and TargetOfLine turns an instruction's text into a kind of place and a tag. A step that
 * runs too long or has no way to its target is reported through ctx.Fail.
 */
#include "autopilot/ScenarioPlayer.h"

#include "level/ChangeToCar.h"
#include "level/LevelManger.h"
#include "level/ObjectiveHandler.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/physics/Physics.h"

#include <cmath>
#include <cstdio>
#include <limits>
#include <vector>

namespace autopilot {
namespace {

constexpr double kRefindSeconds = 1.0;      // how often the zones of a step are looked for again
constexpr double kNoTargetSeconds = 20.0;   // a step with nothing to aim at for this long fails
constexpr double kStepSeconds = 240.0;      // a step not reached in this much game time is unreachable

// Null when there is no scenario or the level or step index is out of range. The pointer leads
// into the scenario's own data, so callers use it at once and do not keep it.
const std::vector<game::AssociatedObject>* StepObjects(const BotContext& ctx) {
    const game::ObjectiveHandler* scenario = ctx.Scenario();
    if (!scenario) return nullptr;
    const int level = scenario->currentLevel;
    if (level < 0 || level >= static_cast<int>(scenario->AllObjectives.size())) return nullptr;
    const auto& all = scenario->AllObjectives[static_cast<std::size_t>(level)].All;
    if (ctx.step < 0 || ctx.step >= static_cast<int>(all.size())) return nullptr;
    return &all[static_cast<std::size_t>(ctx.step)].AsociatedObjects;
}

bool IsZone(const engine::GameObject& object) {
    for (const engine::Collider* collider : object.GetComponents<engine::Collider>()) {
        if (collider->isTrigger && collider->enabled) return true;
    }
    return false;
}

// Heads for one zone at a time. Find sets target_ and zone_ together, and Step and OnFoot act on
// that pair until the next search, so neither should be changed without the other.
class SecurePlayer final : public LevelPlayer {
public:
    void Begin(BotContext& ctx) override { Find(ctx); }

    void Step(BotContext& ctx) override {
        // Searching again picks up objects switched on or off since, and a zone that has become
        // the nearest as the player moved.
        if (ctx.Seconds() - found_ > kRefindSeconds) Find(ctx);
        // Asked before the vehicle, because DrivenVehicle is null on foot and the walker would
        // otherwise be left standing with the keys released.
        if (engine::GameObject* walker = Walker(ctx)) return OnFoot(ctx, *walker);
        engine::GameObject* vehicle = DrivenVehicle(ctx);
        if (!vehicle) {  // a station has it, or the level is between vehicles
            ctx.pilot.Release();
            return;
        }
        if (!zone_) {
            ctx.pilot.Hold(*vehicle);
            if (ctx.StepSeconds() > kNoTargetSeconds) ctx.Fail("no target for " + (target_.what.empty() ? "this step" : target_.what));
            return;
        }
        const engine::Vec3 at = ZoneCentre(*zone_);
        ctx.place = PlaceOf(at);
        if (ctx.StepSeconds() > kStepSeconds) {
            ctx.Fail("unreachable: " + target_.what + " at " + ctx.place + (ctx.pilot.Trouble().empty() ? "" : " (" + ctx.pilot.Trouble() + ")"), ctx.place);
            return;
        }
        DriveOptions options;
        // Stations and parking slots need the vehicle to stay, so they set stop and go through
        // ParkOn below; checkpoints and the finish line are only driven through and use Drive.
        switch (target_.kind) {
            case ScenarioTarget::Kind::Station:
            case ScenarioTarget::Kind::Parking:
                options.stop = true;
                options.arriveRadius = 1.2f;
                options.finalKmh = 16;  // a bay is deep enough to stop in from this
                break;
            case ScenarioTarget::Kind::Finish:
                options.arriveRadius = 0.5f;
                options.nitro = true;
                break;
            default:
                options.arriveRadius = 0.5f;
                break;
        }
        const PilotStatus status = options.stop ? ctx.pilot.ParkOn(*vehicle, *zone_, options) : ctx.pilot.Drive(*vehicle, at, options);
        if (status == PilotStatus::Unreachable) {
            ctx.Fail("unreachable: " + target_.what + " at " + ctx.place + " (" + ctx.pilot.Trouble() + ")", ctx.place);
            return;
        }
        // The target moves 10 m past the zone's centre, along the vehicle's heading: a zone at
        // (100, 50) with the vehicle facing +z gives (100, 60). Aiming at the centre again would
        // be aiming at a place already reached.
        if (!options.stop && status == PilotStatus::Arrived) {
            // Through a checkpoint: keep going the way it faces until the step moves on.
            ctx.pilot.Drive(*vehicle, at + vehicle->GetTransform().Forward() * 10.0f, options);
        }
    }

private:
    void Find(BotContext& ctx) {
        // Noted before searching, so a search that finds nothing also waits its full interval
        // before the next.
        found_ = ctx.Seconds();
        zone_ = nullptr;
        const std::vector<game::AssociatedObject>* objects = StepObjects(ctx);
        if (objects) {
            for (const game::AssociatedObject& associated : *objects) {
                engine::GameObject* object = associated.AObject.Get();
                if (!object || !object->ActiveInHierarchy()) continue;
                if (auto* enter = object->GetComponentInChildren<game::ChangeToCar>()) {
                    target_ = {ScenarioTarget::Kind::EnterVehicle, {}, "the vehicle to enter"};
                    // The zone is the object that carries ChangeToCar, perhaps a child of the
                    // listed one, because OnFoot reads that component from zone_ itself.
                    zone_ = &enter->GetGameObject();
                    return;
                }
                if (object->CompareTag("Progress") && IsZone(*object)) {
                    target_ = {ScenarioTarget::Kind::Checkpoint, "Progress", "the checkpoint"};
                    zone_ = object;
                    return;
                }
            }
        }
        const game::ObjectiveHandler* scenario = ctx.Scenario();
        // Reached only when the step's own objects offer neither a vehicle to enter nor a
        // checkpoint. A missing scenario passes null, which TargetOfLine accepts, and a line with
        // no known words falls back to the finish line.
        target_ = TargetOfLine(scenario ? game::ObjectiveHandler::InstructionFor(scenario->currentLevel, ctx.step).text : nullptr);
        if (target_.kind == ScenarioTarget::Kind::None) target_ = {ScenarioTarget::Kind::Finish, "Finish", "the finish line"};
        // The nearest zone of that tag, across the ground, from where the player is.
        engine::GameObject* body = DrivenVehicle(ctx);
        // On foot the walker is the starting point; with neither body the distances are measured
        // from the origin.
        if (!body) body = Walker(ctx);
        const engine::Vec3 from = body ? body->GetTransform().Position() : engine::Vec3(0, 0, 0);
        float best = std::numeric_limits<float>::infinity();
        // Asked of the tagged objects alone: a copy of the town's every object was most of the bot's work.
        for (engine::GameObject* object : ctx.world.FindObjectsWithTag(target_.tag)) {
            if (!IsZone(*object)) continue;
            const float distance = Flat(from, ZoneCentre(*object));
            if (distance < best) {
                best = distance;
                zone_ = object;
            }
        }
    }

    void OnFoot(BotContext& ctx, engine::GameObject& walker) {
        if (!zone_ || target_.kind != ScenarioTarget::Kind::EnterVehicle) {
            ctx.pilot.Release();
            if (ctx.StepSeconds() > kNoTargetSeconds) ctx.Fail("on foot with no vehicle to walk to");
            return;
        }
        const auto* enter = zone_->GetComponent<game::ChangeToCar>();
        if (enter && enter->Button) {
            if (const UiTarget* button = ctx.ui.Of(enter->Button.Get())) {
                // The walking keys are let go before the tap, so none stays held while the button
                // is pressed. Until the button can be found on screen, the walk goes on.
                ctx.pilot.Release();
                UiFinder::Tap(ctx.input, *button);
                return;
            }
        }
        const engine::Vec3 at = zone_->GetTransform().Position();
        ctx.place = PlaceOf(at);
        if (ctx.StepSeconds() > kStepSeconds) {
            ctx.Fail("unreachable on foot: the vehicle at " + ctx.place, ctx.place);
            return;
        }
        ctx.pilot.Walk(walker, at, 0.5f);
    }

    ScenarioTarget target_;
    engine::GameObject* zone_ = nullptr;
    double found_ = -1;
};

// Drives into the step's objects one after another, nearest first. It keeps no state: an object
// that goes inactive drops out of the next call's search, and the next nearest takes its place.
class KillPlayer final : public LevelPlayer {
public:
    void Step(BotContext& ctx) override {
        engine::GameObject* vehicle = DrivenVehicle(ctx);
        if (!vehicle) {
            ctx.pilot.Release();
            return;
        }
        const std::vector<game::AssociatedObject>* objects = StepObjects(ctx);
        engine::GameObject* nearest = nullptr;
        float best = std::numeric_limits<float>::infinity();
        const engine::Vec3 from = vehicle->GetTransform().Position();
        if (objects) {
            for (const game::AssociatedObject& associated : *objects) {
                engine::GameObject* object = associated.AObject.Get();
                if (!object || !object->ActiveInHierarchy()) continue;
                const float distance = Flat(from, ZoneCentre(*object));
                if (distance < best) {
                    best = distance;
                    nearest = object;
                }
            }
        }
        if (!nearest) {
            ctx.pilot.Hold(*vehicle);
            return;
        }
        ctx.place = PlaceOf(ZoneCentre(*nearest));
        if (ctx.StepSeconds() > kStepSeconds) {
            ctx.Fail("unreachable: a target at " + ctx.place, ctx.place);
            return;
        }
        DriveOptions options;
        // The small radius brings the vehicle right up to the target's centre, and stop stays
        // false so that it does not halt there.
        options.arriveRadius = 0.3f;
        options.cruiseKmh = 30;
        options.finalKmh = 15;
        if (ctx.pilot.Drive(*vehicle, ZoneCentre(*nearest), options) == PilotStatus::Unreachable) {
            ctx.Fail("unreachable: a target at " + ctx.place + " (" + ctx.pilot.Trouble() + ")", ctx.place);
        }
    }
};

}  // namespace

// The first match wins, so a line naming both "washed" and "tyre shop" gives the car wash. The
// second value is the tag Find looks up, and it has to match the scene's tag.
ScenarioTarget TargetOfLine(const char* line) {
    if (!line) return {};
    const std::string text = PlainText(line);
    const auto has = [&](const char* words) { return text.find(words) != std::string::npos; };
    if (has("washed")) return {ScenarioTarget::Kind::Station, "Park", "the car wash"};
    if (has("tyre shop")) return {ScenarioTarget::Kind::Station, "TyreShop", "the tyre shop"};
    if (has("fuel station")) return {ScenarioTarget::Kind::Station, "FuelStation", "the fuel station"};
    if (has("workshop")) return {ScenarioTarget::Kind::Station, "workshop", "the workshop"};
    if (has("paint shop")) return {ScenarioTarget::Kind::Station, "PaintShop", "the paint shop"};
    if (has("parking slot")) return {ScenarioTarget::Kind::Parking, "CarPark", "a parking slot"};
    return {};
}

// Null while the third-person player is active, so this and Walker never both return an object.
// Task levels use vehicleTransform, others the selectPlayer entry at CurrentPlayer; an inactive
// vehicle or an index out of range counts as none.
engine::GameObject* DrivenVehicle(const BotContext& ctx) {
    const game::LevelManger* level = ctx.Level();
    if (!level) return nullptr;
    if (level->thirdPersonPlayer && level->thirdPersonPlayer->ActiveInHierarchy()) return nullptr;
    if (level->levelObjective) {  // a task level drives what its tasks hand over
        engine::GameObject* vehicle = level->vehicleTransform ? &level->vehicleTransform->GetGameObject() : nullptr;
        return vehicle && vehicle->ActiveInHierarchy() ? vehicle : nullptr;
    }
    const int current = level->CurrentPlayer;
    if (current < 0 || current >= static_cast<int>(level->selectPlayer.size())) return nullptr;
    engine::GameObject* vehicle = level->selectPlayer[static_cast<std::size_t>(current)].Get();
    return vehicle && vehicle->ActiveInHierarchy() ? vehicle : nullptr;
}

engine::GameObject* Walker(const BotContext& ctx) {
    const game::LevelManger* level = ctx.Level();
    if (!level || !level->thirdPersonPlayer || !level->thirdPersonPlayer->ActiveInHierarchy()) return nullptr;
    return level->thirdPersonPlayer.Get();
}

// Gives x and z rounded to whole numbers: (12.4, 3, -7.6) becomes "(12, -8)".
std::string PlaceOf(engine::Vec3 point) {
    char text[64];
    std::snprintf(text, sizeof text, "(%.0f, %.0f)", static_cast<double>(point.x), static_cast<double>(point.z));
    return text;
}

// The player classes are in an unnamed namespace and cannot be named from other source files, so
// they are registered here under their keys.
AUTOPILOT_PLAYER("Objective:Secure", SecurePlayer)
AUTOPILOT_PLAYER("Objective:Kill", KillPlayer)

}  // namespace autopilot
