/*
 * Picks a face by the current level and narrows the Image's source rectangle to that face's strip.
 * This happens on enabling, so a level change shows at the next one.
 */
#include "ui/CallerPortrait.h"

#include "platform/core/GameObject.h"
#include "platform/core/Schema.h"
#include "platform/ui/Widgets.h"
#include "progress/PrefsManager.h"

namespace game {

void CallerPortrait::Describe(engine::Schema<CallerPortrait>& s) { s.Field("portraits", &CallerPortrait::portraits); }

int CallerPortrait::PortraitFor(int level, int portraits) {
    if (portraits <= 1) return 0;
    const int index = level % portraits;
    // The remainder keeps the level's sign: with 4 faces, level -1 gives -1 and becomes 3.
    return index < 0 ? index + portraits : index;
}

void CallerPortrait::OnEnable() {
    engine::Image* image = GetGameObject().GetComponent<engine::Image>();
    if (!image) return;
    const int count = portraits > 0 ? portraits : 1;
    const int index = PortraitFor(PrefsManager::GetCurrentLevel(), count);
    // Face 1 of 4 spans 0.25 to 0.5 of the width.
    image->sourceMin = {float(index) / float(count), 0.0f};
    image->sourceMax = {float(index + 1) / float(count), 1.0f};
}

}  // namespace game

ENGINE_REGISTER(game::CallerPortrait)
