/*
 * Bakes navigation meshes to files and checks stored files against the scenes they belong to. Both
 * sides gather a surface's static colliders in the same way. A bake builds the mesh from them, and
 * a check compares their hash with the one the mesh carries. Bad surfaces are reported one by one
 * and do not stop the rest.
 */
#include "app/StoredNav.h"

#include "platform/content/Content.h"
#include "platform/core/Core.h"
#include "platform/nav/Nav.h"

#include <chrono>
#include <cstdio>
#include <fstream>
#include <set>

namespace app {
namespace {

// Must gather exactly what BakeNav gathers, with the same layer mask and settings, or a freshly
// baked mesh would be reported as out of date.
std::uint64_t InputHashOf(const engine::World& world, const engine::NavMeshSurface& surface) {
    std::vector<engine::Vec3> vertices;
    std::vector<int> indices;
    engine::NavWorld::CollectStatic(world, static_cast<std::uint32_t>(surface.layerMask), vertices, indices);
    return engine::NavMesh::InputHash(vertices, indices, surface.Settings());
}

// The surfaces belong to the world, so the pointers are good only while it lives.
std::vector<const engine::NavMeshSurface*> StoredSurfaces(const engine::World& world) {
    std::vector<const engine::NavMeshSurface*> stored;
    for (const engine::NavMeshSurface* surface : world.FindObjectsOfType<engine::NavMeshSurface>(true)) {
        if (!surface->stored.empty()) stored.push_back(surface);
    }
    return stored;
}

// The scene built as validate builds it: inert, so nothing in it wakes, one frame to settle.
bool BuildInert(const engine::content::Content& content, const std::string& scene, engine::World& world) {
    // Set before the content is installed and the scene loaded, so that it already holds when the
    // objects are made.
    world.SetInert(true);
    content.Install(world);
    if (!world.LoadScene(scene)) return false;
    world.RunFrame(0);
    return true;
}

}  // namespace

// Tests the name, then the file, then the hash, and a surface adds at most one problem, for the
// first test it fails.
std::unique_ptr<engine::NavMesh> CheckStoredNav(const engine::World& world, const std::filesystem::path& nav,
                                                const std::string& sceneFile, std::vector<std::string>& problems) {
    std::unique_ptr<engine::NavMesh> matching;
    for (const engine::NavMeshSurface* surface : StoredSurfaces(world)) {
        const std::string where = sceneFile + ": " + surface->GetGameObject().Path() + " (NavMeshSurface).stored";
        const std::filesystem::path file = engine::NavMeshSurface::StoredFile(nav, surface->stored);
        // An empty path is how StoredFile turns down a name.
        if (file.empty()) {
            problems.push_back(where + ": '" + surface->stored + "' is not a plain file name (letters, digits, _ and -)");
            continue;
        }
        std::string error;
        std::unique_ptr<engine::NavMesh> mesh = engine::NavMesh::ReadFile(file, &error);
        if (!mesh) {
            problems.push_back(file.string() + ": " + error + " (the stored mesh of " + where +
                               "): run `washtown bake-nav` to bake it");
            continue;
        }
        if (mesh->SourceHash() != InputHashOf(world, *surface)) {
            problems.push_back(file.string() + ": baked from other colliders or settings than " + where +
                               " has now: run `washtown bake-nav` to bake it again");
            continue;
        }
        // Only the first match is kept, but later surfaces are still checked for problems.
        if (!matching) matching = std::move(mesh);
    }
    return matching;
}

int BakeNav(const engine::content::Content& content, const std::filesystem::path& folder) {
    const std::filesystem::path nav = folder / "nav";
    std::error_code made;
    // The result is not read here: if the folder cannot be made, opening the file below fails and
    // is reported there.
    std::filesystem::create_directories(nav, made);
    int status = 0;
    std::set<std::string> baked;
    for (const std::string& scene : content.SceneNames()) {
        // A new world for each scene keeps one scene's colliders out of another's mesh.
        engine::World world;
        if (!BuildInert(content, scene, world)) continue;
        for (const engine::NavMeshSurface* surface : StoredSurfaces(world)) {
            const std::filesystem::path file = engine::NavMeshSurface::StoredFile(nav, surface->stored);
            if (file.empty()) {
                std::fprintf(stderr, "washtown: bake-nav: %s: '%s' is not a plain file name\n", scene.c_str(),
                             surface->stored.c_str());
                status = 2;
                continue;
            }
            // Two scenes that store under one name would overwrite each other; the first wins and
            // validate names the other.
            if (!baked.insert(surface->stored).second) continue;
            const auto began = std::chrono::steady_clock::now();
            std::vector<engine::Vec3> vertices;
            std::vector<int> indices;
            // The mask and settings are part of what CheckStoredNav hashes, so a change to what is
            // gathered here belongs in InputHashOf too.
            engine::NavWorld::CollectStatic(world, static_cast<std::uint32_t>(surface->layerMask), vertices, indices);
            std::string error;
            const std::unique_ptr<engine::NavMesh> mesh = engine::NavMesh::Build(vertices, indices, surface->Settings(), &error);
            if (!mesh) {
                std::fprintf(stderr, "washtown: bake-nav: %s: %s\n", scene.c_str(), error.c_str());
                status = 2;
                continue;
            }
            const std::vector<unsigned char> bytes = mesh->ToBytes();
            // The old file is emptied on opening, which is why the mesh is built and turned into
            // bytes first: a failed build leaves the earlier file as it was.
            std::ofstream out(file, std::ios::binary | std::ios::trunc);
            out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
            // Closing flushes what is still buffered, so the test below also catches a disk that
            // fills up at the end, besides a failed open or write.
            out.close();
            if (!out) {
                std::fprintf(stderr, "washtown: bake-nav: cannot write %s\n", file.string().c_str());
                status = 2;
                continue;
            }
            const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - began).count();
            // Three indices make a triangle, so 300 indices are printed as 100 triangles. The time
            // covers gathering, building and writing.
            std::printf("%s: %d polygons from %zu triangles of %s, %zu bytes, baked in %.0f ms\n", file.string().c_str(),
                        mesh->PolygonCount(), indices.size() / 3, scene.c_str(), bytes.size(), ms);
        }
    }
    return status;
}

}  // namespace app
