/*
 * Holds decoded pictures in one map for the whole program, under generated names, and queues the
 * names of removed ones until TakeRemoved collects them.
 */
#include "platform/ui/UiImages.h"

#include <map>
#include <utility>

namespace engine {
namespace {

struct Held {
    // The transparent comparison lets a string_view be looked up without making a string.
    std::map<std::string, DecodedImage, std::less<>> images;
    unsigned long next = 1;
    std::vector<std::string> removed;
};

Held& Images() {
    static Held held;
    return held;
}

}  // namespace

std::string UiImages::Add(DecodedImage image) {
    Held& held = Images();
    // The counter only goes up, from "@image/1", so a removed name does not come back.
    std::string name = std::string(kPrefix) + std::to_string(held.next++);
    held.images.emplace(name, std::move(image));
    return name;
}

const DecodedImage* UiImages::Find(std::string_view name) {
    const Held& held = Images();
    const auto found = held.images.find(name);
    // Map nodes do not move, so this pointer outlasts other additions and removals, but not the
    // removal of this picture.
    return found == held.images.end() ? nullptr : &found->second;
}

void UiImages::Remove(std::string_view name) {
    Held& held = Images();
    if (const auto found = held.images.find(name); found != held.images.end()) {
        // Copied out before the erase, which destroys the key.
        held.removed.push_back(found->first);
        held.images.erase(found);
    }
}

std::vector<std::string> UiImages::TakeRemoved() { return std::exchange(Images().removed, {}); }

}  // namespace engine
