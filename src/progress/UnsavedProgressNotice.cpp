#include "progress/UnsavedProgressNotice.h"

#include "platform/core/Core.h"
#include "platform/core/Schema.h"
#include "platform/store/Store.h"
#include "platform/ui/Ui.h"

#include <string>

namespace game {
namespace {

// Above every scene's own canvases, so no panel hides it.
constexpr int kOnTop = 1000;

}  // namespace

void UnsavedProgressNotice::Describe(engine::Schema<UnsavedProgressNotice>& s) {
    s.Field("seconds", &UnsavedProgressNotice::seconds).Field("shown", &UnsavedProgressNotice::shown);
}

UnsavedProgressNotice& UnsavedProgressNotice::Install(engine::World& world) {
    engine::GameObject& canvas = world.CreateObject("UnsavedProgressCanvas");
    canvas.AddComponent<engine::Canvas>().sortingOrder = kOnTop;
    world.DontDestroyOnLoad(canvas);
    return canvas.AddComponent<UnsavedProgressNotice>();
}

void UnsavedProgressNotice::Awake() {
    // The scene's own toast, if it has one, stays the one its buttons speak to.
    engine::Toast* scenes = engine::Toast::instance;
    engine::GameObject& holder = GetWorld().CreateObject("UnsavedProgressToast", &GetTransform());
    toast_ = &holder.AddComponent<engine::Toast>();
    engine::Toast::instance = scenes;
}

void UnsavedProgressNotice::Update() {
    if (shown) return;
    const engine::Store* store = engine::Store::Current();
    if (!store || store->Problem().empty() || !toast_) return;
    shown = true;
    toast_->Show(std::string(kMessage) + store->Problem(), seconds);
}

}  // namespace game

ENGINE_REGISTER(game::UnsavedProgressNotice)
