#pragma once
// The zone reactions of a scenario or free-mode vehicle (the clones of LevelManger.Players). The
// vehicle, not the zone, does the work: it reacts to the tag of the zone it touches. A finish or
// the sea ends the run (once per vehicle), a coin is picked up, a mud patch makes the vehicle
// dirtier while it is inside, and a station entrance must be stayed in until the station's gauge
// has filled by 0.01 each physics step before the station is told through one of the five static
// events (the level driver and the stations listen, subscribing in their enable hooks and leaving
// in their disable hooks). Gauges belong to the level driver, are shared by every zone of a kind
// and keep their fill when the vehicle leaves. Outside free mode a hit on the Obstacle layer
// (18) costs the vehicle's DamageManager 20 hit points, at most once every two seconds.
#include "platform/core/Behaviour.h"
#include "platform/core/Event.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/SchemaFwd.h"
#include "platform/assets/Assets.h"
#include "platform/ui/Widgets.h"

namespace engine {
class Collider;
struct Collision;
}  // namespace engine

namespace game {

class TriggerObject final : public engine::Behaviour {
public:
    static void Describe(engine::Schema<TriggerObject>& s);

    // What damages a scenario vehicle: traffic cars and walls.
    static constexpr int kObstacleLayer = 18;
    static constexpr int kDamagePerHit = 20;

    // The int is the body kind the car wash serves: 0 car, 1 pick-up, 2 jeep.
    static inline engine::Event<int> OnCarWashPark;
    static inline engine::Event<> OnCarParkForFuel;
    static inline engine::Event<> OnTypeShopPark;
    static inline engine::Event<> OnPaintShopPark;
    static inline engine::Event<> OnWorkShopPark;

    // The body kind for the car wash; when several are set the later one wins.
    bool isCar = false;
    bool isDala = false;
    bool isJeep = false;
    // The coin pickup's particles and sound; the level driver hides it when a station hands the
    // vehicle back.
    engine::Ref<engine::GameObject> coinEffect;
    bool isStop = false;  // stopped by a finish or the sea
    engine::Ref<engine::GameObject> BodyMesh;
    engine::Color colorAlpha{1, 1, 1, 0};   // written to bodyMaterials; its alpha is the dirt
    engine::Color colorAlpha2{1, 1, 1, 0};  // written to scopMaterial
    engine::Ref<engine::Material> bodyMaterials;  // the dirt overlay
    engine::Ref<engine::Material> scopMaterial;   // the soap overlay
    // The station gauges, copied from LevelManger two seconds after start.
    engine::Ref<engine::Image> FillparkImage;
    engine::Ref<engine::Image> FillingStationImage;
    engine::Ref<engine::Image> TyreShopImage;
    engine::Ref<engine::Image> PaintShopImage;
    engine::Ref<engine::Image> WorkShopImage;
    engine::Ref<engine::Image> carparkImage;
    float t = 0;
    engine::Ref<engine::GameObject> lapobject;
    bool IsOnce = true;  // a finish or the sea acts only once
    int cartype = 0;     // the last body kind sent to the car wash
    bool makehit = true;  // collision damage is armed

    void Start() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerStay(engine::Collider& other) override;
    void OnCollisionEnter(const engine::Collision& collision) override;

    void InitilizeImage();
    // Adds ALPHA to the dirt and writes it to the dirt overlay.
    void SetMaterialAphla(float alpha);
    // Takes the vehicle off the road: its object is deactivated.
    void OffAllSoubnds();
    // The driving camera stops following.
    void OffCamera();
    void OffLapObject();
    void OffCoinEffect();
    void ParkedForWash();
    void ChangeMakeHit();

private:
    // Engine sound off, controller off, and the camera and the vehicle off a little later.
    void Stop();
    void PickUpCoin(engine::GameObject& coin);
    // One stay at a station entrance: true once the gauge is full.
    bool FillGauge(engine::Image* gauge);
    void HideCoinEffectInFreeMode();
};

}  // namespace game
