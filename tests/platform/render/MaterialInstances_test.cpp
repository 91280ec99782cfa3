#include "platform/render/MaterialInstances.h"

#include "platform/render/Render.h"
#include "support/SceneFixture.h"

namespace engine {
namespace {

// A vehicle kind kept asleep, as templates are: a body wearing paint, dirt and soap, a wheel that
// wears only a tyre, and a hidden part that wears dirt too. Instances are clones woken by activating.
class MaterialInstancesTest : public test::SceneFixture {
protected:
    MaterialInstancesTest() {
        dirt.SetColor("_Color", {0.4f, 0.3f, 0.2f, 0.0f});
        kind.SetActive(false);
        Wear(body, {&paint, &dirt, &soap});
        Wear(wheel, {&tyre});
        Wear(hidden, {&dirt});
        hidden.SetActive(false);
        kind.AddComponent<MaterialInstances>().materials = {&dirt, &soap};
    }

    void Wear(GameObject& object, std::vector<Material*> slots) {
        MeshRenderer& renderer = object.AddComponent<MeshRenderer>();
        for (Material* m : slots) renderer.materials.emplace_back(m);
    }
    GameObject& Make(const GameObject& from) {
        GameObject& made = world.Instantiate(from);
        made.SetActive(true);
        return made;
    }
    static Material* Slot(const GameObject& tree, const char* part, std::size_t slot) {
        for (const Transform* child : tree.GetTransform().Children()) {
            if (child->GetGameObject().Name() == part) return child->GetGameObject().GetComponent<MeshRenderer>()->materials[slot].Get();
        }
        return nullptr;
    }

    Material paint{"Paint"}, dirt{"CarDirt"}, soap{"Soap"}, tyre{"Tyre"};
    GameObject& kind = world.CreateObject("Car");
    GameObject& body = world.CreateObject("Body", &kind.GetTransform());
    GameObject& wheel = world.CreateObject("Wheel", &kind.GetTransform());
    GameObject& hidden = world.CreateObject("Hidden", &kind.GetTransform());
};

TEST_F(MaterialInstancesTest, DirtOnOneVehicleLeavesAnotherOfTheSameKindClean) {
    GameObject& a = Make(kind);
    GameObject& b = Make(kind);
    MaterialInstances& own = *a.GetComponent<MaterialInstances>();
    own.InstanceOf(&dirt)->SetColor("_Color", {0.4f, 0.3f, 0.2f, 0.9f});

    EXPECT_FLOAT_EQ(Slot(a, "Body", 1)->GetColor("_Color").a, 0.9f);
    EXPECT_FLOAT_EQ(Slot(a, "Hidden", 0)->GetColor("_Color").a, 0.9f);
    EXPECT_FLOAT_EQ(Slot(b, "Body", 1)->GetColor("_Color").a, 0.0f);
    EXPECT_FLOAT_EQ(dirt.GetColor("_Color").a, 0.0f);
    // The copies start as the original (made in code, never marked loaded) and keep its name.
    EXPECT_EQ(Slot(b, "Body", 1)->Name(), "CarDirt");
    EXPECT_FLOAT_EQ(Slot(b, "Body", 1)->GetColor("_Color").r, 0.4f);
    // The asleep kind keeps the originals, so look-alikes made from it share them.
    EXPECT_EQ(Slot(kind, "Body", 1), &dirt);
}

TEST_F(MaterialInstancesTest, OnlyListedMaterialsAreCopied) {
    GameObject& a = Make(kind);
    MaterialInstances& own = *a.GetComponent<MaterialInstances>();
    EXPECT_EQ(Slot(a, "Body", 0), &paint);
    EXPECT_EQ(Slot(a, "Wheel", 0), &tyre);
    EXPECT_EQ(own.InstanceOf(&paint).Get(), &paint);
    EXPECT_EQ(own.InstanceOf(&soap).Get(), Slot(a, "Body", 2));
    EXPECT_NE(Slot(a, "Body", 2), &soap);
    EXPECT_EQ(own.InstanceOf(nullptr), nullptr);
    ASSERT_EQ(own.copies.size(), 2u);
    EXPECT_EQ(own.copies[0].Get(), Slot(a, "Body", 1));
    EXPECT_EQ(own.copies[1].Get(), Slot(a, "Body", 2));
}

TEST_F(MaterialInstancesTest, ACloneOfAnAwakeVehicleGetsCopiesOfItsOwnFromTheOriginals) {
    GameObject& a = Make(kind);
    a.GetComponent<MaterialInstances>()->InstanceOf(&dirt)->SetColor("_Color", {1, 1, 1, 0.9f});
    GameObject& b = Make(a);
    GameObject& c = Make(b);
    for (GameObject* tree : {&b, &c}) {
        MaterialInstances& own = *tree->GetComponent<MaterialInstances>();
        EXPECT_NE(Slot(*tree, "Body", 1), Slot(a, "Body", 1));
        EXPECT_NE(Slot(*tree, "Body", 2), Slot(a, "Body", 2));
        EXPECT_EQ(Slot(*tree, "Body", 1), own.InstanceOf(&dirt).Get());
        EXPECT_EQ(Slot(*tree, "Hidden", 0), own.InstanceOf(&dirt).Get());
        EXPECT_FLOAT_EQ(Slot(*tree, "Body", 1)->GetColor("_Color").a, 0.0f);
    }
    EXPECT_NE(Slot(b, "Body", 1), Slot(c, "Body", 1));
}

TEST_F(MaterialInstancesTest, ANewVehicleStartsFromTheMaterialAsLoadedNotAsTheRunLeftIt) {
    dirt.KeepAsLoaded();
    soap.SetColor("_Color", {1, 1, 1, 0.5f});
    dirt.SetColor("_Color", {0.4f, 0.3f, 0.2f, 1.0f});  // what another vehicle's run left on the shared one
    dirt.SetTexture("_MainTex", {"mud.png"});
    GameObject& a = Make(kind);
    EXPECT_FLOAT_EQ(Slot(a, "Body", 1)->GetColor("_Color").a, 0.0f);
    EXPECT_FALSE(Slot(a, "Body", 1)->HasTexture("_MainTex"));
    // Never marked loaded (made in code): copied as it is.
    EXPECT_FLOAT_EQ(Slot(a, "Body", 2)->GetColor("_Color").a, 0.5f);
}

TEST_F(MaterialInstancesTest, AVehicleNeverWokenMakesItsCopiesWhenAsked) {
    GameObject& parked = world.Instantiate(kind);  // stays inactive
    MaterialInstances& own = *parked.GetComponent<MaterialInstances>();
    Material* copy = own.InstanceOf(&dirt).Get();
    ASSERT_NE(copy, &dirt);
    EXPECT_EQ(Slot(parked, "Body", 1), copy);
    parked.SetActive(true);  // waking later makes no second set
    EXPECT_EQ(own.InstanceOf(&dirt).Get(), copy);
    EXPECT_EQ(Slot(parked, "Body", 1), copy);
}

TEST_F(MaterialInstancesTest, TheCopiesDieWithTheVehicle) {
    GameObject& a = Make(kind);
    const Ref<Material> copy = a.GetComponent<MaterialInstances>()->InstanceOf(&dirt);
    ASSERT_TRUE(copy);
    world.Destroy(a);
    Frame();
    EXPECT_FALSE(copy);
}

TEST_F(MaterialInstancesTest, APartFindsItsVehiclesCopies) {
    GameObject& a = Make(kind);
    GameObject& part = a.GetTransform().Children()[0]->GetGameObject();
    EXPECT_EQ(MaterialInstances::Of(part), a.GetComponent<MaterialInstances>());
    EXPECT_EQ(MaterialInstances::Worn(part, &dirt), a.GetComponent<MaterialInstances>()->InstanceOf(&dirt));
    EXPECT_EQ(MaterialInstances::Worn(part, &tyre).Get(), &tyre) << "not listed: the original";
    GameObject& loose = world.CreateObject("Loose");
    EXPECT_EQ(MaterialInstances::Of(loose), nullptr);
    EXPECT_EQ(MaterialInstances::Worn(loose, &dirt).Get(), &dirt);
}

// A stand-in that wears the originals shows the vehicle while it is lent, and what is done to it
// goes back to the vehicle, not to another of its kind.
TEST_F(MaterialInstancesTest, LentLooksComeBackWithWhatWasDoneToThem) {
    GameObject& a = Make(kind);
    GameObject& b = Make(kind);
    MaterialInstances& own = *a.GetComponent<MaterialInstances>();
    own.InstanceOf(&dirt)->SetColor("_Color", {0.4f, 0.3f, 0.2f, 0.8f});
    own.LendLooks();
    EXPECT_FLOAT_EQ(dirt.GetColor("_Color").a, 0.8f);
    EXPECT_FLOAT_EQ(soap.GetColor("_Color").a, own.InstanceOf(&soap)->GetColor("_Color").a);
    dirt.SetColor("_Color", {0.4f, 0.3f, 0.2f, 0.1f});
    own.TakeBackLooks();
    EXPECT_FLOAT_EQ(Slot(a, "Body", 1)->GetColor("_Color").a, 0.1f);
    EXPECT_FLOAT_EQ(Slot(b, "Body", 1)->GetColor("_Color").a, 0.0f);
}

}  // namespace
}  // namespace engine
