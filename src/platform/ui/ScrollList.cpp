/*
 * Builds a vertical list of rows as objects under one content rect and scrolls by sliding that
 * rect. Adding a row, clearing the list and scrolling all end in Arrange, which clamps
 * scrollPosition, shifts the content by it and stacks the rows again. Positions written anywhere
 * else last only until the next Arrange, so a change to entries, or to the heights, needs that
 * call to show.
 */
#include "platform/ui/ScrollList.h"

#include "platform/core/GameObject.h"
#include "platform/core/Schema.h"
#include "platform/core/World.h"
#include "platform/ui/Layout.h"
#include "platform/ui/Widgets.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// Anchored to the top edge of its parent and as wide as it.
RectTransform& TopRow(GameObject& object, float top, float height) {
    // Reuses a RectTransform already on the object, since Arrange comes here again for the same
    // rows each time it runs.
    auto* rt = object.GetComponent<RectTransform>();
    if (!rt) rt = &object.AddComponent<RectTransform>();
    // Anchors running from 0 to 1 across with a sizeDelta width of 0 give the parent's width. With
    // the pivot on the top edge, the offset is that of the row's top, and a negative one moves it
    // down because y points up.
    rt->anchorMin = {0, 1};
    rt->anchorMax = {1, 1};
    rt->pivot = {0.5f, 1};
    rt->anchoredPosition = {0, top};
    rt->sizeDelta = {0, height};
    return *rt;
}

}  // namespace

void ScrollList::Describe(Schema<ScrollList>& s) {
    s.Field("entryHeight", &ScrollList::entryHeight)
        .Field("spacing", &ScrollList::spacing)
        .Field("fontSize", &ScrollList::fontSize)
        .Field("entryColor", &ScrollList::entryColor)
        .Field("textColor", &ScrollList::textColor)
        .Field("scrollStep", &ScrollList::scrollStep)
        .Field("interactable", &ScrollList::interactable)
        .Field("scrollPosition", &ScrollList::scrollPosition)
        .Field("content", &ScrollList::content)
        .Field("entries", &ScrollList::entries)
        .Method("Clear", &ScrollList::Clear)
        .Method("ScrollBy", &ScrollList::ScrollBy);
}

GameObject& ScrollList::AddEntry(const std::string& sprite, const std::string& name, const MethodCall& click) {
    World& world = GetWorld();
    GameObject& entry = world.CreateObject(name.empty() ? "Entry" : name, &Content().GetGameObject().GetTransform());
    TopRow(entry, 0, entryHeight);
    entry.AddComponent<Image>().color = entryColor;
    entry.AddComponent<Button>().onClick.push_back(click);

    // At an entryHeight of 100 the inset is 10 and the icon 80 square, so it spans 10 to 90
    // across.
    const float inset = entryHeight * 0.1f;
    const float iconSize = entryHeight - 2 * inset;
    GameObject& icon = world.CreateObject("Icon", &entry.GetTransform());
    auto& iconRect = icon.AddComponent<RectTransform>();
    iconRect.anchorMin = iconRect.anchorMax = {0, 0.5f};
    iconRect.pivot = {0, 0.5f};
    iconRect.anchoredPosition = {inset, 0};
    iconRect.sizeDelta = {iconSize, iconSize};
    auto& iconImage = icon.AddComponent<Image>();
    iconImage.sprite = sprite;
    iconImage.raycastTarget = false;
    // Without a sprite the icon object stays but is not drawn, and the name keeps its place, so
    // rows with and without icons line up.
    iconImage.enabled = !sprite.empty();

    // The name fills the rest of the row, right of the icon.
    GameObject& label = world.CreateObject("Name", &entry.GetTransform());
    auto& labelRect = label.AddComponent<RectTransform>();
    // With entryHeight 100 and a centred pivot, the label is 110 narrower than the row and its
    // centre sits 45 right of the middle. In a row 400 wide it spans 100 to 390.
    const float left = entryHeight;
    labelRect.anchorMin = {0, 0};
    labelRect.anchorMax = {1, 1};
    labelRect.anchoredPosition = {(left - inset) / 2, 0};
    labelRect.sizeDelta = {-(left + inset), 0};
    auto& text = label.AddComponent<Text>();
    text.text = name;
    text.fontSize = fontSize;
    text.color = textColor;
    text.alignment = TextAnchor::MiddleLeft;
    text.raycastTarget = false;

    // The row goes into the list before Arrange, which counts it in the height and moves it from
    // offset 0 to its place at the end.
    entries.push_back(Ref<GameObject>(entry));
    Arrange();
    return entry;
}

void ScrollList::Clear() {
    for (const Ref<GameObject>& entry : entries) {
        if (GameObject* object = entry.Get()) {
            // Gone from the screen and from hits now, not only once the frame ends.
            object->SetActive(false);
            GetWorld().Destroy(*object);
        }
    }
    // Emptied before Arrange, so the content height comes out as 0 and no row on its way out is
    // placed again.
    entries.clear();
    scrollPosition = 0;
    Arrange();
}

int ScrollList::Count() const {
    return static_cast<int>(std::count_if(entries.begin(), entries.end(), [](const Ref<GameObject>& e) {
        // Entries whose object is gone or waiting to be destroyed are left out, so this can be
        // less than entries.size().
        return e && !e->Dying();
    }));
}

float ScrollList::ContentHeight() const {
    const int n = static_cast<int>(entries.size());
    // Gaps lie between rows only: three rows of 100 with spacing 8 make 316. The empty list is
    // handled apart, or it would come out as minus one gap.
    return n == 0 ? 0 : static_cast<float>(n) * entryHeight + static_cast<float>(n - 1) * spacing;
}

float ScrollList::MaxScroll() const {
    // Content of 316 in a list 200 high can scroll 116. Content shorter than the list gives 0,
    // which keeps the upper bound in Arrange's clamp from falling below the lower one.
    return std::max(0.0f, ContentHeight() - ScreenRect(GetGameObject()).Size().y);
}

void ScrollList::ScrollBy(float pixels) {
    scrollPosition += pixels;
    Arrange();
}

void ScrollList::ScrollWheel(float notches) { ScrollBy(-notches * scrollStep); }

RectTransform& ScrollList::Content() {
    if (RectTransform* existing = content.Get()) return *existing;
    GameObject& holder = GetWorld().CreateObject("Content", &GetTransform());
    RectTransform& rt = holder.AddComponent<RectTransform>();
    // Remembered so that later calls return the same holder. Its rect is left unset here because
    // Arrange writes it.
    content = &rt;
    return rt;
}

void ScrollList::Arrange() {
    // Must come before the clamp, which would let a NaN through since every comparison with it is
    // false.
    if (!std::isfinite(scrollPosition)) scrollPosition = 0;
    scrollPosition = std::clamp(scrollPosition, 0.0f, MaxScroll());
    TopRow(Content().GetGameObject(), scrollPosition, ContentHeight());
    float top = 0;
    for (const Ref<GameObject>& entry : entries) {
        GameObject* object = entry.Get();
        if (!object) continue;
        TopRow(*object, -top, entryHeight);
        // Rows of 100 with spacing 8 get their tops at 0, -108 and -216. An entry whose object is
        // gone is skipped before this step, so the rows after it close up.
        top += entryHeight + spacing;
    }
}

}  // namespace engine

ENGINE_REGISTER(engine::ScrollList)
