/*
 * Turns a triangle soup into a Detour mesh of one tile and answers point and path queries on it.
 * Build runs the Recast stages in order, while FromBytes checks stored bytes; both end in Open,
 * which hands the tile to Detour and starts the query. ToBytes writes that same tile behind a
 * header. The const queries still change working state inside Impl, so calls on one mesh must not
 * overlap.
 */
#include "platform/nav/Nav.h"

#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshBuilder.h>
#include <recastnavigation/DetourNavMeshQuery.h>
#include <recastnavigation/Recast.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>

namespace engine {
namespace {

constexpr int kMaxVertsPerPoly = 6;
constexpr int kMaxQueryNodes = 8192;
constexpr int kMaxPathPolys = 4096;
// Build sets this flag on walkable polygons and Open's filter admits only polygons that carry it.
// Stored tiles contain it too, so a new value would make existing files unwalkable.
constexpr unsigned short kWalkFlag = 1;

// A stored mesh: this header, then the Detour tile's bytes. The data's own hash catches a file cut
// short or damaged before Detour, which trusts the sizes inside its tile, reads it.
constexpr char kMagic[8] = {'W', 'T', 'N', 'A', 'V', 'M', 'S', 'H'};
constexpr std::uint32_t kVersion = 1;
// Written and read as raw memory, so field order and sizes are the file format: 8 + 4 + 4 + 8 + 8
// + 28 + 4 = 64 bytes, with no padding. A change here needs a new kVersion.
struct StoredHeader {
    char magic[8];
    std::uint32_t version;
    std::uint32_t dataSize;
    std::uint64_t sourceHash;
    std::uint64_t dataHash;
    float settings[7];
    std::uint32_t reserved;
};

constexpr std::uint64_t kFnvBasis = 14695981039346656037ull;
// FNV-1a. It takes the running hash, so calls chain; the first one starts from kFnvBasis.
std::uint64_t Fnv(std::uint64_t hash, const void* bytes, std::size_t size) {
    const auto* p = static_cast<const unsigned char*>(bytes);
    for (std::size_t i = 0; i < size; ++i) hash = (hash ^ p[i]) * 1099511628211ull;
    return hash;
}
std::uint64_t FnvInt(std::uint64_t hash, std::int64_t value) { return Fnv(hash, &value, sizeof value); }
// Rounds instead of truncating, so float noise disappears: 0.4f is slightly more than 0.4 as a
// double, and still gives 400.
std::int64_t Millimetres(float metres) { return std::llround(static_cast<double>(metres) * 1000.0); }

// The order is part of both the file format and InputHash, so moving a value changes every hash.
// The seventh slot is always 0.
void PackSettings(const NavSettings& s, float out[7]) {
    const float values[7] = {s.cellSize, s.cellHeight, s.agentRadius, s.agentHeight, s.agentMaxClimb, s.walkableSlopeDegrees, 0};
    std::memcpy(out, values, sizeof values);
}
NavSettings UnpackSettings(const float in[7]) {
    return NavSettings{in[0], in[1], in[2], in[3], in[4], in[5]};
}

// Checks the header only. Bytes after it are left to FromBytes, because ReadSourceHash passes no
// more than the header.
bool ReadHeader(const std::vector<unsigned char>& bytes, StoredHeader& header, std::string* error) {
    const auto fail = [&](const char* what) {
        if (error) *error = what;
        return false;
    };
    if (bytes.size() < sizeof header) return fail("too short for a stored navigation mesh");
    std::memcpy(&header, bytes.data(), sizeof header);
    if (std::memcmp(header.magic, kMagic, sizeof kMagic) != 0) return fail("not a stored navigation mesh");
    if (header.version != kVersion) return fail("a stored navigation mesh of another version");
    return true;
}

// Reads at most MOST bytes. A shorter file is not an error here: asked for 64 bytes of a 10-byte
// file, it returns true with 10, and the caller's size checks refuse them.
bool Slurp(const std::filesystem::path& path, std::vector<unsigned char>& bytes, std::size_t most, std::string* error) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        if (error) *error = "cannot read " + path.string();
        return false;
    }
    bytes.resize(most);
    file.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(most));
    bytes.resize(static_cast<std::size_t>(file.gcount()));
    return true;
}

// Frees a Recast object on every way out of Build, including the early failures.
template <typename T, void (*Free)(T*)>
struct Owned {
    T* p = nullptr;
    ~Owned() {
        if (p) Free(p);
    }
};

}  // namespace

struct NavMesh::Impl {
    dtNavMesh* mesh = nullptr;
    dtNavMeshQuery* query = nullptr;
    dtQueryFilter filter;
    int polygons = 0;
    // FindPath's working space, kept so that the walkers' paths of a run do not allocate.
    std::vector<dtPolyRef> path;
    std::vector<float> straight;
    // The query points into the mesh, so it goes first. Both calls accept null, which matters when
    // Open failed halfway.
    ~Impl() {
        dtFreeNavMeshQuery(query);
        dtFreeNavMesh(mesh);
    }
};

NavMesh::NavMesh() : impl_(std::make_unique<Impl>()) {}
// Defined here because unique_ptr needs the complete Impl to delete it.
NavMesh::~NavMesh() = default;

std::unique_ptr<NavMesh> NavMesh::Build(const std::vector<Vec3>& vertices, const std::vector<int>& indices,
                                        const NavSettings& settings, std::string* error) {
    const auto fail = [&](const char* what) -> std::unique_ptr<NavMesh> {
        if (error) *error = what;
        return nullptr;
    };
    if (vertices.empty() || indices.size() < 3) return fail("no triangles to walk on");
    // Recast reads a flat float array, so this relies on Vec3 being three packed floats.
    const float* verts = &vertices[0].x;
    const int vertexCount = static_cast<int>(vertices.size());
    const int triangleCount = static_cast<int>(indices.size() / 3);

    rcConfig cfg{};
    cfg.cs = settings.cellSize;
    cfg.ch = settings.cellHeight;
    cfg.walkableSlopeAngle = settings.walkableSlopeDegrees;
    // Metres become whole cells, rounded to the cautious side: height and radius up, climb down.
    // With the defaults, 1.8 / 0.2 gives 9 cells, 0.45 / 0.2 = 2.25 gives 2, and 0.4 / 0.4 gives
    // 1.
    cfg.walkableHeight = static_cast<int>(std::ceil(settings.agentHeight / cfg.ch));
    cfg.walkableClimb = static_cast<int>(std::floor(settings.agentMaxClimb / cfg.ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(settings.agentRadius / cfg.cs));
    cfg.maxEdgeLen = static_cast<int>(12 / cfg.cs);
    cfg.maxSimplificationError = 1.3f;
    // Areas count cells: at 0.4 m, 64 cells are 10.24 square metres. Isolated regions smaller than
    // that are dropped, and regions under 400 cells are merged into neighbours where possible.
    cfg.minRegionArea = 8 * 8;
    cfg.mergeRegionArea = 20 * 20;
    cfg.maxVertsPerPoly = kMaxVertsPerPoly;
    cfg.detailSampleDist = 6 * cfg.cs;
    cfg.detailSampleMaxError = cfg.ch;
    rcCalcBounds(verts, vertexCount, cfg.bmin, cfg.bmax);
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);

    rcContext ctx(false);
    Owned<rcHeightfield, rcFreeHeightField> solid{rcAllocHeightfield()};
    if (!rcCreateHeightfield(&ctx, *solid.p, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch)) {
        return fail("out of memory for the height field");
    }
    // Zero means not walkable, and marking only changes triangles within the slope limit. Steeper
    // ones are still rasterised, so they block the way as walls.
    std::vector<unsigned char> areas(static_cast<std::size_t>(triangleCount), 0);
    rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, verts, vertexCount, indices.data(), triangleCount, areas.data());
    if (!rcRasterizeTriangles(&ctx, verts, vertexCount, indices.data(), areas.data(), triangleCount, *solid.p,
                              cfg.walkableClimb)) {
        return fail("the triangles could not be rasterised");
    }
    // The first filter lets agents step onto low obstacles such as kerbs; the next two remove
    // ledges and places without headroom. All must run before the compact field is built, since it
    // copies the area ids they change.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid.p);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid.p);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid.p);

    Owned<rcCompactHeightfield, rcFreeCompactHeightfield> compact{rcAllocCompactHeightfield()};
    // The chain runs in order and stops at the first failure. Erosion comes before the regions so
    // that the mesh keeps the agent's radius away from walls, and the regions need the distance
    // field.
    if (!rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid.p, *compact.p) ||
        !rcErodeWalkableArea(&ctx, cfg.walkableRadius, *compact.p) || !rcBuildDistanceField(&ctx, *compact.p) ||
        !rcBuildRegions(&ctx, *compact.p, 0, cfg.minRegionArea, cfg.mergeRegionArea)) {
        return fail("the walkable area could not be split into regions");
    }
    Owned<rcContourSet, rcFreeContourSet> contours{rcAllocContourSet()};
    Owned<rcPolyMesh, rcFreePolyMesh> polys{rcAllocPolyMesh()};
    Owned<rcPolyMeshDetail, rcFreePolyMeshDetail> detail{rcAllocPolyMeshDetail()};
    if (!rcBuildContours(&ctx, *compact.p, cfg.maxSimplificationError, cfg.maxEdgeLen, *contours.p) ||
        !rcBuildPolyMesh(&ctx, *contours.p, cfg.maxVertsPerPoly, *polys.p) ||
        !rcBuildPolyMeshDetail(&ctx, *polys.p, *compact.p, cfg.detailSampleDist, cfg.detailSampleMaxError, *detail.p)) {
        return fail("the walkable polygons could not be built");
    }
    // Input that is only steep or tiny passes the stages above without an error, so the empty
    // result is caught here.
    if (polys.p->npolys == 0) return fail("nothing is walkable");
    // Recast leaves the polygon flags at zero, and the query filter would then match none of them.
    for (int i = 0; i < polys.p->npolys; ++i) {
        polys.p->flags[i] = polys.p->areas[i] == RC_WALKABLE_AREA ? kWalkFlag : 0;
    }

    dtNavMeshCreateParams params{};
    params.verts = polys.p->verts;
    params.vertCount = polys.p->nverts;
    params.polys = polys.p->polys;
    params.polyAreas = polys.p->areas;
    params.polyFlags = polys.p->flags;
    params.polyCount = polys.p->npolys;
    params.nvp = polys.p->nvp;
    params.detailMeshes = detail.p->meshes;
    params.detailVerts = detail.p->verts;
    params.detailVertsCount = detail.p->nverts;
    params.detailTris = detail.p->tris;
    params.detailTriCount = detail.p->ntris;
    // Detour takes these in metres, unlike the cell counts in cfg.
    params.walkableHeight = settings.agentHeight;
    params.walkableRadius = settings.agentRadius;
    params.walkableClimb = settings.agentMaxClimb;
    rcVcopy(params.bmin, polys.p->bmin);
    rcVcopy(params.bmax, polys.p->bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;
    unsigned char* data = nullptr;
    int dataSize = 0;
    if (!dtCreateNavMeshData(&params, &data, &dataSize)) return fail("too many walkable polygons for one mesh");

    // The constructor is private, so make_unique cannot call it.
    std::unique_ptr<NavMesh> built(new NavMesh());
    built->settings_ = settings;
    built->sourceHash_ = InputHash(vertices, indices, settings);
    if (!built->Open(data, dataSize, error)) return nullptr;
    return built;
}

// Takes over DATA, which must come from Detour's allocator. Once init succeeds the tile frees it
// with the mesh; when init fails it is freed here, so callers never free it themselves.
bool NavMesh::Open(unsigned char* data, int size, std::string* error) {
    const auto fail = [&](const char* what) {
        if (error) *error = what;
        return false;
    };
    impl_->mesh = dtAllocNavMesh();
    if (dtStatusFailed(impl_->mesh->init(data, size, DT_TILE_FREE_DATA))) {
        dtFree(data);
        return fail("the mesh data was refused");
    }
    impl_->query = dtAllocNavMeshQuery();
    if (dtStatusFailed(impl_->query->init(impl_->mesh, kMaxQueryNodes))) return fail("the path search could not start");
    impl_->filter.setIncludeFlags(kWalkFlag);
    // Init from one block of data puts its tile in slot 0. The cast selects the public const
    // getTile, as the other overload is private.
    const dtMeshTile* tile = static_cast<const dtNavMesh*>(impl_->mesh)->getTile(0);
    impl_->polygons = tile && tile->header ? tile->header->polyCount : 0;
    return true;
}

// Counts are hashed ahead of their lists, so values cannot slide from one list into the next.
// Order matters: the same triangles listed differently give another hash. Coordinates 1.0001 and
// 1.0004 both count as 1000 mm and hash alike.
std::uint64_t NavMesh::InputHash(const std::vector<Vec3>& vertices, const std::vector<int>& indices,
                                 const NavSettings& settings) {
    std::uint64_t hash = kFnvBasis;
    float packed[7];
    PackSettings(settings, packed);
    for (float value : packed) hash = FnvInt(hash, Millimetres(value));
    hash = FnvInt(hash, static_cast<std::int64_t>(vertices.size()));
    for (const Vec3& v : vertices) {
        hash = FnvInt(hash, Millimetres(v.x));
        hash = FnvInt(hash, Millimetres(v.y));
        hash = FnvInt(hash, Millimetres(v.z));
    }
    hash = FnvInt(hash, static_cast<std::int64_t>(indices.size()));
    return Fnv(hash, indices.data(), indices.size() * sizeof(int));
}

// Needs a mesh that Open has accepted, since it reads the tile directly. The data hash covers the
// tile's bytes, not the header.
std::vector<unsigned char> NavMesh::ToBytes() const {
    const dtMeshTile* tile = static_cast<const dtNavMesh*>(impl_->mesh)->getTile(0);
    StoredHeader header{};
    std::memcpy(header.magic, kMagic, sizeof kMagic);
    header.version = kVersion;
    header.dataSize = static_cast<std::uint32_t>(tile->dataSize);
    header.sourceHash = sourceHash_;
    header.dataHash = Fnv(kFnvBasis, tile->data, static_cast<std::size_t>(tile->dataSize));
    PackSettings(settings_, header.settings);
    std::vector<unsigned char> bytes(sizeof header + static_cast<std::size_t>(tile->dataSize));
    std::memcpy(bytes.data(), &header, sizeof header);
    std::memcpy(bytes.data() + sizeof header, tile->data, static_cast<std::size_t>(tile->dataSize));
    return bytes;
}

std::unique_ptr<NavMesh> NavMesh::FromBytes(const std::vector<unsigned char>& bytes, std::string* error) {
    StoredHeader header{};
    if (!ReadHeader(bytes, header, error)) return nullptr;
    // ReadHeader has ensured at least a header's worth of bytes, so the subtraction cannot wrap.
    // The size is compared before hashing to keep Fnv inside the buffer: a dataSize of 1000 needs
    // exactly 1064 bytes.
    if (bytes.size() - sizeof header != header.dataSize || header.dataSize == 0 ||
        Fnv(kFnvBasis, bytes.data() + sizeof header, header.dataSize) != header.dataHash) {
        if (error) *error = "the stored navigation mesh is damaged";
        return nullptr;
    }
    // Detour will release this block with dtFree, so it cannot be the vector's memory or come from
    // new.
    auto* data = static_cast<unsigned char*>(dtAlloc(static_cast<int>(header.dataSize), DT_ALLOC_PERM));
    if (!data) {
        if (error) *error = "out of memory for the stored navigation mesh";
        return nullptr;
    }
    std::memcpy(data, bytes.data() + sizeof header, header.dataSize);
    std::unique_ptr<NavMesh> read(new NavMesh());
    read->settings_ = UnpackSettings(header.settings);
    read->sourceHash_ = header.sourceHash;
    if (!read->Open(data, static_cast<int>(header.dataSize), error)) return nullptr;
    return read;
}

std::unique_ptr<NavMesh> NavMesh::ReadFile(const std::filesystem::path& path, std::string* error) {
    std::error_code failed;
    const auto size = std::filesystem::file_size(path, failed);
    std::vector<unsigned char> bytes;
    if (failed || !Slurp(path, bytes, static_cast<std::size_t>(size), error)) {
        if (error) *error = "cannot read " + path.string();
        return nullptr;
    }
    return FromBytes(bytes, error);
}

// Reads just the header, so it stays quick for large files but does not notice a damaged tile.
bool NavMesh::ReadSourceHash(const std::filesystem::path& path, std::uint64_t& hash, std::string* error) {
    std::vector<unsigned char> bytes;
    if (!Slurp(path, bytes, sizeof(StoredHeader), error)) return false;
    StoredHeader header{};
    if (!ReadHeader(bytes, header, error)) return false;
    hash = header.sourceHash;
    return true;
}

bool NavMesh::NearestPoint(Vec3 point, Vec3& nearest, float search) const {
    // Detour takes half extents: the default search of 4 reaches 2 m to each side.
    const float extents[3] = {search * 0.5f, 4, search * 0.5f};
    dtPolyRef ref = 0;
    float found[3];
    // An empty search box is a success with a zero ref, so both are tested. NEAREST is left
    // untouched on false.
    if (dtStatusFailed(impl_->query->findNearestPoly(&point.x, extents, &impl_->filter, &ref, found)) || !ref) return false;
    nearest = {found[0], found[1], found[2]};
    return true;
}

// Finds the corridor of polygons first, then pulls it straight into corners. CORNERS is emptied at
// once, so a failed call leaves no old path behind, but COMPLETE is written only when the search
// gets through.
bool NavMesh::FindPath(Vec3 from, Vec3 to, std::vector<Vec3>& corners, bool* complete) const {
    corners.clear();
    const float extents[3] = {2, 4, 2};
    dtPolyRef start = 0, end = 0;
    float startPoint[3], endPoint[3];
    impl_->query->findNearestPoly(&from.x, extents, &impl_->filter, &start, startPoint);
    impl_->query->findNearestPoly(&to.x, extents, &impl_->filter, &end, endPoint);
    // The refs start at zero and stay so when nothing is near, which covers a failed lookup too.
    if (!start || !end) return false;
    std::vector<dtPolyRef>& path = impl_->path;
    path.resize(kMaxPathPolys);
    int count = 0;
    const dtStatus status =
        impl_->query->findPath(start, end, startPoint, endPoint, &impl_->filter, path.data(), &count, kMaxPathPolys);
    if (dtStatusFailed(status) || count == 0) return false;
    float target[3] = {endPoint[0], endPoint[1], endPoint[2]};
    const bool reached = path[static_cast<std::size_t>(count - 1)] == end && !dtStatusDetail(status, DT_PARTIAL_RESULT);
    // A partial corridor ends short of the goal, so the walk is aimed at the point of its last
    // polygon nearest to the goal.
    if (!reached) impl_->query->closestPointOnPoly(path[static_cast<std::size_t>(count - 1)], endPoint, target, nullptr);
    std::vector<float>& straight = impl_->straight;
    straight.resize(static_cast<std::size_t>(kMaxPathPolys) * 3);
    int straightCount = 0;
    impl_->query->findStraightPath(startPoint, target, path.data(), count, straight.data(), nullptr, nullptr,
                                   &straightCount, kMaxPathPolys);
    for (int i = 0; i < straightCount; ++i) {
        corners.push_back({straight[static_cast<std::size_t>(i) * 3], straight[static_cast<std::size_t>(i) * 3 + 1],
                           straight[static_cast<std::size_t>(i) * 3 + 2]});
    }
    if (complete) *complete = reached;
    return !corners.empty();
}

int NavMesh::PolygonCount() const { return impl_->polygons; }

// The mesh stays owned by this NavMesh: callers must not free it or keep it longer.
void* NavMesh::Detour() const { return impl_->mesh; }

}  // namespace engine
