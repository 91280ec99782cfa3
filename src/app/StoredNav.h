#pragma once
// The navigation meshes stored beside the content (content/nav/): `washtown bake-nav` bakes each
// stored surface of each scene from the colliders the scene starts with, and validate says when a
// stored mesh no longer matches them, so the game never walks a mesh of an older town.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class NavMesh;
class World;
namespace content {
class Content;
}
}  // namespace engine

namespace app {

// What a scene's starting world needs: WORLD is the scene built inert, NAV the folder of stored
// meshes. Each stored surface whose file is missing, damaged or baked from other colliders adds a
// problem naming the file, SCENE_FILE and the surface. Returns the stored mesh of the first
// surface that matches, for the scene's other checks, or null.
std::unique_ptr<engine::NavMesh> CheckStoredNav(const engine::World& world, const std::filesystem::path& nav,
                                                const std::string& sceneFile, std::vector<std::string>& problems);

// Bakes and writes every stored surface's mesh of CONTENT's scenes into FOLDER/nav, one line each
// on stdout; 0 when all were written, 2 otherwise (the reasons on stderr).
int BakeNav(const engine::content::Content& content, const std::filesystem::path& folder);

}  // namespace app
