// The gameplay HUD reads over any ground: every driving button is drawn with a dark rim round a
// lighter face and carries an outlined label or is its own icon, and the run's coins show on one
// labelled counter.
#include "platform/content/Content.h"

#include "level/LevelManger.h"
#include "progress/PrefsManager.h"
#include "support/QuietStderr.h"
#include "support/GameContentFixture.h"
#include "support/TempStore.h"
#include "ui/CoinPickupPop.h"

#include "platform/core/Core.h"
#include "platform/ui/DrivingControls.h"
#include "platform/ui/MoveStick.h"
#include "platform/ui/Layout.h"
#include "platform/ui/Widgets.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <stb_image.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace game {
namespace {

using engine::GameObject;

// Sprite names in the content are relative to this folder, as in "hud/coin.png".
const std::filesystem::path kTextures = engine::test::kGameContent / "assets" / "textures";

// A sprite's pixels, RGBA, top row first.
struct Picture {
    // The size and pixels mean something only after Read has returned true, so callers check that
    // before using At.
    int width = 0, height = 0;
    std::vector<unsigned char> rgba;
    bool Read(const std::filesystem::path& file) {
        int channels = 0;
        // The flip setting is global to the image library, so it is set before each load.
        // Otherwise a flip left on by other code would turn the rows upside down.
        stbi_set_flip_vertically_on_load(0);
        // The final 4 asks for RGBA whatever the file holds, which is why At can step four bytes a
        // pixel. The file's own channel count goes to channels.
        unsigned char* pixels = stbi_load(file.string().c_str(), &width, &height, &channels, 4);
        if (!pixels) return false;
        // Copied into the vector so that the library's buffer can be freed at once.
        rgba.assign(pixels, pixels + std::size_t(width) * std::size_t(height) * 4);
        stbi_image_free(pixels);
        return true;
    }
    // There is no range check: x must be below width and y below height. In a picture 64 wide,
    // pixel (3, 2) starts at byte (2 * 64 + 3) * 4 = 524.
    const unsigned char* At(int x, int y) const { return &rgba[(std::size_t(y) * std::size_t(width) + std::size_t(x)) * 4]; }
    // A low brightest channel means all three colours are dark, and a high darkest channel means
    // all three are light. That is how the rim and the face are told apart, whatever their hue.
    static int Brightest(const unsigned char* p) { return std::max({p[0], p[1], p[2]}); }
    static int Darkest(const unsigned char* p) { return std::min({p[0], p[1], p[2]}); }
};

// Walking in from the middle of one side: the first solid pixel is dark (the rim) and a light one
// (the face the button's colour tints) follows within the first quarter.
std::string RimFromSide(const Picture& picture, int dx, int dy) {
    // One of dx and dy is zero, and the other is 1 or -1. The walk is as long as the picture is
    // along that axis.
    const int steps = dx != 0 ? picture.width : picture.height;
    // Positive steps start at the left or top edge, negative ones at the right or bottom, and the
    // idle axis stays in the middle. With dx = -1 in a 128 by 128 picture the walk starts at (127,
    // 64).
    int x = dx > 0 ? 0 : dx < 0 ? picture.width - 1 : picture.width / 2;
    int y = dy > 0 ? 0 : dy < 0 ? picture.height - 1 : picture.height / 2;
    int i = 0;
    // Passes over the clear margin and soft edge pixels with alpha under 200. The count is tested
    // before the pixel, so the walk does not read past the far side.
    for (; i < steps && picture.At(x, y)[3] < 200; ++i) x += dx, y += dy;
    if (i == steps) return "nothing solid";
    if (Picture::Brightest(picture.At(x, y)) > 60) return "no dark rim at its edge";
    // i carries on from the rim, so the quarter is measured from the picture's side, margin
    // included. At 128 pixels with the rim at 6, the face must show before step 32.
    for (int j = 0; i < steps / 4; ++i, ++j, x += dx, y += dy) {
        if (picture.At(x, y)[3] >= 200 && Picture::Darkest(picture.At(x, y)) > 180) return "";
    }
    return "no light face inside its rim";
}

// An empty result means the outline is fine. Tests compare it with "", so a failure prints the
// reason itself.
std::string OutlineProblem(const std::string& sprite) {
    if (sprite.empty()) return "a plain rect, no sprite";
    Picture picture;
    if (!picture.Read(kTextures / sprite)) return "sprite " + sprite + " cannot be read";
    // These walk in from the left, right, top and bottom in turn, and the first side with a
    // problem decides the answer.
    for (const auto& [dx, dy] : {std::pair{1, 0}, std::pair{-1, 0}, std::pair{0, 1}, std::pair{0, -1}}) {
        if (std::string problem = RimFromSide(picture, dx, dy); !problem.empty()) return sprite + ": " + problem;
    }
    return "";
}

// Share of the disc inside the sprite's square that is see-through: a drawn shape, not a filled block.
double ClearShareOfTheDisc(const std::string& sprite) {
    Picture picture;
    // A sprite that cannot be read counts as having nothing clear, which fails a caller asking for
    // more than some share.
    if (!picture.Read(kTextures / sprite)) return 0;
    int inside = 0, clear = 0;
    // The radius and centre come from the width alone, so the sprite is taken to be square.
    const double r = picture.width / 2.0;
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            // The added 0.5 measures from pixel centres. Stopping at nine tenths of the radius
            // keeps the corners and the outermost edge from counting as gaps.
            if (std::hypot(x + 0.5 - r, y + 0.5 - r) > r * 0.9) continue;
            ++inside;
            // Adds 1 for a pixel that is almost fully clear. Half-transparent pixels count as
            // drawn.
            clear += picture.At(x, y)[3] < 20;
        }
    }
    return inside ? double(clear) / inside : 0;
}

class GameplayHudTest : public engine::test::GameContentFixture {
protected:
    // Stores the menus' choices and starts the gameplay scene.
    void Play(std::string_view mode, int level, int levelMode) {
        // The choices go into the store before the scene loads, so that its start-up finds them
        // there.
        store.SetString("Mode", mode);
        store.SetInt("LEVEL", level);
        store.SetInt("selectMode", levelMode);
        GameContent().Install(world);
        // The ASSERT macros return from the function they stand in, so Play has to return void.
        ASSERT_TRUE(world.LoadScene("GameplayFinal"));
        Frame(2);
        ASSERT_NE(LevelManger::instance, nullptr);
    }

    engine::test::QuietStderr quiet;
    engine::test::TempStore prefs;
    // Refers into prefs and so must be declared after it, because members are initialised in the
    // order of their declaration.
    engine::Store& store = prefs.Get();
};

TEST_F(GameplayHudTest, EveryDrivingButtonHasAnOutlineAndALabelOrIcon) {
    Play("free", 26, 0);
    std::vector<std::string> names;
    for (const auto* hold : world.FindObjectsOfType<engine::HoldButton>(true)) {
        const GameObject& button = hold->GetGameObject();
        names.push_back(button.Name());
        const auto* face = button.GetComponent<engine::Image>();
        ASSERT_NE(face, nullptr) << button.Name();
        EXPECT_EQ(OutlineProblem(face->sprite), "") << button.Name();
        // Each says what it does by an atlas icon, a short label, or both.
        std::vector<const engine::Text*> labels;
        std::vector<const engine::Image*> icons;
        const engine::Transform& t = button.GetTransform();
        // Only direct children count, so a label or icon nested deeper would not be seen.
        for (int i = 0; i < t.ChildCount(); ++i) {
            const GameObject& child = t.GetChild(i).GetGameObject();
            if (const auto* text = child.GetComponent<engine::Text>()) labels.push_back(text);
            if (const auto* icon = child.GetComponent<engine::Image>()) icons.push_back(icon);
        }
        ASSERT_LE(labels.size(), 1u) << button.Name() << " has one label at most";
        ASSERT_LE(icons.size(), 1u) << button.Name() << " has one icon at most";
        ASSERT_FALSE(labels.empty() && icons.empty()) << button.Name() << " shows what it does";
        for (const engine::Image* icon : icons) {
            EXPECT_EQ(icon->sprite, "ui/icons.png") << button.Name() << ": an icon of the atlas";
            EXPECT_TRUE(std::filesystem::is_regular_file(kTextures / icon->sprite));
            // The part of the atlas shown must span more than 0.05 both ways, so an empty or
            // inverted rectangle fails too.
            EXPECT_GT(icon->sourceMax.x - icon->sourceMin.x, 0.05f) << button.Name() << ": one cell, not a sliver";
            EXPECT_GT(icon->sourceMax.y - icon->sourceMin.y, 0.05f) << button.Name();
            // The lowest of the four channels is tested, so one check covers tint and transparency
            // together.
            EXPECT_GT(std::min({icon->color.r, icon->color.g, icon->color.b, icon->color.a}), 0.9f) << button.Name() << ": untinted";
            EXPECT_FALSE(icon->raycastTarget) << button.Name() << ": the press goes to the button";
        }
        for (const engine::Text* text : labels) {
            const engine::Text& label = *text;
            EXPECT_FALSE(label.text.empty()) << button.Name();
            EXPECT_GT(std::min({label.color.r, label.color.g, label.color.b}), 0.8f) << button.Name() << ": a light label";
            EXPECT_GE(label.color.a, 0.9f) << button.Name();
            EXPECT_LT(std::max({label.outlineColor.r, label.outlineColor.g, label.outlineColor.b}), 0.2f)
                << button.Name() << ": outlined in a dark colour";
            EXPECT_GE(label.outlineColor.a, 0.8f) << button.Name();
            EXPECT_GE(label.outlineWidth, 1.5f) << button.Name();
            EXPECT_FALSE(label.raycastTarget) << button.Name() << ": the press goes to the button";
        }
        EXPECT_GE(face->color.a, 0.8f) << button.Name() << ": a face that shows over bright ground";
    }
    // The order of discovery does not matter, but the set must match exactly. This also fails if
    // the loop above found no buttons.
    EXPECT_THAT(names, ::testing::UnorderedElementsAre("LeftArrow", "RightArrow", "Race", "Brake", "Nitro", "JumpPad"));

    // On foot the walking is one move stick: its ring and its knob outlined like the buttons.
    const auto sticks = world.FindObjectsOfType<engine::MoveStick>(true);
    ASSERT_EQ(sticks.size(), 1u);
    const auto* ring = sticks[0]->GetGameObject().GetComponent<engine::Image>();
    ASSERT_NE(ring, nullptr);
    ASSERT_TRUE(sticks[0]->knob);
    const auto* knob = sticks[0]->knob->GetGameObject().GetComponent<engine::Image>();
    ASSERT_NE(knob, nullptr);
    EXPECT_EQ(OutlineProblem(knob->sprite), "") << "the stick's knob";
    EXPECT_GE(ring->color.a, 0.8f);

    const auto wheels = world.FindObjectsOfType<engine::SteeringWheel>(true);
    ASSERT_EQ(wheels.size(), 1u);
    const auto* wheel = wheels[0]->GetGameObject().GetComponent<engine::Image>();
    ASSERT_NE(wheel, nullptr);
    EXPECT_EQ(OutlineProblem(wheel->sprite), "") << "the steering wheel";
    // The wheel is its own icon: rim, spokes and the gaps between them, turned as it turns.
    EXPECT_GT(ClearShareOfTheDisc(wheel->sprite), 0.15) << wheel->sprite << " draws a wheel, not a disc";
    EXPECT_GE(wheel->color.a, 0.8f);
}

TEST_F(GameplayHudTest, FreeModeShowsOneLabelledCoinCounterWithItsPickUpFlash) {
    Play("free", 26, 0);
    LevelManger& driver = *LevelManger::instance;
    ASSERT_TRUE(driver.coinAdd);
    ASSERT_TRUE(driver.CoinInGamePlay);
    EXPECT_TRUE(driver.coinAdd->GetGameObject().ActiveInHierarchy());
    EXPECT_FALSE(driver.CoinInGamePlay->GetGameObject().ActiveInHierarchy()) << "no second counter";

    // The counter's number, caption, coin picture and pick-up flash are reached from the parent of
    // the number text.
    GameObject& hud = *engine::ParentOf(driver.coinAdd.Get());
    std::vector<std::string> sprites, captions;
    const engine::Transform& t = hud.GetTransform();
    for (int i = 0; i < t.ChildCount(); ++i) {
        const GameObject& child = t.GetChild(i).GetGameObject();
        // Children switched off themselves are left out, so a hidden flash does not count as a
        // second caption.
        if (!child.ActiveSelf()) continue;
        if (const auto* image = child.GetComponent<engine::Image>()) sprites.push_back(image->sprite);
        // The running number is told apart by identity, since its text changes with the coins.
        // What is left are fixed captions.
        if (const auto* text = child.GetComponent<engine::Text>(); text && text != driver.coinAdd.Get()) captions.push_back(text->text);
    }
    EXPECT_THAT(sprites, ::testing::ElementsAre("hud/coin.png"));
    EXPECT_TRUE(std::filesystem::is_regular_file(kTextures / "hud/coin.png"));
    EXPECT_THAT(captions, ::testing::ElementsAre("COINS"));

    // A pick-up flashes beside the counter, not over the road: the top fifth of the screen, right of centre.
    const auto* pop = hud.GetComponent<CoinPickupPop>();
    ASSERT_NE(pop, nullptr);
    ASSERT_TRUE(pop->pop);
    EXPECT_LE(pop->seconds, 1.0f);
    driver.AddCoins(10);
    Frame();
    GameObject& flash = pop->pop->GetGameObject();
    ASSERT_TRUE(flash.ActiveInHierarchy());
    EXPECT_EQ(pop->pop->text, "+10");
    // The checks use the rectangle's lower left corner on a 1280 by 720 screen with y growing
    // upwards: above 576 and right of 768, so the whole flash lies in that area.
    const engine::UiRect at = engine::ScreenRect(flash);
    EXPECT_GT(at.min.y, 720 * 0.8f);
    EXPECT_GT(at.min.x, 1280 * 0.6f);
    EXPECT_EQ(driver.coinAdd->text, "10");
    // The flash lasts at most 1.0, as checked above, so one second is enough for it to be hidden
    // again.
    Step(1.0);
    EXPECT_FALSE(flash.ActiveInHierarchy());
}

// Both counters are checked, because a level with tasks should show neither the one free mode uses
// nor the other.
TEST_F(GameplayHudTest, ATaskLevelShowsNoCoinCounter) {
    Play(PrefsManager::kChallengeMode, 40, 2);
    const LevelManger& driver = *LevelManger::instance;
    EXPECT_FALSE(driver.coinAdd->GetGameObject().ActiveInHierarchy());
    EXPECT_FALSE(driver.CoinInGamePlay->GetGameObject().ActiveInHierarchy());
}

}  // namespace
}  // namespace game
