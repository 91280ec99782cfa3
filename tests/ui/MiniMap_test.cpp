// The minimap shows the part of the town's picture round its target and keeps its icons on that
// part: the player's in the middle (off it only where the view stops at the picture's edge), a
// station's while it is in view.
#include "ui/MiniMap.h"

#include "support/SceneFixture.h"

#include "platform/core/Core.h"
#include "platform/ui/Widgets.h"

#include <gtest/gtest.h>

namespace game {
namespace {

using engine::GameObject;
using engine::RectTransform;

// Places two tagged stations and a vehicle, drives the vehicle about and reads where the picture's
// window and the icons end up. The picture spans 600 m with the world's origin at its centre, so a
// coordinate becomes a picture fraction as (metres + 300) / 600.
class MiniMapTest : public engine::test::SceneFixture {
protected:
    MiniMapTest() {
        GameObject& map = world.CreateObject("MiniMap");
        picture = &map.AddComponent<engine::Image>();
        minimap = &map.AddComponent<MiniMap>();
        minimap->playerIcon = Icon(map, "Player");
        // Order matters: icon 0 goes with the object tagged Park and icon 1 with the one tagged
        // FuelStation.
        minimap->stationIcons = {Icon(map, "Wash"), Icon(map, "Fuel")};
        GameObject& wash = world.CreateObject("WashZone");
        wash.SetTag("Park");
        wash.GetTransform().SetPosition({-150, 1.5f, 148});
        GameObject& fuel = world.CreateObject("FuelZone");
        fuel.SetTag("FuelStation");
        fuel.GetTransform().SetPosition({50, 1.5f, 146});
        player = &world.CreateObject("Vehicle");
    }
    RectTransform& Icon(GameObject& map, const char* name) {
        GameObject& icon = world.CreateObject(name);
        icon.GetTransform().SetParent(&map.GetTransform());
        return icon.AddComponent<RectTransform>();
    }
    void DriveTo(engine::Vec3 at) {
        player->GetTransform().SetPosition(at);
        // The map follows during the frame, so the checks must come after it.
        Frame();
    }
    RectTransform& PlayerIcon() const { return *minimap->playerIcon; }
    RectTransform& StationIcon(int i) const { return *minimap->stationIcons[static_cast<std::size_t>(i)]; }

    engine::Image* picture = nullptr;
    MiniMap* minimap = nullptr;
    GameObject* player = nullptr;
};

TEST_F(MiniMapTest, ThePictureScrollsWithItsTargetAndItsIconStaysInTheMiddle) {
    // The map gets a frame before Follow names its target, as in the tests below.
    Frame();
    MiniMap::Follow(*player);
    DriveTo({-5, 0, -60});
    // 160 m of the 600 m picture: from x -85, z -140.
    EXPECT_NEAR(picture->sourceMin.x, 215.0f / 600, 1e-5);
    EXPECT_NEAR(picture->sourceMin.y, 160.0f / 600, 1e-5);
    EXPECT_NEAR(picture->sourceMax.x - picture->sourceMin.x, 160.0f / 600, 1e-5);
    EXPECT_NEAR(picture->sourceMax.y - picture->sourceMin.y, 160.0f / 600, 1e-5);
    EXPECT_NEAR(PlayerIcon().anchorMin.x, 0.5f, 1e-5);
    EXPECT_NEAR(PlayerIcon().anchorMin.y, 0.5f, 1e-5);
    DriveTo({45, 0, -60});
    EXPECT_NEAR(picture->sourceMin.x, 265.0f / 600, 1e-5) << "50 m east moves the view with it";
    EXPECT_NEAR(PlayerIcon().anchorMin.x, 0.5f, 1e-5);
}

TEST_F(MiniMapTest, AtThePicturesEdgeTheViewStopsAndTheIconMovesOn) {
    Frame();
    MiniMap::Follow(*player);
    // Centred on -290 the view would start at -370, so it stops at -300 and leaves the icon 10 m
    // in, at 10 / 160. To the north it stops at 300, covering 140 to 300, which puts 295 at 155 /
    // 160.
    DriveTo({-290, 0, 295});
    EXPECT_FLOAT_EQ(picture->sourceMin.x, 0);
    EXPECT_FLOAT_EQ(picture->sourceMax.y, 1);
    EXPECT_NEAR(PlayerIcon().anchorMin.x, 10.0f / 160, 1e-5);
    EXPECT_NEAR(PlayerIcon().anchorMin.y, 155.0f / 160, 1e-5);
}

TEST_F(MiniMapTest, AStationShowsOnlyWhileItIsInView) {
    Frame();
    MiniMap::Follow(*player);
    DriveTo({-140, 0, 120});
    EXPECT_TRUE(StationIcon(0).GetGameObject().ActiveSelf());
    // The wash is 10 m west and 28 m north of the vehicle, both within the 80 m that the view
    // reaches from its middle.
    EXPECT_NEAR(StationIcon(0).anchorMin.x, 0.5f - 10.0f / 160, 1e-5);
    EXPECT_NEAR(StationIcon(0).anchorMin.y, 0.5f + 28.0f / 160, 1e-5);
    EXPECT_FALSE(StationIcon(1).GetGameObject().ActiveSelf()) << "the fuel station is 190 m east";
    // The view now covers x from -40 to 120: the fuel station at 50 is inside and the wash at -150
    // is out.
    DriveTo({40, 0, 120});
    EXPECT_FALSE(StationIcon(0).GetGameObject().ActiveSelf());
    EXPECT_TRUE(StationIcon(1).GetGameObject().ActiveSelf());
}

TEST_F(MiniMapTest, AViewAsWideAsTheTownShowsTheWholePicture) {
    minimap->viewMetres = 600;
    Frame();
    MiniMap::Follow(*player);
    DriveTo({-5, 0, -60});
    EXPECT_FLOAT_EQ(picture->sourceMin.x, 0);
    EXPECT_FLOAT_EQ(picture->sourceMax.x, 1);
    // The window can't move at this width, so the icon alone carries the position: (-5 + 300) /
    // 600 across and (-60 + 300) / 600 = 0.4 up.
    EXPECT_NEAR(PlayerIcon().anchorMin.x, 295.0f / 600, 1e-5);
    EXPECT_NEAR(PlayerIcon().anchorMin.y, 0.4f, 1e-5);
    EXPECT_TRUE(StationIcon(0).GetGameObject().ActiveSelf());
    EXPECT_TRUE(StationIcon(1).GetGameObject().ActiveSelf());
}

}  // namespace
}  // namespace game
