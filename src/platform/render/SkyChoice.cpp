/*
 * Picks one sky and one ground palette as a level starts and puts them on the world's cameras,
 * light and materials. Start settles both indices through Pick, paints the palette and ends in
 * Apply, which enters the choice in a list shared by all worlds and dresses the cameras already
 * present. Dress reads that list to serve a single camera later, so a mutex guards it. OnDestroy
 * leaves the list and undoes the painting.
 */
#include "platform/render/SkyChoice.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Schema.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/render/Render.h"
#include "platform/store/Store.h"

#include <algorithm>
#include <mutex>
#include <vector>

namespace engine {

void SkyLook::Describe(Schema<SkyLook>& s) {
    s.Field("name", &SkyLook::name)
        .Field("skyTop", &SkyLook::skyTop)
        .Field("skyHorizon", &SkyLook::skyHorizon)
        .Field("sunColor", &SkyLook::sunColor)
        .Field("sunIntensity", &SkyLook::sunIntensity)
        .Field("sunAngles", &SkyLook::sunAngles)
        .Field("ambient", &SkyLook::ambient)
        .Field("fogStart", &SkyLook::fogStart);
}

void PaletteColor::Describe(Schema<PaletteColor>& s) {
    s.Field("material", &PaletteColor::material).Field("color", &PaletteColor::color);
}

void GroundPalette::Describe(Schema<GroundPalette>& s) {
    s.Field("name", &GroundPalette::name).Field("colors", &GroundPalette::colors);
}

void SkyChoice::Describe(Schema<SkyChoice>& s) {
    s.Field("skies", &SkyChoice::skies).Field("grounds", &SkyChoice::grounds).Field("sun", &SkyChoice::sun);
}

// Clears unknown first, so one flag can serve several calls in turn. A stored name that matches
// wins over the draw, and the first match counts if names repeat. Otherwise the draw is wrapped to
// the list: with three names, a draw of 7 gives index 1.
int SkyChoice::Pick(const std::vector<std::string>& names, std::string_view stored, std::uint32_t draw, bool& unknown) {
    unknown = false;
    if (names.empty()) return -1;
    if (!stored.empty() && stored != "random") {
        const auto found = std::find(names.begin(), names.end(), stored);
        if (found != names.end()) return int(found - names.begin());
        unknown = true;
    }
    return int(draw % names.size());
}

namespace {

// Keeps the order of the looks, so an index Pick returns for the names is also an index into the
// looks.
template <typename T>
std::vector<std::string> NamesOf(const std::vector<T>& looks) {
    std::vector<std::string> names;
    for (const T& look : looks) names.push_back(look.name);
    return names;
}

}  // namespace

// Without a store both names read as empty, which leaves both picks to chance.
void SkyChoice::Start() {
    const Store* store = Store::Current();
    const std::string storedSky = store ? store->GetString("Sky") : "";
    const std::string storedGround = store ? store->GetString("Ground") : "";
    // One draw for both, taken only when something is left to chance, so a run with both fixed
    // leaves the world's sequence to the rest of the level as it was.
    const bool drawn = storedSky.empty() || storedSky == "random" || storedGround.empty() || storedGround == "random";
    const std::uint32_t draw = drawn ? GetWorld().Chance().Next() : 0;
    bool unknown = false;
    sky_ = Pick(NamesOf(skies), storedSky, draw, unknown);
    if (unknown) Log::Warning("[render] stored Sky \"", storedSky, "\" is none of this level's skies: one is picked at random");
    // Dividing takes out the part of the draw the sky has used, so the ground does not simply
    // follow the sky. With 3 skies and 2 grounds, a draw of 17 gives sky 17 % 3 = 2, then 17 / 3 =
    // 5 and ground 5 % 2 = 1. An empty sky list would divide by zero, so the draw then passes on
    // whole.
    const std::uint32_t groundDraw = skies.empty() ? draw : draw / std::uint32_t(skies.size());
    ground_ = Pick(NamesOf(grounds), storedGround, groundDraw, unknown);
    if (unknown) {
        Log::Warning("[render] stored Ground \"", storedGround, "\" is none of this level's ground palettes: one is picked at random");
    }
    if (ground_ >= 0) {
        for (const PaletteColor& paint : grounds[std::size_t(ground_)].colors) {
            if (!paint.material) continue;
            paint.material->SetColor("_Color", paint.color);
            // Plain pointers, kept for OnDestroy: the materials have to exist until then.
            painted_.push_back(paint.material.Get());
        }
    }
    Log::Info("[render] sky \"", sky_ >= 0 ? skies[std::size_t(sky_)].name : "", "\", ground \"",
              ground_ >= 0 ? grounds[std::size_t(ground_)].name : "", "\"");
    Apply();
}

namespace {

// The choices that have chosen, one a world at most in play; a camera waking asks for its world's.
std::mutex chosenMutex;
std::vector<SkyChoice*> chosen;

// A camera takes only the gradient and the haze; the sun's values and the ambient go to the light
// in Apply.
void Look(Camera& camera, const SkyLook& look) {
    camera.skyTop = look.skyTop;
    camera.skyHorizon = look.skyHorizon;
    camera.fogStart = look.fogStart;
}

// Does nothing for a choice that is not listed, so OnDestroy and the destructor can both call it.
void Forget(const SkyChoice* choice) {
    const std::lock_guard lock(chosenMutex);
    chosen.erase(std::remove(chosen.begin(), chosen.end(), choice), chosen.end());
}

}  // namespace

// A choice goes from the list however it goes: destroyed in play, or with its world.
SkyChoice::~SkyChoice() { Forget(this); }

void SkyChoice::Dress(Camera& camera) {
    if (!camera.Attached()) return;
    // Held until the look is copied: the destructor's Forget waits for the same mutex, so the
    // choice and its skies cannot go while they are read here.
    const std::lock_guard lock(chosenMutex);
    for (SkyChoice* choice : chosen) {
        if (&choice->GetWorld() != &camera.GetWorld() || choice->sky_ < 0) continue;
        Look(camera, choice->skies[std::size_t(choice->sky_)]);
        return;
    }
}

void SkyChoice::Apply() {
    // With no sky the choice is never listed, and cameras and light keep their own values; a
    // palette has already been painted by Start.
    if (sky_ < 0) return;
    {
        // The lock ends with this block, before the world is walked: Dress takes the same mutex,
        // and a thread must not lock it twice.
        const std::lock_guard lock(chosenMutex);
        if (std::find(chosen.begin(), chosen.end(), this) == chosen.end()) chosen.push_back(this);
    }
    const SkyLook& look = skies[std::size_t(sky_)];
    for (Camera* camera : GetWorld().FindObjectsOfType<Camera>(true)) Look(*camera, look);
    Light* light = sun ? sun.Get() : GetWorld().FindObjectOfType<Light>();
    if (!light) return;
    light->color = look.sunColor;
    light->intensity = look.sunIntensity;
    light->ambient = look.ambient;
    light->GetTransform().SetEulerAngles(look.sunAngles);
}

void SkyChoice::OnDestroy() {
    Forget(this);
    // Start saves no old colours; they are read back from each material's as-loaded copy.
    for (Material* material : painted_) material->SetColor("_Color", material->CopyAsLoaded()->GetColor("_Color"));
    painted_.clear();
}

}  // namespace engine

ENGINE_REGISTER(engine::SkyChoice)
