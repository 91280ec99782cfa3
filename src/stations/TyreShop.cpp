/*
 * Drives the upper gear and wheel tools through a fixed programme of timed steps. StartTyreProcess
 * shows the copy and sends the gear in; WashingProcess then waits between steps, and ToolsIn,
 * ToolsOut and UpperParts each only start a movement and return at once. The waits therefore have
 * to leave the parts time to arrive.
 */
#include "stations/TyreShop.h"

#include "level/TriggerObject.h"
#include "stations/FillingImage.h"
#include "stations/ShopStation.h"

#include "platform/core/Core.h"
#include "platform/core/Schema.h"

namespace game {

void TyreShop::Describe(engine::Schema<TyreShop>& s) {
    s.Field("DummyCars", &TyreShop::DummyCars)
        .Field("DummyCamera", &TyreShop::DummyCamera)
        .Field("UpperPartPos", &TyreShop::UpperPartPos)
        .Field("InnerPartsPoition", &TyreShop::InnerPartsPoition)
        .Field("playerPosition", &TyreShop::playerPosition)
        .Method("StartTyreProcess", &TyreShop::StartTyreProcess);
}

void TyreShop::OnEnable() { TriggerObject::OnTypeShopPark.Subscribe(this, &TyreShop::StartTyreProcess); }

void TyreShop::OnDisable() { TriggerObject::OnTypeShopPark.Unsubscribe(this, &TyreShop::StartTyreProcess); }

void TyreShop::StartTyreProcess() {
    if (!shop::ParkedHere(*this)) return;
    display_.Show(DummyCamera, DummyCars);
    UpperParts(true);
    StartRoutine(WashingProcess());
}

engine::Routine TyreShop::WashingProcess() {
    // The waits below add up to kProgrammeSeconds: 2 + 2 + 2 + 5 + 2 + 2 + 2 = 17. Change one and
    // the constant must follow, or the bar and the hand-back drift apart.
    StartRoutine(FillingImage(kProgrammeSeconds));
    co_await engine::WaitSeconds{2};

    ToolsIn();
    co_await engine::WaitSeconds{2};

    ToolsOut(true);
    co_await engine::WaitSeconds{2};

    // The gear leaves at 6 seconds and is called back at 11, ahead of the second tool pass at 13.
    UpperParts(false);
    co_await engine::WaitSeconds{5};

    UpperParts(true);
    co_await engine::WaitSeconds{2};

    ToolsIn();
    co_await engine::WaitSeconds{2};

    ToolsOut(false);
    co_await engine::WaitSeconds{2};

    UpperParts(false);
    display_.Finish(*this, DummyCamera, DummyCars, playerPosition.Get());
}

engine::Routine TyreShop::FillingImage(float duration) { return game::FillingImage::Run(*this, duration); }

// Sends each tool in by its position tween and sets it spinning by the rotation tween on the same
// object; a tool without the latter just moves.
void TyreShop::ToolsIn() {
    for (const auto& tool : InnerPartsPoition) {
        if (!tool) continue;
        tool->SetEnabled(true);
        tool->PlayForward();
    }
    for (const auto& tool : InnerPartsPoition) {
        if (!tool) continue;
        if (auto* spin = tool->GetGameObject().GetComponent<engine::RotationTween>()) {
            spin->SetEnabled(true);
            spin->PlayForward();
        }
    }
}

// `fitted` is true after the first pass and false after the second, which shows and then hides
// child 0 of each tool.
void TyreShop::ToolsOut(bool fitted) {
    for (const auto& tool : InnerPartsPoition) {
        if (!tool) continue;
        const auto& children = tool->GetTransform().Children();
        // Switched before the tool starts back, so the part changes while the tool is still at the
        // wheel end of its travel.
        if (!children.empty()) children[0]->GetGameObject().SetActive(fitted);
        tool->SetEnabled(true);
        tool->PlayReverse();
    }
    for (const auto& tool : InnerPartsPoition) {
        if (!tool) continue;
        // The spin is only switched off, not played back, so the tools withdraw without turning.
        if (auto* spin = tool->GetGameObject().GetComponent<engine::RotationTween>()) spin->SetEnabled(false);
    }
}

void TyreShop::UpperParts(bool forward) {
    for (const auto& part : UpperPartPos) {
        if (!part) continue;
        part->SetEnabled(true);
        if (forward) {
            part->PlayForward();
        } else {
            part->PlayReverse();
        }
    }
}

}  // namespace game

ENGINE_REGISTER(game::TyreShop)
