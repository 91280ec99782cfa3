/*
 * Checks that Ref handles follow the life of engine objects: they stay true until a requested
 * destruction is carried out at the end of the frame, then test false and give null. Also covers
 * reuse of a freed slot, conversion to a base type, and the free functions SetActive and ParentOf,
 * which accept null.
 */
#include "platform/core/Object.h"

#include "support/SceneFixture.h"

namespace engine {
namespace {

class Marker : public Behaviour {};

using RefTest = test::SceneFixture;

TEST_F(RefTest, TestsFalseOnceDestructionIsCarriedOut) {
    GameObject& parent = world.CreateObject("parent");
    GameObject& child = world.CreateObject("child", &parent.GetTransform());
    const Ref<GameObject> parentRef(parent);
    const Ref<GameObject> childRef(child);
    const Ref<Marker> markerRef(child.AddComponent<Marker>());
    const Ref<Transform> transformRef(child.GetTransform());

    // Destroying the parent takes its child along, and with it the child's transform and
    // components, so all four handles must turn false together.
    world.Destroy(parent);
    EXPECT_TRUE(parentRef && childRef && markerRef && transformRef) << "alive until the end of the frame";
    Frame();
    EXPECT_FALSE(parentRef);
    EXPECT_FALSE(childRef);
    EXPECT_FALSE(markerRef);
    EXPECT_FALSE(transformRef);
    EXPECT_EQ(markerRef.Get(), nullptr);
}

TEST_F(RefTest, AReusedSlotDoesNotReviveAnOldHandle) {
    Ref<GameObject> old(world.CreateObject("old"));
    world.Destroy(*old);
    Frame();
    // The freed slot is the next one handed out.
    const Ref<GameObject> fresh(world.CreateObject("fresh"));
    // Both handles carry the same index, so the index alone can't tell them apart; the old one
    // must still test false and compare unequal.
    EXPECT_EQ(fresh.Id().index, old.Id().index);
    EXPECT_FALSE(old);
    EXPECT_TRUE(fresh);
    EXPECT_FALSE(old == fresh);
}

TEST_F(RefTest, ConvertsToABaseAndComparesByIdentity) {
    Marker& marker = world.CreateObject("m").AddComponent<Marker>();
    const Ref<Marker> a(marker);
    const Ref<Behaviour> b = a;
    EXPECT_EQ(b.Get(), &marker);
    EXPECT_TRUE(a == Ref<Marker>(&marker));
    EXPECT_TRUE(Ref<Marker>() == nullptr);
}

TEST_F(RefTest, NullSafeSwitchAndParentTakeEmptyAndDeadHandles) {
    GameObject& bar = world.CreateObject("bar");
    GameObject& fill = world.CreateObject("fill", &bar.GetTransform());
    Marker& marker = fill.AddComponent<Marker>();
    EXPECT_EQ(ParentOf(&marker), &bar);
    EXPECT_EQ(ParentOf(&bar.AddComponent<Marker>()), nullptr) << "a root has no parent";
    EXPECT_EQ(ParentOf(nullptr), nullptr);

    // Switching off bar also makes its child fill inactive in the hierarchy, which shows that the
    // call reached the object.
    SetActive(Ref<GameObject>(bar), false);
    EXPECT_FALSE(fill.ActiveInHierarchy());
    const Ref<GameObject> gone(world.CreateObject("gone"));
    world.Destroy(*gone);
    Frame();
    SetActive(gone, true);  // nothing to switch, and no crash
    SetActive(Ref<GameObject>(), true);
    SetActive(static_cast<GameObject*>(nullptr), true);
    EXPECT_FALSE(gone);
}

}  // namespace
}  // namespace engine
