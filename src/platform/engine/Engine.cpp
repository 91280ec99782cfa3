/*
 * Builds the packages the options ask for and plugs each into the world's frame, then undoes the
 * wiring on the way out. The engine owns the packages while the world holds plain pointers to
 * them, so a slot must be emptied before its package dies. Some packages are also published as the
 * current one of their kind, for code that has no engine at hand.
 */
#include "platform/engine/Engine.h"

#include "platform/core/Log.h"
#include "platform/render/Renderer.h"
#include "platform/render/Window.h"
#include "platform/ui/Layout.h"
#include "platform/ui/UiInput.h"

namespace engine {

Engine::Engine(const EngineOptions& options)
    : queue_(options.inputQueue ? options.inputQueue : &InputQueue::Scripted()), window_(options.window) {
    // Clicks alone still bring the input, because UiInput is built on it.
    if (options.input || options.clicks) {
        input_ = std::make_unique<Input>(*queue_);
        world_.Plug(World::Slot::Input, input_.get());
        if (options.currentInput) Input::SetCurrent(input_.get());
    }
    if (options.clicks) {
        clicks_ = std::make_unique<UiInput>(*input_);
        world_.Plug(World::Slot::Clicks, clicks_.get());
    }
    if (options.net) {
        http_ = std::make_unique<HttpClient>();
        world_.Plug(World::Slot::Net, http_.get());
        // Unlike the input, which takes over as current, the client leaves one that is already
        // current in place.
        if (!HttpClient::Current()) HttpClient::SetCurrent(http_.get());
    }
    if (options.ads) {
        ads_ = std::make_unique<AdNetwork>(world_, options.houseAds);
        videos_ = std::make_unique<VideoAds>(*ads_);
        world_.Plug(World::Slot::Ads, ads_.get());
        if (!AdNetwork::Current()) AdNetwork::SetCurrent(ads_.get());
        if (!VideoAds::Current()) VideoAds::SetCurrent(videos_.get());
    }
    if (options.nav) {
        nav_ = std::make_unique<NavWorld>();
        nav_->SetStoreFolder(options.navMeshes);
        world_.Plug(World::Slot::Nav, nav_.get());
    }
    if (options.physics) UseLayerMatrix(options.collides);
    if (options.audio) {
        audio_ = std::make_unique<AudioSystem>(options.sound);
        world_.Plug(World::Slot::Audio, audio_.get());
    }
    if (window_) {
        renderer_ = Renderer::Create(*window_, options.textures, error_);
        // On failure the draw slot stays empty and error_ holds the reason; the frame cap and the
        // pause callback below are set either way.
        if (renderer_) {
            renderer_->SetUiSource([](World& w) { return BuildUiDrawList(w); });
            world_.Plug(World::Slot::Draw, renderer_.get());
        }
        // A frame that stalled (a window dragged, a breakpoint) must not become one giant step.
        world_.Time().SetMaxDelta(0.333);
        window_->SetOnApplicationPause([this](bool paused) { world_.ApplicationPause(paused); });
    }
}

Engine::~Engine() {
    // The callback captured this engine, and the window is not owned and may outlive it.
    if (window_) window_->SetOnApplicationPause(nullptr);
    // Members die in reverse order, the packages before the world, whose destructor still runs
    // hooks; emptied slots keep it from reaching a freed package.
    for (World::Slot slot : {World::Slot::Input, World::Slot::Clicks, World::Slot::Net, World::Slot::Ads, World::Slot::Nav, World::Slot::Physics, World::Slot::Audio,
                             World::Slot::Draw}) {
        world_.Plug(slot, nullptr);
    }
    if (input_ && Input::Current() == input_.get()) Input::SetCurrent(nullptr);
    if (videos_ && VideoAds::Current() == videos_.get()) VideoAds::SetCurrent(nullptr);
    if (ads_ && AdNetwork::Current() == ads_.get()) AdNetwork::SetCurrent(nullptr);
}

void Engine::UseLayerMatrix(const PhysicsWorld::LayerMatrix& collides) {
    // Assigning physics_ frees the old physics world, so the slot lets go of it first.
    world_.Plug(World::Slot::Physics, nullptr);
    physics_ = std::make_unique<PhysicsWorld>(collides);
    world_.Plug(World::Slot::Physics, physics_.get());
}

}  // namespace engine
