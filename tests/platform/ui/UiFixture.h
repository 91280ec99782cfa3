#pragma once
// A headless world with input and the UI's clicks on the scripted queue (emptied first), and
// helpers that build widgets and touch them.
#include "platform/core/Core.h"
#include "platform/input/Input.h"
#include "platform/ui/Ui.h"
#include "support/SceneFixture.h"

#include <string>

namespace engine::test {

// What the widgets' call lists reach in these tests.
class UiTestProbe final : public Behaviour {
public:
    static void Describe(Schema<UiTestProbe>& s);
    int clicks = 0;
    int calls = 0;   // every call, whatever it took
    float lastFloat = -1;
    int lastInt = -1;
    bool lastBool = false;
    std::string lastText;
    Ref<Image> bar;
    void Click() { ++clicks, ++calls; }
    void TakeFloat(float v) { lastFloat = v, ++calls; }
    void TakeInt(int v) { lastInt = v, ++calls; }
    void TakeBool(bool v) { lastBool = v, ++calls; }
    void TakeText(std::string v) { lastText = std::move(v), ++calls; }
    void Throw();
};

struct RectShape {
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 position{0, 0};
    Vec2 size{100, 100};
};

class UiFixture : public SceneFixture {
protected:
    UiFixture() : SceneFixture({.physics = false, .audio = false, .currentInput = false}) { queue.Clear(); }

    InputQueue& queue = engine.Queue();
    Input& input = *engine.GetInput();
    GameObject& probeObject = world.CreateObject("Probe");
    UiTestProbe& probe = probeObject.AddComponent<UiTestProbe>();

    GameObject& MakeCanvas(const std::string& name, int sortingOrder = 0) {
        GameObject& object = world.CreateObject(name);
        object.AddComponent<Canvas>().sortingOrder = sortingOrder;
        return object;
    }
    // An object with a RectTransform under PARENT.
    GameObject& Widget(const std::string& name, GameObject& parent, const RectShape& shape = {}) {
        GameObject& object = world.CreateObject(name, &parent.GetTransform());
        auto& rt = object.AddComponent<RectTransform>();
        rt.anchorMin = shape.anchorMin;
        rt.anchorMax = shape.anchorMax;
        rt.pivot = shape.pivot;
        rt.anchoredPosition = shape.position;
        rt.sizeDelta = shape.size;
        return object;
    }
    // A 100x100 button centred at (X, Y) whose click reaches the probe's METHOD.
    Button& MakeButton(const std::string& name, GameObject& parent, float x, float y,
                       const std::string& method = "Click") {
        GameObject& object = Widget(name, parent, {{0, 0}, {0, 0}, {0.5f, 0.5f}, {x, y}, {100, 100}});
        object.AddComponent<Image>();
        auto& button = object.AddComponent<Button>();
        button.onClick.push_back(Call(method));
        return button;
    }
    MethodCall Call(const std::string& method, MethodArg arg = {}) {
        return MethodCall{Ref<GameObject>(probeObject), "UiTestProbe", method, std::move(arg)};
    }

    void Down(float x, float y, int id = 0) { queue.Push(TouchEvent{id, Vec2(x, y), TouchPhase::Began}); }
    void MoveTo(float x, float y, int id = 0) { queue.Push(TouchEvent{id, Vec2(x, y), TouchPhase::Moved}); }
    void Lift(float x, float y, int id = 0) { queue.Push(TouchEvent{id, Vec2(x, y), TouchPhase::Ended}); }
    // Down, a frame, up, a frame: what a quick tap is to the input package.
    void TapAt(float x, float y) {
        Down(x, y);
        Frame();
        Lift(x, y);
        Frame();
    }
};

}  // namespace engine::test
