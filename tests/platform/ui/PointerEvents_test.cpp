// A widget's pointer events as UiInput feeds them: down and up of the pointer that pressed it, the
// drag past the threshold, one pointer at a time, and the widgets around it.
#include "platform/ui/PointerEvents.h"

#include "UiFixture.h"
#include "platform/core/Schema.h"

#include <gmock/gmock.h>

#include <string>
#include <vector>

namespace engine {

// Notes the events by name, in order.
class PointerJournal final : public Behaviour {
public:
    static void Describe(Schema<PointerJournal>& s) { s.Method("Note", &PointerJournal::Note); }
    std::vector<std::string> notes;
    void Note(std::string what) { notes.push_back(std::move(what)); }
};

namespace {

using testing::ElementsAre;
using testing::IsEmpty;

constexpr TouchPhase kDown = TouchPhase::Began;
constexpr TouchPhase kMove = TouchPhase::Moved;
constexpr TouchPhase kUp = TouchPhase::Ended;

class PointerEventsTest : public test::UiFixture {
protected:
    PointerEventsTest() {
        GameObject& canvas = MakeCanvas("Canvas");
        // 200x200 around (300, 300).
        area = &Widget("Area", canvas, {{0, 0}, {0, 0}, {0.5f, 0.5f}, {300, 300}, {200, 200}});
        area->AddComponent<Image>();
        events = &area->AddComponent<PointerEvents>();
        events->onPointerDown.push_back(Note("down"));
        events->onPointerUp.push_back(Note("up"));
        events->onBeginDrag.push_back(Note("begin"));
        events->onDrag.push_back(Note("drag"));
        events->onEndDrag.push_back(Note("end"));
    }
    MethodCall Note(const std::string& what) { return MethodCall{Ref<GameObject>(journalObject), "PointerJournal", "Note", what}; }
    void Touch(float x, float y, TouchPhase phase, int id = 0) {
        queue.Push(TouchEvent{id, Vec2(x, y), phase});
        Frame();
    }
    std::vector<std::string>& Notes() { return journal.notes; }

    GameObject& journalObject = world.CreateObject("Journal");
    PointerJournal& journal = journalObject.AddComponent<PointerJournal>();
    GameObject* area = nullptr;
    PointerEvents* events = nullptr;
};

TEST_F(PointerEventsTest, APressIsHeardGoingDownAndComingUp) {
    Touch(300, 300, kDown);
    EXPECT_THAT(Notes(), ElementsAre("down"));
    Touch(305, 300, kMove);  // within the drag threshold: still a press
    Touch(305, 300, kUp);
    EXPECT_THAT(Notes(), ElementsAre("down", "up"));
}

TEST_F(PointerEventsTest, ADragBeginsPastTheThresholdAndEachMoveIsOneDrag) {
    Touch(300, 300, kDown);
    Touch(308, 300, kMove);
    EXPECT_THAT(Notes(), ElementsAre("down"));
    Touch(320, 300, kMove);
    EXPECT_THAT(Notes(), ElementsAre("down", "begin", "drag"));
    Touch(320, 300, TouchPhase::Stationary);  // a frame without a move drags nothing
    Touch(330, 300, kMove);
    Touch(900, 300, kMove);  // off the widget: the drag goes on, and the up is heard there
    Touch(900, 300, kUp);
    EXPECT_THAT(Notes(), ElementsAre("down", "begin", "drag", "drag", "drag", "up", "end"));
}

TEST_F(PointerEventsTest, OnePointerAtATime) {
    Touch(300, 300, kDown, 0);
    Touch(310, 310, kDown, 1);
    Touch(340, 340, kMove, 1);
    Touch(340, 340, kUp, 1);
    EXPECT_THAT(Notes(), ElementsAre("down")) << "the second finger hears nothing";
    Touch(300, 300, kUp, 0);
    EXPECT_THAT(Notes(), ElementsAre("down", "up"));
    Touch(300, 300, kDown, 1);
    EXPECT_THAT(Notes(), ElementsAre("down", "up", "down")) << "free again";
}

TEST_F(PointerEventsTest, TheWindowsTouchAndMouseOfOneButtonCountOnce) {
    // In a window the left button is touch 0 and the mouse's primary button at once.
    queue.Push(PointerMoveEvent{Vec2(300, 300)});
    queue.Push(PointerButtonEvent{0, true});
    queue.Push(TouchEvent{0, Vec2(300, 300), kDown});
    Frame();
    queue.Push(PointerMoveEvent{Vec2(330, 300)});
    queue.Push(TouchEvent{0, Vec2(330, 300), kMove});
    Frame();
    queue.Push(PointerButtonEvent{0, false});
    queue.Push(TouchEvent{0, Vec2(330, 300), kUp});
    Frame();
    EXPECT_THAT(Notes(), ElementsAre("down", "begin", "drag", "up", "end"));
}

TEST_F(PointerEventsTest, NotInteractableItSwallowsThePressAndSaysNothing) {
    events->interactable = false;
    Touch(300, 300, kDown);
    Touch(340, 300, kMove);
    Touch(340, 300, kUp);
    EXPECT_THAT(Notes(), IsEmpty());
}

TEST_F(PointerEventsTest, HiddenDuringAPressItHearsNothingMore) {
    Touch(300, 300, kDown);
    area->SetActive(false);
    Touch(340, 300, kMove);
    Touch(340, 300, kUp);
    EXPECT_THAT(Notes(), ElementsAre("down"));
}

TEST_F(PointerEventsTest, AButtonInsideTakesItsTapsAndADragOverItIsTheAreas) {
    MakeButton("Inside", *area, 100, 100);  // centred in the area's own rect
    Touch(300, 300, kDown);
    Touch(300, 300, kUp);
    EXPECT_EQ(probe.clicks, 1);
    EXPECT_THAT(Notes(), IsEmpty()) << "the button took the press";

    Touch(300, 300, kDown);
    Touch(330, 300, kMove);
    Touch(300, 300, kUp);
    EXPECT_EQ(probe.clicks, 1) << "the drag cancelled the click";
    EXPECT_THAT(Notes(), ElementsAre("begin", "drag", "drag", "end"));
}

}  // namespace
}  // namespace engine

ENGINE_REGISTER(engine::PointerJournal)
