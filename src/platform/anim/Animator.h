#pragma once
// An animation controller reduced to what game code talks to: named parameters (ints, floats,
// bools and triggers) that the game sets and that content-authored states read. A parameter that
// was never set reads as 0 / false, as a controller whose parameter list lacks it would give.
// Playback of authored clips hangs off these parameters; the parameters themselves are the
// contract, so scripts and tests read them through `Get*`.
#include "platform/core/Behaviour.h"

#include <map>
#include <string>
#include <string_view>

namespace engine {

template <typename T>
class Schema;

class Animator final : public Behaviour {
public:
    static void Describe(Schema<Animator>& s);

    void SetInteger(std::string_view name, int value) { ints_[std::string(name)] = value; }
    void SetFloat(std::string_view name, float value) { floats_[std::string(name)] = value; }
    void SetBool(std::string_view name, bool value) { bools_[std::string(name)] = value; }
    // A trigger stays set until something consumes it with ResetTrigger.
    void SetTrigger(std::string_view name) { bools_[std::string(name)] = true; }
    void ResetTrigger(std::string_view name) { bools_[std::string(name)] = false; }

    int GetInteger(std::string_view name) const;
    float GetFloat(std::string_view name) const;
    bool GetBool(std::string_view name) const;

private:
    std::map<std::string, int, std::less<>> ints_;
    std::map<std::string, float, std::less<>> floats_;
    std::map<std::string, bool, std::less<>> bools_;
};

}  // namespace engine
