#pragma once
// The UI's layout: where every object under a canvas sits on the 1280x720 reference screen (origin
// bottom-left, y up), the draw list the renderer reads, and what a point on the screen hits.
//
// Rules it keeps:
//  - a root canvas (one with no canvas above it) covers the whole reference screen, whatever its
//    own RectTransform says; an object without a RectTransform takes its parent's rect;
//  - a RectTransform's anchors span anchorMin..anchorMax of the parent rect; its size is that span
//    plus sizeDelta; its pivot sits at the anchor reference point (the pivot's spot inside the
//    anchors' span) plus anchoredPosition. Scale and rotation of the transform do not move rects;
//  - drawing and hit order: root canvases by sortingOrder (ties: the one made first is behind),
//    then each tree parent first and siblings in child order, so later siblings are in front and
//    children in front of their parent;
//  - only objects active in the hierarchy take part; enabled Images and Texts are drawn, with
//    their colour alpha multiplied by every CanvasGroup on the way down (the object's own too);
//    items that come out fully transparent, empty texts and items wholly outside their clip rect
//    are left out;
//  - a ScrollList clips what is inside it to its own rect, for drawing and for hits;
//  - a hit takes the frontmost enabled raycast-target Image or Text under the point; a CanvasGroup
//    with blocksRaycasts false lets its whole subtree be passed through.
// Nothing here needs a window. The walk allocates nothing once its buffers have grown (the draw
// list overload that takes a vector reuses it), so it can run every frame.
#include "platform/core/Math.h"
#include "platform/ui/UiDraw.h"

#include <string_view>
#include <vector>

namespace engine {

class Canvas;
class RectTransform;
class GameObject;
class World;

// OBJECT's rect in reference pixels, from its RectTransform and its parents'. An object under no
// canvas is laid out as if its topmost ancestor were a root canvas's child.
UiRect ScreenRect(const GameObject& object);

std::vector<UiDrawItem> BuildUiDrawList(World& world);
// The same, into OUT, reusing its storage (and the strings of the items it already holds).
void BuildUiDrawList(World& world, std::vector<UiDrawItem>& out);

// One object met by the layout walk.
struct UiNode {
    GameObject* object = nullptr;
    UiRect rect;
    UiRect clip = kReferenceRect;
    Vec2 pivot{0, 0};        // the pivot point, reference pixels
    float alpha = 1;         // every CanvasGroup from the root canvas down, this object's included
    bool interactable = true;    // no CanvasGroup on the way down says otherwise
    bool blocksRaycasts = true;  // likewise
    const Canvas* canvas = nullptr;  // the root canvas it is under
};

class UiVisitor {
public:
    virtual ~UiVisitor() = default;
    virtual void Visit(const UiNode& node) = 0;
};
// Calls VISITOR for every object active in the hierarchy under WORLD's root canvases, in drawing
// order (back to front).
void VisitUi(World& world, UiVisitor& visitor);

struct UiHit {
    GameObject* object = nullptr;  // the frontmost raycast target under the point, or null
    bool interactable = true;      // its CanvasGroups allow interaction
    explicit operator bool() const { return object != nullptr; }
};
UiHit RaycastUi(World& world, Vec2 point);

// Whether POINT (reference pixels) is on the UI, so game code that reads touches for itself (an
// orbit camera, a paint brush) can leave those to the UI.
bool IsPointerOverUi(World& world, Vec2 point);

// A deterministic width for TEXT at FONTSIZE without a font (0.55 of the size per character), for
// sizing things around text headless; the renderer measures real glyphs.
float EstimateTextWidth(std::string_view text, int fontSize);

// Gives OBJECT a rect that covers its parent's exactly, for widgets made in code.
RectTransform& AddStretchedRect(GameObject& object);

}  // namespace engine
