#pragma once
// Assets: data shared by every object that uses it, loaded once from content/assets/ and kept for
// the run. Changing a material changes every renderer that uses it. Fields hold assets as
// Ref<Material>, Ref<AudioClip>, Ref<Mesh>, Ref<Font>; content names them "material:CarDirt",
// "clip:click", "mesh:box", "font:DejaVuSans".
#include "platform/core/Math.h"
#include "platform/core/Object.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Asset : public Object {
public:
    explicit Asset(std::string name) : name_(std::move(name)) {}
    const std::string& Name() const { return name_; }

private:
    std::string name_;
};

struct TextureSlot {
    std::string texture;  // an image file under content/assets/textures/, or empty
    Vec2 offset{0, 0};
    Vec2 scale{1, 1};
};

// Named colour properties ("_Color", "_ReflectColor") and texture properties ("_MainTex").
class Material final : public Asset {
public:
    static constexpr const char* kAssetKind = "material";
    using Asset::Asset;

    bool HasColor(std::string_view property) const { return colors_.find(property) != colors_.end(); }
    // White for a property the material does not have.
    Color GetColor(std::string_view property) const;
    // A property the material has is set in place, without making its name again (lamps set one
    // every frame).
    void SetColor(std::string_view property, const Color& color) {
        if (const auto found = colors_.find(property); found != colors_.end()) {
            found->second = color;
        } else {
            colors_.emplace(std::string(property), color);
        }
    }
    const std::map<std::string, Color, std::less<>>& Colors() const { return colors_; }

    bool HasTexture(std::string_view property) const { return textures_.find(property) != textures_.end(); }
    TextureSlot GetTexture(std::string_view property) const;
    void SetTexture(std::string_view property, const TextureSlot& slot) { textures_[std::string(property)] = slot; }
    void SetTextureOffset(std::string_view property, const Vec2& offset) { textures_[std::string(property)].offset = offset; }
    const std::map<std::string, TextureSlot, std::less<>>& Textures() const { return textures_; }

    // Colours and textures become OTHER's; what content loaded this one as stays.
    void TakeLooksOf(const Material& other) {
        colors_ = other.colors_;
        textures_ = other.textures_;
    }

    // Remembers what content gave it, so that a copy made later for one object (a vehicle leaving
    // the garage) starts from that and not from what the run has since written to the shared one.
    void KeepAsLoaded() {
        loadedColors_ = colors_;
        loadedTextures_ = textures_;
        keptLoaded_ = true;
    }
    // A new material of the same name, as loaded (as it is now when it was never marked loaded).
    std::unique_ptr<Material> CopyAsLoaded() const {
        auto copy = std::make_unique<Material>(*this);
        if (keptLoaded_) {
            copy->colors_ = loadedColors_;
            copy->textures_ = loadedTextures_;
        }
        return copy;
    }

private:
    std::map<std::string, Color, std::less<>> colors_;
    std::map<std::string, TextureSlot, std::less<>> textures_;
    std::map<std::string, Color, std::less<>> loadedColors_;
    std::map<std::string, TextureSlot, std::less<>> loadedTextures_;
    bool keptLoaded_ = false;
};

// A sound: 16-bit PCM samples, interleaved when there are two channels.
class AudioClip final : public Asset {
public:
    static constexpr const char* kAssetKind = "clip";
    using Asset::Asset;

    int sampleRate = 44100;
    int channels = 1;
    std::vector<std::int16_t> samples;
    std::filesystem::path file;

    double LengthSeconds() const {
        return channels > 0 && sampleRate > 0 ? double(samples.size()) / channels / sampleRate : 0.0;
    }
};

// Triangles with per-vertex normals and texture coordinates.
class Mesh final : public Asset {
public:
    static constexpr const char* kAssetKind = "mesh";
    using Asset::Asset;

    std::vector<Vec3> positions;
    std::vector<Vec3> normals;
    std::vector<Vec2> uvs;
    std::vector<std::uint32_t> indices;  // three per triangle
    // The same shape with fewer facets, for merged scenery far enough away that they cannot be
    // told apart (the built-in round shapes have one); null: drawn as it is at every distance.
    std::shared_ptr<const Mesh> farForm;
    // A closed solid wound counter-clockwise seen from outside (the built-in box, sphere, cylinder
    // and capsule): no back face of it can ever show from outside, so the renderer skips them,
    // which software GL would otherwise set up and shade only to hide behind the front ones.
    bool closed = false;
};

class Font final : public Asset {
public:
    static constexpr const char* kAssetKind = "font";
    using Asset::Asset;

    std::filesystem::path file;
};

// Every asset of the run, by kind and name.
class AssetLibrary {
public:
    template <typename T>
    T& Add(std::unique_ptr<T> asset) {
        T& added = *asset;
        byName_[Key(T::kAssetKind, added.Name())] = &added;
        assets_.push_back(std::move(asset));
        return added;
    }
    Asset* Find(std::string_view kind, std::string_view name) const;
    template <typename T>
    T* Find(std::string_view name) const {
        return dynamic_cast<T*>(Find(T::kAssetKind, name));
    }
    std::size_t Count() const { return assets_.size(); }

private:
    static std::string Key(std::string_view kind, std::string_view name);
    std::vector<std::unique_ptr<Asset>> assets_;
    std::map<std::string, Asset*, std::less<>> byName_;
};

}  // namespace engine
