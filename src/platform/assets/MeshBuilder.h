#pragma once
// Meshes for the content loader: unit primitives built in code ("mesh:box") and Wavefront OBJ files.
// Rules every mesh keeps: positions, normals and uvs have one entry per vertex; indices come three
// per triangle and are all in range; a triangle a, b, c winds counter-clockwise seen from outside by
// the right-hand rule, so cross(b - a, c - a) points the same way as its outward normals; normals
// are unit length. A call that fails leaves the mesh as it was.
#include "platform/assets/Assets.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

// Replaces MESH with a primitive centred on the origin: "box" (1 x 1 x 1, flat faces), "sphere"
// (diameter 1), "cylinder" and "capsule" (height 2 along Y, diameter 1), "plane" (10 x 10 in X and
// Z, facing +Y), "paintbox" (the box without its bottom face, each face its own island of texture
// space, for paint surfaces). Each face's texture reads unmirrored from outside (U to the right, V up); the
// plane's U follows +X and V follows +Z. The round ones (sphere, cylinder, capsule) come with a
// far form cut half as finely (Mesh::farForm). All but the plane and the paintbox are closed
// (Mesh::closed). False for any other kind.
bool BuildPrimitive(std::string_view kind, Mesh& mesh);

// Replaces MESH with the triangles of an OBJ file (polygons fan-triangulated; one vertex per
// distinct v/vt/vn corner). Corners without a normal get the area-weighted normal of the faces
// round their position; corners without a texture coordinate get (0, 0). A line "# closed" marks
// the mesh a closed solid whose back faces never show (Mesh::closed). On failure ERROR reads
// "<file>:<line>: <what was wrong>" (no line for problems with the file as a whole).
bool LoadObj(const std::filesystem::path& file, Mesh& mesh, std::string& error);

}  // namespace engine
