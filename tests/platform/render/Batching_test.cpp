#include "platform/render/Batching.h"

#include "platform/anim/Animator.h"
#include "platform/core/Log.h"
#include "platform/render/Render.h"
#include "platform/assets/Assets.h"
#include "platform/assets/MeshBuilder.h"
#include "platform/tween/PoseTween.h"
#include "platform/tween/ScaleTween.h"
#include "platform/tween/SplineMover.h"
#include "support/SceneFixture.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>

namespace engine {
namespace {

void ExpectNear(const Vec3& a, const Vec3& b, float tolerance = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

Vec3 Position(const MaterialBatch& batch, std::size_t vertex) {
    const float* v = &batch.vertices[vertex * MaterialBatch::kFloatsPerVertex];
    return {v[0], v[1], v[2]};
}

Vec3 Normal(const MaterialBatch& batch, std::size_t vertex) {
    const float* v = &batch.vertices[vertex * MaterialBatch::kFloatsPerVertex + 3];
    return {v[0], v[1], v[2]};
}

// A small street: a root that is moved, turned and scaled, with renderers one and two levels
// below it. The triangle is easy to follow vertex by vertex.
class StaticBatchTest : public test::SceneFixture {
public:  // the change cases below reach into the street
    StaticBatchTest() {
        triangle.positions = {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}};
        triangle.normals = {{0, 1, 0}, {0, 1, 0}, {1, 0, 0}};
        triangle.uvs = {{0, 0}, {1, 0}, {0, 1}};
        triangle.indices = {0, 2, 1};
        root.AddComponent<StaticBatch>();
        root.GetTransform().SetPosition({10, 0, 0});
        root.GetTransform().SetEulerAngles({0, 90, 0});
        root.GetTransform().SetLocalScale({2, 2, 2});
        house.GetTransform().SetLocalPosition({0, 0, 5});
        door.GetTransform().SetLocalPosition({1, 0, 0});
    }

    MeshRenderer& Render(GameObject& object, std::vector<Material*> slots) {
        MeshRenderer& renderer = object.AddComponent<MeshRenderer>();
        renderer.mesh = &triangle;
        for (Material* m : slots) renderer.materials.emplace_back(m);
        return renderer;
    }

    Mesh triangle{"triangle"};
    Material brick{"Brick"}, glass{"Glass"}, dirt{"Dirt"};
    GameObject& root = world.CreateObject("Street");
    GameObject& house = world.CreateObject("House", &root.GetTransform());
    GameObject& door = world.CreateObject("Door", &house.GetTransform());
    GameObject& lamp = world.CreateObject("Lamp", &root.GetTransform());
};

TEST_F(StaticBatchTest, MergesEachMaterialInWorldSpaceWithIndicesIntoItsOwnVertices) {
    Render(house, {&brick});
    Render(door, {&glass});
    Render(lamp, {&brick});
    const BatchGather gather = GatherStaticBatch(root);
    ASSERT_EQ(gather.renderers.size(), 3u);
    const std::vector<MaterialBatch> batches = MergeStaticBatch(gather.renderers, 100.0f);

    ASSERT_EQ(batches.size(), 2u);  // in the order the materials first appear
    const MaterialBatch& bricks = batches[0];
    EXPECT_EQ(bricks.material, &brick);
    EXPECT_EQ(batches[1].material, &glass);
    ASSERT_EQ(bricks.vertices.size(), 6u * MaterialBatch::kFloatsPerVertex);
    // The second triangle's indices point at its own vertices, after the first one's.
    EXPECT_EQ(bricks.indices, (std::vector<std::uint32_t>{0, 2, 1, 3, 5, 4}));

    // The house sits 5 m ahead of the root, which faces +X and doubles everything.
    for (std::size_t i = 0; i < 3; ++i) ExpectNear(Position(bricks, i), house.GetTransform().TransformPoint(triangle.positions[i]));
    ExpectNear(Position(bricks, 0), {20, 0, 0});
    ExpectNear(Position(bricks, 1), {20, 0, -2});
    // Normals turn with the root; the uniform scale stays in them, as the shader's normal matrix
    // would leave it, and the shader normalises.
    ExpectNear(glm::normalize(Normal(bricks, 0)), {0, 1, 0});
    ExpectNear(glm::normalize(Normal(bricks, 2)), {0, 0, -1});
    EXPECT_EQ(bricks.vertices[2 * MaterialBatch::kFloatsPerVertex + 7], 1.0f);  // uvs are kept

    // The door is a child of the house: both parents' transforms reach it.
    const MaterialBatch& doors = batches[1];
    ExpectNear(Position(doors, 0), door.GetTransform().Position());
    ExpectNear(Position(doors, 0), {20, 0, -2});
    EXPECT_EQ(doors.renderers, (std::vector<const MeshRenderer*>{door.GetComponent<MeshRenderer>()}));
}

TEST_F(StaticBatchTest, ClosedSolidsGoInABatchOfTheirOwnAndOpenShapesStayTwoSided) {
    Mesh box("box"), plane("plane");
    ASSERT_TRUE(BuildPrimitive("box", box));
    ASSERT_TRUE(BuildPrimitive("plane", plane));
    MeshRenderer& wall = Render(house, {&brick});
    wall.mesh = &box;
    Render(door, {&brick}).mesh = &plane;
    Render(lamp, {&brick}).mesh = &box;
    const std::vector<MaterialBatch> batches = MergeStaticBatch(GatherStaticBatch(root).renderers, 100.0f);
    ASSERT_EQ(batches.size(), 2u);
    EXPECT_EQ(batches[0].material, &brick);
    EXPECT_TRUE(batches[0].closed);
    EXPECT_EQ(batches[0].renderers.size(), 2u);
    EXPECT_EQ(batches[1].material, &brick);
    EXPECT_FALSE(batches[1].closed);
}

// A culled batch keeps only the faces wound counter-clockwise seen from outside: a piece whose
// model mirrors it must have its windings turned back, or its outer faces would be the culled ones.
class StaticBatchMirrorTest : public StaticBatchTest, public testing::WithParamInterface<Vec3> {};

TEST_P(StaticBatchMirrorTest, EveryTriangleOfAClosedSolidFacesOutwardInWorldSpace) {
    Mesh box("box");
    ASSERT_TRUE(BuildPrimitive("box", box));
    house.GetTransform().SetLocalScale(GetParam());
    Render(house, {&brick}).mesh = &box;
    const std::vector<MaterialBatch> batches = MergeStaticBatch(GatherStaticBatch(root).renderers, 100.0f);
    ASSERT_EQ(batches.size(), 1u);
    const MaterialBatch& batch = batches[0];
    ASSERT_TRUE(batch.closed);
    const Vec3 centre = house.GetTransform().Position();
    ASSERT_EQ(batch.indices.size(), box.indices.size());
    for (std::size_t i = 0; i < batch.indices.size(); i += 3) {
        const Vec3 a = Position(batch, batch.indices[i]), b = Position(batch, batch.indices[i + 1]),
                   c = Position(batch, batch.indices[i + 2]);
        const Vec3 outward = (a + b + c) / 3.0f - centre;
        EXPECT_GT(glm::dot(glm::cross(b - a, c - a), outward), 0.0f) << "triangle " << i / 3;
        // The normals still point out of the solid, so it shades as before.
        EXPECT_GT(glm::dot(Normal(batch, batch.indices[i]), outward), 0.0f) << "triangle " << i / 3;
    }
}

INSTANTIATE_TEST_SUITE_P(Scales, StaticBatchMirrorTest,
                         testing::Values(Vec3(1, 1, 1), Vec3(-1, 1, 1), Vec3(-1, -1, 1), Vec3(2, -3, 0.5f),
                                         Vec3(-1, -1, -1)));

TEST_F(StaticBatchTest, LeavesOutWhatIsDrawnSlotBySlotOrNotAtAll) {
    MeshRenderer& layered = Render(house, {&brick, &dirt});  // a dirt layer over the body
    MeshRenderer& hidden = Render(door, {&brick});
    hidden.enabled = false;
    Render(lamp, {&brick});
    GameObject& shed = world.CreateObject("Shed", &root.GetTransform());
    Render(shed, {&brick});
    shed.SetActive(false);
    GameObject& post = world.CreateObject("Post", &root.GetTransform());
    Render(post, {});  // no slot: drawn white, still one draw
    GameObject& marker = world.CreateObject("Marker", &root.GetTransform());
    Mesh empty("empty");
    marker.AddComponent<MeshRenderer>().mesh = &empty;

    const BatchGather gather = GatherStaticBatch(root);
    EXPECT_EQ(gather.renderers,
              (std::vector<const MeshRenderer*>{lamp.GetComponent<MeshRenderer>(), post.GetComponent<MeshRenderer>()}));
    EXPECT_EQ(std::count(gather.renderers.begin(), gather.renderers.end(), &layered), 0);
    const std::vector<MaterialBatch> batches = MergeStaticBatch(gather.renderers, 100.0f);
    ASSERT_EQ(batches.size(), 2u);
    EXPECT_EQ(batches[1].material, nullptr);
}

// Parts that move are drawn where they are: the subtree of an object with any of these stays out
// of the merge, switched on or not, while the rest of the street is merged as before.
struct MoverCase {
    const char* name;
    std::function<void(GameObject&)> add;
};

class StaticBatchMoverTest : public StaticBatchTest, public testing::WithParamInterface<MoverCase> {};

TEST_P(StaticBatchMoverTest, LeavesTheMovingSubtreeOut) {
    Render(house, {&brick});
    Render(door, {&glass});
    Render(lamp, {&brick});
    const std::uint64_t before = GatherStaticBatch(root).signature;
    GetParam().add(house);

    const BatchGather gather = GatherStaticBatch(root);
    EXPECT_EQ(gather.renderers, (std::vector<const MeshRenderer*>{lamp.GetComponent<MeshRenderer>()}))
        << "the house and the door on it are drawn one by one";
    EXPECT_NE(gather.signature, before) << "adding a mover remerges";
    const std::vector<MaterialBatch> batches = MergeStaticBatch(gather.renderers, 100.0f);
    ASSERT_EQ(batches.size(), 1u);
    EXPECT_EQ(batches[0].vertices.size(), 3u * MaterialBatch::kFloatsPerVertex);
}

template <typename T>
MoverCase Disabled(const char* name) {
    return {name, [](GameObject& o) { o.AddComponent<T>().SetEnabled(false); }};
}

INSTANTIATE_TEST_SUITE_P(Movers, StaticBatchMoverTest,
                         testing::Values(Disabled<PositionTween>("PositionTween"), Disabled<RotationTween>("RotationTween"),
                                         Disabled<ScaleTween>("ScaleTween"), Disabled<SplineMover>("PathFollower"),
                                         Disabled<Animator>("Animator"),
                                         MoverCase{"ParticleSystem", [](GameObject& o) { o.AddComponent<ParticleSystem>(); }},
                                         MoverCase{"RunningRotationTween", [](GameObject& o) {
                                                       o.AddComponent<RotationTween>().PlayForward();
                                                   }}),
                         [](const auto& info) { return std::string(info.param.name); });

// What a StaticBatch notices between two frames, and what it leaves alone on purpose.
struct ChangeCase {
    const char* name;
    bool remerges;
    std::function<void(StaticBatchTest&, World&)> change;
};

class StaticBatchChangeTest : public StaticBatchTest, public testing::WithParamInterface<ChangeCase> {};

TEST_P(StaticBatchChangeTest, TheSignatureFollowsTheSetOfRenderersAndTheirMaterials) {
    Render(house, {&brick});
    Render(door, {&glass});
    Render(lamp, {&brick});
    const std::uint64_t before = GatherStaticBatch(root).signature;
    EXPECT_EQ(StaticBatchSignature(StaticCandidates(root)), before) << "a frame's signature without the list";
    GetParam().change(*this, world);
    Frame();  // destruction is carried out at the end of the frame
    EXPECT_EQ(GatherStaticBatch(root).signature != before, GetParam().remerges);
    EXPECT_EQ(StaticBatchSignature(StaticCandidates(root)), GatherStaticBatch(root).signature);
}

INSTANTIATE_TEST_SUITE_P(
    Changes, StaticBatchChangeTest,
    testing::Values(
        ChangeCase{"NothingChanges", false, [](StaticBatchTest&, World&) {}},
        ChangeCase{"AMaterialIsSwapped", true,
                   [](StaticBatchTest& t, World&) { t.door.GetComponent<MeshRenderer>()->materials[0] = &t.brick; }},
        ChangeCase{"ARendererIsDisabled", true,
                   [](StaticBatchTest& t, World&) { t.lamp.GetComponent<MeshRenderer>()->enabled = false; }},
        ChangeCase{"AParentIsDeactivated", true, [](StaticBatchTest& t, World&) { t.house.SetActive(false); }},
        ChangeCase{"AnObjectIsDestroyed", true, [](StaticBatchTest& t, World& w) { w.Destroy(t.lamp); }},
        ChangeCase{"ARendererIsAdded", true,
                   [](StaticBatchTest& t, World& w) {
                       t.Render(w.CreateObject("Bin", &t.root.GetTransform()), {&t.brick});
                   }},
        ChangeCase{"ADirtLayerIsAdded", true,
                   [](StaticBatchTest& t, World&) { t.lamp.GetComponent<MeshRenderer>()->materials.emplace_back(&t.dirt); }},
        // Moving scenery under a StaticBatch is not supported, so it costs nothing to look for.
        ChangeCase{"AnObjectMoves", false,
                   [](StaticBatchTest& t, World&) { t.lamp.GetTransform().SetLocalPosition({50, 0, 0}); }},
        // Colours are read at draw time.
        ChangeCase{"AColourChanges", false,
                   [](StaticBatchTest& t, World&) { t.brick.SetColor("_Color", {1, 0, 0, 0.5f}); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(StaticBatchTest, CellsHoldTheirTrianglesTogetherWithTheirBounds) {
    root.GetTransform().SetPosition({0, 0, 0});
    root.GetTransform().SetRotation(glm::identity<Quat>());
    root.GetTransform().SetLocalScale({1, 1, 1});
    // Three triangles of one material: two in the cell at the origin, one in the next cell east,
    // and the second western one made after the eastern one.
    house.GetTransform().SetLocalPosition({10, 0, 10});
    lamp.GetTransform().SetLocalPosition({150, 2, 10});
    GameObject& bin = world.CreateObject("Bin", &root.GetTransform());
    bin.GetTransform().SetLocalPosition({20, 0, 30});
    Render(house, {&brick});
    Render(lamp, {&brick});
    Render(bin, {&brick});

    const std::vector<MaterialBatch> batches = MergeStaticBatch(GatherStaticBatch(root).renderers, 100.0f);
    ASSERT_EQ(batches.size(), 1u);
    const std::vector<BatchCell>& cells = batches[0].cells;
    ASSERT_EQ(cells.size(), 2u);
    EXPECT_EQ(cells[0].cell, (GridCell{0, 0}));
    EXPECT_EQ(cells[0].firstIndex, 0u);
    EXPECT_EQ(cells[0].indexCount, 6u);
    EXPECT_EQ(cells[1].cell, (GridCell{1, 0}));
    EXPECT_EQ(cells[1].firstIndex, 6u);
    EXPECT_EQ(cells[1].indexCount, 3u);
    ExpectNear(cells[0].bounds.low, {10, 0, 10});
    ExpectNear(cells[0].bounds.high, {21, 0, 31});
    ExpectNear(cells[1].bounds.low, {150, 2, 10});
    ExpectNear(cells[1].bounds.high, {151, 2, 11});
    // The western cell's indices reach only the western triangles' vertices.
    for (std::uint32_t i = 0; i < cells[0].indexCount; ++i) {
        const Vec3 p = Position(batches[0], batches[0].indices[cells[0].firstIndex + i]);
        EXPECT_LT(p.x, 100.0f);
    }
}

TEST_F(StaticBatchTest, ACellHoldsItsLargestPiecesFirstSoThatTheSmallOnesCanBeLeftOff) {
    root.GetTransform().SetPosition({0, 0, 0});
    root.GetTransform().SetRotation(glm::identity<Quat>());
    root.GetTransform().SetLocalScale({1, 1, 1});
    // In one cell, in tree order: a house, a lamp (radius of the unit triangle's box) and a bin as
    // small as the lamp; the house is ten times their size.
    GameObject& bin = world.CreateObject("Bin", &root.GetTransform());
    bin.GetTransform().SetLocalPosition({20, 0, 30});
    house.GetTransform().SetLocalPosition({10, 0, 10});
    house.GetTransform().SetLocalScale({10, 10, 10});
    lamp.GetTransform().SetLocalPosition({40, 0, 40});
    Render(bin, {&brick});
    Render(lamp, {&brick});
    Render(house, {&brick});

    const std::vector<MaterialBatch> batches = MergeStaticBatch(GatherStaticBatch(root).renderers, 100.0f);
    ASSERT_EQ(batches.size(), 1u);
    // Pieces of one size keep their order.
    EXPECT_EQ(batches[0].renderers, (std::vector<const MeshRenderer*>{house.GetComponent<MeshRenderer>(),
                                                                      lamp.GetComponent<MeshRenderer>(),
                                                                      bin.GetComponent<MeshRenderer>()}));
    ASSERT_EQ(batches[0].cells.size(), 1u);
    const BatchCell& cell = batches[0].cells[0];
    const float small = std::sqrt(2.0f) / 2, large = 10 * small;  // half the diagonal of each box
    ASSERT_EQ(cell.steps.size(), 2u);  // pieces of one size share a step
    EXPECT_NEAR(cell.steps[0].size, large, 1e-4f);
    EXPECT_EQ(cell.steps[0].indexCount, 3u);
    EXPECT_NEAR(cell.steps[1].size, small, 1e-4f);
    EXPECT_EQ(cell.steps[1].indexCount, 9u);
    // The house's vertices come first in the index range.
    ExpectNear(Position(batches[0], batches[0].indices[0]), {10, 0, 10});

    const std::pair<float, std::uint32_t> cases[] = {
        {0, 9}, {small, 9}, {small + 0.01f, 3}, {large, 3}, {large + 0.01f, 0}};
    for (const auto& [minSize, count] : cases) EXPECT_EQ(cell.IndicesAtLeast(minSize), count) << minSize;
}

TEST_F(StaticBatchTest, AFarCellDrawsTheFarFormsAndReusesTheRestOfItsVertices) {
    root.GetTransform().SetPosition({0, 0, 0});
    root.GetTransform().SetRotation(glm::identity<Quat>());
    root.GetTransform().SetLocalScale({1, 1, 1});
    // A crown with a far form of one triangle beside a bin without one, in the cell at the
    // origin; a lamp alone in the next cell east.
    Mesh crown("crown");
    crown.positions = {{0, 0, 0}, {4, 0, 0}, {0, 0, 4}, {4, 0, 4}};
    crown.indices = {0, 2, 1, 1, 2, 3};
    auto far = std::make_shared<Mesh>("crown (far)");
    far->positions = {{0, 0, 0}, {4, 0, 0}, {0, 0, 4}};
    far->indices = {0, 2, 1};
    crown.farForm = far;
    house.GetTransform().SetLocalPosition({10, 0, 10});
    Render(house, {&brick}).mesh = &crown;
    GameObject& bin = world.CreateObject("Bin", &root.GetTransform());
    bin.GetTransform().SetLocalPosition({20, 0, 30});
    Render(bin, {&brick});
    lamp.GetTransform().SetLocalPosition({150, 0, 10});
    Render(lamp, {&brick});

    const std::vector<MaterialBatch> batches = MergeStaticBatch(GatherStaticBatch(root).renderers, 100.0f);
    ASSERT_EQ(batches.size(), 1u);
    const MaterialBatch& batch = batches[0];
    ASSERT_EQ(batch.cells.size(), 2u);
    const BatchCell& west = batch.cells[0];
    const BatchCell& east = batch.cells[1];
    EXPECT_EQ(west.firstIndex, 0u);
    EXPECT_EQ(west.indexCount, 9u);  // the crown's two triangles, then the bin's
    EXPECT_EQ(east.firstIndex, 9u);
    // The far ranges follow every near one; the east cell has no far form and keeps its range.
    EXPECT_EQ(west.far.firstIndex, 12u);
    EXPECT_EQ(west.far.indexCount, 6u);
    EXPECT_EQ(east.far.firstIndex, east.firstIndex);
    EXPECT_EQ(east.far.indexCount, east.indexCount);
    ASSERT_EQ(batch.indices.size(), 18u);
    // The far crown has vertices of its own; the bin's far triangle is its near one.
    for (std::uint32_t i = 0; i < 3; ++i) ExpectNear(Position(batch, batch.indices[12 + i]), Vec3(10, 0, 10) + far->positions[far->indices[i]]);
    for (std::uint32_t i = 0; i < 3; ++i) EXPECT_EQ(batch.indices[15 + i], batch.indices[6 + i]);
    // Small pieces come off the far range as they do off the near one.
    ASSERT_EQ(west.far.steps.size(), 2u);
    EXPECT_EQ(west.far.IndicesAtLeast(west.far.steps[0].size), 3u);
    EXPECT_EQ(west.far.IndicesAtLeast(0), 6u);
}

TEST(DistanceToTest, MeasuresToTheNearestPointOfTheBox) {
    const Bounds box{{0, 0, 0}, {10, 2, 10}};
    const std::pair<Vec3, float> cases[] = {
        {{5, 1, 5}, 0}, {{10, 2, 10}, 0}, {{13, 1, 5}, 3}, {{-3, 6, 5}, 5}, {{13, 6, 22}, 13}};
    for (const auto& [point, metres] : cases) EXPECT_NEAR(DistanceTo(box, point), metres, 1e-4f);
    EXPECT_EQ(DistanceTo(Bounds{}, {1, 2, 3}), 0.0f);
}

TEST_F(StaticBatchTest, AMeshWithIndicesPastItsVerticesIsLeftOutAndNamed) {
    Mesh broken("broken");
    broken.positions = {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}};
    broken.indices = {0, 1, 7};
    house.AddComponent<MeshRenderer>().mesh = &broken;
    house.GetComponent<MeshRenderer>()->materials.emplace_back(&brick);
    Render(lamp, {&brick});
    LogCapture log;
    const std::vector<MaterialBatch> batches = MergeStaticBatch(GatherStaticBatch(root).renderers, 100.0f);
    EXPECT_TRUE(log.Contains("mesh \"broken\" on 'Street/House' has indices past its 3 vertices"));
    ASSERT_EQ(batches.size(), 1u);
    EXPECT_EQ(batches[0].renderers, (std::vector<const MeshRenderer*>{lamp.GetComponent<MeshRenderer>()}));
    EXPECT_EQ(batches[0].indices.size(), 3u);
}

struct CellCase {
    const char* name;
    Vec3 point;
    float cellMetres;
    GridCell expect;
};

class CellOfTest : public testing::TestWithParam<CellCase> {};

TEST_P(CellOfTest, FloorsEachGroundAxis) {
    const CellCase& c = GetParam();
    EXPECT_EQ(CellOf(c.point, c.cellMetres), c.expect);
}

INSTANTIATE_TEST_SUITE_P(
    Points, CellOfTest,
    testing::Values(CellCase{"Origin", {0, 0, 0}, 100, {0, 0}},
                    CellCase{"HeightDoesNotCount", {99.9f, 500, 150}, 100, {0, 1}},
                    CellCase{"ALowEdgeBelongsToItsCell", {100, 0, -100}, 100, {1, -1}},
                    CellCase{"JustBelowZeroIsTheCellBefore", {-0.1f, 0, -0.1f}, 100, {-1, -1}},
                    CellCase{"SmallerCells", {-250, 0, 75}, 50, {-5, 1}},
                    CellCase{"NoCellSizeIsOneCell", {-250, 0, 75}, 0, {0, 0}},
                    CellCase{"ANegativeCellSizeIsOneCell", {-250, 0, 75}, -100, {0, 0}},
                    CellCase{"FarAwayStaysDefined", {1e30f, 0, -1e30f}, 100, {1000000000, -1000000000}}),
    [](const auto& info) { return std::string(info.param.name); });

// A camera at the origin looking along -Z (OpenGL's own view), 90 degrees wide and high, seeing
// from 1 m to 100 m.
Frustum TestFrustum() { return Frustum::FromViewProjection(glm::perspective(glm::radians(90.0f), 1.0f, 1.0f, 100.0f)); }

struct BoxCase {
    const char* name;
    Bounds box;
    bool visible;
};

class FrustumTest : public testing::TestWithParam<BoxCase> {};

TEST_P(FrustumTest, KeepsBoxesThatReachIntoTheView) {
    EXPECT_EQ(TestFrustum().Intersects(GetParam().box), GetParam().visible);
}

INSTANTIATE_TEST_SUITE_P(
    Boxes, FrustumTest,
    testing::Values(BoxCase{"Ahead", {{-1, -1, -11}, {1, 1, -9}}, true},
                    BoxCase{"Behind", {{-1, -1, 9}, {1, 1, 11}}, false},
                    BoxCase{"OutOnTheLeft", {{-30, -1, -11}, {-12, 1, -9}}, false},
                    BoxCase{"ReachingInFromTheLeft", {{-30, -1, -11}, {-10, 1, -9}}, true},
                    BoxCase{"Overhead", {{-1, 12, -11}, {1, 20, -9}}, false},
                    BoxCase{"BeyondTheFarClip", {{-1, -1, -120}, {1, 1, -101}}, false},
                    BoxCase{"AcrossTheFarClip", {{-1, -1, -120}, {1, 1, -99}}, true},
                    BoxCase{"BetweenTheEyeAndTheNearClip", {{-0.1f, -0.1f, -0.9f}, {0.1f, 0.1f, -0.5f}}, false},
                    BoxCase{"AroundTheCamera", {{-500, -1, -500}, {500, 1, 500}}, true},
                    BoxCase{"Empty", Bounds{}, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FrustumTest, FollowsTheViewMatrix) {
    // The same camera turned round to look along +Z sees what was behind it.
    const Mat4 turned = glm::lookAt(Vec3(0), Vec3(0, 0, 1), Vec3(0, 1, 0));
    const Frustum frustum = Frustum::FromViewProjection(glm::perspective(glm::radians(90.0f), 1.0f, 1.0f, 100.0f) * turned);
    EXPECT_TRUE(frustum.Intersects({{-1, -1, 9}, {1, 1, 11}}));
    EXPECT_FALSE(frustum.Intersects({{-1, -1, -11}, {1, 1, -9}}));
}

TEST(TransformBoundsTest, ATurnedBoxIsHeldByALargerUprightOne) {
    const Bounds unit{{-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}};
    const Mat4 model = glm::rotate(glm::translate(Mat4(1.0f), Vec3(10, 0, 0)), glm::radians(45.0f), Vec3(0, 1, 0)) *
                       glm::scale(Mat4(1.0f), Vec3(2, 1, 2));
    const Bounds moved = TransformBounds(unit, model);
    const float reach = std::sqrt(2.0f);  // half the diagonal of a 2 x 2 square
    ExpectNear(moved.low, {10 - reach, -0.5f, -reach});
    ExpectNear(moved.high, {10 + reach, 0.5f, reach});
    EXPECT_TRUE(TransformBounds(Bounds{}, model).Empty());
}

}  // namespace
}  // namespace engine
