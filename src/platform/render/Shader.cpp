/*
 * Turns a pair of GLSL sources into a linked program and writes its uniforms. Build compiles both
 * stages with Compile, links them and hands the program to a Shader, whose destructor deletes it;
 * a failure at any step puts the reason in the caller's error and returns null. Set finds the
 * uniform through Location, which asks GL for a name once, and then makes a glUniform call. Those
 * calls write to whichever program is current, so Use has to come before Set.
 */
#include "platform/render/Shader.h"

#include <epoxy/gl.h>
#include <glm/gtc/type_ptr.hpp>

#include <vector>

namespace engine {
namespace {

std::string InfoLog(GLuint object, bool isProgram) {
    GLint length = 0;
    isProgram ? glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length) : glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    // The length GL reports counts the closing zero. One byte is kept even when there is no log,
    // so the return below reads an empty string instead of a null pointer.
    std::vector<char> text(static_cast<std::size_t>(std::max(length, 1)), '\0');
    isProgram ? glGetProgramInfoLog(object, length, nullptr, text.data())
              : glGetShaderInfoLog(object, length, nullptr, text.data());
    return text.data();
}

// Returns 0 on failure, a number GL never gives to a shader, so Build can test the result as a
// truth value.
GLuint Compile(GLenum stage, const char* source, std::string& error) {
    const GLuint shader = glCreateShader(stage);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok == GL_TRUE) return shader;
    error = std::string(stage == GL_VERTEX_SHADER ? "vertex" : "fragment") + " stage: " + InfoLog(shader, false);
    glDeleteShader(shader);
    return 0;
}

}  // namespace

std::unique_ptr<Shader> Shader::Build(std::string_view name, const char* vertexSource, const char* fragmentSource,
                                      std::string& error) {
    std::string why;
    const GLuint vertex = Compile(GL_VERTEX_SHADER, vertexSource, why);
    // Skipped when the vertex stage failed, so why still holds that first failure.
    const GLuint fragment = vertex ? Compile(GL_FRAGMENT_SHADER, fragmentSource, why) : 0;
    GLuint program = 0;
    if (vertex && fragment) {
        program = glCreateProgram();
        glAttachShader(program, vertex);
        glAttachShader(program, fragment);
        glLinkProgram(program);
        GLint ok = GL_FALSE;
        glGetProgramiv(program, GL_LINK_STATUS, &ok);
        if (ok != GL_TRUE) {
            why = "link: " + InfoLog(program, true);
            glDeleteProgram(program);
            program = 0;
        }
    }
    // After a good link the shaders are still attached, so GL only marks them here and frees them
    // along with the program.
    if (vertex) glDeleteShader(vertex);
    if (fragment) glDeleteShader(fragment);
    if (!program) {
        error = "shader " + std::string(name) + ": " + why;
        return nullptr;
    }
    return std::unique_ptr<Shader>(new Shader(program));
}

Shader::~Shader() { glDeleteProgram(program_); }

void Shader::Use() const { glUseProgram(program_); }

int Shader::Location(const char* name) const {
    const auto found = locations_.find(name);
    if (found != locations_.end()) return found->second;
    const int location = glGetUniformLocation(program_, name);
    // A location of -1 is kept too: an unused name costs one query, and GL ignores writes to -1.
    locations_.emplace(name, location);
    return location;
}

void Shader::Set(const char* name, int value) const { glUniform1i(Location(name), value); }
void Shader::Set(const char* name, float value) const { glUniform1f(Location(name), value); }
void Shader::Set(const char* name, const Vec2& value) const { glUniform2fv(Location(name), 1, glm::value_ptr(value)); }
void Shader::Set(const char* name, const Vec3& value) const { glUniform3fv(Location(name), 1, glm::value_ptr(value)); }
void Shader::Set(const char* name, const Vec4& value) const { glUniform4fv(Location(name), 1, glm::value_ptr(value)); }
void Shader::Set(const char* name, const Mat4& value) const {
    // GL_FALSE means no transpose: glm stores matrices column by column, as GL reads them.
    glUniformMatrix4fv(Location(name), 1, GL_FALSE, glm::value_ptr(value));
}
void Shader::Set(const char* name, const glm::mat3& value) const {
    glUniformMatrix3fv(Location(name), 1, GL_FALSE, glm::value_ptr(value));
}

}  // namespace engine
