/*
 * Clones a small object tree and checks what is copied, where the clone ends up and when its
 * components wake. The fixture builds a van with an active front and an inactive back child, each
 * carrying a Wheel that writes its waking into a shared journal. Tests empty the journal with
 * Take() just before the step they watch, so that entries from building the fixture don't mix with
 * those of the clone.
 */
#include "platform/core/World.h"

#include "support/SceneFixture.h"

#include <gmock/gmock.h>

namespace engine {
namespace {

using ::testing::ElementsAre;

test::Journal journal;

// Notes what it saw of its tree when it woke: clones must wake with the whole tree in place.
class Wheel : public Behaviour {
public:
    float grip = 1;
    void Awake() override {
        // Counts from the root and includes inactive objects, so a complete van gives 3: itself,
        // front and back. A smaller number would mean that waking began before the tree was
        // finished.
        journal.Note(GetGameObject().Name() + ".Awake sees " +
                     std::to_string(GetTransform().Root().GetGameObject().GetComponentsInChildren<Wheel>(true).size()));
    }
    void OnEnable() override { journal.Note(GetGameObject().Name() + ".OnEnable"); }
};

class InstantiateTest : public test::SceneFixture {
protected:
    InstantiateTest() {
        World::Build build(world);
        GameObject& van = world.CreateObject("van");
        van.SetTag("Vehicle");
        van.SetLayer(8);
        // Differs from the default of 1, so a clone that was merely default-constructed would fail
        // the grip check.
        van.AddComponent<Wheel>().grip = 0.5f;
        world.CreateObject("front", &van.GetTransform()).AddComponent<Wheel>();
        GameObject& back = world.CreateObject("back", &van.GetTransform());
        back.GetTransform().SetLocalPosition({0, 0, -2});
        back.AddComponent<Wheel>();
        back.SetActive(false);
        original = &van;
    }
    GameObject* original = nullptr;
};

TEST_F(InstantiateTest, ClonesTheTreeWithItsComponentsAndWakesItWhole) {
    journal.Take();
    // The turn of 90 degrees takes back's local offset (0, 0, -2) to (-2, 0, 0) in the world,
    // which puts the cloned back at x = 5 - 2 = 3.
    GameObject& clone = world.Instantiate(*original, Vec3(5, 0, 0), Euler(0, 90, 0));
    EXPECT_THAT(journal.Take(), ElementsAre("van(Clone).Awake sees 3", "van(Clone).OnEnable", "front.Awake sees 3",
                                            "front.OnEnable"))
        << "the inactive child is copied but not woken";

    EXPECT_EQ(clone.Name(), "van(Clone)");
    EXPECT_EQ(clone.Tag(), "Vehicle");
    EXPECT_EQ(clone.Layer(), 8);
    ASSERT_EQ(clone.GetTransform().ChildCount(), 2);
    EXPECT_EQ(clone.GetTransform().GetChild(0).GetGameObject().Name(), "front");
    GameObject& back = clone.GetTransform().GetChild(1).GetGameObject();
    EXPECT_FALSE(back.ActiveSelf());
    const Vec3 backAt = back.GetTransform().Position();
    EXPECT_NEAR(backAt.x, 3, 1e-4f);  // two units behind a van turned to face +X
    EXPECT_NEAR(backAt.z, 0, 1e-4f);

    Wheel* wheel = clone.GetComponent<Wheel>();
    ASSERT_NE(wheel, nullptr);
    EXPECT_NE(wheel, original->GetComponent<Wheel>());
    EXPECT_EQ(wheel->grip, 0.5f);
    // Changing the clone's value must leave the original's at 0.5, which shows that the two
    // components share no state.
    wheel->grip = 2;
    EXPECT_EQ(original->GetComponent<Wheel>()->grip, 0.5f);
}

TEST_F(InstantiateTest, UnderAParentKeepsTheLocalPose) {
    GameObject& trailer = world.CreateObject("trailer");
    trailer.GetTransform().SetPosition({0, 0, 10});
    // Under the trailer at (0, 0, 10) the same local pose gives the world position (1, 0, 10).
    original->GetTransform().SetLocalPosition({1, 0, 0});
    GameObject& clone = world.Instantiate(*original, &trailer.GetTransform());
    EXPECT_EQ(clone.GetTransform().Parent(), &trailer.GetTransform());
    const Vec3 at = clone.GetTransform().Position();
    EXPECT_NEAR(at.x, 1, 1e-4f);
    EXPECT_NEAR(at.z, 10, 1e-4f);
}

// The new parent lies inside the tree being copied, so a copy that picked up its own output would
// grow without end or hold a clone within the clone.
TEST_F(InstantiateTest, CloningUnderItsOwnChildCopiesTheTreeOnce) {
    Transform& front = original->GetTransform().GetChild(0);
    GameObject& clone = world.Instantiate(*original, &front);
    EXPECT_EQ(clone.GetTransform().ChildCount(), 2);
    EXPECT_EQ(front.ChildCount(), 1);
    // Three objects of the original plus three of the clone.
    EXPECT_EQ(world.ObjectCount(), 6u);
}

TEST_F(InstantiateTest, AnInactiveOriginalGivesAnInactiveUnwokenClone) {
    original->SetActive(false);
    journal.Take();
    GameObject& clone = world.Instantiate(*original);
    EXPECT_FALSE(clone.ActiveSelf());
    EXPECT_TRUE(journal.Take().empty());
    // The first activation delivers the Awake calls that were held back. Front wakes along with
    // the van because its own flag is on, while back stays asleep.
    clone.SetActive(true);
    EXPECT_THAT(journal.Take(), ElementsAre("van(Clone).Awake sees 3", "van(Clone).OnEnable", "front.Awake sees 3",
                                            "front.OnEnable"));
}

class SelfDestructing : public Behaviour {
public:
    int updates = 0;
    void Update() override {
        // The counter keeps the request to a single one, even if Update should run again.
        if (++updates == 1) GetWorld().Destroy(GetGameObject());
    }
    void LateUpdate() override { journal.Note("late while dying"); }
};

TEST_F(InstantiateTest, AnObjectDestroyingItselfFinishesTheFrame) {
    const Ref<SelfDestructing> ref(world.CreateObject("bomb").AddComponent<SelfDestructing>());
    journal.Take();
    // Destroy called in Update only takes effect at the end of the frame, so LateUpdate still runs
    // before the handle turns false.
    Frame();
    EXPECT_FALSE(ref);
    EXPECT_THAT(journal.Take(), ElementsAre("late while dying"));
}

}  // namespace
}  // namespace engine
