#pragma once
// Vectors, rotations and colours for game code, on GLM. The world is Y up, Z forward, X right.
// Euler angles are in degrees and apply about Z, then X, then Y (so yaw is outermost); angles read
// back are each in 0..360.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    friend bool operator==(const Color&, const Color&) = default;
};

inline constexpr Vec3 kForward{0, 0, 1};
inline constexpr Vec3 kUp{0, 1, 0};
inline constexpr Vec3 kRight{1, 0, 0};

// Rotation from Euler degrees (x pitch, y yaw, z roll).
Quat Euler(const Vec3& degrees);
inline Quat Euler(float x, float y, float z) { return Euler(Vec3(x, y, z)); }
// Euler degrees of a rotation, each in [0, 360).
Vec3 EulerAngles(const Quat& rotation);
// Rotation whose forward is DIRECTION and whose up is as close to UP as it can be. Identity for a
// zero direction.
Quat LookRotation(const Vec3& direction, const Vec3& up = kUp);
// An angle in degrees brought into [0, 360).
float WrapDegrees(float degrees);

}  // namespace engine
