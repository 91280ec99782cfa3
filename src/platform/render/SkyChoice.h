#pragma once
// The look of one run of a level: which sky (its gradient, the sun's colour, direction and
// strength, the ambient and how soon the haze begins) and which ground palette (the colours of the
// grass, ground and paving materials). Both are picked when the level starts, from the world's
// source of chance (World::Chance, a fixed seed in tests and scripts), unless the player fixed
// them: the stored strings "Sky" and "Ground" name a sky or a palette of this component's lists
// ("" or "random": a fresh pick each run; a name it does not know is told once in the log and
// picked at random).
//  - the sky goes to every camera of the world, inactive ones too, and to `sun` (or the first
//    Light); a camera made later in the level takes it when it wakes (Camera::Awake asks Dress),
//    so no frame walks the world looking for new cameras;
//  - a palette writes its colours into the shared materials it lists; when the component goes
//    they get back the colours content gave them, so the menu and the garage look as they did.
#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/SchemaFwd.h"
#include "platform/assets/Assets.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Camera;
class Light;
class Random;
class Store;

struct SkyLook {
    std::string name;
    Color skyTop{0.45f, 0.68f, 0.92f, 1};
    Color skyHorizon{0.82f, 0.9f, 0.97f, 1};
    Color sunColor{1, 0.97f, 0.9f, 1};
    float sunIntensity = 1;
    Vec3 sunAngles{50, 40, 0};  // Euler degrees of the sun's object: it shines along its +Z
    Color ambient{0.42f, 0.45f, 0.5f, 1};
    float fogStart = 0.35f;     // share of the view's reach where the haze begins

    static void Describe(Schema<SkyLook>& s);
};

struct PaletteColor {
    Ref<Material> material;
    Color color{1, 1, 1, 1};

    static void Describe(Schema<PaletteColor>& s);
};

struct GroundPalette {
    std::string name;
    std::vector<PaletteColor> colors;

    static void Describe(Schema<GroundPalette>& s);
};

class SkyChoice final : public Behaviour {
public:
    static void Describe(Schema<SkyChoice>& s);

    std::vector<SkyLook> skies;
    std::vector<GroundPalette> grounds;
    Ref<Light> sun;

    SkyChoice() = default;
    SkyChoice(const SkyChoice&) = default;
    ~SkyChoice() override;

    void Start() override;
    void OnDestroy() override;

    // Gives CAMERA the sky of the choice running in its world, if one has chosen.
    static void Dress(Camera& camera);

    // -1 until Start has chosen (or when the list is empty).
    int SkyIndex() const { return sky_; }
    int GroundIndex() const { return ground_; }

    // Which of NAMES to use: the one STORED names, else a pick from DRAW (one number of the
    // world's chance, shared by the sky and the ground so that both cost one draw); -1 for no names.
    // An unknown stored name is reported through UNKNOWN.
    static int Pick(const std::vector<std::string>& names, std::string_view stored, std::uint32_t draw, bool& unknown);

private:
    void Apply();

    int sky_ = -1;
    int ground_ = -1;
    std::vector<Material*> painted_;
};

}  // namespace engine
