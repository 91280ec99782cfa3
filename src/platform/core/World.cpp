/*
 * Owns the scene's objects and drives them through each frame: it applies scene loads, starts new
 * behaviours, runs their hooks between the stages of the plugged systems and ends by freeing what
 * was destroyed. Attach, SetActive, SetEnabled and SetParent all lead to Wake and Refresh, which
 * decide whether a behaviour runs. Destroy only queues a target; DestroyNow retires it and Compact
 * later frees it, so bare pointers and indices hold while hooks run. Hooks may call back into the
 * world, which is why flags are set before a hook is called and lists are walked by index or
 * copied first.
 */
#include "platform/core/World.h"

#include "platform/core/Schema.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cmath>
#include <unordered_map>

namespace engine {
namespace {

// Pre-order: the object, then each child subtree in child order.
void CollectSubtree(GameObject& root, std::vector<GameObject*>& out) {
    out.push_back(&root);
    for (Transform* child : root.GetTransform().Children()) CollectSubtree(child->GetGameObject(), out);
}

// A divisor with no zero component, so that a parent scaled to nothing does not poison the child.
Vec3 NonZero(Vec3 v) {
    for (int i = 0; i < 3; ++i) {
        // Keeps the sign, so a mirrored parent still mirrors: -1e-9 becomes -1e-6, while an exact
        // 0 becomes +1e-6.
        if (std::abs(v[i]) < 1e-6f) v[i] = v[i] < 0 ? -1e-6f : 1e-6f;
    }
    return v;
}

}  // namespace

World::World() {
    routines_.onError = [this](ObjectId owner, const std::exception_ptr& error) { ReportRoutineThrow(owner, error); };
}

World::~World() {
    // The roots are gathered before any is destroyed, because an OnDisable or OnDestroy hook may
    // create objects and so grow objects_ under the loop.
    std::vector<GameObject*> roots;
    for (const auto& object : objects_) {
        if (!object->GetTransform().Parent()) roots.push_back(object.get());
    }
    for (GameObject* root : roots) DestroyNow(*root);
    Compact();
    routines_.StopAll();
}

void World::RunFrame(double realSeconds) {
    // Input, then the UI's clicks: a press acts before any behaviour runs this frame.
    if (input_) input_->BeginFrame(*this);
    if (clicks_) clicks_->BeginFrame(*this);
    if (net_) net_->BeginFrame(*this);  // background transfers that ended hand their results over
    if (ads_) ads_->BeginFrame(*this);  // what the ad services' threads posted to the main thread

    // A background load that completes here sets loadPending_, so ApplyPendingLoad applies it in
    // the same frame. Both come before the clock and the behaviour hooks, so the scene is not
    // swapped between two hook passes, and StartNew below already starts the new scene's
    // behaviours.
    AdvanceBackgroundLoad();
    ApplyPendingLoad();
    clock_.Advance(realSeconds);

    StartNew();

    while (clock_.TakeFixedStep()) {  // none while the time scale is 0
        EachRunning(hook::kFixedUpdate, &Behaviour::FixedUpdate, "FixedUpdate");
        if (nav_) nav_->FixedStep(*this, clock_.FixedDelta());  // agents move, then their bodies follow
        if (physics_) physics_->FixedStep(*this, clock_.FixedDelta());
        if (physics_) physics_->ReportContacts(*this);  // after the step, never inside it
        routines_.ResumeFixedStep();
    }

    EachRunning(hook::kUpdate, &Behaviour::Update, "Update");
    calls_.RunDue(*this, clock_.Seconds());
    routines_.ResumeFrame();
    EachRunning(hook::kLateUpdate, &Behaviour::LateUpdate, "LateUpdate");

    if (audio_) audio_->Draw(*this);  // the frame's sound requests, in the order they were made
    if (draw_) draw_->Draw(*this);    // reads only

    routines_.ResumeEndOfFrame();

    // Last, so that what was destroyed during the frame stays whole for its remaining hooks,
    // routines and drawing.
    FlushDestroyed();
    ReportRepeatedThrows();
}

// The world keeps a bare pointer and does not delete it. Plugging a slot again replaces its
// system, and null empties the slot, which RunFrame then skips.
void World::Plug(Slot slot, System* system) {
    switch (slot) {
        case Slot::Input: input_ = system; break;
        case Slot::Clicks: clicks_ = system; break;
        case Slot::Net: net_ = system; break;
        case Slot::Ads: ads_ = system; break;
        case Slot::Nav: nav_ = system; break;
        case Slot::Physics: physics_ = system; break;
        case Slot::Audio: audio_ = system; break;
        case Slot::Draw: draw_ = system; break;
    }
}

System* World::Plugged(Slot slot) const {
    switch (slot) {
        case Slot::Input: return input_;
        case Slot::Clicks: return clicks_;
        case Slot::Net: return net_;
        case Slot::Ads: return ads_;
        case Slot::Nav: return nav_;
        case Slot::Physics: return physics_;
        case Slot::Audio: return audio_;
        case Slot::Draw: return draw_;
    }
    return nullptr;
}

void World::StartNew() {
    // Most frames have nothing new to start: the walk of every behaviour is kept for those that do.
    if (unstarted_ == 0) return;
    // Behaviours made during this phase start in the next one.
    const std::size_t n = behaviours_.size();
    // By index, since Start may attach behaviours and make the vector reallocate.
    for (std::size_t i = 0; i < n; ++i) {
        Behaviour& b = *behaviours_[i];
        if (b.running_ && !b.started_) {
            // Set before the call, so Start cannot run twice, and the count is settled first: if
            // Start disables its own behaviour, Refresh sees it as started and does not count it
            // down again.
            b.started_ = true;
            --unstarted_;
            CallHook(b, &Behaviour::Start, "Start");
        }
    }
}

// HOOKBIT must have exactly one bit set, and its position picks the list Attach filled: 4 is
// binary 100, with two trailing zeros, so it reads withHook_[2].
void World::EachRunning(unsigned hookBit, void (Behaviour::*hook)(), const char* name) {
    // By index: a hook may make behaviours (they wait for the next pass) and so grow the list.
    const std::vector<Behaviour*>& list = withHook_[std::countr_zero(hookBit)];
    const std::size_t n = list.size();
    for (std::size_t i = 0; i < n; ++i) {
        Behaviour& b = *list[i];
        // Tested at the moment of the call, so a behaviour that an earlier hook of this pass
        // disabled or retired is skipped.
        if (b.running_ && b.started_) CallHook(b, hook, name);
    }
}

void World::CallHook(Behaviour& behaviour, void (Behaviour::*hook)(), const char* name) {
    Guard(behaviour, name, [&] { (behaviour.*hook)(); });
}

void World::ApplicationPause(bool paused) {
    const std::size_t n = behaviours_.size();
    for (std::size_t i = 0; i < n; ++i) {
        Behaviour& b = *behaviours_[i];
        // Unlike EachRunning this does not ask for started_, so a behaviour can be told of a pause
        // before its Start.
        if (b.running_) Guard(b, "OnApplicationPause", [&] { b.OnApplicationPause(paused); });
    }
}

// Links the new object by hand instead of through SetParent: it has no behaviours to wake yet, and
// its transform begins stale, so nothing cached can be wrong. Objects are held by pointer, so the
// returned reference survives growth of objects_.
GameObject& World::CreateObject(std::string name, Transform* parent) {
    objects_.push_back(std::make_unique<GameObject>(*this, std::move(name)));
    GameObject& object = *objects_.back();
    if (parent) {
        object.transform_.parent_ = parent;
        parent->children_.push_back(&object.transform_);
        object.activeInHierarchy_ = parent->GetGameObject().activeInHierarchy_;
    }
    return object;
}

void World::Attach(GameObject& object, std::unique_ptr<Component> component) {
    // The owner has to be set first, because NoteChanged, Wake and the hooks reach the object
    // through it.
    component->owner_ = &object;
    Component& attached = *component;
    object.components_.push_back(std::move(component));
    NoteChanged(object);
    auto* behaviour = dynamic_cast<Behaviour*>(&attached);
    if (!behaviour) return;
    behaviours_.push_back(behaviour);
    for (unsigned k = 0; k < std::size(withHook_); ++k) {
        // Appending to each list in the order of attachment gives every hook the same calling
        // order as behaviours_.
        if (behaviour->Ops().hooks & (1u << k)) withHook_[k].push_back(behaviour);
    }
    // On an inactive object the behaviour stays asleep until Propagate finds the object active and
    // wakes it.
    if (object.activeInHierarchy_) Wake(*behaviour);
}

void World::EndBuild() {
    // Builds nest, and only the outermost one to close wakes anything.
    if (--building_ > 0) return;
    // Hooks may make objects again; take the list first.
    const std::vector<Ref<GameObject>> built = std::move(built_);
    built_.clear();
    for (const Ref<GameObject>& ref : built) {
        GameObject* object = ref.Get();
        if (!object) continue;
        // An object is listed once for each behaviour that had to wait, so it can come up several
        // times; later visits find the behaviours awoken and Refresh has nothing to change. The
        // size is read anew on each turn because Awake may attach more components.
        for (std::size_t i = 0; i < object->components_.size(); ++i) {
            // An earlier Awake may have switched the object off or destroyed it; the rest of its
            // behaviours then stay asleep.
            if (!object->activeInHierarchy_ || object->dying_) break;
            if (auto* b = dynamic_cast<Behaviour*>(object->components_[i].get())) Wake(*b);
        }
    }
}

GameObject& World::Instantiate(const GameObject& original, Transform* parent) {
    // While this build is open no Awake runs, so the hooks of the clone first see it complete,
    // with its references remapped and its name and pose set.
    Build build(*this);
    GameObject& clone = CloneTree(original, parent);
    clone.name_ += "(Clone)";
    return clone;
}

GameObject& World::Instantiate(const GameObject& original, const Vec3& position, const Quat& rotation,
                               Transform* parent) {
    Build build(*this);
    GameObject& clone = CloneTree(original, parent);
    clone.name_ += "(Clone)";
    clone.transform_.SetPositionAndRotation(position, rotation);
    return clone;
}

GameObject& World::CloneTree(const GameObject& original, Transform* parent) {
    // Take the original's shape before making anything: PARENT may lie inside it.
    std::vector<GameObject*> nodes;
    CollectSubtree(const_cast<GameObject&>(original), nodes);
    std::vector<GameObject*> clones;
    clones.reserve(nodes.size());
    // Where each node sits in NODES, so that a large tree finds its parents' clones at once.
    std::unordered_map<const GameObject*, std::size_t> indexOf;
    indexOf.reserve(nodes.size());
    for (std::size_t i = 0; i < nodes.size(); ++i) indexOf.emplace(nodes[i], i);
    CloneMap map;
    std::vector<Component*> copies;
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        const GameObject& source = *nodes[i];
        Transform* cloneParent = parent;
        // Pre-order puts a parent ahead of its children, so its clone already exists. For A with
        // child B and grandchild C, NODES is A, B, C; the parent of C has index 1, so the clone of
        // C goes under clones[1].
        if (i > 0) cloneParent = &clones[indexOf.at(&source.transform_.parent_->GetGameObject())]->transform_;
        GameObject& clone = CreateObject(source.name_, cloneParent);
        clone.tag_ = source.tag_;
        clone.layer_ = source.layer_;
        clone.active_ = source.active_;
        // Set before the components are attached, since Attach reads it to decide whether to wake
        // them.
        clone.activeInHierarchy_ = source.active_ && (!cloneParent || cloneParent->GetGameObject().activeInHierarchy_);
        // Written straight to the fields: the new transform is still stale, so there is nothing to
        // mark.
        clone.transform_.localPosition_ = source.transform_.localPosition_;
        clone.transform_.localRotation_ = source.transform_.localRotation_;
        clone.transform_.localScale_ = source.transform_.localScale_;
        for (const auto& component : source.components_) {
            // A component destroyed on its own stays in the list until Compact; it must not come
            // back to life in the copy.
            if (component->destroyed_) continue;
            if (!component->Ops().clone) {
                Log::Error("[scene] cannot clone ", component->TypeName(), " on '", source.Path(),
                           "': the type cannot be copied");
                continue;
            }
            Component& copy = clone.Attach(component->Ops().clone(*component));
            map.Add(*component, copy);
            copies.push_back(&copy);
        }
        // The object and its transform are mapped as well as the components, so a reference to any
        // of the three can follow to the copy.
        map.Add(source, clone);
        map.Add(source.transform_, clone.transform_);
        clones.push_back(&clone);
    }
    // References into the original tree now point at the copy; references outside it stay.
    for (Component* copy : copies) {
        // This needs its own pass after the whole tree is cloned, since a component may refer to a
        // node that comes later. A type not found in the registry keeps its references as they
        // were copied.
        if (const TypeInfo* type = TypeRegistry::Find(typeid(*copy))) RemapReferences(type->record, type->self(copy), map);
    }
    return *clones.front();
}

// The mark goes on the root because ApplyPendingLoad looks at roots only; the whole tree around
// OBJECT therefore stays.
void World::DontDestroyOnLoad(GameObject& object) { object.transform_.Root().GetGameObject().survivesLoads_ = true; }

void World::Wake(Behaviour& behaviour) {
    if (behaviour.destroyed_ || inert_) return;
    if (!behaviour.awoken_) {
        if (building_ > 0) {
            // Woken when the build ends, in creation order, with the whole build in place.
            built_.push_back(Ref<GameObject>(behaviour.GetGameObject()));
            return;
        }
        // Set before the call, so that if Awake leads back here, by toggling its own object for
        // instance, it is not called a second time.
        behaviour.awoken_ = true;
        CallHook(behaviour, &Behaviour::Awake, "Awake");
    }
    // Awake may have disabled the behaviour or deactivated its object, so whether it runs is
    // worked out only afterwards.
    Refresh(behaviour);
}

// The one place that turns running_ on, and it acts only when the answer differs from the current
// one, so OnEnable and OnDisable alternate however often it is called.
void World::Refresh(Behaviour& behaviour) {
    const GameObject& object = behaviour.GetGameObject();
    const bool run = behaviour.enabled_ && behaviour.awoken_ && object.activeInHierarchy_ && !object.dying_ &&
                     !behaviour.destroyed_;
    if (run == behaviour.running_) return;
    behaviour.running_ = run;
    // unstarted_ counts the behaviours that run but have not had Start. One enabled and then
    // disabled before its Start takes it from 0 to 1 and back to 0, so StartNew can skip its walk.
    if (!behaviour.started_) unstarted_ = run ? unstarted_ + 1 : unstarted_ - 1;
    CallHook(behaviour, run ? &Behaviour::OnEnable : &Behaviour::OnDisable, run ? "OnEnable" : "OnDisable");
}

void World::SetEnabled(Behaviour& behaviour, bool enabled) {
    if (behaviour.enabled_ == enabled) return;
    behaviour.enabled_ = enabled;
    if (behaviour.destroyed_) return;
    // A behaviour added while disabled on an active object was already awoken; Wake covers the
    // rest (an object activated during a build).
    if (behaviour.GetGameObject().activeInHierarchy_) {
        Wake(behaviour);
    } else {
        Refresh(behaviour);
    }
}

void World::SetActive(GameObject& object, bool active) {
    // Compares the object's own flag, not its state in the hierarchy. Under an inactive parent the
    // flag still changes, but Propagate then finds nothing to switch.
    if (object.active_ == active || object.dying_) return;
    object.active_ = active;
    Propagate(object);
}

void World::SetParent(Transform& child, Transform* parent, bool worldPositionStays) {
    if (parent == child.parent_) return;
    // IsChildOf counts the transform itself, so this also refuses making CHILD its own parent. A
    // loop would leave the walks up and down the tree without an end.
    if (parent && parent->IsChildOf(child)) {
        Log::Error("[scene] '", child.GetGameObject().Path(), "' cannot become a child of '",
                   parent->GetGameObject().Path(), "', which is below it");
        return;
    }
    // World values depend on the parent, so they are read before the link is cut.
    const Vec3 position = child.Position();
    const Quat rotation = child.Rotation();
    const Vec3 scale = child.LossyScale();
    if (child.parent_) std::erase(child.parent_->children_, &child);
    child.parent_ = parent;
    if (parent) parent->children_.push_back(&child);
    // The reads above left the cached values fresh for the old parent; they and the whole subtree
    // must go stale before anything is read under the new one.
    child.Changed();
    if (worldPositionStays) {
        child.SetPositionAndRotation(position, rotation);
        // Scale is kept axis by axis: a world scale of 6 under a parent of scale 2 becomes a local
        // 3.
        child.localScale_ = scale / NonZero(parent ? parent->LossyScale() : Vec3(1.0f));
        child.Changed();
    }
    // Noted even if no object changes its active state, as Propagate notes only those that do.
    NoteChanged(child.GetGameObject());
    Propagate(child.GetGameObject());
}

// Recomputes who is active below ROOT, then tells the behaviours. Hooks may call SetActive or
// SetParent and land here again, so each depth has its own pair of reused lists: the outer call
// uses 0 and 1, a call from one of its hooks 2 and 3. The lists are held by pointer, so references
// to them survive growth of propagateLists_.
void World::Propagate(GameObject& root) {
    if (propagateLists_.size() < 2 * propagating_ + 2) {
        propagateLists_.push_back(std::make_unique<std::vector<GameObject*>>());
        propagateLists_.push_back(std::make_unique<std::vector<GameObject*>>());
    }
    std::vector<GameObject*>& subtree = *propagateLists_[2 * propagating_];
    std::vector<GameObject*>& changed = *propagateLists_[2 * propagating_ + 1];
    // Takes the depth back down however the function is left, so a later call does not skip a pair
    // of lists.
    struct Nested {
        std::size_t& depth;
        explicit Nested(std::size_t& d) : depth(d) { ++depth; }
        ~Nested() { --depth; }
        Nested(const Nested&) = delete;
        Nested& operator=(const Nested&) = delete;
    } nested(propagating_);
    subtree.clear();
    changed.clear();
    CollectSubtree(root, subtree);
    // Pre-order settles each parent before its children read its state. All flags are set before
    // the first hook runs, so no hook sees a half-switched subtree.
    for (GameObject* object : subtree) {
        const Transform* parent = object->transform_.parent_;
        const bool active = object->active_ && (!parent || parent->GetGameObject().activeInHierarchy_);
        if (active != object->activeInHierarchy_) {
            object->activeInHierarchy_ = active;
            changed.push_back(object);
            NoteChanged(*object);
        }
    }
    for (GameObject* object : changed) {
        for (std::size_t i = 0; i < object->components_.size(); ++i) {
            auto* b = dynamic_cast<Behaviour*>(object->components_[i].get());
            if (!b) continue;
            // Read again for each component, since a hook just called may have switched the object
            // back.
            if (object->activeInHierarchy_) {
                Wake(*b);
            } else {
                Refresh(*b);
                // Deactivating an object ends the routines of its behaviours; disabling a single
                // behaviour goes through Refresh alone and does not stop them here.
                routines_.StopOwnedBy(b->Id());
            }
        }
    }
}

// With zero or negative SECONDS the object goes in the next flush, not at once. A delay is counted
// on the clock's Seconds, and the Ref lets the target vanish earlier without leaving a dangling
// pointer.
void World::Destroy(GameObject& object, float seconds) {
    if (seconds > 0) {
        destroyLater_.push_back({clock_.Seconds() + seconds, Ref<Object>(object)});
    } else {
        toDestroy_.push_back(Ref<Object>(object));
    }
}

void World::Destroy(Component& component, float seconds) {
    if (seconds > 0) {
        destroyLater_.push_back({clock_.Seconds() + seconds, Ref<Object>(component)});
    } else {
        toDestroy_.push_back(Ref<Object>(component));
    }
}

void World::FlushDestroyed() {
    const double now = clock_.Seconds() + Clock::kEpsilon;
    for (auto it = destroyLater_.begin(); it != destroyLater_.end();) {
        if (it->due <= now) {
            toDestroy_.push_back(it->target);
            it = destroyLater_.erase(it);
        } else {
            ++it;
        }
    }
    // OnDestroy may destroy more; those go in this same flush.
    while (!toDestroy_.empty()) {
        const std::vector<Ref<Object>> batch = std::move(toDestroy_);
        toDestroy_.clear();
        // A target may be queued twice or be gone already: a null Ref matches neither cast, and
        // DestroyNow returns at once for one already retired.
        for (const Ref<Object>& ref : batch) {
            Object* target = ref.Get();
            if (auto* object = dynamic_cast<GameObject*>(target)) {
                DestroyNow(*object);
            } else if (auto* component = dynamic_cast<Component*>(target)) {
                DestroyNow(*component);
            }
        }
    }
    Compact();
}

void World::DestroyNow(GameObject& root) {
    if (root.dying_) return;
    std::vector<GameObject*> subtree;
    CollectSubtree(root, subtree);
    // The whole subtree is marked before any hook runs, so nothing in it can be enabled again and
    // a hook that destroys a child of it has no effect. The memory stays until Compact, which
    // keeps the pointers in SUBTREE good.
    for (GameObject* object : subtree) {
        object->dying_ = true;
        NoteChanged(*object);
    }
    for (GameObject* object : subtree) {
        for (std::size_t i = 0; i < object->components_.size(); ++i) {
            if (auto* b = dynamic_cast<Behaviour*>(object->components_[i].get())) RetireBehaviour(*b);
        }
    }
    // Only the root is cut loose; the links inside the subtree stay, as all of it is freed
    // together.
    if (Transform* parent = root.transform_.parent_) {
        std::erase(parent->children_, &root.transform_);
        root.transform_.parent_ = nullptr;
        root.transform_.Changed();
    }
    needsCompact_ = true;
}

void World::DestroyNow(Component& component) {
    // If the owner is dying, its own DestroyNow retires all of its behaviours, so there is nothing
    // to do here.
    if (component.destroyed_ || component.owner_->dying_) return;
    if (auto* b = dynamic_cast<Behaviour*>(&component)) RetireBehaviour(*b);
    component.destroyed_ = true;
    NoteChanged(*component.owner_);
    needsCompact_ = true;
}

void World::RetireBehaviour(Behaviour& b) {
    if (b.destroyed_) return;
    routines_.StopOwnedBy(b.Id());
    if (b.running_) {
        // Cleared by hand, with the same bookkeeping as Refresh, so that OnDisable comes exactly
        // once and before OnDestroy.
        b.running_ = false;
        if (!b.started_) --unstarted_;
        CallHook(b, &Behaviour::OnDisable, "OnDisable");
    }
    // Set before OnDestroy so that neither Wake nor Refresh can revive the behaviour from inside
    // it. One that was never awoken gets no OnDestroy.
    b.destroyed_ = true;
    if (b.awoken_) CallHook(b, &Behaviour::OnDestroy, "OnDestroy");
    // Routines OnDisable or OnDestroy may have started die with it too.
    routines_.StopOwnedBy(b.Id());
}

// The lists of bare pointers are filtered first, because their tests read the behaviours and
// objects that the last line frees. It must not run while a hook pass is walking those lists by
// index.
void World::Compact() {
    if (!needsCompact_) return;
    needsCompact_ = false;
    const auto gone = [](const Behaviour* b) { return b->destroyed_ || b->GetGameObject().dying_; };
    std::erase_if(behaviours_, gone);
    for (std::vector<Behaviour*>& list : withHook_) std::erase_if(list, gone);
    for (const auto& object : objects_) {
        if (!object->dying_) {
            std::erase_if(object->components_, [](const auto& c) { return c->destroyed_; });
        }
    }
    std::erase_if(moved_, [](const Transform* t) { return t->owner_->dying_; });
    std::erase_if(objects_, [](const auto& object) { return object->dying_; });
}

std::uint64_t World::NextStructureVersion() {
    // Shared by all worlds, so two worlds never hold the same version by chance; the first one
    // given out is 1.
    static std::atomic<std::uint64_t> clock{0};
    return ++clock;
}

void World::NoteChanged(GameObject& object) {
    structure_ = NextStructureVersion();
    // The version moves on even when changes are not tracked. With tracking on, noted_ lists an
    // object once until TakeChanged, however often it changes.
    if (!trackChanges_ || object.noted_) return;
    object.noted_ = true;
    changed_.push_back(object.Id());
}

const std::vector<ObjectId>& World::TakeChanged() {
    // The two buffers swap roles, which reuses their memory; the returned list is good until the
    // next call. It holds ids because an object may be freed before its change is taken, so an id
    // in it may no longer resolve.
    changedTaken_.swap(changed_);
    changed_.clear();
    for (ObjectId id : changedTaken_) {
        if (auto* object = static_cast<GameObject*>(Object::Resolve(id))) object->noted_ = false;
    }
    return changedTaken_;
}

const std::vector<Transform*>& World::TakeMoved() {
    movedTaken_.swap(moved_);
    moved_.clear();
    // Changed lists a transform only as it goes from fresh to stale, so one taken here must be
    // composed again, by LocalToWorld, Rotation or LossyScale, before a further move can list it.
    // Position alone does not do that.
    for (Transform* t : movedTaken_) t->listed_ = false;
    return movedTaken_;
}

// Gives the first match in order of creation and passes over inactive objects, as do the two
// searches below.
GameObject* World::FindWithTag(std::string_view tag) const {
    for (const auto& object : objects_) {
        if (!object->dying_ && object->activeInHierarchy_ && object->tag_ == tag) return object.get();
    }
    return nullptr;
}

std::vector<GameObject*> World::FindObjectsWithTag(std::string_view tag) const {
    std::vector<GameObject*> found;
    for (const auto& object : objects_) {
        if (!object->dying_ && object->activeInHierarchy_ && object->tag_ == tag) found.push_back(object.get());
    }
    return found;
}

GameObject* World::Find(std::string_view name) const {
    for (const auto& object : objects_) {
        if (!object->dying_ && object->activeInHierarchy_ && object->name_ == name) return object.get();
    }
    return nullptr;
}

// Unlike the searches above, this includes inactive objects.
std::vector<GameObject*> World::Objects() const {
    std::vector<GameObject*> all;
    for (const auto& object : objects_) {
        if (!object->dying_) all.push_back(object.get());
    }
    return all;
}

void World::RegisterScene(std::string name, SceneBuilder builder) { scenes_[std::move(name)] = std::move(builder); }

bool World::HasScene(std::string_view name) const { return scenes_.find(name) != scenes_.end(); }

bool World::LoadScene(std::string_view name) {
    if (!HasScene(name)) {
        Log::Error("[scene] no scene named '", name, "'");
        return false;
    }
    // Only noted here, since the caller may be a hook of the scene that is to go; the load is
    // applied early in a later frame. A second call before then replaces the name, and a
    // background load still under way is dropped.
    pendingScene_ = std::string(name);
    loadPending_ = true;
    background_.reset();
    return true;
}

const std::string* World::SceneAt(int buildIndex) const {
    if (buildIndex < 0 || buildIndex >= static_cast<int>(buildList_.size())) return nullptr;
    return &buildList_[static_cast<std::size_t>(buildIndex)];
}

bool World::LoadScene(int buildIndex) {
    const std::string* name = SceneAt(buildIndex);
    if (!name) {
        Log::Error("[scene] no scene at build index ", buildIndex, " (the build list has ", buildList_.size(), ")");
        return false;
    }
    return LoadScene(*name);
}

std::shared_ptr<World::AsyncLoad> World::LoadSceneAsync(std::string_view name) {
    if (!HasScene(name)) {
        Log::Error("[scene] no scene named '", name, "'");
        return nullptr;
    }
    // Takes the place of any earlier background load, which then no longer advances.
    background_ = std::make_shared<AsyncLoad>();
    background_->scene_ = std::string(name);
    return background_;
}

std::shared_ptr<World::AsyncLoad> World::LoadSceneAsync(int buildIndex) {
    const std::string* name = SceneAt(buildIndex);
    if (!name) {
        Log::Error("[scene] no scene at build index ", buildIndex, " (the build list has ", buildList_.size(), ")");
        return nullptr;
    }
    return LoadSceneAsync(*name);
}

void World::AdvanceBackgroundLoad() {
    if (!background_) return;
    AsyncLoad& load = *background_;
    // Reading the scene is instant here; the climb stands for it so that loading screens that
    // show progress behave as they would on a device.
    constexpr float kStep = 0.3f;
    if (load.progress_ < 0.9f) {
        // From 0 the calls give 0.3, 0.6 and 0.9, so the fourth is the first that can activate the
        // scene. Until allowSceneActivation is set the load waits at 0.9.
        load.progress_ = std::min(0.9f, load.progress_ + kStep);
        return;
    }
    if (!load.allowSceneActivation) return;
    pendingScene_ = load.scene_;
    loadPending_ = true;
    load.progress_ = 1.0f;
    load.done_ = true;
    // Comes last because LOAD refers to the object this may free.
    background_.reset();
}

void World::ApplyPendingLoad() {
    if (!loadPending_) return;
    // Cleared before the builder runs, so a LoadScene made by the builder is kept for the next
    // frame.
    loadPending_ = false;
    std::vector<GameObject*> leaving;
    for (const auto& object : objects_) {
        // Only roots are picked, since DestroyNow takes their subtrees along; the list is made
        // first because OnDestroy hooks may add objects.
        if (!object->dying_ && !object->transform_.parent_ && !object->survivesLoads_) leaving.push_back(object.get());
    }
    for (GameObject* object : leaving) DestroyNow(*object);
    Compact();
    activeScene_ = pendingScene_;
    Log::Info("[scene] loading '", activeScene_, "'");
    const auto builder = scenes_.find(activeScene_);
    // Holds back every Awake until the builder has returned, so behaviours wake with the whole
    // scene in place.
    Build build(*this);
    builder->second(*this);
}

void World::ReportThrow(const Component& component, const char* what, const char* message) {
    const ObjectId id = component.Id();
    // One entry for each component and hook: index 3 with generation 2 gives 0x300000002. The
    // generation tells a new component in a reused slot from the old one.
    auto key = std::make_pair((std::uint64_t(id.index) << 32) | id.generation, std::string(what));
    if (auto found = throws_.find(key); found != throws_.end()) {
        ++found->second.repeats;
        found->second.message = message;
        return;
    }
    std::string who = std::string(component.TypeName()) + " on '" + component.GetGameObject().Path() + "' threw in " + what;
    Log::Error("[scene] ", who, ": ", message);
    // The description is stored as text, so the repeats can still be told after the component is
    // gone.
    throws_.emplace(std::move(key), ThrowReport{std::move(who), message, clock_.UnscaledSeconds(), 0});
}

// A hook that throws every frame would otherwise fill the log at sixty lines a second: after the
// first line its repeats are told once a second with their count, and a hook that has been quiet
// for a second is told in full again.
void World::ReportRepeatedThrows() {
    if (throws_.empty()) return;
    const double now = clock_.UnscaledSeconds();
    for (auto it = throws_.begin(); it != throws_.end();) {
        ThrowReport& report = it->second;
        // A hook first logged at 10.0 that throws 59 more times gets one line at 11.0 with the
        // count 59. If it then stays quiet, its entry is erased at 12.0. Unscaled time keeps this
        // going while the game's time stands still.
        if (now - report.loggedAt + Clock::kEpsilon < 1.0) {
            ++it;
        } else if (report.repeats == 0) {
            it = throws_.erase(it);
        } else {
            Log::Error("[scene] ", report.who, " ", report.repeats, " more time", report.repeats == 1 ? "" : "s",
                       " in the last second: ", report.message);
            report.loggedAt = now;
            report.repeats = 0;
            ++it;
        }
    }
}

void World::ReportRoutineThrow(ObjectId owner, const std::exception_ptr& error) {
    std::string message = "unknown exception";
    try {
        // Thrown again only to learn its type; anything not derived from std::exception keeps the
        // default text.
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        message = e.what();
    } catch (...) {
    }
    // The owner may be gone by now. The error is then logged directly, without the counting of
    // repeats.
    if (auto* component = dynamic_cast<Component*>(Object::Resolve(owner))) {
        ReportThrow(*component, "a routine", message.c_str());
    } else {
        Log::Error("[scene] a routine threw: ", message);
    }
}

}  // namespace engine
