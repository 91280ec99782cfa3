/*
 * Keeps delayed calls in one list sorted by due time, then by order of making. Schedule resolves
 * the method name once and inserts the call in its place; RunDue moves the due front of the list
 * into running_ and calls from there. What a call schedules meanwhile lands in calls_, out of
 * reach of the current pass. Cancelling erases from calls_ but only marks entries in running_,
 * because that batch may be in the middle of its walk.
 */
#include "platform/core/DelayedCalls.h"

#include "platform/core/Behaviour.h"
#include "platform/core/Clock.h"
#include "platform/core/GameObject.h"
#include "platform/core/Schema.h"
#include "platform/core/World.h"

#include <algorithm>

namespace engine {

bool DelayedCalls::Schedule(Behaviour& target, std::string_view method, double due) {
    const TypeInfo* type = TypeRegistry::Find(typeid(target));
    const MethodInfo* info = type ? type->FindMethod(method, 0) : nullptr;
    if (!info) {
        // The second lookup leaves out the argument count, so the message can tell a method that
        // takes an argument from a name the type lacks.
        const bool named = type && type->FindMethod(method);
        Log::Error("[scene] Invoke on '", target.GetGameObject().Path(), "': ", target.TypeName(),
                   !type ? " is not a registered type" : named ? " method takes an argument: " : " has no method ",
                   "\"", method, "\"");
        return false;
    }
    Call call{due, nextOrder_++, Ref<Behaviour>(target), info};
    const auto at = std::upper_bound(calls_.begin(), calls_.end(), call, [](const Call& a, const Call& b) {
        return a.due < b.due || (a.due == b.due && a.order < b.order);
    });
    calls_.insert(at, std::move(call));
    return true;
}

void DelayedCalls::Cancel(const Behaviour& target, std::string_view method) {
    auto matches = [&](const Call& c) { return c.target.Id() == target.Id() && c.method->name == method; };
    std::erase_if(calls_, matches);
    for (Call& c : running_) c.cancelled = c.cancelled || matches(c);
}

void DelayedCalls::CancelAll(const Behaviour& target) {
    std::erase_if(calls_, [&](const Call& c) { return c.target.Id() == target.Id(); });
    for (Call& c : running_) c.cancelled = c.cancelled || c.target.Id() == target.Id();
}

// Looks at calls_ only: a call already moved into the running batch no longer counts, so a method
// asking about itself gets false unless it was scheduled again.
bool DelayedCalls::Pending(const Behaviour& target, std::string_view method) const {
    return std::any_of(calls_.begin(), calls_.end(),
                       [&](const Call& c) { return c.target.Id() == target.Id() && c.method->name == method; });
}

void DelayedCalls::RunDue(World& world, double now) {
    // The list is sorted, so the first call not yet due ends the batch. The epsilon lets a call
    // due at 1.0 run when the summed clock reads 0.9999995.
    const auto end = std::find_if(calls_.begin(), calls_.end(),
                                  [now](const Call& c) { return c.due > now + Clock::kEpsilon; });
    if (end == calls_.begin()) return;
    running_.assign(std::make_move_iterator(calls_.begin()), std::make_move_iterator(end));
    calls_.erase(calls_.begin(), end);
    // Index, not iterator: a call may cancel others of this batch.
    for (std::size_t i = 0; i < running_.size(); ++i) {
        if (running_[i].cancelled) continue;
        Behaviour* target = running_[i].target.Get();
        if (!target) continue;  // died with its behaviour
        const MethodInfo* method = running_[i].method;
        world.Guard(*target, method->name.c_str(), [&] { method->call(*target, {}); });
    }
    running_.clear();
}

}  // namespace engine
