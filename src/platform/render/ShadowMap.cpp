#include "platform/render/ShadowMap.h"

#include "platform/render/Shader.h"

#include <epoxy/gl.h>
#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// Depth only: the position is all a caster needs, so the vertex stage fetches nothing else.
const char* const kDepthVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
uniform mat4 uModel;
uniform mat4 uLightViewProjection;
void main() { gl_Position = uLightViewProjection * (uModel * vec4(aPosition, 1.0)); }
)";

const char* const kDepthFragment = R"(#version 330 core
void main() {}
)";

// The share of the map's side the box moves by at once: most frames of a moving view reuse the
// still map, and the eye keeps at least seven eighths of the reach round it.
constexpr float kStepShare = 1.0f / 8.0f;

}  // namespace

ShadowFit FitShadow(const Vec3& eye, const Vec3& lightDirection, float reach, int resolution, float casterHeight) {
    ShadowFit fit;
    const Vec3 forward = glm::normalize(lightDirection);
    const Vec3 up = std::abs(forward.y) > 0.99f ? Vec3(0, 0, 1) : Vec3(0, 1, 0);
    const Vec3 right = glm::normalize(glm::cross(forward, up));
    const Vec3 upward = glm::cross(right, forward);
    fit.texelMetres = 2.0f * reach / float(std::max(resolution, 1));
    fit.stepMetres = fit.texelMetres * std::max(1.0f, std::round(float(resolution) * kStepShare));
    const auto snap = [&](float v) { return std::round(v / fit.stepMetres) * fit.stepMetres; };
    fit.centre = right * snap(glm::dot(eye, right)) + upward * snap(glm::dot(eye, upward)) +
                 forward * snap(glm::dot(eye, forward));
    const Vec3 from = fit.centre - forward * (reach + casterHeight);
    const Mat4 view = glm::lookAt(from, fit.centre, upward);
    const Mat4 projection = glm::ortho(-reach, reach, -reach, reach, 0.0f, 2.0f * reach + casterHeight);
    fit.lightViewProjection = projection * view;
    return fit;
}

bool SameShadowBox(const ShadowFit& a, const ShadowFit& b) {
    return a.lightViewProjection == b.lightViewProjection;
}

TexelRect CasterTexels(const ShadowFit& fit, int resolution, const Vec3& low, const Vec3& high) {
    Vec2 least(1e30f), most(-1e30f);
    for (int corner = 0; corner < 8; ++corner) {
        const Vec3 point((corner & 1) ? high.x : low.x, (corner & 2) ? high.y : low.y, (corner & 4) ? high.z : low.z);
        // The box's projection is orthographic: w stays 1.
        const Vec2 at = Vec2(fit.lightViewProjection * Vec4(point, 1.0f));
        least = glm::min(least, at);
        most = glm::max(most, at);
    }
    const float side = float(resolution);
    const auto texel = [side](float clip, float nudge) {
        return int(std::clamp(std::floor((clip * 0.5f + 0.5f) * side) + nudge, 0.0f, side));
    };
    return {texel(least.x, -1), texel(least.y, -1), texel(most.x, 2), texel(most.y, 2)};
}

std::unique_ptr<ShadowMap> ShadowMap::Create(std::string& error) {
    std::unique_ptr<ShadowMap> map(new ShadowMap());
    map->depth_ = Shader::Build("shadow depth", kDepthVertex, kDepthFragment, error);
    if (!map->depth_) return nullptr;
    glGenFramebuffers(1, &map->framebuffer_);
    glGenTextures(1, &map->still_);
    glGenTextures(2, map->moving_);
    glGenSamplers(1, &map->linear_);
    glGenSamplers(1, &map->nearest_);
    for (const GLuint sampler : {map->linear_, map->nearest_}) {
        const GLint filter = sampler == map->linear_ ? GL_LINEAR : GL_NEAREST;
        glSamplerParameteri(sampler, GL_TEXTURE_MIN_FILTER, filter);
        glSamplerParameteri(sampler, GL_TEXTURE_MAG_FILTER, filter);
        // The scene fades the shadow out before the edge, so the edge's texels may repeat.
        glSamplerParameteri(sampler, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glSamplerParameteri(sampler, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glSamplerParameteri(sampler, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        glSamplerParameteri(sampler, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    }
    if (!map->Resize(1024)) {
        error = "shadow map: the driver refuses a depth-only target";
        return nullptr;
    }
    return map;
}

ShadowMap::~ShadowMap() {
    glDeleteFramebuffers(1, &framebuffer_);
    glDeleteTextures(1, &still_);
    glDeleteTextures(2, moving_);
    glDeleteSamplers(1, &linear_);
    glDeleteSamplers(1, &nearest_);
}

bool ShadowMap::Resize(int resolution) {
    if (resolution == resolution_) return true;
    resolution_ = resolution;
    stillValid = false;
    reading_ = -1;
    for (int map = 0; map < 2; ++map) {
        copied_[map] = 0;
        covered_[map].clear();
    }
    for (const GLuint texture : {still_, moving_[0], moving_[1]}) {
        glBindTexture(GL_TEXTURE_2D, texture);
        // Sixteen bits: the box is a few hundred metres deep, so a step is a few millimetres, and
        // half the bytes of a 24-bit map to clear and read.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT16, resolution, resolution, 0, GL_DEPTH_COMPONENT,
                     GL_UNSIGNED_SHORT, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, still_, 0);
    glDrawBuffer(GL_NONE);
    glReadBuffer(GL_NONE);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return complete;
}

void ShadowMap::Begin(unsigned texture, const Mat4& lightViewProjection, int resolution) {
    Resize(resolution);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, texture, 0);
    glViewport(0, 0, resolution_, resolution_);
    glDepthMask(GL_TRUE);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDisable(GL_BLEND);
    if (texture == still_) glClear(GL_DEPTH_BUFFER_BIT);
    // Pushed a little away from the light by the slope, so lit faces do not shadow themselves.
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.5f, 2.0f);
    depth_->Use();
    depth_->Set("uLightViewProjection", lightViewProjection);
    depth_->Set("uModel", Mat4(1.0f));
}

void ShadowMap::BeginStill(const ShadowFit& fit, int resolution) {
    Begin(still_, fit.lightViewProjection, resolution);
    stillFit = fit;
    stillValid = true;
    ++stillDrawn_;
}

void ShadowMap::BeginMoving(const ShadowFit& fit, int resolution) {
    Resize(resolution);
    drawing_ = reading_ == 0 ? 1 : 0;
    drawFit_ = fit;
    // A copy of two bytes a texel costs less than a second lookup in every pixel of the scene.
    const auto copy = [this](const TexelRect& r) {
        glCopyImageSubData(still_, GL_TEXTURE_2D, 0, r.x0, r.y0, 0, moving_[drawing_], GL_TEXTURE_2D, 0, r.x0, r.y0, 0,
                           r.x1 - r.x0, r.y1 - r.y0, 1);
    };
    if (copied_[drawing_] == 0 || copied_[drawing_] != stillDrawn_) {
        copy({0, 0, resolution_, resolution_});
        copied_[drawing_] = stillDrawn_;
    } else {
        for (const TexelRect& r : covered_[drawing_]) copy(r);
    }
    covered_[drawing_].clear();
    Begin(moving_[drawing_], fit.lightViewProjection, resolution);
}

void ShadowMap::MarkCaster(const Vec3& low, const Vec3& high) {
    if (drawing_ < 0) return;
    const TexelRect texels = CasterTexels(drawFit_, resolution_, low, high);
    if (!texels.Empty()) covered_[drawing_].push_back(texels);
}

void ShadowMap::End() {
    glDisable(GL_POLYGON_OFFSET_FILL);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (drawing_ < 0) return;
    reading_ = drawing_;
    readFit_ = drawFit_;
    drawing_ = -1;
}

void ShadowMap::Bind(int unit, bool linear) const {
    glActiveTexture(GLenum(GL_TEXTURE0 + unit));
    glBindTexture(GL_TEXTURE_2D, moving_[std::max(reading_, 0)]);
    glBindSampler(GLuint(unit), linear ? linear_ : nearest_);
    glActiveTexture(GL_TEXTURE0);
}

}  // namespace engine
