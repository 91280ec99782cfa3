#pragma once
// A linked GLSL program and its uniforms, set by name (locations are looked up once and kept).
// Needs the GL context it was built in to be current; the GL headers stay in Shader.cpp.
#include "platform/core/Math.h"

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

namespace engine {

class Shader {
public:
    // Compiles and links; null on failure, with ERROR naming the shader, the stage and the
    // compiler's log.
    static std::unique_ptr<Shader> Build(std::string_view name, const char* vertexSource,
                                         const char* fragmentSource, std::string& error);
    ~Shader();
    Shader(const Shader&) = delete;
    Shader& operator=(const Shader&) = delete;

    void Use() const;
    // A name the program does not use (the compiler may drop unused uniforms) is ignored.
    void Set(const char* name, int value) const;
    void Set(const char* name, float value) const;
    void Set(const char* name, const Vec2& value) const;
    void Set(const char* name, const Vec3& value) const;
    void Set(const char* name, const Vec4& value) const;
    void Set(const char* name, const Mat4& value) const;
    void Set(const char* name, const glm::mat3& value) const;

private:
    explicit Shader(unsigned program) : program_(program) {}
    int Location(const char* name) const;

    unsigned program_ = 0;
    mutable std::unordered_map<std::string, int> locations_;
};

}  // namespace engine
