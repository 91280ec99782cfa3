#pragma once
// The coin store: coin packs paid for by watching rewarded videos. Each offer needs a number of
// videos, counts those watched in the saved progress ("GetWatchVideo1" for the first offer, and so
// on), pays its coins when the count is reached and starts again from 0.
#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"
#include "platform/core/SchemaFwd.h"

#include <string>
#include <vector>

namespace engine {
class Text;
}  // namespace engine

namespace game {

class StoreScript final : public engine::Behaviour {
public:
    static void Describe(engine::Schema<StoreScript>& s);

    static inline StoreScript* instance = nullptr;

    // One entry per offer, offer 0 first.
    std::vector<int> numberOfvideo;  // videos needed
    std::vector<int> reward;         // coins paid
    std::vector<engine::Ref<engine::Text>> watchvideoCount;  // "2 / 5"
    std::vector<engine::Ref<engine::Text>> rewardText;
    engine::Ref<engine::Text> money;
    engine::Ref<engine::Text> cashtext;
    int CurrentVideoNo = 0;  // the offer whose video is playing
    int nextvideoNo = 0;

    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void ShowRewardedAd(int no);
    // One more watched video for the offer CurrentVideoNo.
    void WatchStatus();

    // The stored counter of offer OFFER (0-based): "GetWatchVideo" and OFFER + 1.
    static std::string CounterKey(int offer);
    static constexpr const char* kSeparator = " / ";

private:
    static std::string Progress(int count, int needed);
};

}  // namespace game
