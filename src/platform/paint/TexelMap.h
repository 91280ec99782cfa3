#pragma once
// Where each texel of a paint surface lies on its mesh: the mesh's triangles rasterised in texture
// space, every texel a triangle covers (conservatively, so island edges filter cleanly) given the
// point of the triangle under it, in the object's scaled local space (world distances, before
// rotation and translation). Texels no triangle covers are not part of the surface. The points
// are kept in tiles of the texture (8 x 8 texels, each row of a tile a run of neighbouring texels
// a brush paints in one go), and the tiles are listed in a grid of cubic cells by where their
// points lie, so a brush reads only the tiles near its sphere and skips the rows beyond it. Each
// texel also keeps the way its surface faces, so that a stroke leaves the faces turned away from
// its nozzle alone; a row keeps the cone of its texels' normals, so that a row wholly turned
// towards the nozzle (or away from it) is decided once.
#include "platform/core/Math.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace engine {

class Mesh;

// One row of a tile: where its eight texels lie and how they face, side by side in two cache
// lines, so that a stroke reads a row in one go.
struct alignas(64) TexelRow {
    float x[8], y[8], z[8];
    // The unit normal as three signed bytes (x lowest, of 127 a unit); 0 off the surface.
    std::uint32_t normal[8];
};

// The spheres holding the points of each of a tile's rows, side by side, so that a stroke asks
// all eight at once: centres and radii. A row without a surface texel lies at kFar.
struct alignas(64) TileRows {
    float x[8], y[8], z[8], radius[8];
};

// The cones holding the normals of each of a tile's rows, side by side: axes, and the cosine and
// sine of their half angles (cosine -1 when a row faces every way, or has no texel).
struct alignas(32) TileCones {
    float x[8], y[8], z[8], cos[8], sin[8];
};

struct TexelMap {
    static constexpr int kTile = 8;  // texels a side of a tile
    // Where texels off the surface lie: beyond any brush's reach.
    static constexpr float kFar = 1e18f;

    int size = 0;            // texels a side
    std::uint32_t texels = 0;  // how many belong to the surface
    std::vector<std::uint8_t> inside;  // one per texel of the square: 1 when on the surface

    // The tiles holding a texel of the surface. Tile t covers the texels from column tileX[t],
    // row tileY[t] (clipped to the square); its rows are entries t * 8 + row of rows (points at
    // kFar for texels off the surface).
    std::vector<std::uint16_t> tileX, tileY;
    std::vector<TexelRow> rows;
    // The sphere holding the points of each tile (centre and radius), and those of its rows.
    std::vector<Vec4> tileBound;
    std::vector<TileRows> rowBound;
    // Of each tile, the cones its rows' normals lie in.
    std::vector<TileCones> rowCone;

    // The tiles by grid cell: cell c lists cellTiles[cellStart[c] .. cellStart[c + 1]], every
    // tile with a point in it (a tile may be listed in several cells).
    Vec3 origin{0, 0, 0};
    float cell = 1;
    int dims[3] = {1, 1, 1};
    std::vector<std::uint32_t> cellStart, cellTiles;

    // The mean of the points, and their farthest distance from it.
    Vec3 centre{0, 0, 0};
    float reach = 0;

    std::uint32_t Tiles() const { return std::uint32_t(tileX.size()); }
    // Texels across a tile and down it: 8, or fewer on a square narrower than that.
    int TileWidth() const { return size < kTile ? size : kTile; }

    // Rasterises MESH's triangles at SIZE x SIZE texels, with SCALE applied to its positions (and
    // to its normals as a surface's normals follow a stretch; faces by their winding without).
    // Texels whose point HIDDEN says is out of every nozzle's reach are left off the surface;
    // HIDDEN is asked from every thread of the bake at once. The rows are shared among THREADS
    // threads (0: a few for a large square, one for a small one); the map is the same whatever
    // the count.
    static std::uint32_t PackNormal(Vec3 unit);
    static Vec3 UnpackNormal(std::uint32_t packed);
    static TexelMap Bake(const Mesh& mesh, int size, Vec3 scale,
                         const std::function<bool(const Vec3& scaledLocal)>& hidden = {}, int threads = 0);
};

}  // namespace engine
