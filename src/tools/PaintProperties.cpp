/*
 * Turns a requested paint operation into a concrete set-up: the switch in SetBodyColorNow picks a
 * material, writes the tracker's test and trims the parts that do not count, after which the
 * tracker is enabled and the material goes into slot 1 of the renderers still listed. Order
 * matters where parts are pruned, because a renderer taken off the list is out of reach of later
 * writes. The set-up leaves two things behind for later calls: EndObjectNumber, which
 * EnableEndObject reads, and allmaterials, whose first entry AutoCompletePolish fades.
 */
#include "tools/PaintProperties.h"

#include "level/LevelManger.h"
#include "progress/PrefsManager.h"
#include "ui/UIManagerObject.h"

#include "platform/core/Log.h"
#include "platform/core/Schema.h"
#include "platform/core/Transform.h"
#include "platform/paint/Paint.h"
#include "platform/render/MaterialInstances.h"

namespace game {

void PaintProperties::Describe(engine::Schema<PaintProperties>& s) {
    s.Field("isCleanDirt", &PaintProperties::isCleanDirt)
        .Field("PaintColor", &PaintProperties::PaintColor)
        .Field("dirtMaterial", &PaintProperties::dirtMaterial)
        .Field("soapMaterial", &PaintProperties::soapMaterial)
        .Field("paintMaterial", &PaintProperties::paintMaterial)
        .Field("PaintRemoveMaterial", &PaintProperties::PaintRemoveMaterial)
        .Field("redPaintBase", &PaintProperties::redPaintBase)
        .Field("redPaintupper", &PaintProperties::redPaintupper)
        .Field("currentMaterialtoAssign", &PaintProperties::currentMaterialtoAssign)
        .Field("bodyRenderer", &PaintProperties::bodyRenderer)
        .Field("progressDisplay", &PaintProperties::progressDisplay)
        .Field("FinalObject", &PaintProperties::FinalObject)
        .Field("CamObject", &PaintProperties::CamObject)
        .Field("EndObjectNumber", &PaintProperties::EndObjectNumber)
        .Field("CurrentType", &PaintProperties::CurrentType)
        .Field("allmaterials", &PaintProperties::allmaterials)
        .Field("color", &PaintProperties::color)
        .Method("SetMaterialToRenderer", &PaintProperties::SetMaterialToRenderer)
        .Method("EnableEndObject", &PaintProperties::EnableEndObject)
        .Method("AutoCompletePolish", &PaintProperties::AutoCompletePolish);
}

// AutoCompletePolish changes a colour on the material object itself, so the set-up passes its
// materials through here to keep such edits on this vehicle where a copy exists.
engine::Ref<engine::Material> PaintProperties::Own(const engine::Ref<engine::Material>& shared) {
    auto* copies = GetGameObject().GetComponent<engine::MaterialInstances>();
    return copies ? copies->InstanceOf(shared) : shared;
}

// Runs even without a tracker: the materials are still applied, while the tracker writes and Prune
// do nothing.
void PaintProperties::SetBodyColorNow(PaintType type) {
    CurrentType = type;
    PaintableProgressDisplay* tracker = progressDisplay.Get();
    if (!tracker) {
        engine::Log::Error("[tools] PaintProperties on '", GetGameObject().Path(),
                           "': no progressDisplay; the body is set up but nothing will measure it");
    }
    const auto track = [&](TreatmentTypes channel, Conditions condition, float threshold) {
        if (!tracker) return;
        tracker->Type = channel;
        tracker->Condition = condition;
        tracker->RatioThreshold = threshold;
    };
    // Can only switch the flag on. SpraySoap and SoapRemove do not call it, so they keep whatever
    // direction the tracker already has.
    const auto moveBack = [&] {
        if (tracker) tracker->MoveBack = true;
    };

    switch (type) {
        case PaintType::DirtRemove:
            currentMaterialtoAssign = Own(dirtMaterial);
            // Done when the average falls below 0.01. Starting from 1.0 the distance to cover is
            // 0.99; at an average of 0.505 half of it is left and the bar reads 0.5.
            track(TreatmentTypes::Water, Conditions::Less, 0.01f);
            moveBack();
            EndObjectNumber = 0;
            break;
        case PaintType::SpraySoap:
            // The tracker keeps what the vehicle was authored with.
            currentMaterialtoAssign = Own(dirtMaterial);
            break;
        case PaintType::SoapRemove:
            currentMaterialtoAssign = Own(soapMaterial);
            track(TreatmentTypes::Water, Conditions::Less, 0.21f);
            EndObjectNumber = 0;
            break;
        case PaintType::PaintRemove:
            currentMaterialtoAssign = Own(paintMaterial);
            // Here the measured value has to grow: from 0 the distance is 0.98, and an average of
            // 0.49 puts the bar at 0.5.
            track(TreatmentTypes::Water, Conditions::Greater, 0.98f);
            moveBack();
            // False keeps every renderer listed, so the closing SetMaterialToRenderer still
            // reaches all parts although only the main body is measured.
            Prune(false);
            EndObjectNumber = 2;
            break;
        case PaintType::SprayPaint:
            // Every part is painted first; the main body then shows stripped, ready to repaint.
            currentMaterialtoAssign = Own(paintMaterial);
            // Has to run before Prune(true); afterwards the pruned parts are no longer in
            // bodyRenderer and would miss the paint material.
            SetMaterialToRenderer();
            track(TreatmentTypes::RePainter, Conditions::Less, 0.02f);
            moveBack();
            // With the other renderers gone from the list, the closing SetMaterialToRenderer
            // replaces slot 1 on the main body and leaves the pruned parts as just painted.
            Prune(true);
            currentMaterialtoAssign = Own(PaintRemoveMaterial);
            EndObjectNumber = 3;
            break;
        case PaintType::PolishPaint:
            currentMaterialtoAssign = Own(paintMaterial);
            SetMaterialToRenderer();
            currentMaterialtoAssign = Own(redPaintupper);
            // The main body also gets a new base in slot 0; redPaintupper follows in slot 1 with
            // the closing write.
            if (!bodyRenderer.empty() && bodyRenderer[0]) {
                allmaterials = bodyRenderer[0]->materials;
                if (allmaterials.empty()) allmaterials.resize(1);
                allmaterials[0] = Own(redPaintBase);
                bodyRenderer[0]->materials = allmaterials;
            }
            track(TreatmentTypes::Water, Conditions::Less, 0.03f);
            moveBack();
            Prune(true);
            EndObjectNumber = 0;
            break;
        case PaintType::spraySoapOnPaint:
            currentMaterialtoAssign = Own(paintMaterial);
            track(TreatmentTypes::Water, Conditions::Greater, 0.94f);
            moveBack();
            EndObjectNumber = 1;
            break;
    }

    // The tracker's registration delay runs from here.
    if (tracker) tracker->SetEnabled(true);
    // Common last step of all operations. For SprayPaint and PolishPaint it is the second write,
    // with the material chosen after the first one.
    SetMaterialToRenderer();
    // The mobile car wash shows the vehicle without its second part (the rack) in the paint view.
    if (PrefsManager::GetLevelMode() == 1) {
        engine::Transform& root = GetTransform();
        if (root.ChildCount() > 1) root.GetChild(1).GetGameObject().SetActive(false);
    }
}

// Edits a copy of each renderer's slot list and assigns it back. A renderer with one slot gains a
// second, and one with three keeps its third. Afterwards allmaterials holds the slots of the last
// non-null renderer.
void PaintProperties::SetMaterialToRenderer() {
    for (const engine::Ref<engine::MeshRenderer>& renderer : bodyRenderer) {
        if (!renderer) continue;
        allmaterials = renderer->materials;
        // Slot 0 is the body's own paint; slot 1 is the layer an operation works on.
        if (allmaterials.size() < 2) allmaterials.resize(2);
        allmaterials[1] = currentMaterialtoAssign;
        renderer->materials = allmaterials;
    }
}

// The tracker calls this with true on completion and with false before reporting the task. An
// index outside FinalObject does nothing: with three entry objects, the 3 set by SprayPaint
// returns here.
void PaintProperties::EnableEndObject(bool value) {
    if (EndObjectNumber < 0 || EndObjectNumber >= static_cast<int>(FinalObject.size())) return;
    if (engine::GameObject* end = FinalObject[static_cast<std::size_t>(EndObjectNumber)].Get()) end->SetActive(value);
}

void PaintProperties::AutoCompletePolish() {
    // After a polish set-up the first material read is the main body's base layer.
    if (!allmaterials.empty() && allmaterials[0]) {
        // Reads the colour first so that only alpha changes and the red, green and blue parts
        // survive.
        color = allmaterials[0]->GetColor("_Color");
        color.a = 0;
        allmaterials[0]->SetColor("_Color", color);
    }
    engine::Log::Info("UpdateMaterial");
    if (LevelManger* driver = LevelManger::instance) {
        if (driver->PaintSprey) driver->PaintSprey->SetActive(false);
        if (driver->rccCamera) driver->rccCamera->SetActive(false);
    }
    if (UIManagerObject* ui = UIManagerObject::instance) ui->HideGamePlay();
    if (PaintableProgressDisplay* tracker = progressDisplay.Get()) {
        // Goes straight to the tracker's last step, skipping FillComplete; that is why the
        // controls, spray and camera are switched here.
        tracker->Invoke("TaskCompleteNow", 3);
    } else {
        engine::Log::Error("[tools] PaintProperties on '", GetGameObject().Path(),
                           "': no progressDisplay to hand the polished task over; the task stays open");
    }
    if (CamObject) CamObject->SetActive(true);
}

// The counter list sets how many parts go: three counters mean two passes and up to two renderers
// removed, while a single counter or a missing tracker removes nothing.
void PaintProperties::Prune(bool withRenderers) {
    PaintableProgressDisplay* tracker = progressDisplay.Get();
    if (!tracker) return;
    // Taken before the loop because counters shrinks on every pass. Each pass works on index 1,
    // where the next part slides after an erase; index 0, the main body, is never touched.
    const std::size_t parts = tracker->counters.size();
    for (std::size_t n = 1; n < parts; ++n) {
        if (withRenderers && bodyRenderer.size() > 1) bodyRenderer.erase(bodyRenderer.begin() + 1);
        // The surface is reached through its counter, so it is disabled before that entry is
        // erased.
        if (engine::ChannelCounter* counter = tracker->counters[1].Get()) {
            if (auto* surface = counter->GetGameObject().GetComponent<engine::PaintSurface>()) surface->SetEnabled(false);
        }
        tracker->counters.erase(tracker->counters.begin() + 1);
        // The watcher on the tracker's object has its own counter list, which is shortened in
        // step.
        auto* watcher = tracker->GetGameObject().GetComponent<engine::ChannelCounterWatcher>();
        if (watcher && watcher->counters.size() > 1) watcher->counters.erase(watcher->counters.begin() + 1);
    }
}

}  // namespace game

ENGINE_REGISTER(game::PaintProperties)
