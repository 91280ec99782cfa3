#pragma once
// Where each texel of a paint surface lies on its mesh: the mesh's triangles rasterised in texture
// space, every texel a triangle covers (conservatively, so island edges filter cleanly) given the
// point of the triangle under it, in the object's scaled local space (world distances, before
// rotation and translation). Texels no triangle covers are not part of the surface. The points
// are kept sorted into a grid of cubic cells, so a brush reads only the cells its sphere touches.
#include "platform/core/Math.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace engine {

class Mesh;

struct TexelMap {
    int size = 0;            // texels a side
    std::uint32_t texels = 0;  // how many belong to the surface
    std::vector<std::uint8_t> inside;  // one per texel of the square: 1 when on the surface

    // The surface texels by grid cell: cell c holds entries cellStart[c] .. cellStart[c + 1].
    Vec3 origin{0, 0, 0};
    float cell = 1;
    int dims[3] = {1, 1, 1};
    std::vector<std::uint32_t> cellStart;
    std::vector<float> x, y, z;
    std::vector<std::uint32_t> texel;  // row-major index into the square

    // Rasterises MESH's triangles at SIZE x SIZE texels, with SCALE applied to its positions.
    // Texels whose point HIDDEN says is out of every nozzle's reach are left off the surface.
    static TexelMap Bake(const Mesh& mesh, int size, Vec3 scale,
                         const std::function<bool(const Vec3& scaledLocal)>& hidden = {});
};

}  // namespace engine
