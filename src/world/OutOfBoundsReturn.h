#pragma once
// Keeps the player inside the town. The vehicle being driven (or, on foot, the walker) that has
// been outside the playable box for returnAfterSeconds, fallen under the ground included, is put
// back on the nearest road behind a short fade: standing still, just above the centre line and
// facing along it towards the middle of the town. A run that has ended (an end-of-run panel, a
// vehicle the sea has stopped and switched off) is left alone.
#include "world/RoadSegment.h"

#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/SchemaFwd.h"
#include "platform/ui/Widgets.h"

#include <vector>

namespace engine {
class GameObject;
}

namespace game {

class OutOfBoundsReturn final : public engine::Behaviour {
public:
    static void Describe(engine::Schema<OutOfBoundsReturn>& s);

    // The playable box in world metres; its floor lies under the ground, so falling through or off
    // the ground is leaving it.
    engine::Vec3 areaMin{-300, -3, -300};
    engine::Vec3 areaMax{240, 100, 300};
    std::vector<RoadSegment> roads;
    float returnAfterSeconds = 2;
    float fadeSeconds = 0.25f;  // each way: to black, and back
    float liftMetres = 0.6f;    // above the road, so the wheels drop onto it
    engine::Ref<engine::Image> fadeImage;  // full-screen; without one the put-back is immediate

    float outSeconds = 0;  // how long the one watched has been out, in scaled time
    int returns = 0;       // put-backs in this run

    void Update() override;
    void OnDisable() override;

    bool Inside(const engine::Vec3& position) const;
    // The point of the roads nearest POSITION in plan, and the way along that road towards the
    // middle of the area (HEADING decides when the road runs across it). False without roads.
    bool NearestRoad(const engine::Vec3& position, const engine::Vec3& heading, engine::Vec3& point,
                     engine::Vec3& along) const;
    // Puts OBJECT (with its trailers) on the nearest road, still, and the cameras following it
    // behind it.
    void PutBack(engine::GameObject& object);

private:
    enum class Phase { Watching, Darkening, Lightening };

    // The vehicle being driven while it can drive, else the walker while on foot, else null.
    engine::GameObject* Watched() const;
    void SetFade(float alpha);

    Phase phase_ = Phase::Watching;
    float fade_ = 0;  // 0 clear .. 1 black
    engine::Ref<engine::GameObject> watched_;  // the one outSeconds counts for, then the one put back
};

}  // namespace game
