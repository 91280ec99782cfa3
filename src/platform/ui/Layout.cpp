#include "platform/ui/Layout.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/ui/ScrollList.h"
#include "platform/ui/Widgets.h"

#include <algorithm>
#include <type_traits>
#include <typeinfo>

namespace engine {
namespace {

// The widget types are final, so an exact type check stands for dynamic_cast at a fraction of its
// cost; the walk makes several per component every frame.
template <typename T>
T* As(Component* c) {
    static_assert(std::is_final_v<T>);
    return GameObject::As<T>(c);
}

template <typename T>
T* Own(const GameObject& object) {
    for (const auto& component : object.Components()) {
        if (component->Destroyed()) continue;
        if (auto* found = As<T>(component.get())) return found;
    }
    return nullptr;
}

// The rect RT gives inside PARENT, and where its pivot lands.
UiRect Place(const UiRect& parent, const RectTransform& rt, Vec2& pivot) {
    const Vec2 parentSize = parent.Size();
    const Vec2 anchorMin = parent.min + rt.anchorMin * parentSize;
    const Vec2 anchorMax = parent.min + rt.anchorMax * parentSize;
    const Vec2 size = (anchorMax - anchorMin) + rt.sizeDelta;
    pivot = anchorMin + (anchorMax - anchorMin) * rt.pivot + rt.anchoredPosition;
    const Vec2 min = pivot - rt.pivot * size;
    return {min, min + size};
}

Vec2 Centre(const UiRect& r) { return (r.min + r.max) * 0.5f; }

// OBJECT's rect when TOP (an ancestor or OBJECT itself, or null) covers the screen. Recursing up
// the parents rather than collecting them keeps it free of allocations: hold buttons ask every
// frame.
UiRect RectWithin(const GameObject& object, const GameObject* top) {
    if (&object == top) return kReferenceRect;
    const Transform* parent = object.GetTransform().Parent();
    const UiRect outer = parent ? RectWithin(parent->GetGameObject(), top) : kReferenceRect;
    const RectTransform* rt = Own<RectTransform>(object);
    if (!rt) return outer;
    Vec2 pivot;
    return Place(outer, *rt, pivot);
}

bool HasCanvasAbove(const GameObject& object) {
    for (const Transform* t = object.GetTransform().Parent(); t; t = t->Parent()) {
        if (Own<Canvas>(t->GetGameObject())) return true;
    }
    return false;
}

// The root canvases of WORLD in drawing order. The buffer is kept between calls: the walk runs
// every frame and must not allocate once warm. Nothing the walk calls walks again.
const std::vector<Canvas*>& RootCanvases(World& world) {
    static std::vector<Canvas*> roots;
    roots.clear();
    for (Canvas* canvas : Canvas::Live()) {
        if (!canvas->Attached() || canvas->Destroyed()) continue;
        const GameObject& object = canvas->GetGameObject();
        if (&object.GetWorld() != &world || !object.ActiveInHierarchy() || object.Dying()) continue;
        if (HasCanvasAbove(object)) continue;
        roots.push_back(canvas);
    }
    // An insertion sort: stable (ties stay in the order made) and, unlike std::stable_sort, it
    // needs no buffer. There are a handful of canvases.
    for (std::size_t i = 1; i < roots.size(); ++i) {
        Canvas* canvas = roots[i];
        std::size_t j = i;
        for (; j > 0 && roots[j - 1]->sortingOrder > canvas->sortingOrder; --j) roots[j] = roots[j - 1];
        roots[j] = canvas;
    }
    return roots;
}

void Walk(GameObject& object, const UiNode& parent, bool root, UiVisitor& visitor) {
    UiNode node = parent;
    node.object = &object;
    const RectTransform* rt = nullptr;
    const CanvasGroup* group = nullptr;
    bool clips = false;
    for (const auto& component : object.Components()) {
        if (component->Destroyed()) continue;
        Component* c = component.get();
        if (!rt) {
            if (auto* found = As<RectTransform>(c)) {
                rt = found;
                continue;
            }
        }
        if (!group) {
            if (auto* found = As<CanvasGroup>(c)) {
                group = found;
                continue;
            }
        }
        if (!clips && As<ScrollList>(c)) clips = true;
    }
    if (root) {
        node.rect = kReferenceRect;
        node.pivot = Centre(node.rect);
    } else if (rt) {
        node.rect = Place(parent.rect, *rt, node.pivot);
    } else {
        node.pivot = Centre(node.rect);
    }
    if (group) {
        node.alpha *= group->alpha;
        node.interactable = node.interactable && group->interactable;
        node.blocksRaycasts = node.blocksRaycasts && group->blocksRaycasts;
    }
    visitor.Visit(node);
    if (clips) node.clip = node.clip.Intersect(node.rect);
    for (Transform* child : object.GetTransform().Children()) {
        GameObject& next = child->GetGameObject();
        if (next.ActiveInHierarchy() && !next.Dying()) Walk(next, node, false, visitor);
    }
}

// Degrees counter-clockwise of OBJECT's own turn about the screen's normal.
float TurnOf(const GameObject& object) {
    const Quat& q = object.GetTransform().LocalRotation();
    if (q.x == 0 && q.y == 0 && q.z == 0) return 0;
    const float z = EulerAngles(q).z;
    return z > 180 ? z - 360 : z;
}

class DrawListBuilder final : public UiVisitor {
public:
    explicit DrawListBuilder(std::vector<UiDrawItem>& out) : out_(out) {}
    ~DrawListBuilder() override { out_.resize(used_); }

    void Visit(const UiNode& node) override {
        if (!node.rect.Overlaps(node.clip)) return;
        const float turn = TurnOf(*node.object);
        for (const auto& component : node.object->Components()) {
            if (component->Destroyed()) continue;
            if (const auto* image = As<Image>(component.get())) {
                if (!image->enabled) continue;
                const float alpha = image->color.a * node.alpha;
                if (alpha <= 0) continue;
                UiDrawItem& item = Next(node, turn);
                item.kind = UiDrawItem::Kind::Rect;
                item.color = image->color;
                item.color.a = alpha;
                item.sprite = image->sprite;
                item.fillMethod = image->fillMethod;
                item.fillAmount = image->FillAmount();
                item.sourceMin = image->sourceMin;
                item.sourceMax = image->sourceMax;
            } else if (const auto* text = As<Text>(component.get())) {
                if (!text->enabled || text->text.empty()) continue;
                const float alpha = text->color.a * node.alpha;
                if (alpha <= 0) continue;
                // The outline is the text itself drawn behind, shifted to the eight points round
                // it: the renderer needs nothing more, and it scales with the text.
                const float outlineAlpha = text->outlineColor.a * node.alpha;
                if (outlineAlpha > 0 && text->outlineWidth > 0) {
                    for (int dy = -1; dy <= 1; ++dy) {
                        for (int dx = -1; dx <= 1; ++dx) {
                            if (dx == 0 && dy == 0) continue;
                            AddText(node, turn, *text, text->outlineColor, outlineAlpha,
                                    Vec2(float(dx), float(dy)) * text->outlineWidth);
                        }
                    }
                }
                AddText(node, turn, *text, text->color, alpha, {0, 0});
            }
        }
    }

private:
    void AddText(const UiNode& node, float turn, const Text& text, const Color& color, float alpha, const Vec2& shift) {
        UiDrawItem& item = Next(node, turn);
        item.kind = UiDrawItem::Kind::Text;
        item.rect.min += shift;
        item.rect.max += shift;
        item.color = color;
        item.color.a = alpha;
        item.text = text.text;
        item.font = text.font;
        item.fontSize = text.fontSize;
        item.alignment = text.alignment;
        item.wordWrap = text.wordWrap;
    }

    // The next item, reset to what every kind shares; an item kept from the last frame keeps its
    // strings' storage.
    UiDrawItem& Next(const UiNode& node, float turn) {
        if (used_ == out_.size()) out_.emplace_back();
        UiDrawItem& item = out_[used_++];
        item.rect = node.rect;
        item.clip = node.clip;
        item.rotation = turn;
        item.pivot = node.pivot;
        item.sprite.clear();
        item.fillMethod = FillMethod::None;
        item.fillAmount = 1;
        item.sourceMin = {0, 0};
        item.sourceMax = {1, 1};
        item.text.clear();
        item.font = {};
        return item;
    }

    std::vector<UiDrawItem>& out_;
    std::size_t used_ = 0;
};

class Raycaster final : public UiVisitor {
public:
    explicit Raycaster(Vec2 point) : point_(point) {}
    UiHit hit;

    void Visit(const UiNode& node) override {
        if (!node.blocksRaycasts || !node.rect.Contains(point_) || !node.clip.Contains(point_)) return;
        for (const auto& component : node.object->Components()) {
            if (component->Destroyed()) continue;
            bool target = false;
            if (const auto* image = As<Image>(component.get())) {
                target = image->enabled && image->raycastTarget;
            } else if (const auto* text = As<Text>(component.get())) {
                target = text->enabled && text->raycastTarget;
            }
            if (target) {
                // Drawing order is back to front: the last one met is in front.
                hit = {node.object, node.interactable};
                return;
            }
        }
    }

private:
    Vec2 point_;
};

}  // namespace

UiRect ScreenRect(const GameObject& object) {
    // The topmost canvas above (or on) OBJECT covers the screen; without one the topmost ancestor
    // is laid out on the screen.
    const GameObject* top = nullptr;
    for (const Transform* t = &object.GetTransform(); t; t = t->Parent()) {
        if (Own<Canvas>(t->GetGameObject())) top = &t->GetGameObject();
    }
    return RectWithin(object, top);
}

void VisitUi(World& world, UiVisitor& visitor) {
    for (Canvas* canvas : RootCanvases(world)) {
        UiNode top;
        top.canvas = canvas;
        Walk(canvas->GetGameObject(), top, true, visitor);
    }
}

void BuildUiDrawList(World& world, std::vector<UiDrawItem>& out) {
    DrawListBuilder builder(out);
    VisitUi(world, builder);
}

std::vector<UiDrawItem> BuildUiDrawList(World& world) {
    std::vector<UiDrawItem> out;
    BuildUiDrawList(world, out);
    return out;
}

UiHit RaycastUi(World& world, Vec2 point) {
    Raycaster raycaster(point);
    VisitUi(world, raycaster);
    return raycaster.hit;
}

bool IsPointerOverUi(World& world, Vec2 point) { return static_cast<bool>(RaycastUi(world, point)); }

float EstimateTextWidth(std::string_view text, int fontSize) {
    std::size_t characters = 0;
    for (const char c : text) {
        // UTF-8: count every byte that is not a continuation byte.
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++characters;
    }
    return 0.55f * static_cast<float>(fontSize) * static_cast<float>(characters);
}

RectTransform& AddStretchedRect(GameObject& object) {
    auto& rect = object.AddComponent<RectTransform>();
    rect.anchorMin = {0, 0};
    rect.anchorMax = {1, 1};
    rect.sizeDelta = {0, 0};
    return rect;
}

}  // namespace engine
