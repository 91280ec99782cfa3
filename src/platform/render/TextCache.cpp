/*
 * Renders lines of text into GL textures with SDL_ttf and keeps them across frames. Get looks a
 * line up by font file, size, text and colour, and on a miss renders, uploads and stores it. Each
 * use stamps the line with a frame counter, which EndFrame advances before it drops lines too long
 * unused, so EndFrame belongs once in every frame. Fonts stay open until the destructor, and the
 * GL context must be current wherever textures are made or deleted.
 */
#include "platform/render/TextCache.h"

#include "platform/core/Log.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <tuple>

namespace engine {
namespace {

// A channel that is no number reads 0: clamp passes a NaN through, and its conversion is undefined.
std::uint8_t Byte(float channel) { return channel > 0 ? static_cast<std::uint8_t>(std::min(channel, 1.0f) * 255.0f + 0.5f) : 0; }

}  // namespace

struct TextCache::Impl {
    using FontKey = std::pair<std::string, int>;
    using LineKey = std::tuple<std::string, int, std::string, std::uint32_t>;
    struct Cached {
        Line line;
        long lastUsed = 0;
    };

    bool ready = false;
    long frame = 0;
    std::map<FontKey, TTF_Font*> fonts;  // null: the file did not open
    std::set<std::string> reported;
    // Entries of a std::map stay where they are as others come and go, so a pointer from Get holds
    // until its own line is dropped.
    std::map<LineKey, Cached> lines;

    TTF_Font* Open(const std::string& file, int pixelSize) {
        const FontKey key{file, pixelSize};
        const auto found = fonts.find(key);
        if (found != fonts.end()) return found->second;
        TTF_Font* font = ready ? TTF_OpenFont(file.c_str(), pixelSize) : nullptr;
        // Fonts are kept per size but warnings per file, so a bad file asked for at several sizes
        // is told once.
        if (!font && ready && reported.insert(file).second) {
            Log::Warning("[render] cannot open font ", file, ": ", TTF_GetError());
        }
        // A failure is stored as null too, so the file is not tried again on every call.
        fonts.emplace(key, font);
        return font;
    }

    // The font for FILE, else the default one.
    TTF_Font* Font(const std::filesystem::path& file, int pixelSize) {
        pixelSize = std::max(pixelSize, 1);
        TTF_Font* font = file.empty() ? nullptr : Open(file.string(), pixelSize);
        return font ? font : Open(kDefaultFont, pixelSize);
    }
};

TextCache::TextCache() : impl_(std::make_unique<Impl>()) {
    impl_->ready = TTF_Init() == 0;
    if (!impl_->ready) Log::Error("[render] SDL_ttf: ", TTF_GetError(), "; texts are not drawn");
}

// Fonts have to close before TTF_Quit, and TTF_Quit answers only a TTF_Init that succeeded.
TextCache::~TextCache() {
    for (auto& [key, cached] : impl_->lines) glDeleteTextures(1, &cached.line.texture);
    for (auto& [key, font] : impl_->fonts) {
        if (font) TTF_CloseFont(font);
    }
    if (impl_->ready) TTF_Quit();
}

// Also true when FILE itself does not open but the default font does.
bool TextCache::HasFont(const std::filesystem::path& file, int pixelSize) { return impl_->Font(file, pixelSize) != nullptr; }

int TextCache::LineHeight(const std::filesystem::path& file, int pixelSize) {
    TTF_Font* font = impl_->Font(file, pixelSize);
    return font ? TTF_FontLineSkip(font) : 0;
}

float TextCache::Measure(const std::filesystem::path& file, int pixelSize, std::string_view text) {
    TTF_Font* font = impl_->Font(file, pixelSize);
    if (!font || text.empty()) return 0;
    int width = 0, height = 0;
    // A string_view need not end in a zero, which SDL_ttf relies on, hence the copy.
    const std::string run(text);
    return TTF_SizeUTF8(font, run.c_str(), &width, &height) == 0 ? float(width) : 0.0f;
}

const TextCache::Line* TextCache::Get(const std::filesystem::path& file, int pixelSize, std::string_view text,
                                      const Color& color) {
    if (text.empty()) return nullptr;
    // Packs the colour into one number for the key: (1, 0.5, 0) becomes bytes 255, 128, 0, so
    // 0xFF8000. Alpha is left out, so lines that differ only in alpha share a texture, rendered
    // with full alpha.
    const std::uint32_t rgb = std::uint32_t(Byte(color.r)) << 16 | std::uint32_t(Byte(color.g)) << 8 | Byte(color.b);
    Impl::LineKey key{file.string(), pixelSize, std::string(text), rgb};
    if (const auto found = impl_->lines.find(key); found != impl_->lines.end()) {
        found->second.lastUsed = impl_->frame;
        return &found->second.line;
    }
    TTF_Font* font = impl_->Font(file, pixelSize);
    if (!font) return nullptr;
    const SDL_Color fg{Byte(color.r), Byte(color.g), Byte(color.b), 255};
    SDL_Surface* rendered = TTF_RenderUTF8_Blended(font, std::get<2>(key).c_str(), fg);
    // RGBA32 means the bytes lie in the order R, G, B, A on any machine, which is what GL_RGBA
    // with unsigned bytes reads.
    SDL_Surface* rgba = rendered ? SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
    // SDL accepts null here, so a failed render needs no branch of its own.
    SDL_FreeSurface(rendered);
    if (!rgba) {
        Log::Warning("[render] cannot render text \"", text, "\": ", TTF_GetError());
        return nullptr;
    }
    Line line{0, rgba->w, rgba->h};
    glGenTextures(1, &line.texture);
    glBindTexture(GL_TEXTURE_2D, line.texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, rgba->pitch / 4);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, rgba->w, rgba->h, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba->pixels);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    SDL_FreeSurface(rgba);
    // The key is moved only now, because the rendering above still read the text from it.
    auto& cached = impl_->lines[std::move(key)];
    cached = {line, impl_->frame};
    return &cached.line;
}

void TextCache::EndFrame() {
    ++impl_->frame;
    std::erase_if(impl_->lines, [this](auto& entry) {
        // A line last used in frame 10 stays through frame 10 + kKeepFrames and goes in the next.
        // The map holds only the texture's id, so the texture is deleted by hand before its entry.
        if (impl_->frame - entry.second.lastUsed <= kKeepFrames) return false;
        glDeleteTextures(1, &entry.second.line.texture);
        return true;
    });
}

std::size_t TextCache::Count() const { return impl_->lines.size(); }

}  // namespace engine
