#pragma once
// The paint set-up of one paintable vehicle clone: for a paint operation it puts the operation's
// material on the body parts and configures the vehicle's coverage tracker (channel, test,
// threshold, bar direction), keeping only the main body in play where the operation is judged on
// it alone. One clone serves one paint task.
#include "level/LevelEnums.h"
#include "tools/PaintableProgressDisplay.h"

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/SchemaFwd.h"
#include "platform/render/Render.h"
#include "platform/assets/Assets.h"

#include <vector>

namespace game {

class PaintProperties final : public engine::Behaviour {
public:
    static void Describe(engine::Schema<PaintProperties>& s);

    bool isCleanDirt = false;
    engine::Color PaintColor{1, 1, 1, 1};
    engine::Ref<engine::Material> dirtMaterial;
    engine::Ref<engine::Material> soapMaterial;
    engine::Ref<engine::Material> paintMaterial;
    engine::Ref<engine::Material> PaintRemoveMaterial;
    engine::Ref<engine::Material> redPaintBase;
    engine::Ref<engine::Material> redPaintupper;
    engine::Ref<engine::Material> currentMaterialtoAssign;  // what SetMaterialToRenderer puts in slot 1
    std::vector<engine::Ref<engine::MeshRenderer>> bodyRenderer;  // the main body first
    engine::Ref<PaintableProgressDisplay> progressDisplay;
    std::vector<engine::Ref<engine::GameObject>> FinalObject;  // one completion object per ending
    engine::Ref<engine::GameObject> CamObject;
    int EndObjectNumber = 0;
    PaintType CurrentType = PaintType::DirtRemove;
    std::vector<engine::Ref<engine::Material>> allmaterials;  // the slots last read from a body renderer
    engine::Color color{1, 1, 1, 1};

    void SetBodyColorNow(PaintType type);
    void SetMaterialToRenderer();
    // Shows or hides the completion object of the operation set up (FinalObject[EndObjectNumber]).
    void EnableEndObject(bool value);
    // The polish short-cut: the polish layer of the body last written turns clear at once, the
    // finished vehicle is shown, and the tracker hands the task over 3 seconds later.
    void AutoCompletePolish();

private:
    // This vehicle's own copy of SHARED when its MaterialInstances lists it, else SHARED: one
    // vehicle's dirt never shows on another of its kind.
    engine::Ref<engine::Material> Own(const engine::Ref<engine::Material>& shared);
    // Drops every body part after the main one from the tracker (and from bodyRenderer too when
    // WITHRENDERERS), so the operation is judged on the main body alone.
    void Prune(bool withRenderers);
};

}  // namespace game
