#pragma once
// A scrolling list of entries (an icon, a name and a click action each), laid out top to bottom
// inside the list's rect, which clips them. Dragging along the list or turning the scroll wheel
// over it scrolls; a drag that begins on an entry scrolls instead of clicking once it has moved
// past UiInput's drag threshold. The entries are objects made under the list's content object, so
// scenario scripts reach them as `ScrollList.entries[1]` and tap them like any button.
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/MethodCall.h"
#include "platform/core/Object.h"
#include "platform/core/SchemaFwd.h"

#include <string>
#include <vector>

namespace engine {

class GameObject;
class RectTransform;

class ScrollList final : public Component {
public:
    static void Describe(Schema<ScrollList>& s);
    float entryHeight = 100;  // reference pixels
    float spacing = 8;
    int fontSize = 32;
    Color entryColor{1, 1, 1, 0.9f};
    Color textColor{0.1f, 0.1f, 0.1f, 1};
    float scrollStep = 60;  // pixels one notch of the scroll wheel moves
    bool interactable = true;
    // How far the entries are scrolled up past the list's top edge, 0..MaxScroll().
    float scrollPosition = 0;
    // What holds the entries; made under the list with the first entry when content names none.
    Ref<RectTransform> content;
    std::vector<Ref<GameObject>> entries;

    // A new last entry: SPRITE (none when empty) beside NAME; clicking it makes CLICK.
    GameObject& AddEntry(const std::string& sprite, const std::string& name, const MethodCall& click);
    // Removes every entry at once (they are destroyed at the end of the frame) and scrolls back up.
    void Clear();
    int Count() const;

    // Positive PIXELS show later entries; the position stays within 0..MaxScroll().
    void ScrollBy(float pixels);
    // Wheel notches: positive (turned away from the user) shows earlier entries.
    void ScrollWheel(float notches);
    float MaxScroll() const;
    float ContentHeight() const;

private:
    RectTransform& Content();
    void Arrange();
};

}  // namespace engine
