/*
 * Checks how an event keeps its handler list when that list changes during a dispatch, holds
 * duplicates, or outlives a subscriber. Handlers are either an object with a member function,
 * removed by naming the same pair again, or a plain callable, removed by the token Subscribe
 * returned. Listeners write their name and the event's argument into a shared list, so \"a1\"
 * means that a heard park(1).
 */
#include "platform/core/Event.h"

#include "support/SceneFixture.h"

#include <gmock/gmock.h>

namespace engine {
namespace {

using ::testing::ElementsAre;

struct Listener {
    std::string name;
    std::vector<std::string>* calls;
    std::function<void()> onCall;
    void Heard(int kind) {
        calls->push_back(name + std::to_string(kind));
        if (onCall) onCall();
    }
};

TEST(EventTest, UnsubscribingDuringDispatchTakesEffectNextTime) {
    Event<int> park;
    std::vector<std::string> calls;
    Listener a{"a", &calls, {}}, b{"b", &calls, {}}, c{"c", &calls, {}};
    // Runs inside park(1), so all three list changes are made while the dispatch is under way;
    // they show only in park(2), where c alone is left.
    a.onCall = [&] {
        park.Unsubscribe(&b, &Listener::Heard);
        park.Unsubscribe(&a, &Listener::Heard);
        park.Subscribe(&c, &Listener::Heard);
        a.onCall = nullptr;
    };
    park.Subscribe(&a, &Listener::Heard);
    park.Subscribe(&b, &Listener::Heard);

    park(1);
    EXPECT_THAT(calls, ElementsAre("a1", "b1")) << "b was in the snapshot; c was not";
    calls.clear();
    park(2);
    EXPECT_THAT(calls, ElementsAre("c2"));
}

// Two subscriptions give two calls for park(0); one removal leaves a single call for park(1), and
// the second leaves none for park(2).
TEST(EventTest, SameHandlerTwiceIsCalledTwiceAndRemovedOneAtATime) {
    Event<int> park;
    std::vector<std::string> calls;
    Listener a{"a", &calls, {}};
    park.Subscribe(&a, &Listener::Heard);
    park.Subscribe(&a, &Listener::Heard);
    park(0);
    park.Unsubscribe(&a, &Listener::Heard);
    park(1);
    park.Unsubscribe(&a, &Listener::Heard);
    park.Unsubscribe(&a, &Listener::Heard);  // nothing left: no effect
    park(2);
    EXPECT_THAT(calls, ElementsAre("a0", "a0", "a1"));
}

TEST(EventTest, TokensUnsubscribeCallables) {
    Event<> ping;
    int count = 0;
    // A lambda has no object and method pair to name later, so the token is what identifies it.
    const auto token = ping.Subscribe([&] { ++count; });
    ping();
    ping.Unsubscribe(token);
    ping();
    EXPECT_EQ(count, 1);
}

class Station : public Behaviour {
public:
    // Static, so its handler list outlives the World whose objects subscribed to it.
    static inline Event<> OnPark;
    int heard = 0;
    void OnEnable() override { OnPark.Subscribe(this, &Station::Heard); }
    void Heard() { ++heard; }
    // Forgets to unsubscribe in OnDisable.
};

TEST(EventTest, AHandlerOfADestroyedObjectIsDroppedNotCalled) {
    {
        World world;
        world.CreateObject("station").AddComponent<Station>();
        Station::OnPark();
        EXPECT_EQ(world.FindObjectOfType<Station>()->heard, 1);
    }
    // Destroying the world does not touch the list; the stale entry goes when the event is next
    // raised.
    EXPECT_EQ(Station::OnPark.Count(), 1u);
    Station::OnPark();  // would reach freed memory if called
    EXPECT_EQ(Station::OnPark.Count(), 0u);
}

}  // namespace
}  // namespace engine
