#pragma once
// The loading screen's worker: LoadScene(name) starts a background load of a registered scene
// (World::LoadSceneAsync), shows the optional loading screen object and, while the load climbs,
// writes its progress into an optional Image fill on it. The scene is built at the start of a frame soon after, and this
// object goes with the scene it belonged to unless it survives loads.
//
// Rules it keeps:
//  - progress follows frames, not scaled time, so a loading screen raised from a paused game
//    still moves and still arrives;
//  - an unknown scene name is logged with this object's path and nothing else happens: the
//    screen that asked stays up, the game goes on;
//  - a second LoadScene replaces the first (the world keeps one background load).
#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"
#include "platform/core/SchemaFwd.h"
#include "platform/core/World.h"

#include <memory>
#include <string>

namespace engine {

class GameObject;
class Image;

class SceneLoader final : public Behaviour {
public:
    static void Describe(Schema<SceneLoader>& s);

    Ref<GameObject> screen;   // optional: activated as the load starts (a loader inside it needs none)
    Ref<Image> progressFill;  // optional: its fill amount shows the load's progress
    std::string sceneName;    // the scene last asked for; written by LoadScene
    float progress = 0;       // 0..1, as of this frame; written by the loader

    // False (and logged) when NAME is no registered scene.
    bool LoadScene(const std::string& name);
    bool Loading() const { return load_ != nullptr; }

    void Update() override;

private:
    void Show(float value);
    std::shared_ptr<World::AsyncLoad> load_;
};

}  // namespace engine
