#include "platform/paint/TexelMap.h"

#include "platform/assets/Assets.h"

#include <algorithm>
#include <cmath>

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

TexelMap TexelMap::Bake(const Mesh& mesh, int size, Vec3 scale, const std::function<bool(const Vec3&)>& hidden) {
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

    float area = 0;
    Vec3 low(1e30f), high(-1e30f);
    for (std::size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
        const std::uint32_t i0 = mesh.indices[t], i1 = mesh.indices[t + 1], i2 = mesh.indices[t + 2];
        if (i0 >= mesh.positions.size() || i1 >= mesh.positions.size() || i2 >= mesh.positions.size()) continue;
        const Vec3 p[3] = {mesh.positions[i0] * scale, mesh.positions[i1] * scale, mesh.positions[i2] * scale};
        // A stretch tilts a normal the other way: it takes the inverse of the scale.
        const Vec3 flat = glm::cross(p[1] - p[0], p[2] - p[0]);
        const Vec3 n[3] = {smooth ? mesh.normals[i0] * stretch : flat, smooth ? mesh.normals[i1] * stretch : flat,
                           smooth ? mesh.normals[i2] * stretch : flat};
        area += 0.5f * glm::length(glm::cross(p[1] - p[0], p[2] - p[0]));
        const Vec2 uv[3] = {mesh.uvs[i0] * float(size), mesh.uvs[i1] * float(size), mesh.uvs[i2] * float(size)};
        const float doubled = (uv[1].x - uv[0].x) * (uv[2].y - uv[0].y) - (uv[2].x - uv[0].x) * (uv[1].y - uv[0].y);
        if (std::abs(doubled) < 1e-9f) continue;  // no extent in texture space
        const float sign = doubled > 0 ? 1.0f : -1.0f, inverse = 1.0f / std::abs(doubled);
        // Edge k runs from corner k+1 to k+2; its function is the barycentric weight of corner k.
        float edgeLength[3];
        for (int k = 0; k < 3; ++k) edgeLength[k] = glm::length(uv[(k + 2) % 3] - uv[(k + 1) % 3]);
        const int x0 = std::max(0, int(std::floor(std::min({uv[0].x, uv[1].x, uv[2].x}) - 1)));
        const int x1 = std::min(size - 1, int(std::ceil(std::max({uv[0].x, uv[1].x, uv[2].x}) + 1)));
        const int y0 = std::max(0, int(std::floor(std::min({uv[0].y, uv[1].y, uv[2].y}) - 1)));
        const int y1 = std::min(size - 1, int(std::ceil(std::max({uv[0].y, uv[1].y, uv[2].y}) + 1)));
        for (int y = y0; y <= y1; ++y) {
            for (int x = x0; x <= x1; ++x) {
                const Vec2 c(float(x) + 0.5f, float(y) + 0.5f);
                float w[3];
                bool reaches = true;
                for (int k = 0; k < 3 && reaches; ++k) {
                    const Vec2 a = uv[(k + 1) % 3], b = uv[(k + 2) % 3];
                    const float e = sign * ((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y));
                    reaches = e >= -kReach * edgeLength[k];
                    w[k] = e * inverse;
                }
                if (!reaches) continue;
                // Texels just outside take the nearest point of the triangle's own plane edge.
                for (float& weight : w) weight = std::max(weight, 0.0f);
                const float sum = w[0] + w[1] + w[2];
                if (sum <= 0) continue;
                const std::size_t index = std::size_t(y) * std::size_t(size) + std::size_t(x);
                const Vec3 point = (p[0] * w[0] + p[1] * w[1] + p[2] * w[2]) / sum;
                // A texel wholly inside a triangle keeps that point over one that only grazes it.
                const bool centred = w[0] > 0 && w[1] > 0 && w[2] > 0;
                if (map.inside[index] == 2 && !centred) continue;
                map.inside[index] = centred ? 2 : 1;
                points[index] = point;
                const Vec3 normal = n[0] * w[0] + n[1] * w[1] + n[2] * w[2];
                const float length = glm::length(normal);
                normals[index] = PackNormal(length > 1e-12f ? normal / length : Vec3(0));
                low = glm::min(low, point);
                high = glm::max(high, point);
            }
        }
    }

    for (std::size_t i = 0; i < square; ++i) {
        std::uint8_t& flag = map.inside[i];
        if (flag && hidden && hidden(points[i])) flag = 0;
        if (flag) {
            flag = 1;
            ++map.texels;
        }
    }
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

    Vec3 sum(0);
    std::vector<std::pair<std::uint32_t, std::uint32_t>> listed;  // (cell, tile)
    const int width = map.TileWidth();
    const auto holds = [&](int tx, int ty) {
        for (int r = 0; r < width; ++r) {
            const std::uint8_t* row = &map.inside[std::size_t(ty + r) * std::size_t(size) + std::size_t(tx)];
            if (std::any_of(row, row + width, [](std::uint8_t flag) { return flag != 0; })) return true;
        }
        return false;
    };
    // Room for every tile at once: the rows are large, and growing them by copies is slow.
    std::size_t held = 0;
    for (int ty = 0; ty < size; ty += kTile) {
        for (int tx = 0; tx < size; tx += kTile) held += holds(tx, ty) ? 1 : 0;
    }
    map.tileX.reserve(held);
    map.tileY.reserve(held);
    map.rows.reserve(held * kTile);
    map.rowBound.reserve(held);
    map.rowCone.reserve(held);
    map.tileBound.reserve(held);
    for (int ty = 0; ty < size; ty += kTile) {
        for (int tx = 0; tx < size; tx += kTile) {
            if (!holds(tx, ty)) continue;
            const std::uint32_t tile = map.Tiles();
            map.tileX.push_back(std::uint16_t(tx));
            map.tileY.push_back(std::uint16_t(ty));
            TexelRow far;
            std::fill(std::begin(far.x), std::end(far.x), kFar);
            std::fill(std::begin(far.y), std::end(far.y), kFar);
            std::fill(std::begin(far.z), std::end(far.z), kFar);
            std::fill(std::begin(far.normal), std::end(far.normal), 0u);
            map.rows.resize(map.rows.size() + kTile, far);
            Box whole;
            TileRows& spheres = map.rowBound.emplace_back();
            TileCones& cones = map.rowCone.emplace_back();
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
                    sum += point;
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
            map.tileBound.push_back(Sphere(whole));
            for (int k = 0; k < cellCount; ++k) listed.emplace_back(cells[k], tile);
        }
    }
    map.centre = sum / float(map.texels);
    for (std::size_t i = 0; i < square; ++i) {
        if (map.inside[i]) map.reach = std::max(map.reach, glm::length(points[i] - map.centre));
    }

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
