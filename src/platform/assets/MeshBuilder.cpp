#include "platform/assets/MeshBuilder.h"

#include "platform/assets/FileRead.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <functional>
#include <numbers>
#include <unordered_map>
#include <vector>

namespace engine {
namespace {

namespace fs = std::filesystem;

// How finely a round shape is cut: segments round Y, rings from pole to pole (even, so that a
// capsule's halves meet at a ring).
struct Roundness {
    int segments;
    int rings;
};
constexpr Roundness kNear{24, 16};
// Half as fine: beyond the far-form distance a crown of a few metres is some tens of pixels across,
// and its outline strays from the sphere's by under a pixel.
constexpr Roundness kFar{12, 8};

std::uint32_t AddVertex(Mesh& mesh, const Vec3& position, const Vec3& normal, const Vec2& uv) {
    mesh.positions.push_back(position);
    mesh.normals.push_back(normal);
    mesh.uvs.push_back(uv);
    return static_cast<std::uint32_t>(mesh.positions.size() - 1);
}

void AddTriangle(Mesh& mesh, std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    mesh.indices.insert(mesh.indices.end(), {a, b, c});
}

// Unit direction round the Y axis. Step 0 and step SEGMENTS give bit-identical points, so the seam
// closes exactly. Growing steps walk to the right of someone outside looking in (in this left-handed
// world right is cross(up, forward)), which is what keeps U unmirrored.
Vec3 Around(int step, int segments) {
    const float angle = 2.0f * std::numbers::pi_v<float> * float(step % segments) / float(segments);
    return {-std::sin(angle), 0.0f, std::cos(angle)};
}

// A flat rectangle facing NORMAL, SIZE along (right, up), split into COLUMNS x ROWS quads. Seen from
// outside, right is cross(normal, up), so U grows to the viewer's right and V upwards.
void AddGrid(Mesh& mesh, const Vec3& centre, const Vec3& normal, const Vec3& up, const Vec2& size, int columns,
             int rows) {
    const Vec3 right = glm::cross(normal, up);
    const auto first = static_cast<std::uint32_t>(mesh.positions.size());
    for (int j = 0; j <= rows; ++j) {
        for (int i = 0; i <= columns; ++i) {
            const Vec2 uv(float(i) / float(columns), float(j) / float(rows));
            AddVertex(mesh, centre + right * ((uv.x - 0.5f) * size.x) + up * ((uv.y - 0.5f) * size.y), normal, uv);
        }
    }
    const auto at = [&](int i, int j) { return first + static_cast<std::uint32_t>(j * (columns + 1) + i); };
    for (int j = 0; j < rows; ++j) {
        for (int i = 0; i < columns; ++i) {
            // cross(right, up) is -normal, so outward triangles run clockwise in UV space.
            AddTriangle(mesh, at(i, j), at(i, j + 1), at(i + 1, j + 1));
            AddTriangle(mesh, at(i, j), at(i + 1, j + 1), at(i + 1, j));
        }
    }
}

// One ring of a surface of revolution; radius 0 is a pole.
struct ProfileRow {
    float radius;
    float y;
    float normalOut;  // outward normal, split into its part away from the axis and its Y part
    float normalUp;
    float v;
};

// Sweeps ROWS (top first) round the Y axis. A pole has one vertex per segment, with U in the middle
// of that segment, so that each triangle meeting it is textured without a twist.
void AddRevolution(Mesh& mesh, const std::vector<ProfileRow>& rows, int segments) {
    std::vector<std::uint32_t> rowStart;
    for (const ProfileRow& row : rows) {
        const bool pole = row.radius == 0.0f;
        rowStart.push_back(static_cast<std::uint32_t>(mesh.positions.size()));
        for (int s = 0; s < (pole ? segments : segments + 1); ++s) {
            const Vec3 around = Around(s, segments);
            const float u = (float(s) + (pole ? 0.5f : 0.0f)) / float(segments);
            const Vec3 normal = glm::normalize(around * row.normalOut + Vec3(0, row.normalUp, 0));
            AddVertex(mesh, around * row.radius + Vec3(0, row.y, 0), normal, Vec2(u, row.v));
        }
    }
    const auto at = [&](std::size_t r, int s) { return rowStart[r] + static_cast<std::uint32_t>(s); };
    for (std::size_t r = 0; r + 1 < rows.size(); ++r) {
        const bool topPole = rows[r].radius == 0.0f;
        const bool bottomPole = rows[r + 1].radius == 0.0f;
        for (int s = 0; s < segments; ++s) {
            // Each quad, seen from outside: upper left (r, s), lower right (r + 1, s + 1).
            if (topPole) {
                AddTriangle(mesh, at(r + 1, s), at(r, s), at(r + 1, s + 1));
            } else if (bottomPole) {
                AddTriangle(mesh, at(r + 1, s), at(r, s), at(r, s + 1));
            } else {
                AddTriangle(mesh, at(r + 1, s), at(r, s), at(r, s + 1));
                AddTriangle(mesh, at(r + 1, s), at(r, s + 1), at(r + 1, s + 1));
            }
        }
    }
}

// A flat disc at height Y facing up (FACING +1) or down (-1), textured as if projected along Y.
void AddCap(Mesh& mesh, float y, float radius, float facing, int segments) {
    const Vec3 normal(0, facing, 0);
    const Vec3 right = glm::cross(normal, kForward);
    const std::uint32_t centre = AddVertex(mesh, Vec3(0, y, 0), normal, Vec2(0.5f, 0.5f));
    for (int s = 0; s < segments; ++s) {
        const Vec3 offset = Around(s, segments) * radius;
        AddVertex(mesh, offset + Vec3(0, y, 0), normal,
                  Vec2(0.5f + glm::dot(offset, right) / (2 * radius), 0.5f + offset.z / (2 * radius)));
    }
    for (int s = 0; s < segments; ++s) {
        const std::uint32_t here = centre + 1 + std::uint32_t(s);
        const std::uint32_t next = centre + 1 + std::uint32_t((s + 1) % segments);
        if (facing > 0) {
            AddTriangle(mesh, centre, next, here);
        } else {
            AddTriangle(mesh, centre, here, next);
        }
    }
}

void BuildBox(Mesh& mesh) {
    const Vec3 faces[][2] = {{kRight, kUp},   {-kRight, kUp},   {kForward, kUp},
                             {-kForward, kUp}, {kUp, kForward}, {-kUp, kForward}};
    for (const auto& [normal, up] : faces) AddGrid(mesh, normal * 0.5f, normal, up, Vec2(1, 1), 1, 1);
}

// The box without its bottom, each of its five faces an island of its own in a 3 x 2 atlas with a
// gutter round it (the sixth cell stays empty), so every point of the shell has texels of its own:
// what a paint surface needs. Faces +X, -X, +Z, -Z, +Y, in that order, row by row from the bottom.
void BuildPaintBox(Mesh& mesh) {
    const Vec3 faces[][2] = {{kRight, kUp}, {-kRight, kUp}, {kForward, kUp}, {-kForward, kUp}, {kUp, kForward}};
    constexpr float kGutter = 1.0f / 64.0f;
    int cell = 0;
    for (const auto& [normal, up] : faces) {
        const std::size_t first = mesh.uvs.size();
        AddGrid(mesh, normal * 0.5f, normal, up, Vec2(1, 1), 1, 1);
        const Vec2 origin(float(cell % 3) / 3.0f, float(cell / 3) / 2.0f);
        const Vec2 extent(1.0f / 3.0f, 1.0f / 2.0f);
        for (std::size_t i = first; i < mesh.uvs.size(); ++i) {
            mesh.uvs[i] = origin + extent * kGutter + mesh.uvs[i] * extent * (1.0f - 2.0f * kGutter);
        }
        ++cell;
    }
}

void BuildSphere(Mesh& mesh, Roundness round) {
    std::vector<ProfileRow> rows;
    for (int r = 0; r <= round.rings; ++r) {
        const float polar = std::numbers::pi_v<float> * float(r) / float(round.rings);
        const bool pole = r == 0 || r == round.rings;
        const float out = pole ? 0.0f : std::sin(polar);
        const float up = pole ? (r == 0 ? 1.0f : -1.0f) : std::cos(polar);
        rows.push_back({0.5f * out, 0.5f * up, out, up, 1.0f - float(r) / float(round.rings)});
    }
    AddRevolution(mesh, rows, round.segments);
}

void BuildCylinder(Mesh& mesh, Roundness round) {
    AddRevolution(mesh, {{0.5f, 1.0f, 1.0f, 0.0f, 1.0f}, {0.5f, -1.0f, 1.0f, 0.0f, 0.0f}}, round.segments);
    AddCap(mesh, 1.0f, 0.5f, 1.0f, round.segments);
    AddCap(mesh, -1.0f, 0.5f, -1.0f, round.segments);
}

// Two hemispheres of radius 0.5 whose equators, 1 apart, are joined by the straight side.
void BuildCapsule(Mesh& mesh, Roundness round) {
    const int halfRings = round.rings / 2;
    std::vector<ProfileRow> rows;
    for (int half = 0; half < 2; ++half) {
        const float centreY = half == 0 ? 0.5f : -0.5f;
        for (int r = 0; r <= halfRings; ++r) {
            const int ring = half * halfRings + r;
            const float polar = std::numbers::pi_v<float> * float(ring) / float(round.rings);
            const bool pole = ring == 0 || ring == round.rings;
            const bool equator = ring == halfRings;
            const float out = pole ? 0.0f : equator ? 1.0f : std::sin(polar);
            const float up = pole ? (ring == 0 ? 1.0f : -1.0f) : equator ? 0.0f : std::cos(polar);
            const float y = centreY + 0.5f * up;
            rows.push_back({0.5f * out, y, out, up, (y + 1.0f) / 2.0f});
        }
    }
    AddRevolution(mesh, rows, round.segments);
}

void BuildPlane(Mesh& mesh) { AddGrid(mesh, Vec3(0), kUp, kForward, Vec2(10, 10), 10, 10); }

// Bounds memory whatever the file holds: the file is read whole, and vertices, texture coordinates,
// normals and triangles are each capped far above any mesh the game draws.
constexpr std::uintmax_t kMaxObjBytes = std::uintmax_t{128} << 20;
constexpr std::size_t kMaxObjElements = std::size_t{1} << 22;

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

std::string_view NextToken(std::string_view& rest) {
    std::size_t start = 0;
    while (start < rest.size() && IsSpace(rest[start])) ++start;
    std::size_t end = start;
    while (end < rest.size() && !IsSpace(rest[end])) ++end;
    const std::string_view token = rest.substr(start, end - start);
    rest.remove_prefix(end);
    return token;
}

// A token quoted for an error message, cut short so that a runaway token cannot flood the message.
std::string Quoted(std::string_view token) {
    constexpr std::size_t kShown = 40;
    return "'" + std::string(token.substr(0, kShown)) + (token.size() > kShown ? "...'" : "'");
}

bool ParseFloat(std::string_view text, float& value) {
    // Some exporters write a leading plus, which from_chars refuses.
    if (text.size() > 1 && text[0] == '+' && text[1] != '-' && text[1] != '+') text.remove_prefix(1);
    // Parsed as double so that values too small for a float round to zero instead of failing.
    double parsed = 0;
    const auto [end, code] = std::from_chars(text.data(), text.data() + text.size(), parsed);
    if (code != std::errc() || end != text.data() + text.size()) return false;
    value = static_cast<float>(parsed);
    return std::isfinite(value);
}

// V scaled to unit length, when it has a direction that survives the arithmetic: scaling by the
// largest component first keeps huge (but finite) vectors from overflowing.
bool Normalized(const Vec3& v, Vec3& unit) {
    if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z)) return false;
    const float largest = std::max({std::abs(v.x), std::abs(v.y), std::abs(v.z)});
    if (largest == 0.0f) return false;
    const Vec3 scaled = v / largest;
    unit = scaled / glm::length(scaled);
    return true;
}

std::string Counted(std::size_t count, const char* one, const char* many) {
    return std::to_string(count) + " " + (count == 1 ? one : many);
}

// One kind of element a face corner can refer to, as errors name it.
struct ElementKind {
    const char* index;
    const char* one;
    const char* many;
};
constexpr ElementKind kPositionKind{"face index", "vertex", "vertices"};
constexpr ElementKind kUvKind{"texture coordinate index", "texture coordinate", "texture coordinates"};
constexpr ElementKind kNormalKind{"normal index", "normal", "normals"};

// TEXT is 1-based, or negative to count back from the latest element; RESOLVED comes out 0-based.
bool ResolveIndex(std::string_view text, std::size_t count, const ElementKind& kind, std::int32_t& resolved,
                  std::string& problem) {
    std::int64_t value = 0;
    const auto [end, code] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (end != text.data() + text.size() || (code != std::errc() && code != std::errc::result_out_of_range)) {
        problem = "bad " + std::string(kind.index) + " " + Quoted(text);
        return false;
    }
    const auto total = static_cast<std::int64_t>(count);
    const std::int64_t zeroBased = value > 0 ? value - 1 : total + value;
    if (code != std::errc() || value == 0 || zeroBased < 0 || zeroBased >= total) {
        problem = std::string(kind.index) + " " + std::string(text.substr(0, 40)) + " is out of range (" +
                  Counted(count, kind.one, kind.many) + ")";
        return false;
    }
    resolved = static_cast<std::int32_t>(zeroBased);
    return true;
}

// A face corner as indices into the file's lists; -1 where the corner leaves the element out.
struct Corner {
    std::int32_t position = -1;
    std::int32_t uv = -1;
    std::int32_t normal = -1;
    friend bool operator==(const Corner&, const Corner&) = default;
};

struct CornerHash {
    std::size_t operator()(const Corner& c) const {
        const std::uint64_t packed = (std::uint64_t(std::uint32_t(c.position)) << 32) ^ std::uint32_t(c.uv);
        return std::hash<std::uint64_t>()(packed) ^ (std::size_t(std::uint32_t(c.normal)) * 0x9E3779B97F4A7C15ull);
    }
};

// Built apart from the caller's mesh so that a file failing halfway leaves that mesh alone.
struct MeshData {
    std::vector<Vec3> positions;
    std::vector<Vec3> normals;
    std::vector<Vec2> uvs;
    std::vector<std::uint32_t> indices;
    bool closed = false;
};

std::string_view Trimmed(std::string_view text) {
    const std::size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

class ObjReader {
public:
    // Reads every statement of TEXT; false with PROBLEM, and LINE (0 for the file as a whole), at
    // the first fault.
    bool Read(std::string_view text, MeshData& mesh, std::size_t& line, std::string& problem) {
        line = 0;
        for (std::size_t start = 0; start < text.size();) {
            ++line;
            const std::size_t newline = std::min(text.find('\n', start), text.size());
            std::string_view statement = text.substr(start, newline - start);
            start = newline + 1;
            if (Trimmed(statement) == "# closed") mesh.closed = true;
            statement = statement.substr(0, statement.find('#'));
            if (!ReadStatement(statement, mesh, problem)) return false;
        }
        line = 0;
        if (mesh.indices.empty()) {
            problem = "has no faces";
            return false;
        }
        FillMissingNormals(mesh);
        return true;
    }

private:
    bool ReadStatement(std::string_view statement, MeshData& mesh, std::string& problem) {
        const std::string_view keyword = NextToken(statement);
        if (keyword == "v") return ReadNumbers(statement, 3, kPositionKind, positions_, problem);
        if (keyword == "vt") return ReadNumbers(statement, 1, kUvKind, uvs_, problem);
        if (keyword == "vn") return ReadNumbers(statement, 3, kNormalKind, normals_, problem);
        if (keyword == "f") return ReadFace(statement, mesh, problem);
        // Objects, groups, smoothing groups, materials, and what no game mesh uses (lines, points,
        // free-form curves) carry nothing a Mesh can hold.
        return true;
    }

    // The first components are kept; more (w, vertex colours) are checked to be numbers and dropped.
    template <typename Element>
    bool ReadNumbers(std::string_view rest, int least, const ElementKind& kind, std::vector<Element>& into,
                     std::string& problem) {
        Element element(0);
        int count = 0;
        for (std::string_view token = NextToken(rest); !token.empty(); token = NextToken(rest)) {
            float value = 0;
            if (!ParseFloat(token, value)) {
                problem = "bad number " + Quoted(token);
                return false;
            }
            if (count < Element::length()) element[count] = value;
            ++count;
        }
        if (count < least) {
            problem = "a " + std::string(kind.one) + " needs " + Counted(std::size_t(least), "number", "numbers") +
                      ", found " + std::to_string(count);
            return false;
        }
        if (into.size() >= kMaxObjElements) {
            problem = "more than " + std::to_string(kMaxObjElements) + " " + kind.many;
            return false;
        }
        into.push_back(element);
        return true;
    }

    bool ReadCorner(std::string_view token, Corner& corner, std::string& problem) {
        constexpr auto npos = std::string_view::npos;
        const std::size_t first = token.find('/');
        const std::size_t second = first == npos ? npos : token.find('/', first + 1);
        const std::string_view position = token.substr(0, first);
        if (position.empty() || (second != npos && token.find('/', second + 1) != npos)) {
            problem = "bad face corner " + Quoted(token);
            return false;
        }
        const std::string_view uv = first == npos ? std::string_view() : token.substr(first + 1, second - first - 1);
        const std::string_view normal = second == npos ? std::string_view() : token.substr(second + 1);
        corner = Corner{};
        return ResolveIndex(position, positions_.size(), kPositionKind, corner.position, problem) &&
               (uv.empty() || ResolveIndex(uv, uvs_.size(), kUvKind, corner.uv, problem)) &&
               (normal.empty() || ResolveIndex(normal, normals_.size(), kNormalKind, corner.normal, problem));
    }

    bool ReadFace(std::string_view rest, MeshData& mesh, std::string& problem) {
        face_.clear();
        for (std::string_view token = NextToken(rest); !token.empty(); token = NextToken(rest)) {
            Corner corner;
            if (!ReadCorner(token, corner, problem)) return false;
            std::uint32_t vertex = 0;
            if (!VertexFor(corner, mesh, vertex, problem)) return false;
            face_.push_back(vertex);
        }
        if (face_.size() < 3) {
            problem = "face has " + Counted(face_.size(), "vertex", "vertices") + " (needs at least 3)";
            return false;
        }
        if (mesh.indices.size() / 3 + (face_.size() - 2) > kMaxObjElements) {
            problem = "more than " + std::to_string(kMaxObjElements) + " triangles";
            return false;
        }
        for (std::size_t i = 1; i + 1 < face_.size(); ++i) {
            mesh.indices.insert(mesh.indices.end(), {face_[0], face_[i], face_[i + 1]});
        }
        return true;
    }

    bool VertexFor(const Corner& corner, MeshData& mesh, std::uint32_t& vertex, std::string& problem) {
        if (const auto found = vertices_.find(corner); found != vertices_.end()) {
            vertex = found->second;
            return true;
        }
        if (mesh.positions.size() >= kMaxObjElements) {
            problem = "more than " + std::to_string(kMaxObjElements) + " distinct face corners";
            return false;
        }
        // A zero normal says nothing; such a corner gets a computed normal like one without vn.
        Vec3 normal(0);
        if (corner.normal >= 0 && !Normalized(normals_[std::size_t(corner.normal)], normal)) normal = Vec3(0);
        vertex = static_cast<std::uint32_t>(mesh.positions.size());
        vertices_.emplace(corner, vertex);
        mesh.positions.push_back(positions_[std::size_t(corner.position)]);
        mesh.normals.push_back(normal);
        mesh.uvs.push_back(corner.uv >= 0 ? uvs_[std::size_t(corner.uv)] : Vec2(0, 0));
        sourcePosition_.push_back(corner.position);
        return true;
    }

    // Sums faces per file position rather than per vertex, so that corners which share a position
    // but not a texture coordinate still shade as one smooth surface.
    void FillMissingNormals(MeshData& mesh) const {
        if (std::find(mesh.normals.begin(), mesh.normals.end(), Vec3(0)) == mesh.normals.end()) return;
        std::vector<Vec3> sums(positions_.size(), Vec3(0));
        for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
            const std::uint32_t a = mesh.indices[i], b = mesh.indices[i + 1], c = mesh.indices[i + 2];
            // Left unnormalised, the cross product weighs each face by its area.
            const Vec3 face = glm::cross(mesh.positions[b] - mesh.positions[a], mesh.positions[c] - mesh.positions[a]);
            for (const std::uint32_t corner : {a, b, c}) sums[std::size_t(sourcePosition_[corner])] += face;
        }
        for (std::size_t v = 0; v < mesh.normals.size(); ++v) {
            if (mesh.normals[v] != Vec3(0)) continue;
            // Only degenerate faces touch this position: any unit normal serves as well as another.
            if (!Normalized(sums[std::size_t(sourcePosition_[v])], mesh.normals[v])) mesh.normals[v] = kUp;
        }
    }

    std::vector<Vec3> positions_;
    std::vector<Vec2> uvs_;
    std::vector<Vec3> normals_;
    std::unordered_map<Corner, std::uint32_t, CornerHash> vertices_;
    std::vector<std::int32_t> sourcePosition_;  // the file position of each mesh vertex
    std::vector<std::uint32_t> face_;
};

}  // namespace

bool BuildPrimitive(std::string_view kind, Mesh& mesh) {
    void (*build)(Mesh&) = nullptr;
    void (*round)(Mesh&, Roundness) = nullptr;
    if (kind == "box") build = BuildBox;
    if (kind == "paintbox") build = BuildPaintBox;
    if (kind == "sphere") round = BuildSphere;
    if (kind == "cylinder") round = BuildCylinder;
    if (kind == "capsule") round = BuildCapsule;
    if (kind == "plane") build = BuildPlane;
    if (build == nullptr && round == nullptr) return false;
    mesh.positions.clear();
    mesh.normals.clear();
    mesh.uvs.clear();
    mesh.indices.clear();
    mesh.farForm.reset();
    mesh.closed = kind != "plane" && kind != "paintbox";
    if (build) {
        build(mesh);
        return true;
    }
    round(mesh, kNear);
    auto far = std::make_shared<Mesh>(mesh.Name() + " (far)");
    round(*far, kFar);
    far->closed = true;
    mesh.farForm = std::move(far);
    return true;
}

bool LoadObj(const std::filesystem::path& file, Mesh& mesh, std::string& error) {
    std::string bytes;
    std::string problem;
    if (!ReadWholeFile(file, kMaxObjBytes, bytes, problem)) {
        error = file.string() + ": " + problem;
        return false;
    }
    MeshData built;
    std::size_t line = 0;
    if (!ObjReader().Read(bytes, built, line, problem)) {
        error = file.string() + (line > 0 ? ":" + std::to_string(line) : std::string()) + ": " + problem;
        return false;
    }
    mesh.positions = std::move(built.positions);
    mesh.normals = std::move(built.normals);
    mesh.uvs = std::move(built.uvs);
    mesh.indices = std::move(built.indices);
    // Only a file that says so ("# closed" on a line of its own) is a closed solid; any other is
    // drawn from both sides.
    mesh.closed = built.closed;
    return true;
}

}  // namespace engine
