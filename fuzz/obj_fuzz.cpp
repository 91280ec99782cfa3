// The OBJ reader on any bytes: a mesh it reads keeps the mesh rules (one normal and uv a position,
// whole triangles, indices in range, unit normals); a refusal leaves the mesh as it was.
#include "Scratch.h"
#include "platform/assets/MeshBuilder.h"
#include "platform/core/Log.h"

#include <cmath>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::SetStderr(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::filesystem::path file = fuzz::WriteScratch("input.obj", data, size);
    engine::Mesh mesh("fuzz");
    std::string error;
    if (!engine::LoadObj(file, mesh, error)) {
        if (error.empty() || !mesh.positions.empty() || !mesh.indices.empty()) std::abort();
        return 0;
    }
    const std::size_t vertices = mesh.positions.size();
    if (mesh.normals.size() != vertices || mesh.uvs.size() != vertices || mesh.indices.size() % 3 != 0) std::abort();
    for (std::uint32_t index : mesh.indices) {
        if (index >= vertices) std::abort();
    }
    for (const engine::Vec3& normal : mesh.normals) {
        const float length = std::sqrt(normal.x * normal.x + normal.y * normal.y + normal.z * normal.z);
        if (std::isfinite(length) && std::abs(length - 1.0f) > 1e-3f) std::abort();
    }
    return 0;
}
