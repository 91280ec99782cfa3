#pragma once
// An off-screen picture with a depth buffer that one pass draws into and a later pass reads as a
// texture: the scene drawn below the window's size, the mirrors' reflected view. Needs the GL
// context it was made in to be current; GL headers stay in the .cpp.
namespace engine {

class OffscreenTarget {
public:
    OffscreenTarget() = default;
    ~OffscreenTarget() { Free(); }
    OffscreenTarget(const OffscreenTarget&) = delete;
    OffscreenTarget& operator=(const OffscreenTarget&) = delete;

    // Binds the target at WIDTH x HEIGHT, made or remade when the size changes. False when the
    // driver refuses it: then nothing is bound, and Refused says so for good, so the caller tells
    // it once and draws without.
    bool Use(int width, int height);
    void Free();
    bool Refused() const { return refused_; }
    unsigned Texture() const { return color_; }

private:
    unsigned framebuffer_ = 0, color_ = 0, depth_ = 0;
    int width_ = 0, height_ = 0;
    bool refused_ = false;
};

}  // namespace engine
