#pragma once
// The engine assembly: the one place that makes the world and the engine's packages and plugs
// each into its slot of the frame (World::Slot). Play runs, scenario runs, the screenshot tools,
// the benchmarks and the test fixtures all make their engine here, and leave out by name what
// they do not need; a new package joins the engine here and nowhere else.
//
// It makes, in this order: the world; input, sampling an InputQueue (the scripted one unless
// given another); the UI's clicks, which read the input just sampled; the HTTP client, which
// hands finished transfers to the main thread (and is HttpClient::Current() while it lives); the ad
// network and the video-ad service on the house ads (AdNetwork::Current() and VideoAds::Current()
// while they live), whose main-thread work runs after the network's; navigation
// (the walkable mesh and the crowd of agents, stepped before physics); physics on the content's
// layer matrix; audio, silent or on the sound card; with a window, the renderer. The packages are
// made after the world and so go before it: the world never calls them on its way out.
//
// Its input is the one game code reads (Input::Current) while it lives. With a window it also
// caps the frame time the world is given at a third of a second, draws the UI, and tells running
// behaviours when the window goes to the background and back (OnApplicationPause).
#include "platform/ads/Ads.h"
#include "platform/audio/Audio.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/nav/Nav.h"
#include "platform/net/HttpGet.h"
#include "platform/physics/Physics.h"

#include <filesystem>
#include <memory>
#include <string>

namespace engine {

class Renderer;
class UiInput;
class Window;

struct EngineOptions {
    bool input = true;
    bool clicks = true;  // takes input with it
    bool net = true;
    bool ads = true;  // the ad network and the video-ad service
    bool nav = true;  // the navigation mesh and crowd; agents walk only with it
    bool physics = true;
    bool audio = true;
    InputQueue* inputQueue = nullptr;  // null: InputQueue::Scripted(), the queue scripts fill
    PhysicsWorld::LayerMatrix collides = PhysicsWorld::AllLayersCollide();
    AudioSystem::Output sound = AudioSystem::Output::Silent;
    Window* window = nullptr;          // draw into it and hear its focus; null: headless
    std::filesystem::path textures{};  // the files _MainTex and sprites name, for the renderer
    std::filesystem::path navMeshes{};  // the stored navigation meshes (content/nav); empty: surfaces bake
    std::filesystem::path houseAds{};  // the house ads' folder (textures/ads); empty: no ad ever loads
    bool currentInput = true;          // make the input Input::Current()
};

// Nothing but the world, for tests that make their scene by hand.
inline const EngineOptions kBareWorld{.input = false, .clicks = false, .net = false, .ads = false, .nav = false, .physics = false, .audio = false};

class Engine {
public:
    // With a window whose renderer cannot be made, Error() says why and nothing is drawn.
    explicit Engine(const EngineOptions& options = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    World& GetWorld() { return world_; }
    // What was made; null for what was left out.
    Input* GetInput() const { return input_.get(); }
    UiInput* Clicks() const { return clicks_.get(); }
    HttpClient* Http() const { return http_.get(); }
    AdNetwork* Ads() const { return ads_.get(); }
    VideoAds* Videos() const { return videos_.get(); }
    NavWorld* Nav() const { return nav_.get(); }
    PhysicsWorld* Physics() const { return physics_.get(); }
    AudioSystem* Audio() const { return audio_.get(); }
    Renderer* GetRenderer() const { return renderer_.get(); }
    Window* GetWindow() const { return window_; }
    // The queue the input samples.
    InputQueue& Queue() const { return *queue_; }
    const std::string& Error() const { return error_; }

    // Replaces physics with a fresh world on COLLIDES; every collider joins it at the next step.
    void UseLayerMatrix(const PhysicsWorld::LayerMatrix& collides);

private:
    World world_;
    InputQueue* queue_;
    std::unique_ptr<Input> input_;
    std::unique_ptr<UiInput> clicks_;
    std::unique_ptr<HttpClient> http_;
    std::unique_ptr<AdNetwork> ads_;
    std::unique_ptr<VideoAds> videos_;
    std::unique_ptr<NavWorld> nav_;
    std::unique_ptr<PhysicsWorld> physics_;
    std::unique_ptr<AudioSystem> audio_;
    std::unique_ptr<Renderer> renderer_;
    Window* window_ = nullptr;
    std::string error_;
};

}  // namespace engine
