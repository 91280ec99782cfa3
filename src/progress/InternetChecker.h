#pragma once
// What the two connectivity checkers share: a ping of an address whose answer is awaited in game
// time for at most timeOut seconds, reported reachable only when it came back in under 120 ms.
// A check through CheckInternetConnection is one at a time (busy); CheckPing does not ask.
#include "platform/core/Behaviour.h"
#include "platform/core/Routine.h"
#include "platform/net/Ping.h"

#include <functional>
#include <memory>
#include <string>

namespace game {

class InternetChecker : public engine::Behaviour {
public:
    // (reachable, the ping that finished or was given up on)
    using Action = std::function<void(bool, const engine::Ping&)>;

    static constexpr const char* kTargetKey = "PingTarget";
    static constexpr int kSlowReplyMs = 120;

    std::string target;  // empty: the stored PingTarget setting
    float timeOut = 1;   // seconds of game time
    float tempTime = 0;  // spent on the current ping
    bool busy = false;

    void CheckInternetConnection(Action action);
    void CheckPing(std::string ip, Action action);

protected:
    engine::Routine StartPing(std::string ip, Action action);
    void Finish(const std::shared_ptr<engine::Ping>& ping, const Action& action);
    std::string DefaultTarget() const;
};

}  // namespace game
