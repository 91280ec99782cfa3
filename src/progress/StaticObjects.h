#pragma once
// Strings the whole game shares (tags, shader property names, label texts) and the waits that
// routines of several behaviours yield. The waits are plain values: yielding the same one from
// many routines is what they are for.
#include "platform/core/Routine.h"

#include <string_view>

namespace game {

struct StaticObjects {
    static constexpr std::string_view Player = "Player";
    static constexpr std::string_view Vehicle = "Vehicle";
    static constexpr std::string_view ParkingPoint = "ParkingPoint";
    static constexpr std::string_view Coin = "coin";
    static constexpr std::string_view Gift = "Gift";
    static constexpr std::string_view Dirt = "Dirt";
    static constexpr std::string_view _Color = "_Color";
    static constexpr std::string_view _MainTex = "_MainTex";
    static constexpr std::string_view EndPoint = "EndPoint";
    static constexpr std::string_view Checkpoint = "Checkpoint";
    static constexpr std::string_view nextRefillText = "Next Refill In  ";
    static constexpr std::string_view colonText = " : ";
    static constexpr std::string_view percentage = " %";

    static constexpr engine::WaitSeconds waitOneSecond{1.0f};
    static constexpr engine::WaitSeconds waitHalfSecond{0.5f};
    static constexpr engine::WaitSeconds wait_01Seconds{0.01f};
    static constexpr engine::WaitEndOfFrame waitFrame{};
    static constexpr engine::WaitFixedStep waitFixedUpdate{};
};

}  // namespace game
