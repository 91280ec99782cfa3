// The town template holds what levels and game code find by name and coordinate (docs/town.md), and
// its ground carries a vehicle on the roads while the sea lets it sink.
#include "platform/content/Content.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"

#include "platform/physics/Physics.h"
#include "platform/render/Render.h"
#include "platform/assets/Assets.h"
#include "platform/vehicle/Vehicle.h"
#include "support/SceneFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace engine::content {
namespace {

const std::filesystem::path kContent = std::filesystem::path(__FILE__).parent_path() / "../../content";

void Collect(GameObject& object, std::vector<GameObject*>& out) {
    out.push_back(&object);
    const Transform& t = object.GetTransform();
    for (int i = 0; i < t.ChildCount(); ++i) Collect(t.GetChild(i).GetGameObject(), out);
}

std::vector<GameObject*> Tree(GameObject& root) {
    std::vector<GameObject*> all;
    Collect(root, all);
    return all;
}

std::vector<GameObject*> Named(const std::vector<GameObject*>& all, const std::string& name) {
    std::vector<GameObject*> found;
    for (GameObject* o : all) {
        if (o->Name() == name) found.push_back(o);
    }
    return found;
}

struct Bounds {
    Vec3 min{1e9f};
    Vec3 max{-1e9f};
    bool Overlaps(const Bounds& b) const {
        return min.x < b.max.x && b.min.x < max.x && min.y < b.max.y && b.min.y < max.y && min.z < b.max.z &&
               b.min.z < max.z;
    }
};

// The world-space box round a box collider, its object's rotation and scale applied.
Bounds WorldBounds(const BoxCollider& box) {
    const Transform& t = box.GetGameObject().GetTransform();
    Bounds b;
    for (int corner = 0; corner < 8; ++corner) {
        const Vec3 sign((corner & 1) ? 0.5f : -0.5f, (corner & 2) ? 0.5f : -0.5f, (corner & 4) ? 0.5f : -0.5f);
        const Vec3 p = t.TransformPoint(box.center + sign * box.size);
        b.min = glm::min(b.min, p);
        b.max = glm::max(b.max, p);
    }
    return b;
}

struct Marker {
    const char* name;
    Vec3 position;
    const char* tag;
    const char* layer;          // null: any layer
    std::optional<Vec3> zone;   // the trigger's size, when the marker is a zone
    const char* parent;         // null: any parent
};

const Vec3 kStationZone{6, 3, 8};
const Vec3 kSlot{4, 2, 6};

// Where level content and game code expect things; docs/town.md lists the same table.
const Marker kMarkers[] = {
    {"CarWash", {-150, 0, 150}, "Untagged", nullptr, {}, nullptr},
    {"TruckWash", {-50, 0, 150}, "Untagged", nullptr, {}, nullptr},
    {"FuelStation", {50, 0, 150}, "Untagged", nullptr, {}, nullptr},
    {"TyreShop", {150, 0, 150}, "Untagged", nullptr, {}, nullptr},
    {"WorkShop", {-150, 0, -150}, "Untagged", nullptr, {}, nullptr},
    {"PaintShop", {-50, 0, -150}, "Untagged", nullptr, {}, nullptr},
    {"CarWashZone", {-150, 1.5f, 148}, "Park", "Zone", kStationZone, "CarWash"},
    {"TruckWashZone", {-50, 1.5f, 144}, "Park", "Zone", kStationZone, "TruckWash"},
    {"FuelStationZone", {50, 1.5f, 146}, "FuelStation", "Zone", kStationZone, "FuelStation"},
    {"TyreShopZone", {150, 1.5f, 150}, "TyreShop", "Zone", kStationZone, "TyreShop"},
    {"WorkShopZone", {-150, 1.5f, -150}, "workshop", "Zone", kStationZone, "WorkShop"},
    {"PaintShopZone", {-50, 1.5f, -150}, "PaintShop", "Zone", kStationZone, "PaintShop"},
    {"LotA", {-150, 0, 50}, "Untagged", nullptr, {}, nullptr},
    {"LotB", {-50, 0, 50}, "Untagged", nullptr, {}, nullptr},
    {"LotC", {50, 0, 50}, "Untagged", nullptr, {}, nullptr},
    {"LotD", {150, 0, 50}, "Untagged", nullptr, {}, nullptr},
    {"LotE", {50, 0, -150}, "Untagged", nullptr, {}, nullptr},
    {"LotF", {150, 0, -150}, "Untagged", nullptr, {}, nullptr},
    {"ParkingSlot1", {-85, 1, -13.5f}, "CarPark", "Zone", kSlot, nullptr},
    {"ParkingSlot2", {-75, 1, -13.5f}, "CarPark", "Zone", kSlot, nullptr},
    {"ParkingSlot3", {-65, 1, -13.5f}, "CarPark", "Zone", kSlot, nullptr},
    {"ParkingSlot4", {-55, 1, -13.5f}, "CarPark", "Zone", kSlot, nullptr},
    {"ParkingSlot5", {-45, 1, -13.5f}, "CarPark", "Zone", kSlot, nullptr},
    {"ParkingSlot6", {-35, 1, -13.5f}, "CarPark", "Zone", kSlot, nullptr},
    {"ParkingSlot7", {-25, 1, -13.5f}, "CarPark", "Zone", kSlot, nullptr},
    {"ParkingSlot8", {-15, 1, -13.5f}, "CarPark", "Zone", kSlot, nullptr},
    {"DirtArea1", {-150, 0, 245}, "Dirt", "Zone", Vec3(30, 3, 20), nullptr},
    {"DirtArea2", {50, 0, 245}, "Dirt", "Zone", Vec3(30, 3, 20), nullptr},
    {"DirtArea3", {150, 0, 252}, "Dirt", "Zone", Vec3(30, 3, 20), nullptr},
    {"FreeModeSpawn", {0, 0.6f, -20}, "Untagged", nullptr, {}, nullptr},
    {"TpsSpawn0", {10, 0.1f, -30}, "Untagged", nullptr, {}, nullptr},
    {"TpsSpawn1", {-10, 0.1f, -30}, "Untagged", nullptr, {}, nullptr},
    {"TpsSpawn2", {30, 0.1f, -10}, "Untagged", nullptr, {}, nullptr},
    {"TpsSpawn3", {-30, 0.1f, -10}, "Untagged", nullptr, {}, nullptr},
};

class TownTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::vector<std::string> errors;
        content = Content::Load(kContent, errors);
        ASSERT_NE(content, nullptr) << ::testing::PrintToString(errors);
        content->Install(world);
        engine.UseLayerMatrix(content->GetProject().collides);
        const GameObject* town = content->FindTemplate("town/Town");
        ASSERT_NE(town, nullptr);
        root = &world.Instantiate(*town);
        all = Tree(*root);
    }
    int Layer(const char* name) const { return content->GetProject().LayerOf(name); }

    std::unique_ptr<Content> content;
    Engine engine{test::kPhysicsOnly};
    World& world = engine.GetWorld();
    GameObject* root = nullptr;
    std::vector<GameObject*> all;
};

TEST_F(TownTest, WhatLevelsFindByNameStandsWhereTheLayoutSays) {
    for (const Marker& m : kMarkers) {
        SCOPED_TRACE(m.name);
        const auto found = Named(all, m.name);
        ASSERT_EQ(found.size(), 1u) << "one object by that name in the town";
        const GameObject& o = *found.front();
        const Vec3 p = o.GetTransform().Position();
        EXPECT_LE(glm::length(p - m.position), 1.0f) << "at " << p.x << ", " << p.y << ", " << p.z;
        EXPECT_EQ(o.Tag(), m.tag);
        if (m.layer) {
            EXPECT_EQ(o.Layer(), Layer(m.layer));
        }
        if (m.parent) {
            ASSERT_NE(o.GetTransform().Parent(), nullptr);
            EXPECT_EQ(o.GetTransform().Parent()->GetGameObject().Name(), m.parent);
        }
        if (m.zone) {
            const BoxCollider* box = o.GetComponent<BoxCollider>();
            ASSERT_NE(box, nullptr);
            EXPECT_TRUE(box->isTrigger);
            const Bounds b = WorldBounds(*box);
            const Vec3 size = b.max - b.min;
            EXPECT_LE(glm::length(size - *m.zone), 0.01f) << size.x << " x " << size.y << " x " << size.z;
        }
    }
    const GameObject& spawn = *Named(all, "FreeModeSpawn").front();
    EXPECT_GT(glm::dot(spawn.GetTransform().Forward(), kForward), 0.999f) << "the free-mode spawn faces +Z";

    // The sea: a trigger tagged Failed over x 245..600, y -20..2, and nothing solid east of the beach.
    const auto sea = Named(all, "SeaZone");
    ASSERT_EQ(sea.size(), 1u);
    EXPECT_EQ(sea.front()->Tag(), "Failed");
    EXPECT_EQ(sea.front()->Layer(), Layer("Zone"));
    const BoxCollider* seaBox = sea.front()->GetComponent<BoxCollider>();
    ASSERT_NE(seaBox, nullptr);
    EXPECT_TRUE(seaBox->isTrigger);
    const Bounds seaBounds = WorldBounds(*seaBox);
    EXPECT_NEAR(seaBounds.min.x, 245, 0.01);
    EXPECT_NEAR(seaBounds.max.x, 600, 0.01);
    EXPECT_NEAR(seaBounds.min.y, -20, 0.01);
    EXPECT_NEAR(seaBounds.max.y, 2, 0.01);
    EXPECT_NEAR(seaBounds.min.z, -300, 0.01);
    EXPECT_NEAR(seaBounds.max.z, 300, 0.01);

    // Task levels put their own things on the lots: nothing in the town collides inside a lot's
    // border, and no solid collider stands east of the beach to stop a vehicle reaching the sea.
    std::vector<Bounds> lots;
    for (const char* lot : {"LotA", "LotB", "LotC", "LotD", "LotE", "LotF"}) {
        const Vec3 c = Named(all, lot).front()->GetTransform().Position();
        lots.push_back({c + Vec3(-37, 0.01f, -37), c + Vec3(37, 30, 37)});   // above the ground itself
    }
    int colliders = 0;
    for (GameObject* o : all) {
        for (BoxCollider* box : o->GetComponents<BoxCollider>()) {
            ++colliders;
            const Bounds b = WorldBounds(*box);
            for (std::size_t i = 0; i < lots.size(); ++i) {
                EXPECT_FALSE(b.Overlaps(lots[i])) << o->Path() << " stands on lot " << i;
            }
            if (!box->isTrigger) {
                EXPECT_LE(b.max.x, 240.01f) << o->Path() << " is solid over the sea";
            }
        }
    }
    EXPECT_GT(colliders, 100) << "buildings, trunks and props collide";

    // Every drawn part names a mesh and at least one material that exist.
    for (GameObject* o : all) {
        if (const MeshRenderer* r = o->GetComponent<MeshRenderer>()) {
            EXPECT_TRUE(r->mesh) << o->Path();
            EXPECT_FALSE(r->materials.empty()) << o->Path();
        }
    }
}

// Traffic drives the 14 m of asphalt of every avenue and street and walkers keep to the inner half
// of the pavements: nothing solid of the town stands on a road or within 9 m of a centre line, so
// the street furniture, the trees and the plazas' stalls and cars stay on the outer half or beyond.
TEST_F(TownTest, NothingSolidStandsOnTheRoadsOrTheWalkersHalfOfThePavements) {
    std::vector<Bounds> roads;
    for (float c : {-200.0f, -100.0f, 0.0f, 100.0f, 200.0f}) {
        roads.push_back({Vec3(c - 9, 0.01f, -260), Vec3(c + 9, 30, 260)});    // avenue, along Z
        roads.push_back({Vec3(-260, 0.01f, c - 9), Vec3(230, 30, c + 9)});    // street, along X
    }
    int checked = 0;
    for (GameObject* o : all) {
        for (BoxCollider* box : o->GetComponents<BoxCollider>()) {
            if (box->isTrigger || o->Name() == "Ground") continue;
            ++checked;
            const Bounds b = WorldBounds(*box);
            for (const Bounds& road : roads) {
                EXPECT_FALSE(b.Overlaps(road)) << o->Path() << " stands within 9 m of a road's centre line at ("
                                               << b.min.x << ", " << b.min.z << ")";
            }
        }
    }
    EXPECT_GT(checked, 500) << "the pavements' trees, posts and stops are solid";
}

// A task-level vehicle loses a hit on anything solid but another vehicle or the Harmless layer:
// the ground it rolls on, and what is drawn on it, are on that layer.
TEST_F(TownTest, TheGroundDoesNotDamageATaskVehicle) {
    const auto ground = Named(all, "Ground");
    ASSERT_EQ(ground.size(), 1u);
    EXPECT_NE(ground.front()->GetComponent<BoxCollider>(), nullptr);
    EXPECT_EQ(ground.front()->Layer(), Layer("Harmless"));
    EXPECT_EQ(Layer("Harmless"), 20);
    for (const GameObject* o : all) EXPECT_NE(o->Layer(), Layer("Ground")) << o->Path() << " is on the old ground layer";
    for (const char* drawn : {"Grass", "AvenueX0", "StreetZ0", "Kerbs", "Pavements", "RoadLines", "Paving"}) {
        for (const GameObject* o : Named(all, drawn)) EXPECT_EQ(o->Layer(), Layer("Harmless")) << o->Path();
    }
}

// The land sides are walled without a gap, on a layer that stops vehicles and walkers, and each road
// that runs out of town carries on as asphalt to the wall.
TEST_F(TownTest, TheLandSidesAreWalledAndTheRoadsRunToTheWall) {
    const int harmless = Layer("Harmless");
    for (const char* other : {"Vehicle", "Traffic", "Pedestrian"}) {
        EXPECT_TRUE(content->GetProject().collides[std::size_t(harmless)] & (1u << Layer(other))) << other;
    }
    std::vector<Bounds> walls;
    std::vector<Bounds> asphalt;
    for (GameObject* o : all) {
        for (BoxCollider* box : o->GetComponents<BoxCollider>()) {
            if (!box->isTrigger && o->Layer() == harmless) walls.push_back(WorldBounds(*box));
        }
        const MeshRenderer* r = o->GetComponent<MeshRenderer>();
        if (r && r->mesh && r->mesh->Name() == "box" && !r->materials.empty() && r->materials[0] &&
            r->materials[0]->Name() == "Road") {
            const Transform& t = o->GetTransform();
            asphalt.push_back({t.Position() - t.LossyScale() * 0.5f, t.Position() + t.LossyScale() * 0.5f});
        }
    }
    const auto walled = [&](Vec3 p) {
        return std::any_of(walls.begin(), walls.end(), [&](const Bounds& b) {
            return p.x >= b.min.x && p.x <= b.max.x && p.z >= b.min.z && p.z <= b.max.z && b.min.y <= 0.3f && b.max.y >= 2.5f;
        });
    };
    const auto paved = [&](Vec3 p) {
        return std::any_of(asphalt.begin(), asphalt.end(), [&](const Bounds& b) {
            return p.x >= b.min.x && p.x <= b.max.x && p.z >= b.min.z && p.z <= b.max.z;
        });
    };
    // Half a metre inside the ground's edge, all along the north, west and south sides.
    for (float s = -300; s <= 300; s += 2.5f) {
        EXPECT_TRUE(walled({-299.5f, 0, s})) << "west, z = " << s;
        if (s > 240) continue;
        EXPECT_TRUE(walled({s, 0, 299.5f})) << "north, x = " << s;
        EXPECT_TRUE(walled({s, 0, -299.5f})) << "south, x = " << s;
    }
    for (float line : {-200.0f, -100.0f, 0.0f, 100.0f, 200.0f}) {
        for (float across : {-6.0f, 0.0f, 6.0f}) {
            for (float d = 260; d <= 298; d += 2) {
                EXPECT_TRUE(paved({line + across, 0, d})) << "avenue x = " << line << " north at z = " << d;
                EXPECT_TRUE(paved({line + across, 0, -d})) << "avenue x = " << line << " south at z = " << -d;
                EXPECT_TRUE(paved({-d, 0, line + across})) << "street z = " << line << " west at x = " << -d;
            }
        }
    }
}

// The stations show the garage vehicles for show: each display copy has its vehicle's look and
// nothing else (nothing that drives, collides or touches the shared dirt), and without a body to
// settle it is placed where its drawn wheels stand on the ground.
TEST_F(TownTest, DisplayCopiesAreTheGarageVehiclesLookStandingOnTheGround) {
    const auto rows = Named(all, "DisplayCopies");
    ASSERT_EQ(rows.size(), 6u) << "car wash, truck wash, fuel station, tyre shop, workshop, paint shop";
    for (GameObject* row : rows) {
        ASSERT_EQ(row->GetTransform().ChildCount(), 13) << row->Path() << ": one copy per garage vehicle";
        for (int i = 0; i < 13; ++i) {
            GameObject& copy = row->GetTransform().GetChild(i).GetGameObject();
            char garage[32];
            std::snprintf(garage, sizeof garage, "vehicles/garage/Vehicle%02d", i);
            SCOPED_TRACE(copy.Path() + " of " + garage);
            const GameObject& vehicle = *content->FindTemplate(garage);
            EXPECT_FALSE(copy.ActiveSelf()) << "shown only while the vehicle is served";
            std::vector<const MeshRenderer*> drawn, look;
            for (GameObject* part : Tree(copy)) {
                EXPECT_EQ(part->Tag(), "Untagged") << part->Path();
                for (const auto& component : part->Components()) {
                    EXPECT_NE(dynamic_cast<MeshRenderer*>(component.get()), nullptr)
                        << part->Path() << " carries a " << component->TypeName();
                }
                if (const MeshRenderer* r = part->GetComponent<MeshRenderer>()) drawn.push_back(r);
            }
            for (GameObject* part : Tree(const_cast<GameObject&>(vehicle))) {
                if (const MeshRenderer* r = part->GetComponent<MeshRenderer>()) look.push_back(r);
            }
            ASSERT_EQ(drawn.size(), look.size());
            for (std::size_t k = 0; k < drawn.size(); ++k) {
                EXPECT_EQ(drawn[k]->mesh.Get(), look[k]->mesh.Get());
                EXPECT_EQ(drawn[k]->materials, look[k]->materials) << "the copy wears the vehicle's own materials";
            }
            const float radius = vehicle.GetComponent<VehicleController>()->wheelRadius;
            int wheels = 0;
            for (const char* wheel : {"WheelFL", "WheelFR", "WheelRL", "WheelRR"}) {
                for (GameObject* w : Named(Tree(copy), wheel)) {
                    EXPECT_NEAR(w->GetTransform().Position().y - radius, 0.0f, 0.01f) << w->Path();
                    ++wheels;
                }
            }
            EXPECT_EQ(wheels, 4);
        }
    }
}

// Every vehicle template, dropped just over a road of the town, comes to rest on its wheels on
// the ground; the same car dropped over the sea falls through.
TEST_F(TownTest, VehiclesSettleOnTheRoadsAndSinkInTheSea) {
    struct Drop {
        std::string path;
        Vec3 position;
    };
    std::vector<Drop> drops;
    for (const std::string& path : content->TemplatePaths()) {
        const GameObject* t = content->FindTemplate(path);
        if (!path.starts_with("vehicles/") || !t->GetComponent<VehicleController>()) continue;
        // In two rows 25 m apart, on the avenues at x = 0 and x = 100.
        const auto n = static_cast<float>(drops.size());
        drops.push_back({path, Vec3(100 * float(drops.size() % 2), 2.5f, -230 + 25 * std::floor(n / 2))});
    }
    ASSERT_GE(drops.size(), 4u + 13u + 1u) << "quad, car, van, truck, the garage, the car-wash truck";
    std::vector<GameObject*> vehicles;
    for (const Drop& d : drops) {
        vehicles.push_back(&world.Instantiate(*content->FindTemplate(d.path), d.position, Euler(0, 0, 0)));
    }
    GameObject& sinking = world.Instantiate(*content->FindTemplate("vehicles/car"), Vec3(300, 2, 0), Euler(0, 0, 0));

    for (int i = 0; i < 150; ++i) world.RunFrame(0.02);   // three seconds: dropped, bounced, settled

    for (std::size_t i = 0; i < drops.size(); ++i) {
        SCOPED_TRACE(drops[i].path);
        GameObject& v = *vehicles[i];
        EXPECT_LT(glm::length(v.GetComponent<Rigidbody>()->Velocity()), 0.3f);
        EXPECT_GT(v.GetTransform().Up().y, 0.99f) << "level";
        // Each controller (the trailer's too) stands on its wheels, and the drawn wheels stand on the
        // road where the suspension holds the real ones.
        int bodyParts = 0;
        for (GameObject* part : Tree(v)) {
            if (const VehicleController* c = part->GetComponent<VehicleController>()) {
                EXPECT_EQ(c->WheelsOnGround(), static_cast<int>(c->wheelPositions.size())) << part->Path();
                for (const char* wheel : {"WheelFL", "WheelFR", "WheelRL", "WheelRR"}) {
                    for (GameObject* w : Named(Tree(*part), wheel)) {
                        if (w->GetTransform().Parent() != &part->GetTransform()) continue;
                        EXPECT_NEAR(w->GetTransform().Position().y - c->wheelRadius, 0.0f, 0.08f) << w->Path();
                    }
                }
            }
            if (part != &v && part->GetComponent<Collider>() && !part->GetComponent<VehicleController>()) {
                EXPECT_TRUE(part->GetComponent<Collider>()->isTrigger) << part->Path() << ": a solid part would be its own body";
            }
            const MeshRenderer* r = part->GetComponent<MeshRenderer>();
            if (r && r->materials.size() == 3 && r->materials[1] && r->materials[1]->Name() == "CarDirt" &&
                r->materials[2] && r->materials[2]->Name() == "CarSoap") {
                ++bodyParts;
            }
        }
        EXPECT_GE(bodyParts, 1) << "a body that shows dirt and soap";
    }
    EXPECT_LT(sinking.GetTransform().Position().y, -1.0f);
}

}  // namespace
}  // namespace engine::content
