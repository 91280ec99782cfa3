/*
 * Turns each pointer hook into a run of its wired call list through one gate, keeping no record of
 * which pointer is down or what came before.
 */
#include "platform/ui/PointerEvents.h"

#include "platform/core/Schema.h"

namespace engine {

void PointerEvents::Describe(Schema<PointerEvents>& s) {
    s.Field("interactable", &PointerEvents::interactable)
        .Field("onPointerDown", &PointerEvents::onPointerDown)
        .Field("onPointerUp", &PointerEvents::onPointerUp)
        .Field("onBeginDrag", &PointerEvents::onBeginDrag)
        .Field("onDrag", &PointerEvents::onDrag)
        .Field("onEndDrag", &PointerEvents::onEndDrag);
}

// Runs() is asked afresh for each event, so a component disabled between press and release runs
// its down list but not its up list.
void PointerEvents::Run(const std::vector<MethodCall>& list) const {
    if (Runs()) InvokeAll(list);
}

void PointerEvents::PointerDown() { Run(onPointerDown); }
void PointerEvents::PointerUp() { Run(onPointerUp); }
void PointerEvents::BeginDrag() { Run(onBeginDrag); }
void PointerEvents::Drag() { Run(onDrag); }
void PointerEvents::EndDrag() { Run(onEndDrag); }

}  // namespace engine

ENGINE_REGISTER(engine::PointerEvents)
