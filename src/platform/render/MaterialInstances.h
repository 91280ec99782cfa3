#pragma once
// MaterialInstances: lets one object tree (a vehicle) wear copies of its own of some shared
// materials, so that changing its dirt or soap leaves every other tree that wears them alone.
#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"
#include "platform/assets/Assets.h"

#include <memory>
#include <utility>
#include <vector>

namespace engine {

template <typename T>
class Schema;

// On its first Awake (or the first InstanceOf, whichever is earlier) it copies each listed
// material once, as content loaded it (a new vehicle is clean whatever the shared dirt shows
// now), and puts the copy in every MeshRenderer slot below its object, inactive ones included,
// that held the original. The copies live as long as this component. A clone of the tree makes
// copies of its own, starting from the originals (not from the source's copies) and swapping the
// source's copies it finds in the cloned renderers.
class MaterialInstances final : public Behaviour {
public:
    static void Describe(Schema<MaterialInstances>& s);
    std::vector<Ref<Material>> materials;
    // Filled when the copies are made, one for each listed material in order (a listed twice or
    // empty entry gets none); for scripts to read. What content writes here is replaced.
    std::vector<Ref<Material>> copies;

    MaterialInstances() = default;
    MaterialInstances(const MaterialInstances& other);
    MaterialInstances& operator=(const MaterialInstances&) = delete;

    void Awake() override { Make(); }
    // This tree's copy of ORIGINAL, or ORIGINAL itself when it is not listed.
    Ref<Material> InstanceOf(const Ref<Material>& original);

    // The component on OBJECT or on its nearest ancestor: a part of a vehicle finds its vehicle's.
    static MaterialInstances* Of(GameObject& object);
    // The copy of ORIGINAL that OBJECT's tree wears, or ORIGINAL when the tree wears none.
    static Ref<Material> Worn(GameObject& object, const Ref<Material>& original);

    // What still wears the originals (a stand-in shown in this tree's place) looks like this tree
    // after LendLooks; TakeBackLooks gives this tree what was done to the originals meanwhile.
    void LendLooks();
    void TakeBackLooks();

private:
    void Make();
    struct Owned {
        Ref<Material> original;
        std::unique_ptr<Material> copy;
    };
    std::vector<Owned> owned_;
    // The source's copies, when this component was cloned, by the original they copy.
    std::vector<std::pair<Ref<Material>, Ref<Material>>> inherited_;
    bool made_ = false;
};

}  // namespace engine
