#pragma once
// A connectivity checker of the first scene: asks whether the internet answers a ping quickly.
// The first one that wakes is _instance.
#include "progress/InternetChecker.h"

#include "platform/core/SchemaFwd.h"

namespace game {

class CheckInternetPing_Vq final : public InternetChecker {
public:
    static void Describe(engine::Schema<CheckInternetPing_Vq>& s);

    static inline CheckInternetPing_Vq* _instance = nullptr;

    void Awake() override;
    void OnDestroy() override;
};

}  // namespace game
