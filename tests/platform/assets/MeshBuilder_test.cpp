/*
 * Checks that built primitives and meshes read from OBJ text are sound geometry. The primitive
 * tests take a kind from a table of expected bounds, build it, and measure positions, normals, UVs
 * and winding, in several tests on the coarser far form too. The OBJ tests write small texts to a
 * temporary folder, load them, and compare the vertices, indices or error message with values
 * worked out by hand. One set of consistency checks serves both halves, so a loaded mesh is held
 * to the same basic rules as a built one. The last test feeds the reader randomly damaged text
 * under those same rules.
 */
#include "platform/assets/MeshBuilder.h"

#include "support/TempStore.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <random>
#include <set>
#include <tuple>

namespace engine {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::StartsWith;

// Absolute, not relative: it is applied to positions, unit normals, dot products and UVs alike,
// whose values here stay within about 5.
constexpr float kTolerance = 1e-4f;

// FIRST is an offset into the index list, not a triangle number, so callers step it by 3. The
// result points along the right-hand-rule normal and is twice the triangle's area long.
Vec3 TriangleCross(const Mesh& mesh, std::size_t first) {
    const Vec3& a = mesh.positions[mesh.indices[first]];
    const Vec3& b = mesh.positions[mesh.indices[first + 1]];
    const Vec3& c = mesh.positions[mesh.indices[first + 2]];
    return glm::cross(b - a, c - a);
}

// What every mesh, built or loaded, promises its users.
void ExpectConsistent(const Mesh& mesh) {
    // A failed ASSERT leaves only this helper; the calling test carries on unless it looks for the
    // failure itself. The size checks come first because the index check below covers normals and
    // UVs only when all three arrays are equally long.
    ASSERT_EQ(mesh.normals.size(), mesh.positions.size());
    ASSERT_EQ(mesh.uvs.size(), mesh.positions.size());
    ASSERT_FALSE(mesh.indices.empty());
    ASSERT_EQ(mesh.indices.size() % 3, 0u);
    for (const std::uint32_t index : mesh.indices) ASSERT_LT(index, mesh.positions.size());
    for (const Vec3& normal : mesh.normals) ASSERT_NEAR(glm::length(normal), 1.0f, kTolerance);
}

// The mesh and, where it has one, its far form: both keep every promise of a built mesh.
std::vector<const Mesh*> Forms(const Mesh& mesh) {
    // The pointers borrow from MESH, so it must outlive the list and not be rebuilt while the list
    // is in use.
    std::vector<const Mesh*> forms{&mesh};
    if (mesh.farForm) forms.push_back(mesh.farForm.get());
    return forms;
}

// One row of expectations: the exact bounding box a kind must fill, and whether it encloses a
// volume.
struct PrimitiveCase {
    const char* kind;
    Vec3 low;
    Vec3 high;
    bool closed;  // a solid: every edge is shared by exactly two triangles, walked in opposite ways
};

// Cylinder and capsule are two units tall with radius 0.5, so they reach from -1 to 1 in Y. The
// plane is the one open shape, and the solid-only checks branch on that flag.
const PrimitiveCase kPrimitives[] = {
    {"box", Vec3(-0.5f), Vec3(0.5f), true},
    {"sphere", Vec3(-0.5f), Vec3(0.5f), true},
    {"cylinder", Vec3(-0.5f, -1, -0.5f), Vec3(0.5f, 1, 0.5f), true},
    {"capsule", Vec3(-0.5f, -1, -0.5f), Vec3(0.5f, 1, 0.5f), true},
    {"plane", Vec3(-5, 0, -5), Vec3(5, 0, 5), false},
};

// Bounds are compared for equality on both sides, so a shape that is too small fails just like one
// that is too big. Direction is then tested three ways: normals against the shape, winding against
// normals, and winding against the shape.
TEST(MeshBuilderTest, PrimitivesFillTheirBoundsWithOutwardTriangles) {
    for (const PrimitiveCase& primitive : kPrimitives) {
        SCOPED_TRACE(primitive.kind);
        Mesh built("test");
        ASSERT_TRUE(BuildPrimitive(primitive.kind, built));
        for (const Mesh* form : Forms(built)) {
            const Mesh& mesh = *form;
            ExpectConsistent(mesh);

            // Starts as an inside-out box, so the first position sets both corners whatever its
            // values.
            Vec3 low(INFINITY), high(-INFINITY);
            for (const Vec3& p : mesh.positions) {
                low = glm::min(low, p);
                high = glm::max(high, p);
            }
            for (int axis = 0; axis < 3; ++axis) {
                EXPECT_NEAR(low[axis], primitive.low[axis], kTolerance) << "axis " << axis;
                EXPECT_NEAR(high[axis], primitive.high[axis], kTolerance) << "axis " << axis;
            }

            for (std::size_t v = 0; v < mesh.positions.size(); ++v) {
                // All the solids are convex round the origin; the plane faces up everywhere.
                if (primitive.closed) {
                    // An outward normal on such a solid never points back toward the origin. The
                    // box corner (0.5, 0.5, 0.5) with normal (1, 0, 0) gives 0.5; the same normal
                    // reversed would give -0.5 and fail.
                    EXPECT_GE(glm::dot(mesh.normals[v], mesh.positions[v]), -kTolerance) << "vertex " << v;
                } else {
                    EXPECT_NEAR(glm::distance(mesh.normals[v], kUp), 0.0f, kTolerance) << "vertex " << v;
                }
                EXPECT_TRUE(mesh.uvs[v].x >= 0 && mesh.uvs[v].x <= 1 && mesh.uvs[v].y >= 0 && mesh.uvs[v].y <= 1)
                    << "vertex " << v << " uv " << mesh.uvs[v].x << ", " << mesh.uvs[v].y;
            }

            for (std::size_t t = 0; t < mesh.indices.size(); t += 3) {
                const Vec3 cross = TriangleCross(mesh, t);
                // Must come before the direction checks: a triangle without area has a zero cross
                // product, whose dot products say nothing about facing.
                ASSERT_GT(glm::length(cross), 1e-6f) << "triangle " << t / 3 << " is degenerate";
                // The sum stands in for the average normal; only the sign of the dot product
                // matters, so dividing by 3 is not needed.
                const Vec3 normals = mesh.normals[mesh.indices[t]] + mesh.normals[mesh.indices[t + 1]] +
                                     mesh.normals[mesh.indices[t + 2]];
                EXPECT_GT(glm::dot(cross, normals), 0.0f) << "triangle " << t / 3 << " winds against its normals";
                if (primitive.closed) {
                    // Measures the winding against the shape itself, since a triangle and its
                    // normals could be flipped together and still agree with each other.
                    const Vec3 centroid = (mesh.positions[mesh.indices[t]] + mesh.positions[mesh.indices[t + 1]] +
                                           mesh.positions[mesh.indices[t + 2]]) / 3.0f;
                    EXPECT_GT(glm::dot(cross, centroid), 0.0f) << "triangle " << t / 3 << " faces inward";
                }
            }
        }
    }
}

// A hole at a seam or a pole, or one flipped triangle, shows up as an edge without its partner.
TEST(MeshBuilderTest, SolidPrimitivesAreClosed) {
    using Point = std::tuple<long, long, long>;
    // Keys points by place alone, in steps of 0.0001, so 0.5 becomes 5000. Vertices doubled at a
    // seam for another UV or normal fall on the same key, which comparing vertex indices would
    // miss.
    const auto at = [](const Vec3& p) {
        return Point{std::lround(p.x * 1e4f), std::lround(p.y * 1e4f), std::lround(p.z * 1e4f)};
    };
    for (const PrimitiveCase& primitive : kPrimitives) {
        if (!primitive.closed) continue;
        SCOPED_TRACE(primitive.kind);
        Mesh built("test");
        ASSERT_TRUE(BuildPrimitive(primitive.kind, built));
        for (const Mesh* form : Forms(built)) {
            const Mesh& mesh = *form;
            // Counts directed edges, fresh for each form so that the full mesh and its far form
            // cannot fill each other's gaps.
            std::map<std::pair<Point, Point>, int> edges;
            for (std::size_t t = 0; t < mesh.indices.size(); t += 3) {
                for (int e = 0; e < 3; ++e) {
                    const Point from = at(mesh.positions[mesh.indices[t + std::size_t(e)]]);
                    // The remainder closes the loop: the third edge runs from corner 2 back to
                    // corner 0.
                    const Point to = at(mesh.positions[mesh.indices[t + std::size_t((e + 1) % 3)]]);
                    ++edges[{from, to}];
                }
            }
            int unmatched = 0;
            for (const auto& [edge, count] : edges) {
                const auto reverse = edges.find({edge.second, edge.first});
                // A missing reverse edge means a hole. A count of 2 means two triangles walk the
                // edge the same way, as happens when one is flipped. The lookup uses find because
                // operator[] would insert the missing edge into the map being walked.
                if (count != 1 || reverse == edges.end() || reverse->second != 1) ++unmatched;
            }
            EXPECT_EQ(unmatched, 0);
        }
    }
}

// In this left-handed world the viewer's right on a face is cross(normal, up), so an unmirrored
// texture runs clockwise in UV space on a triangle that is counter-clockwise by the right-hand rule.
TEST(MeshBuilderTest, PrimitiveTexturesAreNotMirrored) {
    for (const PrimitiveCase& primitive : kPrimitives) {
        SCOPED_TRACE(primitive.kind);
        Mesh mesh("test");
        ASSERT_TRUE(BuildPrimitive(primitive.kind, mesh));
        for (std::size_t t = 0; t < mesh.indices.size(); t += 3) {
            const Vec2& a = mesh.uvs[mesh.indices[t]];
            const Vec2& b = mesh.uvs[mesh.indices[t + 1]];
            const Vec2& c = mesh.uvs[mesh.indices[t + 2]];
            // Twice the signed UV area, negative when clockwise. Corners (0,0), (0,1), (1,1) give
            // 0*1 - 1*1 = -1 and pass; swapping the last two gives +1, a mirrored texture. Zero
            // fails too, so no triangle may collapse in UV space.
            const float signedArea = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
            EXPECT_LT(signedArea, 0.0f) << "triangle " << t / 3;
        }
    }
}

// Corners cannot be shared between faces, because each face needs its own flat normal: 6 faces of
// 4 vertices make 24, and 6 faces of 2 triangles make 36 indices.
TEST(MeshBuilderTest, BoxHasFourFlatCornersPerFace) {
    Mesh mesh("box");
    ASSERT_TRUE(BuildPrimitive("box", mesh));
    ASSERT_EQ(mesh.positions.size(), 24u);
    EXPECT_EQ(mesh.indices.size(), 36u);
    std::map<std::tuple<int, int, int>, std::vector<std::size_t>> byNormal;
    for (std::size_t v = 0; v < mesh.positions.size(); ++v) {
        const Vec3& n = mesh.normals[v];
        // Rounding to whole numbers gives an exact map key, so tiny float differences, or 0
        // against -0, do not split a face into two groups.
        byNormal[{int(std::lround(n.x)), int(std::lround(n.y)), int(std::lround(n.z))}].push_back(v);
    }
    ASSERT_EQ(byNormal.size(), 6u);
    for (const auto& [axis, vertices] : byNormal) {
        const Vec3 normal(std::get<0>(axis), std::get<1>(axis), std::get<2>(axis));
        ASSERT_EQ(vertices.size(), 4u);
        std::set<std::pair<float, float>> corners;
        for (const std::size_t v : vertices) {
            // Makes sure the rounding in the key did not hide a tilted normal.
            EXPECT_NEAR(glm::distance(mesh.normals[v], normal), 0.0f, kTolerance);
            // The distance from the origin along the face normal, so all four vertices lie in the
            // face's plane, half a unit out.
            EXPECT_NEAR(glm::dot(mesh.positions[v], normal), 0.5f, kTolerance);
            corners.insert({mesh.uvs[v].x, mesh.uvs[v].y});
        }
        // Four vertices yielding these four distinct pairs means each texture corner is used
        // exactly once. The comparison is exact, so the UVs must be precisely 0 or 1.
        EXPECT_EQ(corners, (std::set<std::pair<float, float>>{{0, 0}, {0, 1}, {1, 0}, {1, 1}}));
    }
}

// Ten cells a side need 11 points a side, hence 121 shared vertices, and two triangles per cell,
// hence 600 indices.
TEST(MeshBuilderTest, PlaneIsATenByTenGridTexturedAlongXAndZ) {
    Mesh mesh("plane");
    ASSERT_TRUE(BuildPrimitive("plane", mesh));
    EXPECT_EQ(mesh.positions.size(), 11u * 11u);
    EXPECT_EQ(mesh.indices.size(), 10u * 10u * 2u * 3u);
    for (std::size_t v = 0; v < mesh.positions.size(); ++v) {
        const Vec3& p = mesh.positions[v];
        EXPECT_FLOAT_EQ(p.y, 0.0f);
        // Grid points sit on whole units.
        EXPECT_NEAR(p.x, std::round(p.x), kTolerance);
        EXPECT_NEAR(p.z, std::round(p.z), kTolerance);
        // Maps -5..5 onto 0..1, so x = -5 gives 0, the middle 0.5 and x = 5 gives 1. V follows z
        // the same way, without a flip.
        EXPECT_NEAR(mesh.uvs[v].x, (p.x + 5) / 10, kTolerance);
        EXPECT_NEAR(mesh.uvs[v].y, (p.z + 5) / 10, kTolerance);
    }
}

TEST(MeshBuilderTest, RoundPrimitivesAreRound) {
    for (const char* kind : {"sphere", "cylinder", "capsule"}) {
        SCOPED_TRACE(kind);
        Mesh built("test");
        ASSERT_TRUE(BuildPrimitive(kind, built));
        for (const Mesh* form : Forms(built)) {
            const Mesh& mesh = *form;
            for (std::size_t v = 0; v < mesh.positions.size(); ++v) {
                const Vec3& p = mesh.positions[v];
                // Distance from the Y axis, used for the cylinder only; the sphere and capsule are
                // measured in full 3D.
                const float radial = std::hypot(p.x, p.z);
                if (std::string_view(kind) == "sphere") {
                    EXPECT_NEAR(glm::length(p), 0.5f, kTolerance);
                    // The radius is 0.5, so doubling the position gives the unit normal expected
                    // there.
                    EXPECT_NEAR(glm::distance(mesh.normals[v], p * 2.0f), 0.0f, kTolerance);
                } else if (std::string_view(kind) == "capsule") {
                    // Distance 0.5 from the segment between the hemisphere centres.
                    const Vec3 onAxis(0, std::clamp(p.y, -0.5f, 0.5f), 0);
                    // Clamping picks the nearest point of the segment. At (0.5, 0.3, 0) that is
                    // (0, 0.3, 0) and the normal is +X; at the tip (0, 1, 0) it is (0, 0.5, 0) and
                    // the normal is straight up.
                    EXPECT_NEAR(glm::distance(p, onAxis), 0.5f, kTolerance);
                    EXPECT_NEAR(glm::distance(mesh.normals[v], (p - onAxis) * 2.0f), 0.0f, kTolerance);
                } else if (std::abs(mesh.normals[v].y) < kTolerance) {
                    // A level normal marks a side vertex, which must lie on the full radius. The
                    // rest belong to the caps, where anything from the centre to the rim is
                    // allowed.
                    EXPECT_NEAR(radial, 0.5f, kTolerance);
                } else {
                    EXPECT_NEAR(std::abs(p.y), 1.0f, kTolerance) << "a cap vertex lies off the cap";
                    EXPECT_LE(radial, 0.5f + kTolerance);
                }
            }
        }
    }
}

// Checks both directions: round kinds must have a far form and flat-sided ones must not. It has to
// save at least half the indices and carry no far form of its own, so there is just one step down.
TEST(MeshBuilderTest, RoundPrimitivesHaveACoarserFarForm) {
    const std::pair<const char*, bool> cases[] = {
        {"sphere", true}, {"cylinder", true}, {"capsule", true}, {"box", false}, {"paintbox", false}, {"plane", false}};
    for (const auto& [kind, round] : cases) {
        SCOPED_TRACE(kind);
        Mesh mesh("test");
        ASSERT_TRUE(BuildPrimitive(kind, mesh));
        ASSERT_EQ(mesh.farForm != nullptr, round);
        if (!round) continue;
        EXPECT_LE(mesh.farForm->indices.size() * 2, mesh.indices.size());
        EXPECT_FALSE(mesh.farForm->farForm);
    }
}

// Kinds match exactly: no case folding, trimming or prefix matching. The mesh starts as a box so
// that a refusal which cleared or altered it would show in the counts.
TEST(MeshBuilderTest, UnknownKindIsRefusedAndLeavesTheMesh) {
    Mesh mesh("test");
    ASSERT_TRUE(BuildPrimitive("box", mesh));
    for (const char* kind : {"", "cube", "Box", "box ", "quad", "spheres"}) {
        SCOPED_TRACE(kind);
        EXPECT_FALSE(BuildPrimitive(kind, mesh));
        EXPECT_EQ(mesh.positions.size(), 24u);
        EXPECT_EQ(mesh.indices.size(), 36u);
    }
}

// The sphere goes first so that leftovers would show: arrays appended to instead of replaced would
// exceed 24 and 36.
TEST(MeshBuilderTest, BuildingAgainReplacesTheOldMesh) {
    Mesh mesh("test");
    ASSERT_TRUE(BuildPrimitive("sphere", mesh));
    ASSERT_TRUE(BuildPrimitive("box", mesh));
    EXPECT_FALSE(mesh.farForm);  // the sphere's far form went with it
    EXPECT_EQ(mesh.positions.size(), 24u);
    EXPECT_EQ(mesh.normals.size(), 24u);
    EXPECT_EQ(mesh.uvs.size(), 24u);
    EXPECT_EQ(mesh.indices.size(), 36u);
}

// ---- OBJ ----

class ObjTest : public ::testing::Test {
protected:
    fs::path Write(const std::string& name, std::string_view text) const { return folder_.Write(name, text); }

    test::TempFolder folder_;
    // Must stay declared after folder_: members are initialised in declaration order, and this one
    // calls into folder_.
    const fs::path& dir_ = folder_.Path();
};

// A unit cube, one quad per face, every corner with its own texture coordinate and face normal.
constexpr std::string_view kCube = R"(# exported cube
mtllib cube.mtl
o Cube
v -0.5 -0.5  0.5
v  0.5 -0.5  0.5
v  0.5  0.5  0.5
v -0.5  0.5  0.5
v -0.5 -0.5 -0.5
v  0.5 -0.5 -0.5
v  0.5  0.5 -0.5
v -0.5  0.5 -0.5
vt 0 0
vt 1 0
vt 1 1
vt 0 1
vn 0 0 1
vn 0 0 -1
vn 1 0 0
vn -1 0 0
vn 0 1 0
vn 0 -1 0
usemtl Paint
s off
f 1/1/1 2/2/1 3/3/1 4/4/1
f 6/1/2 5/2/2 8/3/2 7/4/2
f 2/1/3 6/2/3 7/3/3 3/4/3
f 5/1/4 1/2/4 4/3/4 8/4/4
f 4/1/5 3/2/5 7/3/5 8/4/5
f 5/1/6 6/2/6 2/3/6 1/4/6
)";

TEST_F(ObjTest, ReadsACubeWithTextureCoordinatesAndNormals) {
    Mesh mesh("cube");
    std::string error;
    ASSERT_TRUE(LoadObj(Write("cube.obj", kCube), mesh, error)) << error;
    ExpectConsistent(mesh);
    // The file lists 8 positions, but three faces with different normals meet at each, so no
    // corner can be shared between faces: 8 * 3 = 24.
    EXPECT_EQ(mesh.positions.size(), 24u);
    EXPECT_EQ(mesh.indices.size(), 36u);
    // The first corner of the first face, exactly as written.
    EXPECT_EQ(mesh.positions[0], Vec3(-0.5f, -0.5f, 0.5f));
    EXPECT_EQ(mesh.uvs[0], Vec2(0, 0));
    EXPECT_EQ(mesh.normals[0], Vec3(0, 0, 1));
    EXPECT_EQ(mesh.uvs[2], Vec2(1, 1));
    for (std::size_t t = 0; t < mesh.indices.size(); t += 3) {
        EXPECT_GT(glm::dot(TriangleCross(mesh, t), mesh.normals[mesh.indices[t]]), 0.0f) << "triangle " << t / 3;
        // The cube is centred on the origin, so any corner of a face serves to test that it looks
        // outward. The first face has its cross product along +Z and its corner at z = 0.5, giving
        // 0.5.
        EXPECT_GT(glm::dot(TriangleCross(mesh, t), mesh.positions[mesh.indices[t]]), 0.0f) << "triangle " << t / 3;
    }
}

// Only a file that says it is a closed solid is drawn without back faces; a "# closed" that is
// the tail of another statement says nothing.
TEST_F(ObjTest, AFileIsAClosedSolidOnlyWhenItSaysSo) {
    std::string error;
    Mesh plain("plain"), marked("marked"), tail("tail");
    ASSERT_TRUE(LoadObj(Write("plain.obj", kCube), plain, error)) << error;
    // The marker is indented, has a trailing space and follows another comment, none of which may
    // stop it from being recognised.
    ASSERT_TRUE(LoadObj(Write("marked.obj", "# a generated solid\n  # closed \n" + std::string(kCube)), marked, error)) << error;
    ASSERT_TRUE(LoadObj(Write("tail.obj", "o Cube # closed\n" + std::string(kCube)), tail, error)) << error;
    EXPECT_FALSE(plain.closed);
    EXPECT_TRUE(marked.closed);
    EXPECT_FALSE(tail.closed);
    // The marker changes the flag and leaves the triangles as they were.
    EXPECT_EQ(marked.indices, plain.indices);
}

TEST_F(ObjTest, PolygonsAreFanTriangulatedFromTheirFirstCorner) {
    Mesh mesh("fan");
    std::string error;
    ASSERT_TRUE(LoadObj(Write("fan.obj",
                              "v 0 0 0\nv 1 0 0\nv 2 1 0\nv 1 2 0\nv 0 1 0\n"
                              "f 1 2 3 4\n"
                              "f 1 2 3 4 5\n"),
                        mesh, error))
        << error;
    EXPECT_EQ(mesh.positions.size(), 5u);
    // File indices count from 1, these from 0. The quad 1 2 3 4 becomes (0,1,2) (0,2,3), and the
    // five-sided face adds a third triangle (0,3,4). Both faces reuse the same five vertices.
    EXPECT_EQ(mesh.indices, (std::vector<std::uint32_t>{0, 1, 2, 0, 2, 3, 0, 1, 2, 0, 2, 3, 0, 3, 4}));
}

// The same -3 appears in both faces and must mean different vertices, because it counts from what
// has been read so far. With 3 positions it is number 1; after three more it is number 4, the one
// at (0, 0, 5).
TEST_F(ObjTest, NegativeIndicesCountBackFromTheLatestElement) {
    Mesh mesh("relative");
    std::string error;
    ASSERT_TRUE(LoadObj(Write("relative.obj",
                              "v 0 0 0\nv 1 0 0\nv 1 1 0\nvt 0 0\nvt 1 0\nvt 1 1\nvn 0 0 1\n"
                              "f -3/-3/-1 -2/-2/-1 -1/-1/-1\n"
                              "v 0 0 5\nv 1 0 5\nv 1 1 5\n"
                              "f -3/1 -2/2 -1/3\n"),
                        mesh, error))
        << error;
    ASSERT_EQ(mesh.indices.size(), 6u);
    EXPECT_EQ(mesh.positions[mesh.indices[0]], Vec3(0, 0, 0));
    EXPECT_EQ(mesh.uvs[mesh.indices[2]], Vec2(1, 1));
    EXPECT_EQ(mesh.positions[mesh.indices[3]], Vec3(0, 0, 5));
    EXPECT_EQ(mesh.positions[mesh.indices[5]], Vec3(1, 1, 5));
}

TEST_F(ObjTest, CornersAreSharedOnlyWhenPositionUvAndNormalAllMatch) {
    Mesh mesh("shared");
    std::string error;
    // Both triangles share the edge 1-3; the third face uses position 1 with another uv.
    ASSERT_TRUE(LoadObj(Write("shared.obj",
                              "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\nvt 0 0\nvt 1 0\nvt 1 1\nvt 0 1\nvn 0 0 1\n"
                              "f 1/1/1 2/2/1 3/3/1\n"
                              "f 1/1/1 3/3/1 4/4/1\n"
                              "f 1/3/1 3/3/1 4/4/1\n"),
                        mesh, error))
        << error;
    EXPECT_EQ(mesh.positions.size(), 5u);
    // Only the corner 1/3/1 is new and becomes vertex 4; the other corners of the third face,
    // 3/3/1 and 4/4/1, find the existing vertices 2 and 3.
    EXPECT_EQ(mesh.indices, (std::vector<std::uint32_t>{0, 1, 2, 0, 2, 3, 4, 2, 3}));
}

TEST_F(ObjTest, MissingNormalsAreAreaWeightedAndMissingUvsAreZero) {
    Mesh mesh("computed");
    std::string error;
    // The corner at the origin is shared by a face of area 2 facing +Z and one of area 0.5 facing
    // +X; the last face, off on its own, brings its own (unnormalised) normal, which must be kept.
    ASSERT_TRUE(LoadObj(Write("computed.obj",
                              "v 0 0 0\nv 2 0 0\nv 0 2 0\nv 0 1 0\nv 0 0 1\n"
                              "v 5 0 0\nv 6 0 0\nv 5 1 0\nvn 0 5 0\n"
                              "f 1 2 3\n"
                              "f 1 4 5\n"
                              "f 6//1 7//1 8//1\n"),
                        mesh, error))
        << error;
    ExpectConsistent(mesh);
    // The raw cross products are (0, 0, 4) and (1, 0, 0), twice each face's area long, so adding
    // them unnormalised does the weighting. A plain average of directions would give (1, 0, 1)
    // instead.
    const Vec3 shared = glm::normalize(Vec3(1, 0, 4));
    EXPECT_NEAR(glm::distance(mesh.normals[0], shared), 0.0f, kTolerance);
    // Vertices 1 and 3 each belong to a single face, so they take that face's normal unmixed.
    EXPECT_NEAR(glm::distance(mesh.normals[1], Vec3(0, 0, 1)), 0.0f, kTolerance);
    EXPECT_NEAR(glm::distance(mesh.normals[3], Vec3(1, 0, 0)), 0.0f, kTolerance);
    EXPECT_NEAR(glm::distance(mesh.normals[mesh.indices[6]], Vec3(0, 1, 0)), 0.0f, kTolerance);
    for (const Vec2& uv : mesh.uvs) EXPECT_EQ(uv, Vec2(0, 0));
}

TEST_F(ObjTest, ComputedNormalsAreSmoothAcrossUvSeams) {
    Mesh mesh("seam");
    std::string error;
    // Position 1 appears with two texture coordinates, so as two vertices; both must get the
    // normal of the whole fold, not just of their own face.
    ASSERT_TRUE(LoadObj(Write("seam.obj",
                              "v 0 0 0\nv 1 0 0\nv 0 1 0\nv 0 0 1\nvt 0 0\nvt 1 1\n"
                              "f 1/1 2/1 3/1\n"
                              "f 1/2 4/2 2/2\n"),
                        mesh, error))
        << error;
    ASSERT_EQ(mesh.positions.size(), 6u);
    // The two faces have equal areas and face +Z and +Y. Vertices 0 and 3 are the two copies of
    // position 1, one from each face.
    const Vec3 fold = glm::normalize(Vec3(0, 1, 1));
    EXPECT_NEAR(glm::distance(mesh.normals[0], fold), 0.0f, kTolerance);
    EXPECT_NEAR(glm::distance(mesh.normals[3], fold), 0.0f, kTolerance);
}

TEST_F(ObjTest, IgnoresStatementsItHasNoUseForAndCopesWithLayout) {
    Mesh mesh("layout");
    std::string error;
    ASSERT_TRUE(LoadObj(Write("layout.obj",
                              "# comment\r\n"
                              "mtllib a.mtl\r\n"
                              "\r\n"
                              "o Van\r\ng body\r\ns 1\r\nusemtl Paint\r\n"
                              "v\t0 0 0 1   # with w\r\n"
                              "  v 1 0 0 0.5 0.5 0.5\r\n"
                              "v +1 1e0 -0.0\r\n"
                              "l 1 2\r\n"
                              "f 1 2 3 # trailing comment\r\n"
                              "f 1 2 3"),
                        mesh, error))
        << error;
    // A fourth number (w) or trailing colour values after x, y, z must neither be refused nor add
    // vertices. The line element adds no indices, and the last face counts although no newline
    // ends the file.
    EXPECT_EQ(mesh.positions.size(), 3u);
    EXPECT_EQ(mesh.indices.size(), 6u);
    EXPECT_EQ(mesh.positions[2], Vec3(1, 1, 0));
}

TEST_F(ObjTest, BrokenFilesAreRefusedWithTheLineAndTheFault) {
    constexpr std::string_view kTriangle = "v 0 0 0\nv 1 0 0\nv 0 1 0\n";
    struct Broken {
        std::string text;
        std::string message;  // what follows the file name
    };
    const Broken cases[] = {
        {"v 1 2\n", ":1: a vertex needs 3 numbers, found 2"},
        {"v 1 2 x\n", ":1: bad number 'x'"},
        {"v 1 2 1e999\n", ":1: bad number '1e999'"},
        {"v 1 2 nan\n", ":1: bad number 'nan'"},
        {"vt\n", ":1: a texture coordinate needs 1 number, found 0"},
        {"vn 0 1\n", ":1: a normal needs 3 numbers, found 2"},
        {std::string(kTriangle) + "f 1 2 4\n", ":4: face index 4 is out of range (3 vertices)"},
        {std::string(kTriangle) + "f 0 1 2\n", ":4: face index 0 is out of range (3 vertices)"},
        {std::string(kTriangle) + "f -1 -2 -4\n", ":4: face index -4 is out of range (3 vertices)"},
        {std::string(kTriangle) + "f 99999999999999999999 1 2\n",
         ":4: face index 99999999999999999999 is out of range (3 vertices)"},
        {"v 0 0 0\nf 1 1 2\n", ":2: face index 2 is out of range (1 vertex)"},
        {std::string(kTriangle) + "vt 0 0\nf 1/1 2/2 3/1\n",
         ":5: texture coordinate index 2 is out of range (1 texture coordinate)"},
        {std::string(kTriangle) + "f 1//1 2//1 3//1\n", ":4: normal index 1 is out of range (0 normals)"},
        {std::string(kTriangle) + "f 1 2\n", ":4: face has 2 vertices (needs at least 3)"},
        {std::string(kTriangle) + "f\n", ":4: face has 0 vertices (needs at least 3)"},
        {std::string(kTriangle) + "f 1/1/1/1 2 3\n", ":4: bad face corner '1/1/1/1'"},
        {std::string(kTriangle) + "f /1 2 3\n", ":4: bad face corner '/1'"},
        {std::string(kTriangle) + "f 1.5 2 3\n", ":4: bad face index '1.5'"},
        {std::string(kTriangle) + "f a b c\n", ":4: bad face index 'a'"},
        // Comments, blank lines and CRLF endings still count as lines.
        {"# head\r\n\r\n" + std::string(kTriangle) + "# more\n\nf 1 2 3\nf 1 2 5\n",
         ":9: face index 5 is out of range (3 vertices)"},
        {std::string(kTriangle), ": has no faces"},
        {"", ": has no faces"},
    };
    for (const Broken& broken : cases) {
        SCOPED_TRACE(broken.text);
        Mesh mesh("broken");
        // Filled beforehand so that a load which fails halfway can be seen to have left the old
        // contents alone.
        ASSERT_TRUE(BuildPrimitive("box", mesh));
        std::string error;
        const fs::path path = Write("van.obj", broken.text);
        EXPECT_FALSE(LoadObj(path, mesh, error));
        EXPECT_EQ(error, path.string() + broken.message);
        EXPECT_EQ(mesh.positions.size(), 24u) << "a failed load changed the mesh";
    }
}

TEST_F(ObjTest, FilesThatCannotBeReadAreRefused) {
    Mesh mesh("missing");
    std::string error;
    EXPECT_FALSE(LoadObj(dir_ / "nowhere.obj", mesh, error));
    // Only the start of the message is pinned down, so whatever follows it may vary.
    EXPECT_THAT(error, StartsWith((dir_ / "nowhere.obj").string() + ": cannot be opened"));

    EXPECT_FALSE(LoadObj(dir_, mesh, error));
    EXPECT_EQ(error, dir_.string() + ": is not a regular file");

    // Sparse, so it costs no disk; it must be refused on its size, before any of it is read.
    const fs::path huge = Write("huge.obj", "");
    // Sets the length to 4 GiB. The shift is done in uintmax_t because 1 << 32 would overflow an
    // int.
    fs::resize_file(huge, std::uintmax_t{1} << 32);
    EXPECT_FALSE(LoadObj(huge, mesh, error));
    // Matches the wording without the limit, so the limit can change without touching this test.
    EXPECT_THAT(error, HasSubstr("is larger than"));
}

// Whatever a damaged file holds, the reader either refuses it with a message or returns a mesh that
// keeps every promise.
TEST_F(ObjTest, DamagedFilesNeverBreakTheReader) {
    // The seed is fixed and mt19937's sequence is set by the standard, so every run damages the
    // cube in the same ways and a failing round comes back.
    std::mt19937 random(20240607);
    // Characters the format itself uses, so a replaced one often leaves a line that still parses
    // but means something else, reaching deeper than plain garbage would.
    const std::string alphabet = "0123456789-+./ \n#vtnfe";
    for (int round = 0; round < 1500; ++round) {
        std::string text(kCube);
        const int edits = 1 + int(random() % 8);
        for (int e = 0; e < edits; ++e) {
            const std::size_t at = random() % text.size();
            switch (random() % 3) {
                case 0: text[at] = alphabet[random() % alphabet.size()]; break;
                // Erasing near the end is fine: erase stops at the end of the string when fewer
                // characters are left than asked for.
                case 1: text.erase(at, 1 + random() % 6); break;
                // Inserts any byte value, including NUL and bytes outside ASCII.
                default: text.insert(at, 1, char(random() % 256)); break;
            }
            // The next edit takes a remainder by the text's size, which must not be zero.
            if (text.empty()) text = "f";
        }
        Mesh mesh("damaged");
        std::string error;
        const fs::path path = Write("damaged.obj", text);
        if (LoadObj(path, mesh, error)) {
            // Damage can leave triangles collapsed or normals zero, yet an accepted mesh must
            // still have unit normals and indices in range.
            ExpectConsistent(mesh);
        } else {
            EXPECT_THAT(error, StartsWith(path.string() + ":"));
        }
        // Stops at the first bad input and prints it, since the checks above do not end the test
        // themselves and later rounds would bury it.
        if (HasFailure()) {
            ADD_FAILURE() << "input:\n" << text;
            return;
        }
    }
}

}  // namespace
}  // namespace engine
