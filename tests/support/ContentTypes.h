#pragma once
// Component types with a field of every kind the content loader reads, for the tests and the
// fuzzer that load content files: one set, so that a file means the same to each of them. They
// are registered once, by ContentTypes.cpp, which every binary using them compiles in.
#include "platform/core/Core.h"
#include "platform/core/Schema.h"
#include "platform/assets/Assets.h"

#include <algorithm>
#include <string>
#include <vector>

namespace engine::test {

ENGINE_ENUM(ContentTestKind, Park = 0, Wash, Repair, Paint = 10)

struct ContentTestStep {
    std::string text;
    ContentTestKind kind = ContentTestKind::Park;
    Ref<Transform> marker;
    std::vector<int> counts;
    static void Describe(Schema<ContentTestStep>& s) {
        s.Field("text", &ContentTestStep::text)
            .Field("kind", &ContentTestStep::kind)
            .Field("marker", &ContentTestStep::marker)
            .Field("counts", &ContentTestStep::counts);
    }
};

class ContentTestPart : public Behaviour {
public:
    int n = 0;
    static void Describe(Schema<ContentTestPart>& s) { s.Field("n", &ContentTestPart::n); }
};

// A component that is not a behaviour: it has no enabled flag.
class ContentTestPlain : public Component {
public:
    float weight = 1;
    static void Describe(Schema<ContentTestPlain>& s) { s.Field("weight", &ContentTestPlain::weight); }
};

class ContentTestHolder : public Behaviour {
public:
    // Where every holder notes its wake-up, when a test listens (a Journal's entries).
    static inline std::vector<std::string>* wakes = nullptr;
    // The fuzzer runs what content set up on a scene load: the click list with whatever it names.
    static inline bool clicksOnStart = false;

    bool flag = false;
    int count = 0;
    float ratio = 0;
    std::string label;
    Vec2 offset{0, 0};
    Vec3 at{0, 0, 0};
    Quat turn = glm::identity<Quat>();
    Color tint;
    ContentTestKind kind = ContentTestKind::Park;
    Ref<GameObject> object;
    Ref<GameObject> inside;
    Ref<GameObject> outside;
    Ref<Transform> marker;
    Ref<ContentTestPart> part;
    Ref<ContentTestHolder> leader;
    Ref<Material> paint;
    Ref<Mesh> shape;
    Ref<Font> font;
    Ref<AudioClip> sound;
    std::vector<Ref<Transform>> markers;
    std::vector<ContentTestStep> steps;
    std::vector<std::vector<float>> grid;
    std::vector<MethodCall> onClick;
    int clicks = 0;
    std::vector<std::string> said;

    void Click() { ++clicks; }
    void Add(int n) { count += n; }
    void Scale(float f) { ratio *= f; }
    void Say(std::string text) { said.push_back(std::move(text)); }
    void Say(std::string text, int times) { said.insert(said.end(), static_cast<std::size_t>(std::max(times, 0)), text); }
    void Toggle(bool on) { flag = on; }
    void Pick(GameObject* o) { object = o; }
    void Pick(GameObject* o, float r) {
        object = o;
        ratio = r;
    }

    static void Describe(Schema<ContentTestHolder>& s) {
        s.Field("flag", &ContentTestHolder::flag)
            .Field("count", &ContentTestHolder::count)
            .Field("ratio", &ContentTestHolder::ratio)
            .Field("label", &ContentTestHolder::label)
            .Field("offset", &ContentTestHolder::offset)
            .Field("at", &ContentTestHolder::at)
            .Field("turn", &ContentTestHolder::turn)
            .Field("tint", &ContentTestHolder::tint)
            .Field("kind", &ContentTestHolder::kind)
            .Field("object", &ContentTestHolder::object)
            .Field("inside", &ContentTestHolder::inside)
            .Field("outside", &ContentTestHolder::outside)
            .Field("marker", &ContentTestHolder::marker)
            .Field("part", &ContentTestHolder::part)
            .Field("leader", &ContentTestHolder::leader)
            .Field("paint", &ContentTestHolder::paint)
            .Field("shape", &ContentTestHolder::shape)
            .Field("font", &ContentTestHolder::font)
            .Field("sound", &ContentTestHolder::sound)
            .Field("markers", &ContentTestHolder::markers)
            .Field("steps", &ContentTestHolder::steps)
            .Field("grid", &ContentTestHolder::grid)
            .Field("onClick", &ContentTestHolder::onClick)
            .Method("Click", &ContentTestHolder::Click)
            .Method("Add", &ContentTestHolder::Add)
            .Method("Scale", &ContentTestHolder::Scale)
            .Method("Say", static_cast<void (ContentTestHolder::*)(std::string)>(&ContentTestHolder::Say))
            .Method("Say", static_cast<void (ContentTestHolder::*)(std::string, int)>(&ContentTestHolder::Say))
            .Method("Toggle", &ContentTestHolder::Toggle)
            .Method("Pick", static_cast<void (ContentTestHolder::*)(GameObject*)>(&ContentTestHolder::Pick))
            .Method("Pick", static_cast<void (ContentTestHolder::*)(GameObject*, float)>(&ContentTestHolder::Pick));
    }
    // What a scene's objects see when they wake: the whole file built and every field set.
    void Awake() override {
        if (!wakes) return;
        wakes->push_back(GetGameObject().Name() + " wakes; inside " + (inside ? inside->Name() : std::string("none")) +
                         ", part " + (part ? part->GetGameObject().Name() : std::string("none")));
    }
    void Start() override {
        if (clicksOnStart) InvokeAll(onClick);
    }
};

}  // namespace engine::test
