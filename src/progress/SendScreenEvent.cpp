/*
 * Reports ScreenName through Data whenever the behaviour is enabled; the delayed path schedules
 * SendEvent by the name Describe registers, and reads ScreenName only when it runs.
 */
#include "progress/SendScreenEvent.h"

#include "progress/Data.h"

#include "platform/core/Schema.h"

namespace game {

void SendScreenEvent::Describe(engine::Schema<SendScreenEvent>& s) {
    s.Field("ScreenName", &SendScreenEvent::ScreenName)
        .Field("isWait", &SendScreenEvent::isWait)
        .Method("SendEvent", &SendScreenEvent::SendEvent);
}

void SendScreenEvent::OnEnable() {
    if (isWait) {
        Invoke("SendEvent", kWaitSeconds);
    } else {
        Data::SendScreenName(ScreenName);
    }
}

void SendScreenEvent::SendEvent() { Data::SendScreenName(ScreenName); }

}  // namespace game

ENGINE_REGISTER(game::SendScreenEvent)
