// Paint surfaces: what a brush paints, what belongs to the surface, and counts that stay exact.
#include "platform/paint/Paint.h"
#include "platform/paint/StrokeLoop.h"

#include "support/QuietStderr.h"
#include "support/SceneFixture.h"

#include "platform/assets/Assets.h"
#include "platform/assets/MeshBuilder.h"
#include "platform/render/Render.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <random>

namespace engine {
namespace {

class PaintSurfaceTest : public test::SceneFixture {
protected:
    PaintSurfaceTest() {
        BuildPrimitive("paintbox", *box);
        layer->SetColor("_PaintStart", Color{0, 0, 0, 0});
    }

    // A cube of SIDE metres at the origin wearing a paint surface of SIZE texels.
    PaintSurface& Cube(int size, float side = 1.0f, const char* name = "Cube") {
        GameObject& object = world.CreateObject(name);
        object.GetTransform().SetLocalScale(Vec3(side));
        auto& renderer = object.AddComponent<MeshRenderer>();
        renderer.mesh = *box;
        renderer.materials = {*body, *layer};
        auto& surface = object.AddComponent<PaintSurface>();
        surface.size = size;
        EXPECT_TRUE(surface.Sync());
        return surface;
    }

    // The texels of SURFACE with CHANNEL set inside the square [X0, X1) x [Y0, Y1) of texture space.
    static int SetIn(const PaintSurface& surface, int channel, float x0, float x1, float y0, float y1) {
        const int side = surface.Side();
        int set = 0;
        for (int y = int(y0 * float(side)); y < int(y1 * float(side)); ++y) {
            for (int x = int(x0 * float(side)); x < int(x1 * float(side)); ++x) {
                if (surface.Pixels()[(std::size_t(y) * std::size_t(side) + std::size_t(x)) * 4 + std::size_t(channel)] >= 128) ++set;
            }
        }
        return set;
    }

    std::unique_ptr<Mesh> box = std::make_unique<Mesh>("paintbox");
    std::unique_ptr<Material> body = std::make_unique<Material>("body");
    std::unique_ptr<Material> layer = std::make_unique<Material>("layer");
};

struct StrokeCase {
    const char* name;
    PaintBlend blend;
    const char* channels;
    Color color;
};

class KeptCountsTest : public PaintSurfaceTest, public testing::WithParamInterface<StrokeCase> {};

TEST_P(KeptCountsTest, EqualAFullRecountAfterThousandsOfRandomStrokes) {
    const StrokeCase& c = GetParam();
    PaintSurface& surface = Cube(128);
    surface.Fill({0.4f, 0.6f, 0.5f, 0.9f});
    std::mt19937 random(7);
    std::uniform_real_distribution<float> at(-0.6f, 0.6f), radius(0.02f, 0.3f), unit(0.0f, 1.0f);
    PaintBrush brush;
    brush.blend = c.blend;
    brush.channels = c.channels;
    std::size_t changed = 0;
    for (int stroke = 0; stroke < 4000; ++stroke) {
        brush.radius = radius(random);
        brush.hardness = unit(random);
        brush.opacity = unit(random);
        brush.color = c.color;
        // Now and then the other way, so texels cross the 128 line both ways.
        if (stroke % 3 == 0) brush.color = {1 - c.color.r, 1 - c.color.g, 1 - c.color.b, 1 - c.color.a};
        if (c.blend == PaintBlend::Add || c.blend == PaintBlend::Subtract) {
            brush.blend = stroke % 2 ? PaintBlend::Add : PaintBlend::Subtract;
        }
        // Every other stroke aimed, so that rows decided whole and texel by texel both count.
        const Vec3 aim = stroke % 2 ? Vec3(at(random), at(random), at(random)) : Vec3(0);
        changed += surface.Stroke(brush, {at(random), at(random), at(random)}, aim, unit(random));
    }
    EXPECT_GT(changed, 10000u);
    for (int channel = 0; channel < 4; ++channel) {
        EXPECT_EQ(surface.SetCount(channel), surface.Recount(channel)) << "channel " << channel;
    }
}

INSTANTIATE_TEST_SUITE_P(Blends, KeptCountsTest,
                         testing::Values(StrokeCase{"ReplaceAll", PaintBlend::Replace, "rgba", {1, 0, 1, 0}},
                                         StrokeCase{"ReplaceAlpha", PaintBlend::Replace, "a", {0, 0, 0, 0}},
                                         StrokeCase{"AddAndSubtractRed", PaintBlend::Add, "r", {1, 1, 1, 1}},
                                         StrokeCase{"AddAndSubtractGreenAlpha", PaintBlend::Subtract, "ga", {1, 1, 1, 1}},
                                         StrokeCase{"AlphaBlend", PaintBlend::Alpha, "rgb", {0.9f, 0.1f, 0.8f, 0.5f}}),
                         [](const auto& info) { return std::string(info.param.name); });

// The loop built for four lanes and the one built for eight paint the same texels the same way
// (on a processor without AVX2 only the first runs, and this checks it against itself).
TEST_F(PaintSurfaceTest, BothBuildsOfTheStrokeLoopPaintAlike) {
    const TexelMap map = TexelMap::Bake(*box, 128, Vec3(1));
    std::mt19937 random(11);
    std::uniform_real_distribution<float> at(-0.6f, 0.6f), unit(0.0f, 1.0f);
    std::vector<std::uint8_t> narrow(std::size_t(128) * 128 * 4, 100), wide = narrow;
    std::vector<std::uint32_t> stamps(map.Tiles(), 0);
    // The second painting skips the tiles already where a stroke pushes them, the first never
    // does: they must still agree.
    std::vector<std::uint8_t> noLimits(map.Tiles(), 0), limits(map.Tiles(), 0);
    std::size_t changed = 0;
    for (std::uint32_t stroke = 1; stroke <= 600; ++stroke) {
        StrokeSetup setup;
        setup.count = int(stroke % 4) + 1;
        for (int k = 0; k < setup.count; ++k) setup.channels[k] = (int(stroke) + k) % 4;
        for (float& target : setup.target) target = stroke % 3 ? 255.0f : unit(random) * 255.0f;
        const float r = 0.05f + unit(random) * 0.3f;
        setup.r2 = r * r;
        setup.invR = 1 / r;
        setup.soft = 1 / (1.01f - unit(random));
        setup.strength = unit(random);
        for (float& q : setup.q) q = at(random);
        setup.aimed = stroke % 2 == 0;
        const Vec3 aim = glm::normalize(Vec3(at(random), at(random), at(random)) + Vec3(1e-3f));
        for (int a = 0; a < 3; ++a) setup.aim[a] = aim[a];
        const int lo[3] = {0, 0, 0}, hi[3] = {map.dims[0] - 1, map.dims[1] - 1, map.dims[2] - 1};
        const StrokeBlend blend = StrokeBlend(stroke % 3);
        StrokeResult first{1 << 30, 1 << 30, -(1 << 30), -(1 << 30)}, second = first;
        StrokeTiles(map, narrow.data(), stamps.data(), 2 * stroke - 1, noLimits.data(), lo, hi, blend, setup, first);
        StrokeSetup skipping = setup;
        skipping.done = StrokeDone(blend, setup);
        if (StrokeLoopWide()) {
            StrokeTilesWide(map, wide.data(), stamps.data(), 2 * stroke, limits.data(), lo, hi, blend, skipping, second);
        } else {
            StrokeTiles(map, wide.data(), stamps.data(), 2 * stroke, limits.data(), lo, hi, blend, skipping, second);
        }
        ASSERT_EQ(first.changed, second.changed) << "stroke " << stroke;
        changed += first.changed;
        for (int c = 0; c < 4; ++c) ASSERT_EQ(first.set[c], second.set[c]) << "stroke " << stroke;
        ASSERT_EQ(first.x0, second.x0);
        ASSERT_EQ(first.y1, second.y1);
    }
    EXPECT_GT(changed, 100000u);
    EXPECT_TRUE(narrow == wide);
}

// Finished work is skipped, and only while it stays finished: a stroke over texels already where
// it pushes them changes nothing, and once another stroke or a fill has moved them it paints again.
TEST_F(PaintSurfaceTest, AStrokeOverFinishedWorkChangesNothingUntilTheWorkIsUndone) {
    PaintSurface& surface = Cube(64);
    PaintBrush brush;
    brush.channels = "a";
    brush.radius = 2.0f;
    brush.hardness = 1;
    brush.blend = PaintBlend::Add;
    EXPECT_EQ(surface.Stroke(brush, Vec3(0), 1.0f), surface.TexelCount());
    EXPECT_EQ(surface.SetCount(kAlpha), surface.TexelCount());
    EXPECT_EQ(surface.Stroke(brush, Vec3(0), 1.0f), 0u);
    PaintBrush scrape = brush;
    scrape.radius = 0.1f;
    scrape.blend = PaintBlend::Subtract;
    const std::size_t scraped = surface.Stroke(scrape, {0, 0.5f, 0}, 1.0f);
    ASSERT_GT(scraped, 0u);
    scrape.blend = PaintBlend::Add;
    EXPECT_EQ(surface.Stroke(scrape, {0, 0.5f, 0}, 1.0f), scraped);
    EXPECT_EQ(surface.Stroke(brush, Vec3(0), 1.0f), 0u);
    // Replacing with the end the texels are at changes nothing; the other end changes them all.
    brush.blend = PaintBlend::Replace;
    EXPECT_EQ(surface.Stroke(brush, Vec3(0), 1.0f), 0u);
    brush.color = {1, 1, 1, 0};
    EXPECT_EQ(surface.Stroke(brush, Vec3(0), 1.0f), surface.TexelCount());
    surface.Fill({0, 0, 0, 0.5f});
    brush.blend = PaintBlend::Add;
    brush.color = {1, 1, 1, 1};
    EXPECT_EQ(surface.Stroke(brush, Vec3(0), 1.0f), surface.TexelCount());
    for (int channel = 0; channel < 4; ++channel) EXPECT_EQ(surface.SetCount(channel), surface.Recount(channel));
}

// Rows shared among threads bake the map one thread bakes, texel for texel and tile for tile, on
// a mesh whose triangles share edges (texels both reach) and on odd band splits; with part of the
// surface hidden too, which each band asks about on its own thread.
TEST_F(PaintSurfaceTest, AMapBakedOnSeveralThreadsIsTheOneBakedOnOne) {
    Mesh ball{"ball"};
    BuildPrimitive("sphere", ball);
    const std::function<bool(const Vec3&)> frontHidden = [](const Vec3& p) { return p.z > 0.4f && p.x > -0.2f; };
    for (const auto& [mesh, hidden] : {std::pair{box.get(), std::function<bool(const Vec3&)>{}},
                                       std::pair{&ball, std::function<bool(const Vec3&)>{}}, std::pair{box.get(), frontHidden},
                                       std::pair{&ball, frontHidden}}) {
        const TexelMap one = TexelMap::Bake(*mesh, 256, Vec3(1.78f, 0.62f, 4.3f), hidden, 1);
        if (hidden) {
            EXPECT_LT(one.texels, TexelMap::Bake(*mesh, 256, Vec3(1.78f, 0.62f, 4.3f), {}, 1).texels);
        }
        for (const int threads : {2, 3, 7}) {
            const TexelMap many = TexelMap::Bake(*mesh, 256, Vec3(1.78f, 0.62f, 4.3f), hidden, threads);
            ASSERT_EQ(one.texels, many.texels) << threads;
            EXPECT_TRUE(one.inside == many.inside) << threads;
            ASSERT_EQ(one.rows.size(), many.rows.size()) << threads;
            for (std::size_t r = 0; r < one.rows.size(); ++r) {
                ASSERT_EQ(0, std::memcmp(&one.rows[r], &many.rows[r], sizeof(TexelRow))) << threads << " row " << r;
            }
            EXPECT_TRUE(one.cellTiles == many.cellTiles) << threads;
            EXPECT_EQ(one.origin, many.origin) << threads;
            EXPECT_EQ(one.reach, many.reach) << threads;
        }
    }
}

TEST_F(PaintSurfaceTest, AStrokeOnAnEdgePaintsBothFacesThoughTheyAreIslandsApart) {
    PaintSurface& surface = Cube(256);
    PaintBrush brush;
    brush.channels = "a";
    brush.radius = 0.1f;
    brush.hardness = 1;
    // The edge where the +X face (atlas cell 0) meets the +Z face (cell 2).
    ASSERT_GT(surface.Stroke(brush, {0.5f, 0.0f, 0.5f}, 1.0f), 0u);
    const int onRight = SetIn(surface, kAlpha, 0, 1 / 3.0f, 0, 0.5f);
    const int onFront = SetIn(surface, kAlpha, 2 / 3.0f, 1, 0, 0.5f);
    EXPECT_GT(onRight, 50);
    EXPECT_GT(onFront, 50);
    EXPECT_NEAR(onRight, onFront, onRight / 5) << "the sphere reaches as far over each face";
    EXPECT_EQ(SetIn(surface, kAlpha, 1 / 3.0f, 2 / 3.0f, 0, 0.5f), 0) << "the far side stays as it was";
}

TEST_F(PaintSurfaceTest, AStrokeLeavesTheFacesTurnedAwayFromItsNozzle) {
    PaintSurface& surface = Cube(128);
    const std::uint32_t all = surface.TexelCount();
    PaintBrush brush;
    brush.channels = "r";
    brush.radius = 10;  // the whole cube and far beyond
    brush.hardness = 1;
    // Sprayed straight at the +X face: it and the faces the spray grazes take paint, the far
    // face (-X, atlas cell 1) none.
    EXPECT_GT(surface.Stroke(brush, {0.5f, 0, 0}, {-1, 0, 0}, 1), 0u);
    EXPECT_EQ(SetIn(surface, kRed, 1 / 3.0f + 0.01f, 2 / 3.0f - 0.01f, 0.01f, 0.49f), 0) << "the far face stays untouched";
    EXPECT_GT(SetIn(surface, kRed, 0.01f, 1 / 3.0f - 0.01f, 0.01f, 0.49f), 1000) << "the near face is painted";
    EXPECT_GT(SetIn(surface, kRed, 2 / 3.0f + 0.01f, 1 - 0.01f, 0.01f, 0.49f), 1000) << "a grazed face is painted";
    EXPECT_LT(surface.SetCount(kRed), all * 9 / 10);
    EXPECT_EQ(surface.SetCount(kRed), surface.Recount(kRed));
    // Aimed from the other side, the far face's turn; without an aim, every face.
    surface.Stroke(brush, {-0.5f, 0, 0}, {1, 0, 0}, 1);
    EXPECT_GT(SetIn(surface, kRed, 1 / 3.0f + 0.01f, 2 / 3.0f - 0.01f, 0.01f, 0.49f), 1000);
    surface.Fill({0, 0, 0, 0});
    surface.Stroke(brush, {0.5f, 0, 0}, 1);
    EXPECT_EQ(surface.SetCount(kRed), all);
}

TEST_F(PaintSurfaceTest, AStrokeOnARoundBodyPaintsTheSideItIsAimedAt) {
    Mesh ball("sphere");
    BuildPrimitive("sphere", ball);
    GameObject& object = world.CreateObject("Ball");
    auto& renderer = object.AddComponent<MeshRenderer>();
    renderer.mesh = ball;
    renderer.materials = {*body, *layer};
    auto& surface = object.AddComponent<PaintSurface>();
    surface.size = 128;
    ASSERT_TRUE(surface.Sync());
    PaintBrush brush;
    brush.channels = "g";
    brush.radius = 10;
    brush.hardness = 1;
    surface.Stroke(brush, {0, 0.5f, 0}, {0, -1, 0}, 1);
    // The upper half, give or take the rows about the equator.
    EXPECT_NEAR(double(surface.SetCount(kGreen)), surface.TexelCount() * 0.5, surface.TexelCount() * 0.08);
    EXPECT_EQ(surface.SetCount(kGreen), surface.Recount(kGreen));
}

TEST_F(PaintSurfaceTest, TexelsOutsideTheLayoutNeverCount) {
    PaintSurface& surface = Cube(64);
    const std::uint32_t square = 64 * 64;
    // Five of the atlas' six cells (texels the faces only graze count, the gutters do not).
    EXPECT_LT(surface.TexelCount(), square * 5 / 6 * 21 / 20);
    EXPECT_GT(surface.TexelCount(), square * 5 / 6 * 9 / 10);
    surface.Fill({1, 1, 1, 1});
    EXPECT_EQ(surface.SetCount(kRed), surface.TexelCount());
    EXPECT_FLOAT_EQ(surface.Ratio(kRed), 1.0f);
    PaintBrush brush;
    brush.radius = 10;  // the whole cube and far beyond
    brush.color = {0, 0, 0, 0};
    surface.Stroke(brush, {0, 0, 0}, 1);
    EXPECT_EQ(surface.SetCount(kRed), 0u);
    // The sixth cell (top right) belongs to no face: it keeps its paint and never counted.
    EXPECT_GT(SetIn(surface, kRed, 2 / 3.0f + 0.02f, 1, 0.52f, 1), 600);
}

TEST_F(PaintSurfaceTest, ScaleMakesTheRadiusWorldUnits) {
    PaintSurface& small = Cube(128, 1.0f, "Small");
    PaintSurface& large = Cube(128, 2.0f, "Large");
    PaintBrush brush;
    brush.channels = "r";
    brush.radius = 0.2f;
    brush.hardness = 1;
    small.Stroke(brush, {0, 0.5f, 0}, 1);
    large.Stroke(brush, {0, 1.0f, 0}, 1);
    // The same disc of world area covers a quarter of the texels on a face twice as wide.
    EXPECT_NEAR(double(large.SetCount(kRed)) * 4, double(small.SetCount(kRed)), small.SetCount(kRed) * 0.15);
}

TEST_F(PaintSurfaceTest, APartStandingOnTheSurfaceTakesWhatItCoversOffIt) {
    PaintSurface& open = Cube(128, 1.0f, "Open");
    const std::uint32_t whole = open.TexelCount();
    GameObject& cabin = world.CreateObject("Cabin");
    cabin.GetTransform().SetLocalPosition({0, 0.75f, 0});
    cabin.GetTransform().SetLocalScale({0.5f, 0.5f, 0.5f});
    cabin.AddComponent<MeshRenderer>().mesh = *box;
    PaintSurface& covered = Cube(128, 1.0f, "Covered");
    covered.coveredBy = {cabin};
    covered.size = 64;  // a new size bakes again
    ASSERT_TRUE(covered.Sync());
    // A quarter of the top face (one fifth of the texels) lies under the cabin.
    EXPECT_NEAR(double(covered.TexelCount()) * 4, double(whole) * (1 - 0.2 * 0.25), whole * 0.03);
}

TEST_F(PaintSurfaceTest, ALayerMaterialStartsTheSurfaceAndAnotherStartsItOver) {
    PaintSurface& surface = Cube(32);
    EXPECT_EQ(surface.SetCount(kAlpha), 0u);
    Material mud("mud");
    mud.SetColor("_PaintStart", Color{0, 0, 0, 1});
    surface.GetGameObject().GetComponent<MeshRenderer>()->materials[1] = mud;
    surface.Sync();
    EXPECT_EQ(surface.SetCount(kAlpha), surface.TexelCount());
}

TEST_F(PaintSurfaceTest, RefusesWhatCannotCarryPaint) {
    Mesh bare("bare");
    bare.positions = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    bare.indices = {0, 1, 2};
    EXPECT_EQ(PaintSurface::Problem(&bare, 256), "mesh 'bare' has no texture coordinates");
    EXPECT_EQ(PaintSurface::Problem(box.get(), 300), "size 300 is not a power of two from 1 to 4096");
    EXPECT_EQ(PaintSurface::Problem(box.get(), 0), "size 0 is not a power of two from 1 to 4096");
    EXPECT_EQ(PaintSurface::Problem(nullptr, 256), "no MeshRenderer with a mesh on its object");
    EXPECT_EQ(PaintSurface::Problem(box.get(), 1024), "");

    test::QuietStderr quiet;
    LogCapture log;
    GameObject& object = world.CreateObject("Flat");
    object.AddComponent<MeshRenderer>().mesh = bare;
    auto& surface = object.AddComponent<PaintSurface>();
    PaintBrush brush;
    EXPECT_EQ(surface.Stroke(brush, {0, 0, 0}, 1), 0u);
    Frame(3);
    EXPECT_FLOAT_EQ(object.AddComponent<ChannelCounter>().RatioA(), 0.0f);
    EXPECT_TRUE(log.Contains("PaintSurface on 'Flat' takes no paint: mesh 'bare' has no texture coordinates")) << log.Text();
}

TEST_F(PaintSurfaceTest, ABrushPaintsEveryRunningSurfaceInReachAndNoneThatIsDisabled) {
    PaintSurface& first = Cube(64, 1.0f, "First");
    PaintSurface& second = Cube(64, 1.0f, "Second");
    PaintBrush brush;
    brush.channels = "g";
    brush.radius = 0.3f;
    EXPECT_GT(brush.Paint(world, {0.5f, 0, 0}, {-1, 0, 0}, 1), 0u);
    EXPECT_EQ(first.SetCount(kGreen), second.SetCount(kGreen));
    second.SetEnabled(false);
    brush.Paint(world, {-0.5f, 0, 0}, {1, 0, 0}, 1);
    EXPECT_GT(first.SetCount(kGreen), second.SetCount(kGreen));
    brush.radius = 0;
    EXPECT_EQ(brush.Paint(world, {0.5f, 0.5f, 0.5f}, {0, -1, 0}, 1), 0u);
}

TEST_F(PaintSurfaceTest, OnlyChangedTexelsAreDirty) {
    PaintSurface& surface = Cube(256);
    surface.TakeDirty();  // the start goes whole
    EXPECT_TRUE(surface.TakeDirty().Empty());
    PaintBrush brush;
    brush.radius = 0.05f;
    surface.Stroke(brush, {0, 0.5f, 0}, 1);  // the middle of the top face (cell 4)
    const PaintRect dirty = surface.TakeDirty();
    EXPECT_FALSE(dirty.Empty());
    EXPECT_LT(dirty.width, 256 / 6);
    EXPECT_LT(dirty.height, 256 / 6);
    EXPECT_GE(dirty.x, 256 / 3);
    EXPECT_GE(dirty.y, 128);
}

}  // namespace
}  // namespace engine
