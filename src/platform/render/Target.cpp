#include "platform/render/Target.h"

#include <epoxy/gl.h>

namespace engine {

void OffscreenTarget::Free() {
    if (!framebuffer_) return;
    glDeleteFramebuffers(1, &framebuffer_);
    if (colorOnly_) glDeleteFramebuffers(1, &colorOnly_);
    glDeleteTextures(1, &color_);
    glDeleteTextures(1, &depth_);
    framebuffer_ = colorOnly_ = color_ = depth_ = 0;
    width_ = height_ = 0;
}

bool OffscreenTarget::Use(int width, int height) {
    if (refused_) return false;
    if (framebuffer_ && (width_ != width || height_ != height)) Free();
    if (!framebuffer_) {
        glGenFramebuffers(1, &framebuffer_);
        glGenTextures(1, &color_);
        glGenTextures(1, &depth_);
        glBindTexture(GL_TEXTURE_2D, color_);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
        // Read texel by texel (texelFetch), never filtered or compared.
        glBindTexture(GL_TEXTURE_2D, depth_);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, width, height, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_NONE);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color_, 0);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, depth_, 0);
        width_ = width;
        height_ = height;
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
            Free();
            refused_ = true;
            return false;
        }
    }
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    return true;
}

bool OffscreenTarget::UseColorOnly() {
    if (!framebuffer_ || colorOnlyRefused_) return false;
    if (!colorOnly_) {
        glGenFramebuffers(1, &colorOnly_);
        glBindFramebuffer(GL_FRAMEBUFFER, colorOnly_);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color_, 0);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            glDeleteFramebuffers(1, &colorOnly_);
            colorOnly_ = 0;
            colorOnlyRefused_ = true;
            glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
            return false;
        }
    }
    glBindFramebuffer(GL_FRAMEBUFFER, colorOnly_);
    return true;
}

}  // namespace engine
