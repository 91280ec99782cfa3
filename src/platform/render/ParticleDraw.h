#pragma once
// Draws a world's particle systems and ground trails inside the renderer's scene pass, after the
// meshes and the sky: soft round (or star) sprites from a texture made at start, coloured and
// sized per particle over its life, blended over the scene or added to it per system, faded out
// close to the camera so that nothing fills the view, and ground trails as soft-edged ribbons.
// All of a frame's quads go to the card in one upload; the buffers grow but are never freed
// between frames. Needs the renderer's GL context current; the GL headers stay in the .cpp.
#include "platform/core/Math.h"

#include <memory>
#include <string>

namespace engine {

class World;

// What the renderer's camera gives the particles this frame.
struct ParticleView {
    Mat4 viewProjection{1.0f};
    Vec3 eye{0, 0, 0};
    Vec3 right{1, 0, 0};
    Vec3 up{0, 1, 0};
    Vec3 fogColor{1, 1, 1};
    Vec2 fog{0, 0};       // start and end distance; end <= start: none
    float nearClip = 0.3f;
    int step = 1;         // every Nth particle of a system is drawn (the quality's)
};

class ParticleDraw {
public:
    // Null on failure, with ERROR saying why (the shader's log).
    static std::unique_ptr<ParticleDraw> Create(std::string& error);
    ~ParticleDraw();
    ParticleDraw(const ParticleDraw&) = delete;
    ParticleDraw& operator=(const ParticleDraw&) = delete;

    // Draws into the bound framebuffer with its depth test on and depth writes off; leaves depth
    // writes on and the scene's blend function set again. Returns the draw calls made.
    int Draw(World& world, const ParticleView& view);

private:
    struct Impl;
    explicit ParticleDraw(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
