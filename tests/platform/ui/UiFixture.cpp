/*
 * Describes the UI tests' probe to the engine's type registry, so that a widget's call list can
 * reach its methods by name. The strings given here have to match those the tests put in their
 * MethodCalls.
 */
#include "UiFixture.h"

#include "platform/core/Schema.h"

#include <stdexcept>

namespace engine::test {

void UiTestProbe::Describe(Schema<UiTestProbe>& s) {
    s.Field("clicks", &UiTestProbe::clicks)
        .Field("calls", &UiTestProbe::calls)
        .Field("lastFloat", &UiTestProbe::lastFloat)
        .Field("lastInt", &UiTestProbe::lastInt)
        .Field("lastBool", &UiTestProbe::lastBool)
        .Field("lastText", &UiTestProbe::lastText)
        .Field("bar", &UiTestProbe::bar)
        .Method("Click", &UiTestProbe::Click)
        .Method("TakeFloat", &UiTestProbe::TakeFloat)
        .Method("TakeInt", &UiTestProbe::TakeInt)
        .Method("TakeBool", &UiTestProbe::TakeBool)
        .Method("TakeText", &UiTestProbe::TakeText)
        .Method("Throw", &UiTestProbe::Throw);
}

// The click test looks for this text in the log.
void UiTestProbe::Throw() { throw std::runtime_error("the handler broke"); }

}  // namespace engine::test

ENGINE_REGISTER(engine::test::UiTestProbe)
