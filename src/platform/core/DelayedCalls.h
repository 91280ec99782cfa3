#pragma once
// Delayed calls: "call method M of behaviour B after S seconds of scaled time". Calls are due in
// order of their time, then of their making; each frame's pass runs the calls that were due when
// it began, so a call made by a delayed call waits at least until the next frame. A call whose
// behaviour has been destroyed is dropped; disabling or deactivating does not matter.
#include "platform/core/Object.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Behaviour;
class Clock;
struct MethodInfo;
class World;

class DelayedCalls {
public:
    // False (and a log line naming the type) when METHOD is not a registered method of TARGET
    // that takes no argument.
    bool Schedule(Behaviour& target, std::string_view method, double due);
    void Cancel(const Behaviour& target, std::string_view method);
    void CancelAll(const Behaviour& target);
    bool Pending(const Behaviour& target, std::string_view method) const;
    void RunDue(World& world, double now);
    std::size_t Count() const { return calls_.size(); }

private:
    struct Call {
        double due;
        std::uint64_t order;
        Ref<Behaviour> target;
        const MethodInfo* method;
        bool cancelled = false;
    };
    std::vector<Call> calls_;    // sorted by (due, order)
    std::vector<Call> running_;  // the batch of the pass in progress; cancelling reaches it too
    std::uint64_t nextOrder_ = 0;
};

}  // namespace engine
