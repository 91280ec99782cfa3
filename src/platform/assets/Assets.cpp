/*
 * Looks up material properties and library assets by name, with a default or null when absent.
 */
#include "platform/assets/Assets.h"

namespace engine {

Color Material::GetColor(std::string_view property) const {
    const auto found = colors_.find(property);
    return found == colors_.end() ? Color{} : found->second;
}

TextureSlot Material::GetTexture(std::string_view property) const {
    const auto found = textures_.find(property);
    return found == textures_.end() ? TextureSlot{} : found->second;
}

// The kind prefix lets a material and a mesh share a name.
std::string AssetLibrary::Key(std::string_view kind, std::string_view name) {
    std::string key(kind);
    key += ':';
    key += name;
    return key;
}

// The returned pointer is still owned by assets_; callers must not delete it.
Asset* AssetLibrary::Find(std::string_view kind, std::string_view name) const {
    const auto found = byName_.find(Key(kind, name));
    return found == byName_.end() ? nullptr : found->second;
}

}  // namespace engine
