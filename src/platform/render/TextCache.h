#pragma once
// Lines of text rendered by SDL2_ttf into GL textures, kept by (font file, pixel size, text,
// colour) for as long as they are drawn: a line not asked for during kKeepFrames frames is dropped,
// so a counter that changes every frame does not pile up textures. Colour is kept as its red, green
// and blue only; alpha is applied when drawing, so a fading text is rendered once.
// A font file that cannot be opened is reported once and the default font is used instead.
// Needs the GL context to be current; SDL_ttf and GL stay in TextCache.cpp.
#include "platform/core/Math.h"

#include <filesystem>
#include <memory>
#include <string_view>

namespace engine {

class TextCache {
public:
    static constexpr int kKeepFrames = 60;
    static constexpr const char* kDefaultFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

    struct Line {
        unsigned texture = 0;  // GL texture name, RGBA, straight alpha
        int width = 0;         // pixels
        int height = 0;
    };

    TextCache();
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    // Whether a font opens for FILE (an empty path is the default font) at PIXELSIZE.
    bool HasFont(const std::filesystem::path& file, int pixelSize);
    // Pixels from one line's top to the next; 0 without a font.
    int LineHeight(const std::filesystem::path& file, int pixelSize);
    // Width in pixels of TEXT on one line; 0 without a font.
    float Measure(const std::filesystem::path& file, int pixelSize, std::string_view text);
    // The rendered line, or null for an empty text or without a font.
    const Line* Get(const std::filesystem::path& file, int pixelSize, std::string_view text, const Color& color);

    // Ends a drawn frame: lines not asked for during the last kKeepFrames frames are dropped.
    void EndFrame();
    std::size_t Count() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
