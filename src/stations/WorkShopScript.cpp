/*
 * Plays the workshop visit as a fixed sequence of waits, started by the parking event while the
 * station is enabled. The display member shows the copy and camera at the start and gets the same
 * camera and list back at the end. Between those calls the second mechanic's animator flags and
 * path mover are switched in pairs, so that he stands still while picking up or working.
 */
#include "stations/WorkShopScript.h"

#include "level/TriggerObject.h"
#include "stations/FillingImage.h"
#include "stations/ShopStation.h"

#include "platform/anim/Animator.h"
#include "platform/core/Core.h"
#include "platform/core/Schema.h"
#include "platform/tween/SplineMover.h"

namespace game {

void WorkShopScript::Describe(engine::Schema<WorkShopScript>& s) {
    s.Field("watchCamera", &WorkShopScript::watchCamera)
        .Field("Worker", &WorkShopScript::Worker)
        .Field("worker1", &WorkShopScript::worker1)
        .Field("Dummies", &WorkShopScript::Dummies)
        .Field("EnableObject", &WorkShopScript::EnableObject)
        .Field("DisableObject", &WorkShopScript::DisableObject)
        .Field("playerPosition", &WorkShopScript::playerPosition)
        .Method("ReadyForWorkShop", &WorkShopScript::ReadyForWorkShop);
}

void WorkShopScript::OnEnable() { TriggerObject::OnWorkShopPark.Subscribe(this, &WorkShopScript::ReadyForWorkShop); }

void WorkShopScript::OnDisable() { TriggerObject::OnWorkShopPark.Unsubscribe(this, &WorkShopScript::ReadyForWorkShop); }

// The event carries no station, so the first check drops parkings that belong to another one.
void WorkShopScript::ReadyForWorkShop() {
    if (!shop::ParkedHere(*this)) return;
    display_.Show(watchCamera, Dummies);
    if (Worker) {
        if (auto* animator = Worker->GetComponent<engine::Animator>()) animator->SetBool("Park", true);
    }
    StartRoutine(WorkShopPreocess());
}

engine::Routine WorkShopScript::WorkShopPreocess() {
    co_await engine::WaitSeconds{1};

    // The waving mechanic makes way for the walking one, who stays inactive until now if the scene
    // starts him so.
    engine::SetActive(worker1, true);
    engine::SetActive(Worker, false);
    co_await engine::WaitSeconds{3.8f};

    SetWorkerBool("pick", true);
    SetWalking(false);
    co_await engine::WaitSeconds{3};

    for (const auto& object : EnableObject) engine::SetActive(object, true);
    for (const auto& object : DisableObject) engine::SetActive(object, false);
    SetWalking(true);
    SetWorkerBool("pick", false);
    co_await engine::WaitSeconds{6};

    // The bar runs beside this routine rather than being awaited. The waits left are 5 + 2 + 3 + 5
    // = 15 seconds, equal to kBarSeconds; change one of them and the bar no longer ends with the
    // visit.
    StartRoutine(FillingImage(kBarSeconds));
    SetWorkerBool("working", true);
    SetWalking(false);
    co_await engine::WaitSeconds{5};

    SetWalking(true);
    SetWorkerBool("working", false);
    co_await engine::WaitSeconds{2};

    SetWorkerBool("working", true);
    SetWalking(false);
    co_await engine::WaitSeconds{3};

    SetWalking(true);
    SetWorkerBool("working", false);
    co_await engine::WaitSeconds{5};

    display_.Finish(*this, watchCamera, Dummies, playerPosition.Get());
}

engine::Routine WorkShopScript::FillingImage(float duration) { return game::FillingImage::Run(*this, duration); }

void WorkShopScript::SetWorkerBool(const char* name, bool value) const {
    if (!worker1) return;
    if (auto* animator = worker1->GetComponent<engine::Animator>()) animator->SetBool(name, value);
}

// Pauses or resumes the mover instead of restarting it; a missing mechanic or mover is skipped.
void WorkShopScript::SetWalking(bool walking) const {
    if (!worker1) return;
    if (auto* mover = worker1->GetComponent<engine::SplineMover>()) {
        if (walking) {
            mover->Resume();
        } else {
            mover->Pause();
        }
    }
}

}  // namespace game

ENGINE_REGISTER(game::WorkShopScript)
