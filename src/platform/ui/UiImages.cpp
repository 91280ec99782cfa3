#include "platform/ui/UiImages.h"

#include <map>

namespace engine {
namespace {

struct Held {
    std::map<std::string, DecodedImage, std::less<>> images;
    unsigned long next = 1;
};

Held& Images() {
    static Held held;
    return held;
}

}  // namespace

std::string UiImages::Add(DecodedImage image) {
    Held& held = Images();
    std::string name = std::string(kPrefix) + std::to_string(held.next++);
    held.images.emplace(name, std::move(image));
    return name;
}

const DecodedImage* UiImages::Find(std::string_view name) {
    const Held& held = Images();
    const auto found = held.images.find(name);
    return found == held.images.end() ? nullptr : &found->second;
}

void UiImages::Remove(std::string_view name) {
    Held& held = Images();
    if (const auto found = held.images.find(name); found != held.images.end()) held.images.erase(found);
}

}  // namespace engine
