#pragma once
// The world: every scene object, the frame loop, time, delayed calls, routines and scene loads.
//
// One frame (RunFrame), stage by stage:
//   input and UI clicks; network results; ad work posted to the main thread; scene load; Start; fixed steps (FixedUpdate, physics step, contact
//   reports, fixed-step routines) while the accumulated scaled time holds one; Update; delayed
//   calls; routines waiting for a frame or for seconds; LateUpdate; audio; draw; routines waiting
//   for the end of the frame; destruction (OnDisable, OnDestroy, then the memory).
// The engine's packages take part only through their slots (Slot), which the engine assembly
// fills. Making objects (CreateObject, AddComponent, Instantiate, a scene build) runs Awake then
// OnEnable at once, object by object in creation order; Start follows in the next Start phase.
// Every hook and routine is called through one guard that logs what it threw and goes on with the
// frame; a hook that throws again and again is logged once in full, then once a second with a count.
#include "platform/core/Behaviour.h"
#include "platform/core/Clock.h"
#include "platform/core/DelayedCalls.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Routine.h"
#include "platform/core/System.h"

#include <cstdint>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class World {
public:
    using SceneBuilder = std::function<void(World&)>;

    World();
    // Destroys every object, with their OnDisable and OnDestroy hooks, so singletons let go.
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    void RunFrame(double realSeconds);
    Clock& Time() { return clock_; }
    const Clock& Time() const { return clock_; }
    // Chance for the game's random choices; a fixed seed until the application seeds it.
    Random& Chance() { return random_; }

    GameObject& CreateObject(std::string name, Transform* parent = nullptr);
    // Deep-copies ORIGINAL and its descendants with their components; references the copies hold
    // to objects of the original tree are re-pointed at the copy, others stay. The root clone is
    // named "<name>(Clone)"; under PARENT it keeps the original's local pose.
    GameObject& Instantiate(const GameObject& original, Transform* parent = nullptr);
    GameObject& Instantiate(const GameObject& original, const Vec3& position, const Quat& rotation,
                            Transform* parent = nullptr);
    // At the end of this frame, or once SECONDS of scaled time have passed.
    void Destroy(GameObject& object, float seconds = 0);
    void Destroy(Component& component, float seconds = 0);
    // OBJECT's root and everything under it outlive scene loads.
    void DontDestroyOnLoad(GameObject& object);

    // Objects made while a Build lives get Awake and OnEnable when the outermost Build ends, so
    // that they see each other complete.
    class Build {
    public:
        explicit Build(World& world) : world_(world) { ++world_.building_; }
        ~Build() { world_.EndBuild(); }
        Build(const Build&) = delete;
        Build& operator=(const Build&) = delete;

    private:
        World& world_;
    };

    // First object active in the hierarchy, in creation order.
    GameObject* FindWithTag(std::string_view tag) const;
    std::vector<GameObject*> FindObjectsWithTag(std::string_view tag) const;
    GameObject* Find(std::string_view name) const;
    template <typename T>
    T* FindObjectOfType(bool includeInactive = false) const {
        for (const auto& object : objects_) {
            if (object->dying_ || (!includeInactive && !object->activeInHierarchy_)) continue;
            if (T* found = object->GetComponent<T>()) return found;
        }
        return nullptr;
    }
    template <typename T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> found;
        for (const auto& object : objects_) {
            if (object->dying_ || (!includeInactive && !object->activeInHierarchy_)) continue;
            for (T* t : object->GetComponents<T>()) found.push_back(t);
        }
        return found;
    }
    // Every live object in creation order.
    std::vector<GameObject*> Objects() const;
    std::size_t ObjectCount() const { return objects_.size(); }

    void RegisterScene(std::string name, SceneBuilder builder);
    bool HasScene(std::string_view name) const;
    // The scenes reachable by build index, in order.
    void SetBuildList(std::vector<std::string> names) { buildList_ = std::move(names); }
    const std::vector<std::string>& BuildList() const { return buildList_; }
    // Unloads and builds NAME (or the scene at INDEX of the build list) at the start of the next
    // frame. False (and logged) for an unknown scene.
    bool LoadScene(std::string_view name);
    bool LoadScene(int buildIndex);
    // A load in the background: progress climbs to 0.9 over a few frames and holds there until
    // activation is allowed; the scene is then built at the start of the next frame and the load
    // is done (progress 1). A later load request replaces one still in the background.
    class AsyncLoad {
    public:
        float Progress() const { return progress_; }
        bool IsDone() const { return done_; }
        bool allowSceneActivation = true;

    private:
        friend class World;
        std::string scene_;
        float progress_ = 0;
        bool done_ = false;
    };
    std::shared_ptr<AsyncLoad> LoadSceneAsync(std::string_view name);
    std::shared_ptr<AsyncLoad> LoadSceneAsync(int buildIndex);
    const std::string& ActiveScene() const { return activeScene_; }

    // An inert world never wakes what it holds: no hooks, no routines. Template libraries are
    // inert, so their objects are data until cloned into a live world.
    void SetInert(bool inert) { inert_ = inert; }
    bool Inert() const { return inert_; }

    // The packages' places in the frame. A slot holds one package or none (skipped).
    enum class Slot { Input, Clicks, Net, Ads, Nav, Physics, Audio, Draw };
    void Plug(Slot slot, System* system);
    System* Plugged(Slot slot) const;

    // Tells running behaviours the application was sent to the background (true) or back.
    void ApplicationPause(bool paused);

    RoutineScheduler& Routines() { return routines_; }
    DelayedCalls& Calls() { return calls_; }

    // What physics follows instead of searching the world each step. Once change tracking is on,
    // every object that gains or loses a component, changes its layer or its place in the
    // hierarchy, or is activated, deactivated or destroyed is noted once until taken (by id: the
    // object may be gone by then). Watched transforms that moved are listed once until taken;
    // a transform that dies is taken off that list with its object. Each list taken is valid
    // until the next take of it; the lists swap with their taken copies, so steps that move the
    // same cars, or place and take off pooled ones, note them without allocating.
    void TrackChanges(bool on) { trackChanges_ = on; }
    const std::vector<ObjectId>& TakeChanged();
    const std::vector<Transform*>& TakeMoved();
    bool AnyMoved() const { return !moved_.empty(); }
    void NoteChanged(GameObject& object);
    // Changes (tracking on or off) whenever NoteChanged would note an object: a reader that keeps
    // lists of components (the renderer's cameras, lights and meshes) rescans only then. Unique
    // across worlds, so a new world at an old one's address never reads as unchanged.
    std::uint64_t StructureVersion() const { return structure_; }

    // Calls F for COMPONENT; what F throws is logged as "[scene] Type on 'path' threw in WHAT".
    template <typename F>
    void Guard(const Component& component, const char* what, F&& f) noexcept {
        try {
            f();
        } catch (const std::exception& e) {
            ReportThrow(component, what, e.what());
        } catch (...) {
            ReportThrow(component, what, "unknown exception");
        }
    }

private:
    friend class GameObject;
    friend class Behaviour;
    friend class Transform;

    void Attach(GameObject& object, std::unique_ptr<Component> component);
    void SetActive(GameObject& object, bool active);
    void SetParent(Transform& child, Transform* parent, bool worldPositionStays);
    void SetEnabled(Behaviour& behaviour, bool enabled);

    void Propagate(GameObject& root);
    void Wake(Behaviour& behaviour);
    void Refresh(Behaviour& behaviour);
    void CallHook(Behaviour& behaviour, void (Behaviour::*hook)(), const char* name);
    void EachRunning(unsigned hookBit, void (Behaviour::*hook)(), const char* name);
    void EndBuild();
    GameObject& CloneTree(const GameObject& original, Transform* parent);

    void StartNew();
    void AdvanceBackgroundLoad();
    void ApplyPendingLoad();
    const std::string* SceneAt(int buildIndex) const;
    void FlushDestroyed();
    void DestroyNow(GameObject& object);
    void DestroyNow(Component& component);
    void RetireBehaviour(Behaviour& behaviour);
    void Compact();

    void ReportThrow(const Component& component, const char* what, const char* message);
    void ReportRoutineThrow(ObjectId owner, const std::exception_ptr& error);
    void ReportRepeatedThrows();

    Clock clock_;
    Random random_;
    DelayedCalls calls_;
    RoutineScheduler routines_{clock_};
    System* input_ = nullptr;
    System* clicks_ = nullptr;
    System* net_ = nullptr;
    System* ads_ = nullptr;
    System* nav_ = nullptr;
    System* physics_ = nullptr;
    System* audio_ = nullptr;
    System* draw_ = nullptr;
    std::uint64_t structure_ = NextStructureVersion();
    static std::uint64_t NextStructureVersion();

    // The hooks that have thrown lately, by component and hook: the repeats since the last line.
    struct ThrowReport {
        std::string who;  // "Type on 'path' threw in Hook", kept in case the component goes
        std::string message;
        double loggedAt = 0;  // unscaled seconds
        int repeats = 0;
    };
    std::map<std::pair<std::uint64_t, std::string>, ThrowReport, std::less<>> throws_;

    std::vector<std::unique_ptr<GameObject>> objects_;  // creation order
    std::vector<Behaviour*> behaviours_;                // creation order
    std::size_t unstarted_ = 0;                         // of them, running and not yet started
    // Of them, those whose type has each per-frame hook (by the hook's bit: Update, LateUpdate,
    // FixedUpdate), in creation order: a hook's pass walks only those that could take it.
    std::vector<Behaviour*> withHook_[3];
    bool needsCompact_ = false;

    struct TimedDestroy {
        double due;
        Ref<Object> target;
    };
    std::vector<Ref<Object>> toDestroy_;
    std::vector<TimedDestroy> destroyLater_;

    int building_ = 0;
    std::vector<Ref<GameObject>> built_;

    std::map<std::string, SceneBuilder, std::less<>> scenes_;
    std::string activeScene_;
    std::string pendingScene_;
    bool loadPending_ = false;
    std::vector<std::string> buildList_;
    std::shared_ptr<AsyncLoad> background_;
    bool inert_ = false;
    bool trackChanges_ = false;
    std::vector<ObjectId> changed_;
    std::vector<ObjectId> changedTaken_;
    // Propagate's lists of a subtree and of what changed in it, a pair for each call in progress
    // (a hook it runs may activate other objects), kept so that activating one allocates nothing.
    std::vector<std::unique_ptr<std::vector<GameObject*>>> propagateLists_;
    std::size_t propagating_ = 0;
    std::vector<Transform*> moved_;
    std::vector<Transform*> movedTaken_;
};

}  // namespace engine
