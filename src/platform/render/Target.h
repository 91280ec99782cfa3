#pragma once
// An off-screen picture with a depth buffer that one pass draws into and a later pass reads as a
// texture: the scene drawn below the window's size, the mirrors' reflected view. Its depth is a
// texture too, so a pass drawn with the depth left off (UseColorOnly) can read the scene's depth:
// soft particles. Needs the GL context it was made in to be current; GL headers stay in the .cpp.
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
    // Binds the same picture without its depth, after a Use: what is drawn then may read
    // DepthTexture, which it could not while the depth was also being tested against. False when
    // there is no picture or the driver refuses the pairing; then the full target stays bound.
    bool UseColorOnly();
    void Free();
    bool Refused() const { return refused_; }
    unsigned Texture() const { return color_; }
    unsigned DepthTexture() const { return depth_; }

private:
    unsigned framebuffer_ = 0, colorOnly_ = 0, color_ = 0, depth_ = 0;
    bool colorOnlyRefused_ = false;
    int width_ = 0, height_ = 0;
    bool refused_ = false;
};

}  // namespace engine
