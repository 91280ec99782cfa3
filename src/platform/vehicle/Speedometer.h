#pragma once
// On a HUD text: shows how fast the vehicle the player drives goes, in whole km/h, and nothing
// while the player drives none.
#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"
#include "platform/core/SchemaFwd.h"

#include <string>

namespace engine {

class Text;

class Speedometer final : public Behaviour {
public:
    static void Describe(Schema<Speedometer>& s);

    Ref<Text> text;  // none: the Text on its own object
    std::string unit = " km/h";

    void Update() override;

private:
    int shown_ = -1;  // the number on show, -1 for none
};

}  // namespace engine
