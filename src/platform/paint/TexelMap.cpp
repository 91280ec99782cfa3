#include "platform/paint/TexelMap.h"

#include "platform/assets/Assets.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <future>
#include <thread>

namespace engine {
namespace {

// A texel whose square reaches the triangle counts: its centre may lie up to half a diagonal
// outside an edge.
constexpr float kReach = 0.7072f;

struct Box {
    Vec3 low{1e30f}, high{-1e30f};
    void Add(const Vec3& point) {
        low = glm::min(low, point);
        high = glm::max(high, point);
    }
    void Add(const Box& box) {
        low = glm::min(low, box.low);
        high = glm::max(high, box.high);
    }
    bool Empty() const { return low.x > high.x; }
};

// A sphere round BOX, a little larger than it needs to be, so that no point in the box tests as
// outside it by rounding.
Vec4 Sphere(const Box& box) {
    const Vec3 centre = (box.low + box.high) * 0.5f;
    const Vec3 far = glm::max(glm::abs(box.low), glm::abs(box.high));
    const float size = std::max({far.x, far.y, far.z});
    return Vec4(centre, glm::length(box.high - box.low) * 0.5f * 1.001f + 1e-5f * (1 + size));
}

}  // namespace

std::uint32_t TexelMap::PackNormal(Vec3 unit) {
    std::uint32_t packed = 0;
    for (int a = 0; a < 3; ++a) {
        const float scaled = std::clamp(unit[a], -1.0f, 1.0f) * 127.0f;
        const int byte = int(scaled + (scaled < 0 ? -0.5f : 0.5f));  // to the nearest
        packed |= (std::uint32_t(byte) & 0xffu) << (8 * a);
    }
    return packed;
}

Vec3 TexelMap::UnpackNormal(std::uint32_t packed) {
    Vec3 unit;
    for (int a = 0; a < 3; ++a) unit[a] = float(std::int8_t(std::uint8_t(packed >> (8 * a)))) * (1.0f / 127.0f);
    return unit;
}

TexelMap TexelMap::Bake(const Mesh& mesh, int size, Vec3 scale, const std::function<bool(const Vec3&)>& hidden,
                        int threads) {
    TexelMap map;
    map.size = size;
    if (size <= 0 || mesh.uvs.size() != mesh.positions.size()) return map;
    const std::size_t square = std::size_t(size) * std::size_t(size);
    map.inside.assign(square, 0);
    std::vector<Vec3> points(square);
    std::vector<std::uint32_t> normals(square);  // packed
    const bool smooth = mesh.normals.size() == mesh.positions.size();
    Vec3 stretch(0);
    for (int a = 0; a < 3; ++a) stretch[a] = scale[a] != 0 ? 1.0f / scale[a] : 0.0f;

    // The triangles in texture space, in the mesh's order: every band of rows walks all of them
    // in that order, so a texel shared by two ends up with what one pass over them would leave.
    struct Flat {
        Vec3 p[3], n[3];
        Vec2 uv[3];
        float sign, inverse, edgeLength[3];
        int x0, x1, y0, y1;
    };
    std::vector<Flat> flats;
    flats.reserve(mesh.indices.size() / 3);
    float area = 0;
    for (std::size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
        const std::uint32_t i0 = mesh.indices[t], i1 = mesh.indices[t + 1], i2 = mesh.indices[t + 2];
        if (i0 >= mesh.positions.size() || i1 >= mesh.positions.size() || i2 >= mesh.positions.size()) continue;
        Flat f;
        const Vec3 p[3] = {mesh.positions[i0] * scale, mesh.positions[i1] * scale, mesh.positions[i2] * scale};
        // A stretch tilts a normal the other way: it takes the inverse of the scale.
        const Vec3 flat = glm::cross(p[1] - p[0], p[2] - p[0]);
        const Vec3 n[3] = {smooth ? mesh.normals[i0] * stretch : flat, smooth ? mesh.normals[i1] * stretch : flat,
                           smooth ? mesh.normals[i2] * stretch : flat};
        area += 0.5f * glm::length(glm::cross(p[1] - p[0], p[2] - p[0]));
        const Vec2 uv[3] = {mesh.uvs[i0] * float(size), mesh.uvs[i1] * float(size), mesh.uvs[i2] * float(size)};
        const float doubled = (uv[1].x - uv[0].x) * (uv[2].y - uv[0].y) - (uv[2].x - uv[0].x) * (uv[1].y - uv[0].y);
        if (std::abs(doubled) < 1e-9f) continue;  // no extent in texture space
        for (int k = 0; k < 3; ++k) {
            f.p[k] = p[k];
            f.n[k] = n[k];
            f.uv[k] = uv[k];
        }
        f.sign = doubled > 0 ? 1.0f : -1.0f;
        f.inverse = 1.0f / std::abs(doubled);
        // Edge k runs from corner k+1 to k+2; its function is the barycentric weight of corner k.
        for (int k = 0; k < 3; ++k) f.edgeLength[k] = glm::length(uv[(k + 2) % 3] - uv[(k + 1) % 3]);
        f.x0 = std::max(0, int(std::floor(std::min({uv[0].x, uv[1].x, uv[2].x}) - 1)));
        f.x1 = std::min(size - 1, int(std::ceil(std::max({uv[0].x, uv[1].x, uv[2].x}) + 1)));
        f.y0 = std::max(0, int(std::floor(std::min({uv[0].y, uv[1].y, uv[2].y}) - 1)));
        f.y1 = std::min(size - 1, int(std::ceil(std::max({uv[0].y, uv[1].y, uv[2].y}) + 1)));
        flats.push_back(f);
    }

    // Rows FIRST up to LAST of the square; each band writes only its own texels.
    // The pointers are held apart from the vectors so that a store to a flag (a byte, which may
    // alias anything) does not make the loop fetch them again.
    std::uint8_t* const inside = map.inside.data();
    Vec3* const at = points.data();
    std::uint32_t* const facing = normals.data();
    // What a band found: the box of its points, and how many of its texels stay on the surface.
    struct Band {
        Box bounds;
        std::uint32_t texels = 0;
    };
    const auto rasterise = [=, &flats, &hidden](int first, int last, Band& found) {
        Box bounds;  // kept here, not in FOUND, which shares a cache line with the other bands'
        for (const Flat& shared : flats) {
            const Flat f = shared;
            const Vec2* uv = f.uv;
            for (int y = std::max(f.y0, first); y <= std::min(f.y1, last); ++y) {
                // Each edge's function is linear along the row: the texels that can reach the
                // triangle lie in a span, found with two texels to spare either side, so that
                // only texels near it are tested (each by the test below, which alone decides).
                const float cy = float(y) + 0.5f;
                float from = float(f.x0), to = float(f.x1);
                for (int k = 0; k < 3; ++k) {
                    const Vec2 a = uv[(k + 1) % 3], b = uv[(k + 2) % 3];
                    // e(cx) = sign * ((b.x - a.x) * (cy - a.y) - (cx - a.x) * (b.y - a.y)) >= limit
                    const float slope = -f.sign * (b.y - a.y);
                    if (std::abs(slope) < 1.0f) continue;  // an edge less than a texel high: no span
                    const float cross = (-kReach * f.edgeLength[k] - f.sign * (b.x - a.x) * (cy - a.y)) / slope + a.x;
                    if (slope > 0) from = std::max(from, cross - 0.5f - 2.0f);
                    else to = std::min(to, cross - 0.5f + 2.0f);
                }
                const int x0 = std::max(f.x0, int(std::floor(from))), x1 = std::min(f.x1, int(std::ceil(to)));
                for (int x = x0; x <= x1; ++x) {
                    const Vec2 c(float(x) + 0.5f, cy);
                    float w[3];
                    bool reaches = true;
                    for (int k = 0; k < 3 && reaches; ++k) {
                        const Vec2 a = uv[(k + 1) % 3], b = uv[(k + 2) % 3];
                        const float e = f.sign * ((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y));
                        reaches = e >= -kReach * f.edgeLength[k];
                        w[k] = e * f.inverse;
                    }
                    if (!reaches) continue;
                    // Texels just outside take the nearest point of the triangle's own plane edge.
                    for (float& weight : w) weight = std::max(weight, 0.0f);
                    const float sum = w[0] + w[1] + w[2];
                    if (sum <= 0) continue;
                    const std::size_t index = std::size_t(y) * std::size_t(size) + std::size_t(x);
                    // A texel wholly inside a triangle keeps that point over one that only grazes it.
                    const bool centred = w[0] > 0 && w[1] > 0 && w[2] > 0;
                    if (inside[index] == 2 && !centred) continue;
                    inside[index] = centred ? 2 : 1;
                    const Vec3 point = (f.p[0] * w[0] + f.p[1] * w[1] + f.p[2] * w[2]) / sum;
                    at[index] = point;
                    const Vec3 normal = f.n[0] * w[0] + f.n[1] * w[1] + f.n[2] * w[2];
                    const float length = glm::length(normal);
                    facing[index] = PackNormal(length > 1e-12f ? normal / length : Vec3(0));
                    bounds.Add(point);
                }
            }
        }
        // The band's texels are final now (no other band writes them), so it asks HIDDEN about
        // them itself rather than leaving the whole square to one thread afterwards.
        std::uint32_t kept = 0;
        const std::size_t end = std::size_t(std::max(last + 1, first)) * std::size_t(size);
        for (std::size_t i = std::size_t(std::max(first, 0)) * std::size_t(size); i < end; ++i) {
            std::uint8_t& flag = inside[i];
            if (flag && hidden && hidden(at[i])) flag = 0;
            if (flag) {
                flag = 1;
                ++kept;
            }
        }
        found.bounds = bounds;
        found.texels = kept;
    };
    // A large surface is rasterised in bands of rows on a few threads; bounds are the same
    // whichever band found a point first.
    if (threads <= 0) threads = size >= 256 ? int(std::clamp(std::thread::hardware_concurrency(), 1u, 4u)) : 1;
    const int bands = std::clamp(threads, 1, std::max(size, 1));
    std::vector<Band> bandFound(static_cast<std::size_t>(bands));
    std::vector<std::future<void>> others;
    for (int band = 1; band < bands; ++band) {
        others.push_back(std::async(std::launch::async, rasterise, size * band / bands, size * (band + 1) / bands - 1,
                                    std::ref(bandFound[std::size_t(band)])));
    }
    rasterise(0, size / bands - 1, bandFound[0]);
    for (auto& other : others) other.get();
    Box bounds;
    for (const Band& band : bandFound) {
        bounds.Add(band.bounds);
        map.texels += band.texels;
    }
    const Vec3 low = bounds.low, high = bounds.high;
    if (map.texels == 0) return map;

    // Cells of about a tile's width hold a few tiles each.
    const float spacing = std::sqrt(std::max(area, 1e-12f) / float(map.texels));
    const Vec3 extent = glm::max(high - low, Vec3(1e-6f));
    map.cell = std::max(spacing * float(kTile) * 2, 1e-6f);
    while (std::ceil(extent.x / map.cell) * std::ceil(extent.y / map.cell) * std::ceil(extent.z / map.cell) > 4.0e6f) {
        map.cell *= 2;
    }
    map.origin = low;
    for (int a = 0; a < 3; ++a) map.dims[a] = std::max(1, int(std::ceil(extent[a] / map.cell)) + 1);
    const auto cellOf = [&](const Vec3& point) {
        const Vec3 q = (point - low) / map.cell;
        const std::size_t cx = std::size_t(std::min(int(q.x), map.dims[0] - 1));
        const std::size_t cy = std::size_t(std::min(int(q.y), map.dims[1] - 1));
        const std::size_t cz = std::size_t(std::min(int(q.z), map.dims[2] - 1));
        return std::uint32_t((cz * std::size_t(map.dims[1]) + cy) * std::size_t(map.dims[0]) + cx);
    };

    const int width = map.TileWidth();
    const auto holds = [&](int tx, int ty) {
        for (int r = 0; r < width; ++r) {
            const std::uint8_t* row = &map.inside[std::size_t(ty + r) * std::size_t(size) + std::size_t(tx)];
            if (std::any_of(row, row + width, [](std::uint8_t flag) { return flag != 0; })) return true;
        }
        return false;
    };
    // The tiles are numbered along the rows of tiles, so each row of tiles knows where its own
    // start before any is made, and the rows of tiles are shared among the threads as the rows
    // of texels were. Every entry is made at once: the rows are large, and growing them by
    // copies is slow.
    const int tileRows = (size + kTile - 1) / kTile;
    std::vector<std::uint32_t> firstTile(std::size_t(tileRows) + 1, 0);
    for (int j = 0; j < tileRows; ++j) {
        std::uint32_t held = 0;
        for (int tx = 0; tx < size; tx += kTile) held += holds(tx, j * kTile) ? 1 : 0;
        firstTile[std::size_t(j) + 1] = firstTile[std::size_t(j)] + held;
    }
    const std::size_t held = firstTile.back();
    TexelRow far;
    std::fill(std::begin(far.x), std::end(far.x), kFar);
    std::fill(std::begin(far.y), std::end(far.y), kFar);
    std::fill(std::begin(far.z), std::end(far.z), kFar);
    std::fill(std::begin(far.normal), std::end(far.normal), 0u);
    map.tileX.resize(held);
    map.tileY.resize(held);
    map.rows.assign(held * kTile, far);
    map.rowBound.resize(held);
    map.rowCone.resize(held);
    map.tileBound.resize(held);
    using Listed = std::vector<std::pair<std::uint32_t, std::uint32_t>>;  // (cell, tile)
    const auto build = [&](int firstRow, int lastRow, Listed& listed) {
        for (int j = firstRow; j <= lastRow; ++j) {
            const int ty = j * kTile;
            std::uint32_t tile = firstTile[std::size_t(j)];
            for (int tx = 0; tx < size; tx += kTile) {
                if (!holds(tx, ty)) continue;
                map.tileX[tile] = std::uint16_t(tx);
                map.tileY[tile] = std::uint16_t(ty);
                Box whole;
                TileRows& spheres = map.rowBound[tile];
                TileCones& cones = map.rowCone[tile];
                std::uint32_t cells[kTile * kTile];
                int cellCount = 0;
                for (int r = 0; r < kTile; ++r) {
                    Box line;
                    Vec3 axis(0);
                    Vec3 faces[kTile];
                    int facing = 0;
                    for (int c = 0; r < width && c < width; ++c) {
                        const std::size_t index = std::size_t(ty + r) * std::size_t(size) + std::size_t(tx + c);
                        if (!map.inside[index]) continue;
                        const Vec3& point = points[index];
                        TexelRow& entry = map.rows[std::size_t(tile) * kTile + std::size_t(r)];
                        entry.x[c] = point.x;
                        entry.y[c] = point.y;
                        entry.z[c] = point.z;
                        entry.normal[c] = normals[index];
                        // The cone is of the normals as stored, so that it never disagrees with them.
                        faces[facing++] = UnpackNormal(entry.normal[c]);
                        axis += faces[facing - 1];
                        line.Add(point);
                        const std::uint32_t at = cellOf(point);
                        if (std::find(cells, cells + cellCount, at) == cells + cellCount) cells[cellCount++] = at;
                    }
                    const Vec4 sphere = !line.Empty() ? Sphere(line) : Vec4(kFar, kFar, kFar, 0);
                    spheres.x[r] = sphere.x;
                    spheres.y[r] = sphere.y;
                    spheres.z[r] = sphere.z;
                    spheres.radius[r] = sphere.w;
                    // Wider than its normals by what storing them in bytes may have stretched or
                    // shrunk them (a unit to within 2 %), so that none lies outside.
                    const float axisLength = glm::length(axis);
                    float spread = axisLength > 1e-6f ? 1.0f : -1.0f;
                    if (axisLength > 1e-6f) axis /= axisLength;
                    for (int k = 0; k < facing; ++k) spread = std::min(spread, glm::dot(axis, faces[k]) - 0.03f);
                    spread = std::max(spread, -1.0f);
                    cones.x[r] = axis.x;
                    cones.y[r] = axis.y;
                    cones.z[r] = axis.z;
                    cones.cos[r] = spread;
                    cones.sin[r] = std::sqrt(std::max(0.0f, 1 - spread * spread));
                    whole.Add(line);
                }
                map.tileBound[tile] = Sphere(whole);
                for (int k = 0; k < cellCount; ++k) listed.emplace_back(cells[k], tile);
                ++tile;
            }
        }
    };
    std::vector<Listed> listedBy(static_cast<std::size_t>(std::min(bands, tileRows)));
    const int tileBands = int(listedBy.size());
    others.clear();
    for (int band = 1; band < tileBands; ++band) {
        others.push_back(std::async(std::launch::async, build, tileRows * band / tileBands,
                                    tileRows * (band + 1) / tileBands - 1, std::ref(listedBy[std::size_t(band)])));
    }
    build(0, tileRows / tileBands - 1, listedBy[0]);
    for (auto& other : others) other.get();
    Listed listed;
    for (Listed& band : listedBy) listed.insert(listed.end(), band.begin(), band.end());
    // The mean is summed in the tiles' order, so that it comes out the same to the last bit.
    Vec3 sum(0);
    for (std::size_t tile = 0; tile < held; ++tile) {
        for (int r = 0; r < width; ++r) {
            const std::size_t start = std::size_t(map.tileY[tile] + r) * std::size_t(size) + map.tileX[tile];
            for (int c = 0; c < width; ++c) {
                if (map.inside[start + std::size_t(c)]) sum += points[start + std::size_t(c)];
            }
        }
    }
    map.centre = sum / float(map.texels);
    // Kept in a local: a store through the map each texel (which the flags' bytes may alias) was
    // a third of the bake's own time.
    float reach = 0;
    const Vec3 centre = map.centre;
    for (std::size_t i = 0; i < square; ++i) {
        if (inside[i]) reach = std::max(reach, glm::length(points[i] - centre));
    }
    map.reach = reach;

    const std::size_t cells = std::size_t(map.dims[0]) * std::size_t(map.dims[1]) * std::size_t(map.dims[2]);
    map.cellStart.assign(cells + 1, 0);
    for (const auto& [at, tile] : listed) ++map.cellStart[at + 1];
    for (std::size_t c = 0; c < cells; ++c) map.cellStart[c + 1] += map.cellStart[c];
    std::vector<std::uint32_t> next(map.cellStart.begin(), map.cellStart.end() - 1);
    map.cellTiles.resize(listed.size());
    for (const auto& [at, tile] : listed) map.cellTiles[next[at]++] = tile;
    return map;
}

}  // namespace engine
