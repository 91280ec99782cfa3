// What showing a display copy may change: nothing of the player's vehicle. A muddy scenario
// vehicle that has taken a hit is served by each station of the fixture's ShowStations (its copies
// are the player quad placed for show), through real zones with real physics, and comes back as
// muddy as it went in with the hits it had; the car wash, which cleans on purpose, shows its copy
// as dirty as the vehicle was until its water starts.
#include "level/DamageManager.h"
#include "progress/PrefsManager.h"

#include "level/ZoneFixture.h"

#include "platform/render/Render.h"

#include <gtest/gtest.h>

#include <string>

namespace game {
namespace {

using engine::GameObject;

constexpr float kMud = 0.7f;

class DisplayCopyTest : public test::ZoneFixture {
protected:
    void SetUp() override {
        PlayZones(PrefsManager::kChallengeMode, 1, 0);
        Settle();
        stations_ = &world.Instantiate(*Template("stations/ShowStations"));
        Frame();
        // Seventy stays in a dirty area: the entering step has none, and the area goes at the end of
        // the last frame.
        GameObject& mud = MakeZone("Dirt", {10, 3, 10});
        PutOn(mud, Vehicle());
        Frame(70);
        world.Destroy(mud);
        Frame();
        ASSERT_NEAR(Dirt(), kMud, 1e-4f);
        Vehicle().GetComponent<DamageManager>()->ApplyDamage(DamageManager::kHitPoints);
        ASSERT_EQ(Ui().hittext->text, "4");
    }

    float Dirt() const { return Driver().CarDirtMaterial->GetColor("_Color").a; }
    float Soap() const { return Driver().soapMat->GetColor("_Color").a; }

    GameObject& Station(const std::string& name) const {
        for (const engine::Transform* child : stations_->GetTransform().Children()) {
            if (child->GetGameObject().Name() == name) return child->GetGameObject();
        }
        throw std::runtime_error("no station " + name);
    }
    // The copy stands under its station, named after the vehicle's template.
    GameObject& CopyAt(const GameObject& station) const {
        for (const engine::Transform* child : station.GetTransform().Children()) {
            if (child->GetGameObject().Name() == "Quad") return child->GetGameObject();
        }
        throw std::runtime_error("no copy at " + station.Name());
    }

    // Puts the vehicle on STATION's spot inside a zone tagged TAG and lets it stay there until the
    // zone hands it over.
    void ParkAt(const GameObject& station, const std::string& tag) {
        Vehicle().GetTransform().SetPosition(station.GetTransform().Position() + engine::Vec3(0, 0.6f, 0));
        Frame();
        PutOn(MakeZone(tag), Vehicle());
        ASSERT_GT(Until([&] { return !Vehicle().ActiveSelf(); }, 3), 0) << "the zone hands the vehicle to " << station.Name();
    }

private:
    GameObject* stations_ = nullptr;
};

struct ServeCase {
    const char* name;
    const char* station;
    const char* zoneTag;
    double seconds;  // the station's programme
};

class DisplayCopyServeTest : public DisplayCopyTest, public testing::WithParamInterface<ServeCase> {};

TEST_P(DisplayCopyServeTest, TheVehicleComesBackAsMuddyAsItWentIn) {
    const ServeCase& c = GetParam();
    GameObject& station = Station(c.station);
    GameObject& copy = CopyAt(station);
    ParkAt(station, c.zoneTag);
    Frame(2);  // anything the copy could start has started
    EXPECT_TRUE(copy.ActiveInHierarchy());
    EXPECT_NEAR(Dirt(), kMud, 1e-4f);

    ASSERT_GT(Until([&] { return Vehicle().ActiveSelf(); }, c.seconds + 1), 0) << "handed back";
    EXPECT_FALSE(copy.ActiveInHierarchy());
    EXPECT_NEAR(Dirt(), kMud, 1e-4f);
    EXPECT_FLOAT_EQ(Soap(), 0);
    EXPECT_EQ(Vehicle().GetComponent<DamageManager>()->hp, 80);
    EXPECT_EQ(Ui().hittext->text, "4") << "the copy has no hit allowance to show";
    Step(1);
    EXPECT_NEAR(Dirt(), kMud, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Stations, DisplayCopyServeTest,
                         testing::Values(ServeCase{"FuelStation", "FuelStation", "FuelStation", 7},
                                         ServeCase{"TyreShop", "TyreShop", "TyreShop", 17},
                                         ServeCase{"WorkShop", "WorkShop", "workshop", 28.8}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DisplayCopyTest, TheCarWashCopyIsAsDirtyAsTheVehicleUntilTheWaterStarts) {
    GameObject& station = Station("CarWash");
    GameObject& copy = CopyAt(station);
    ParkAt(station, "Park");
    ASSERT_TRUE(copy.ActiveInHierarchy());
    const engine::MeshRenderer* body = copy.GetComponentInChildren<engine::MeshRenderer>();
    ASSERT_NE(body, nullptr);
    ASSERT_EQ(body->materials.size(), 3u);
    EXPECT_EQ(body->materials[1].Get(), Driver().CarDirtMaterial.Get()) << "the copy wears the vehicle's dirt";

    // The programme's first step is a fade of one second; the water starts after it.
    const double parked = Since();
    while (Since() - parked < 0.95) {
        Frame();
        ASSERT_NEAR(Dirt(), kMud, 1e-4f) << Since() - parked << " s into the wash";
    }
    ASSERT_GT(Until([&] { return Vehicle().ActiveSelf(); }, 30), 0) << "handed back";
    EXPECT_LT(Dirt(), 0) << "washed on purpose";
}

}  // namespace
}  // namespace game
