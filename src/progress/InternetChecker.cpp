#include "progress/InternetChecker.h"

#include "progress/StaticObjects.h"

#include "platform/core/Clock.h"
#include "platform/store/Store.h"

namespace game {

void InternetChecker::CheckInternetConnection(Action action) {
    if (busy) return;
    busy = true;
    CheckPing(DefaultTarget(), std::move(action));
}

void InternetChecker::CheckPing(std::string ip, Action action) { StartRoutine(StartPing(std::move(ip), std::move(action))); }

engine::Routine InternetChecker::StartPing(std::string ip, Action action) {
    const std::shared_ptr<engine::Ping> ping = engine::PingService::Current().Start(ip);
    while (!ping->IsDone() && tempTime < timeOut) {
        // Game time: a paused game keeps a silent check pending rather than failing it.
        tempTime += Time().Delta();
        co_await StaticObjects::waitFrame;
    }
    Finish(ping, action);
}

void InternetChecker::Finish(const std::shared_ptr<engine::Ping>& ping, const Action& action) {
    // A ping that failed has no reply time: it counts as unreachable, never as a fast answer.
    const bool answered = ping->IsDone() && ping->Reached();
    const bool reachable = timeOut > tempTime && answered && ping->ReplyMilliseconds() < kSlowReplyMs;
    busy = false;
    tempTime = 0;
    if (action) action(reachable, *ping);
}

std::string InternetChecker::DefaultTarget() const {
    if (!target.empty()) return target;
    const engine::Store* store = engine::Store::Current();
    return store ? store->GetString(kTargetKey, "") : std::string();
}

}  // namespace game
