#pragma once
// The game-wide event hub: the reward type of the next rewarded video, and the game's reports to
// the analytics services. Its operations are static, so any behaviour reports without finding it;
// one Data behaviour lives on an object that survives scene loads.
//
// Parameter names are the analytics services' own and are written exactly as they stand, spaces
// included: "Mode  1" (two spaces) for a completed level, "Mode 1" (one) for a failed one.
#include "platform/core/Behaviour.h"
#include "platform/core/SchemaFwd.h"

#include <string>
#include <string_view>

namespace game {

class Data final : public engine::Behaviour {
public:
    static void Describe(engine::Schema<Data>& s);

    // Set by whoever asks for a rewarded video, read when it has been watched; kept for the run.
    static int AdType;

    // The first hub awake; the grants find their receivers in its world.
    static inline Data* instance = nullptr;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // The reward of the video just watched, by AdType; main thread.
    static void RewardedAdWatched();

    static void SendScreenName(std::string_view currentScene);
    static void SendImpressionName(std::string_view Name);
    static void SendButtonName(std::string_view ButtonName);
    static void SendOpenWordEvent(std::string_view name, std::string_view time, int points);
    static void SendCompleteEvent(int mode, int Level);
    static void SendFailEvent(int mode, int Level, std::string_view resson);
    // A guarded step of the level driver failed at PLACENAME with the failure's text NAME.
    static void SendExcaptionName(std::string_view PlaceName, std::string_view Name);
};

}  // namespace game
