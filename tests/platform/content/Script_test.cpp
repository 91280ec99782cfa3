/*
 * Feeds short scripts to script::Run against a live world and checks three things: the exit code,
 * the text printed and the state left behind. The runner returns 0 when a script passes, 1 when an
 * expectation or action fails while running, and 2 when a line is malformed or names something
 * that does not exist. The behaviours at the top give scripts fields, methods and references to
 * reach; the fixture wires them into a scene, and tables of cases put one line at a time into a
 * script. Scenes load at a script's first action, so frame counts include that loading frame.
 */
#include "platform/content/Script.h"

#include "platform/core/Schema.h"
#include "platform/input/InputEvents.h"
#include "platform/assets/Assets.h"
#include "platform/store/Store.h"
#include "support/SceneFixture.h"
#include "support/TempStore.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <stdexcept>

namespace engine {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::StartsWith;

// The values leave a gap on purpose for the tests: Washing follows Idle as 1, while Done jumps to
// 5. Failure text prints both name and number, as in "Washing (1)" and "Done (5)", and a script
// may write 5 to mean Done, so a value is not the member's position in the list.
ENGINE_ENUM(ScriptTestMode, Idle = 0, Washing, Done = 5)

struct ScriptTestLap {
    // The "no field" message lists these two in the order Describe adds them, "number, seconds",
    // and a case matches that text.
    int number = 0;
    float seconds = 0;
    static void Describe(Schema<ScriptTestLap>& s) {
        s.Field("number", &ScriptTestLap::number).Field("seconds", &ScriptTestLap::seconds);
    }
};

// A record that holds a list of records, so that a path can go through a field, an index and a
// field again, as in stats.laps[1].seconds.
struct ScriptTestStats {
    int hits = 0;
    std::vector<ScriptTestLap> laps;
    static void Describe(Schema<ScriptTestStats>& s) {
        s.Field("hits", &ScriptTestStats::hits).Field("laps", &ScriptTestStats::laps);
    }
};

class ScriptTestCar : public Behaviour {
public:
    float speed = 0;
    // Followed by paths such as ScriptTestCar.parkingPoint.position.z, which step from a component
    // through a reference to a world pose.
    Ref<Transform> parkingPoint;
    static void Describe(Schema<ScriptTestCar>& s) {
        s.Field("speed", &ScriptTestCar::speed).Field("parkingPoint", &ScriptTestCar::parkingPoint);
        // Honk is the single method here, so a misspelt call gets the short list "(methods:
        // Honk)".
        s.Method("Honk", &ScriptTestCar::Honk);
    }
    // Names the object in the log line, which lets a test tell by "honk from Truck" that a call
    // reached the right car, and count how often it did.
    void Honk() { Log::Info("[test] honk from ", GetGameObject().Name()); }
    // Moves by scaled frame time, so a time scale of 0 holds the car still. With speed 6 and half
    // a second of running time it goes 6 * 0.5 = 3 along z.
    void Update() override { GetTransform().Translate(Vec3(0, 0, speed * Time().Delta()), true); }
};

// Stands in for a text widget: a path ending on it compares its text.
class ScriptTestLabel : public Behaviour {
public:
    std::string text;
    // ScriptValue lets a path stop at the component: ScriptTestLabel == "Task 0" compares the text
    // field, and setting ScriptTestLabel writes it. Against none, a reference to the label is
    // still compared as a reference.
    static void Describe(Schema<ScriptTestLabel>& s) { s.Field("text", &ScriptTestLabel::text).ScriptValue("text"); }
};

// Stands in for an image: a plain component whose script value is its fill amount.
class ScriptTestFill : public Component {
public:
    float fillAmount = 0;
    static void Describe(Schema<ScriptTestFill>& s) {
        // The same shortcut with a number behind it, on a type that derives from Component rather
        // than Behaviour, so type names in paths have to resolve for both.
        s.Field("fillAmount", &ScriptTestFill::fillAmount).ScriptValue("fillAmount");
    }
};

// Has exactly the fields the button widget will have.
class ScriptTestButton : public Behaviour {
public:
    // A tap looks for a component with this field and runs the calls in it; an object without one
    // is refused with a list of the components it does have.
    std::vector<MethodCall> onClick;
    bool interactable = true;
    static void Describe(Schema<ScriptTestButton>& s) {
        s.Field("onClick", &ScriptTestButton::onClick).Field("interactable", &ScriptTestButton::interactable);
    }
};

// Sits on one object that is switched off, so a plain read of ScriptTestPanel finds no active
// instance while an "inactive" check still finds it.
class ScriptTestPanel : public Behaviour {
public:
    int opened = 0;
    static void Describe(Schema<ScriptTestPanel>& s) { s.Field("opened", &ScriptTestPanel::opened); }
};

// The driver that most script lines aim at. Its fields cover the kinds of value a path can read or
// write, its methods cover the argument kinds a call can pass, and its starting values are the
// numbers that the case tables compare with, so changing a default here changes expected results
// further down.
class ScriptTestLevel : public Behaviour {
public:
    // Set in Awake and cleared in OnDestroy. Tests read it after a run to look at the level the
    // script acted on, so it is valid once a script has loaded the main scene.
    static ScriptTestLevel* instance;
    int currentTask = 0;
    float water = 0;
    bool waterSupply = false;
    std::string title = "Wash";
    ScriptTestMode mode = ScriptTestMode::Idle;
    Vec3 spawn{1, 2, 3};
    // A turn of 90 degrees about y. Angles compare round the circle, so a script may expect 90 or
    // -270, which are 360 apart.
    Quat heading = Euler(0, 90, 0);
    // The alpha of 0.8 is there to be kept: setting the colour with three numbers must leave it as
    // it was.
    Color tint{1, 0.5f, 0.25f, 0.8f};
    Ref<Transform> truckTransform;
    Ref<ScriptTestCar> car;
    Ref<ScriptTestLabel> label;
    Ref<GameObject> panel;
    // Left empty when the scene is built, which makes it the reference for the "is none" cases
    // until Aim or a set line fills it.
    Ref<GameObject> target;
    Ref<GameObject> playButton;
    Ref<GameObject> lockedButton;
    Ref<GameObject> disabledButton;
    Ref<GameObject> panelButton;
    std::vector<Ref<GameObject>> selectPlayer;
    ScriptTestStats stats;
    Ref<Material> CarDirtMaterial;
    // Stays -1 when there is no store or no COINS value, so a test can tell "nothing stored" from
    // a stored 0.
    int awakeCoins = -1;
    std::string lastGreeting;
    // Left out of Describe, so scripts cannot see it; they watch mode instead.
    int washFrames = 0;

    static void Describe(Schema<ScriptTestLevel>& s) {
        // Keep the order of the first five fields: an unknown field is answered with the fields in
        // the order they are added, and a case matches the text "currentTask, water, waterSupply,
        // title, mode,". Fields added at the end do not disturb it.
        s.Field("currentTask", &ScriptTestLevel::currentTask)
            .Field("water", &ScriptTestLevel::water)
            .Field("waterSupply", &ScriptTestLevel::waterSupply)
            .Field("title", &ScriptTestLevel::title)
            .Field("mode", &ScriptTestLevel::mode)
            .Field("spawn", &ScriptTestLevel::spawn)
            .Field("heading", &ScriptTestLevel::heading)
            .Field("tint", &ScriptTestLevel::tint)
            .Field("truckTransform", &ScriptTestLevel::truckTransform)
            .Field("car", &ScriptTestLevel::car)
            .Field("label", &ScriptTestLevel::label)
            .Field("panel", &ScriptTestLevel::panel)
            .Field("target", &ScriptTestLevel::target)
            .Field("playButton", &ScriptTestLevel::playButton)
            .Field("lockedButton", &ScriptTestLevel::lockedButton)
            .Field("disabledButton", &ScriptTestLevel::disabledButton)
            .Field("panelButton", &ScriptTestLevel::panelButton)
            .Field("selectPlayer", &ScriptTestLevel::selectPlayer)
            .Field("stats", &ScriptTestLevel::stats)
            .Field("CarDirtMaterial", &ScriptTestLevel::CarDirtMaterial)
            .Field("awakeCoins", &ScriptTestLevel::awakeCoins)
            .Field("lastGreeting", &ScriptTestLevel::lastGreeting);
        // StartNewTask and StartWashing must stay first, since the "no method" case matches the
        // start of this list. Greet and Aim are each added twice, and the casts pick which
        // overload is meant because a bare member pointer would be ambiguous. The one-argument
        // Greet comes before the two-argument one, which is also the order in which the message
        // describes them.
        s.Method("StartNewTask", &ScriptTestLevel::StartNewTask)
            .Method("StartWashing", &ScriptTestLevel::StartWashing)
            .Method("SetWaterSupply", &ScriptTestLevel::SetWaterSupply)
            .Method("AddWater", &ScriptTestLevel::AddWater)
            .Method("Greet", static_cast<void (ScriptTestLevel::*)(std::string)>(&ScriptTestLevel::Greet))
            .Method("Greet", static_cast<void (ScriptTestLevel::*)(std::string, int)>(&ScriptTestLevel::Greet))
            .Method("Aim", static_cast<void (ScriptTestLevel::*)(GameObject*)>(&ScriptTestLevel::Aim))
            .Method("Aim", static_cast<void (ScriptTestLevel::*)(GameObject*, float)>(&ScriptTestLevel::Aim))
            .Method("Explode", &ScriptTestLevel::Explode)
            .Singleton(&ScriptTestLevel::instance);
    }

    // Leaves three traces that a script can check: the counter, the label text and a log line.
    // After one call on a fresh scene they are 1, "Task 1" and "[test] task 1". The label may be
    // empty, hence the test before writing to it.
    void StartNewTask() {
        ++currentTask;
        if (label) label->text = "Task " + std::to_string(currentTask);
        Log::Info("[test] task ", currentTask);
    }
    // Only switches the mode; the frames are counted by Update, so the wash takes game time and
    // gives waitfor something to wait for.
    void StartWashing() { mode = ScriptTestMode::Washing; }
    void SetWaterSupply(bool on) { waterSupply = on; }
    // Adds rather than assigns, so a sum shows that several calls each arrived with the right
    // value.
    void AddWater(float litres) { water += litres; }
    void Greet(std::string greeting) { lastGreeting = std::move(greeting); }
    // Joins the copies with single spaces and puts none before the first: "3" given 3 times
    // becomes "3 3 3". A count of zero or less leaves the greeting empty.
    void Greet(std::string greeting, int times) {
        lastGreeting.clear();
        for (int i = 0; i < times; ++i) lastGreeting += (i ? " " : "") + greeting;
    }
    // A null object is a valid argument and empties the reference, which is how a script passes
    // none.
    void Aim(GameObject* object) { target = object; }
    void Aim(GameObject* object, float litres) {
        target = object;
        water += litres;
    }
    // Checks that an exception from a called method becomes a failed action, "it threw: boom" with
    // exit code 1, instead of ending the test program.
    void Explode() { throw std::runtime_error("boom"); }

    // Reads COINS once, at this moment, so awakeCoins shows whether a pref line took effect before
    // or after the scene was built.
    void Awake() override {
        instance = this;
        if (Store* store = Store::Current()) awakeCoins = store->GetInt("COINS", -1);
    }
    void Update() override {
        // The order of the two conditions matters: the counter moves only while washing, because
        // && skips the increment in other modes. The thirtieth washing frame turns the mode to
        // Done, so 15 frames after the call it is still Washing.
        if (mode == ScriptTestMode::Washing && ++washFrames >= 30) {
            mode = ScriptTestMode::Done;
            Log::Info("[test] washed");
        }
    }
    void OnDestroy() override {
        // The check keeps a newer level in place: if another one has already set the pointer in
        // its Awake, destroying this one must not clear it.
        if (instance == this) instance = nullptr;
    }
};
ScriptTestLevel* ScriptTestLevel::instance = nullptr;

// Paths and calls look types up by these names; an unregistered name is answered with "no
// behaviour type of that name is registered".
ENGINE_REGISTER(ScriptTestCar)
ENGINE_REGISTER(ScriptTestLabel)
ENGINE_REGISTER(ScriptTestFill)
ENGINE_REGISTER(ScriptTestButton)
ENGINE_REGISTER(ScriptTestPanel)
ENGINE_REGISTER(ScriptTestLevel)

fs::path Fixtures() { return fs::path(__FILE__).parent_path() / "fixtures" / "scripts"; }

// Reads through stream buffer iterators, which keep spaces and line breaks, so line numbers in
// messages match the file. A file that cannot be opened gives an empty string, not an error.
std::string ReadFile(const fs::path& file) {
    std::ifstream in(file);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Each button built here calls StartNewTask on the level, so a tap that goes through raises
// currentTask by one and a refused tap leaves it alone. The reference returned lets the caller
// lock or disable the button afterwards.
ScriptTestButton& AddButton(GameObject& object, GameObject& level) {
    auto& button = object.AddComponent<ScriptTestButton>();
    button.onClick.push_back({Ref<GameObject>(level), "ScriptTestLevel", "StartNewTask", {}});
    return button;
}

// Two scenes: the main one (index 0) with a level driver, a truck, buttons and a hidden panel, and
// a second one with a single label. A store in a fresh folder is the run's store.
class ScriptTest : public test::SceneFixture {
protected:
    ScriptTest() {
        // Must match the colours expected later: a read case looks for alpha 0.75, and a write
        // case sets alpha to 0 and checks that the other three parts are unchanged.
        dirt_.SetColor("_Color", Color{0.5f, 0.4f, 0.3f, 0.75f});
        // Registering stores only the builder; no scene exists until a script loads one. The
        // lambda captures this because BuildMain hands out the address of the fixture's own
        // material.
        world.RegisterScene("ScriptTestMain", [this](World& w) { BuildMain(w); });
        world.RegisterScene("ScriptTestOther", [](World& w) {
            w.CreateObject("Other").AddComponent<ScriptTestLabel>().text = "Other";
        });
        // The first entry is the scene a script gets when it names none before its first action.
        // The order also shows in the "no scene named" message.
        world.SetBuildList({"ScriptTestMain", "ScriptTestOther"});
        // The scripted queue is shared by the whole process, so events left by an earlier test are
        // taken out here; otherwise the counts of keys and touches would be off.
        InputQueue::Scripted().TakeKeys();
        InputQueue::Scripted().TakeTouches();
    }

    // Object names and parents are part of what is tested: messages print paths such as
    // 'Canvas/Panel/PanelButton', and references compare by names such as Truck and Parking.
    void BuildMain(World& w) {
        GameObject& levelObject = w.CreateObject("Level");
        auto& level = levelObject.AddComponent<ScriptTestLevel>();
        GameObject& truck = w.CreateObject("Truck");
        // Together with the parking place at (0, 0, 20) this gives a distance of sqrt(10 * 10 + 20
        // * 20) = 22.36068, which the "near" cases use: inside 23 metres, outside the default 0.5.
        truck.GetTransform().SetPosition({10, 0, 0});
        auto& car = truck.AddComponent<ScriptTestCar>();
        GameObject& parking = w.CreateObject("Parking");
        parking.GetTransform().SetPositionAndRotation({0, 0, 20}, Euler(0, 180, 0));
        car.parkingPoint = &parking.GetTransform();

        Transform& canvas = w.CreateObject("Canvas").GetTransform();
        // Of the four buttons this is the one that accepts a tap: the others are locked, disabled
        // or below an inactive panel. A tap by type alone, "tap ScriptTestButton", has to end up
        // here.
        GameObject& play = w.CreateObject("Play", &canvas);
        AddButton(play, levelObject);
        GameObject& locked = w.CreateObject("Locked", &canvas);
        AddButton(locked, levelObject).interactable = false;
        GameObject& disabled = w.CreateObject("Disabled", &canvas);
        // Turns off the component and leaves its object active, so that a tap is refused for being
        // disabled and not for being inactive.
        AddButton(disabled, levelObject).SetEnabled(false);
        GameObject& labelObject = w.CreateObject("Label", &canvas);
        auto& label = labelObject.AddComponent<ScriptTestLabel>();
        label.text = "Task 0";
        w.CreateObject("Fill", &canvas).AddComponent<ScriptTestFill>().fillAmount = 0.25f;
        GameObject& panel = w.CreateObject("Panel", &canvas);
        panel.AddComponent<ScriptTestPanel>();
        // Its own switch stays on while the panel above is off, which is what the message "it is
        // on, but an object above it is off" describes.
        GameObject& panelButton = w.CreateObject("PanelButton", &panel.GetTransform());
        AddButton(panelButton, levelObject);
        // Switches off the panel and with it the button below, so neither counts as active in a
        // path or a tap.
        panel.SetActive(false);

        level.truckTransform = &truck.GetTransform();
        level.car = &car;
        // Without this link StartNewTask would still count but leave the label text at "Task 0".
        level.label = &label;
        level.panel = &panel;
        level.playButton = &play;
        level.lockedButton = &locked;
        level.disabledButton = &disabled;
        level.panelButton = &panelButton;
        // Element 0 is the truck and element 1 the parking place; index 2 is the first one past
        // the end, and a case expects a message for it.
        level.selectPlayer = {Ref<GameObject>(truck), Ref<GameObject>(parking)};
        level.stats.hits = 3;
        level.stats.laps = {{1, 12.5f}, {2, 11}};
        level.CarDirtMaterial = &dirt_;
    }

    // Clears the text first, so Output holds what the latest run printed. The world and the store
    // are not reset: a second call in the same test carries on with what the first one left. The
    // name given here is the prefix of each message, as in "test.script:4:".
    int Run(std::string_view text, std::string_view name = "test.script") {
        out_.str("");
        return script::Run(text, name, world, out_);
    }
    std::string Output() const { return out_.str(); }
    // Throws when the object is missing, so the test fails with its name instead of following a
    // null pointer.
    GameObject& Object(std::string_view name) {
        GameObject* found = world.Find(name);
        if (!found) throw std::logic_error("no object " + std::string(name));
        return *found;
    }

    // Has to be declared before store_, because members are initialised in this order and store_
    // is bound to what prefs_ holds.
    test::TempStore prefs_;
    Store& store_ = prefs_.Get();
    Material dirt_{"CarDirt"};
    std::ostringstream out_;
};

// The end-to-end case: a passing script prints nothing, and its effects are checked from outside
// through the store and the input queue. The stored name holds quote marks, so it also shows that
// an escaped quote survives the way from script to store.
TEST_F(ScriptTest, AScriptUsingEveryCommandPasses) {
    const int result = Run(ReadFile(Fixtures() / "every_command.script"), "every_command.script");
    EXPECT_EQ(result, 0) << Output();
    EXPECT_EQ(Output(), "");
    EXPECT_EQ(store_.GetInt("COINS"), 300);
    EXPECT_FLOAT_EQ(store_.GetFloat("volume"), 0.5f);
    EXPECT_EQ(store_.GetString("playerName"), "Sam \"the\" Washer");

    // Nothing consumes scripted input yet: everything pushed is still queued, in order.
    const std::vector<KeyEvent> keys = InputQueue::Scripted().TakeKeys();
    // Stops the test when the count is wrong, since the lines after it index into the list. Taking
    // the events also empties the queue.
    ASSERT_EQ(keys.size(), 2u);
    EXPECT_EQ(keys[0].key, "W");
    EXPECT_TRUE(keys[0].down);
    EXPECT_FALSE(keys[1].down);
    const std::vector<TouchEvent> touches = InputQueue::Scripted().TakeTouches();
    ASSERT_EQ(touches.size(), 3u);
    EXPECT_EQ(touches[0].phase, TouchPhase::Began);
    EXPECT_EQ(touches[0].id, 0);
    EXPECT_EQ(touches[0].position, Vec2(640, 360));
    EXPECT_EQ(touches[1].phase, TouchPhase::Moved);
    EXPECT_EQ(touches[1].id, 1);
    EXPECT_EQ(touches[2].phase, TouchPhase::Ended);
}

TEST_F(ScriptTest, AFailedExpectationStopsOnItsLineWithExpectedAndSeen) {
    // Has to exist before the run to catch its log lines; it serves to prove that the script
    // stopped at the failing line.
    LogCapture log;
    EXPECT_EQ(Run(ReadFile(Fixtures() / "fails.script"), "fails.script"), 1);
    // Compares the whole output, so this fixes the format of a failure: name and line number, the
    // line as written, then the expected and the seen value on lines of their own.
    EXPECT_EQ(Output(),
              "fails.script:5: expectation failed: expect ScriptTestLevel.currentTask == 5\n"
              "  expected: 5\n"
              "  seen: 1\n");
    EXPECT_FALSE(log.Contains("honk")) << "the line after the failure ran";
}

// The line goes into a script as it stands, and reason is a part of the message, not the whole, so
// a case can match just the words that matter.
struct MalformedCase {
    const char* name;
    const char* line;
    const char* reason;
};

class ScriptMalformedTest : public ScriptTest, public ::testing::WithParamInterface<MalformedCase> {};

// The bad line is line 4; the lines before it act, yet nothing runs: the whole script is read first.
TEST_P(ScriptMalformedTest, StopsBeforeAnythingRuns) {
    const MalformedCase& c = GetParam();
    const std::string text = std::string("# a malformed line\nscene ScriptTestMain\ncall ScriptTestLevel.StartNewTask\n") +
                             c.line + "\nexpect ScriptTestLevel.currentTask == 1\n";
    EXPECT_EQ(Run(text), 2) << Output();
    EXPECT_THAT(Output(), StartsWith("test.script:4: "));
    EXPECT_THAT(Output(), HasSubstr(c.reason));
    const std::string output = Output();
    // One line break means one message: reading stops at the first bad line, and there is no
    // expected and seen block as there is for a failed expectation.
    EXPECT_EQ(std::count(output.begin(), output.end(), '\n'), 1) << output;
    EXPECT_EQ(world.Time().Frame(), 0u) << "a frame ran before the malformed line was reported";
}

// Several numbers sit on either side of a limit. "1e-300" is above zero and still too small for a
// frame, "1e300" is a number but longer than 86400 seconds (24 * 60 * 60), and "1e999" does not
// fit a double, so it is a bad number. "big red truck" complains about "big" because three values
// are read as three numbers. The lambda at the end turns each name into a test name, so names must
// be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Script, ScriptMalformedTest,
    ::testing::Values(
        MalformedCase{"UnknownCommand", "jump 3", "unknown command \"jump\""},
        MalformedCase{"QuotedCommand", "\"wait\" 1", "unknown command \"wait\""},
        MalformedCase{"UnknownCommandListsTheCommands", "jump 3",
                      "unknown command \"jump\" (pref, scene, dt, wait, waitfor, call, tap, place, set, key, touch, mark, expect)"},
        MalformedCase{"WaitWithoutSeconds", "wait", "wrong arguments: wait SECONDS"},
        MalformedCase{"PrefArgumentCount", "pref COINS int", "wrong arguments: pref KEY int|float|string VALUE"},
        MalformedCase{"TouchPhase", "touch press 1 2", "wrong arguments: touch down|move|up X Y [ID]"},
        MalformedCase{"MarkWithArguments", "mark here", "wrong arguments: mark"},
        MalformedCase{"ExpectationMissing", "waitfor within 2",
                      "wrong arguments: an expectation is missing (PATH OP VALUE, active PATH, inactive PATH, pref KEY OP "
                      "VALUE, log \"TEXT\", nolog \"TEXT\", scene NAME or near PATH PATH [METERS])"},
        MalformedCase{"ExpectTooShort", "expect ScriptTestLevel.currentTask",
                      "wrong arguments: expect PATH OP VALUE, active PATH, inactive PATH, pref KEY OP VALUE, log \"TEXT\", "
                      "nolog \"TEXT\", scene NAME or near PATH PATH [METERS]"},
        MalformedCase{"BadNumber", "wait soon", "bad number \"soon\""},
        MalformedCase{"NotANumberWord", "wait nan", "bad number \"nan\""},
        MalformedCase{"ZeroFrameTime", "dt 0", "must be more than 0 seconds"},
        MalformedCase{"TinyFrameTime", "dt 1e-300", "frame time \"1e-300\" is outside 0.0001 to 1 seconds"},
        MalformedCase{"LongFrameTime", "dt 2", "frame time \"2\" is outside 0.0001 to 1 seconds"},
        MalformedCase{"EndlessWait", "wait 1e300", "\"1e300\" is more than 86400 seconds (a day of game time)"},
        MalformedCase{"EndlessWithin", "waitfor scene ScriptTestOther within 1e308", "\"1e308\" is more than 86400 seconds"},
        MalformedCase{"WaitPastTheLargestNumber", "wait 1e999", "bad number \"1e999\""},
        MalformedCase{"BadWithin", "waitfor scene ScriptTestOther within later", "bad number \"later\""},
        MalformedCase{"UnterminatedString", "expect log \"task 1", "unterminated string"},
        MalformedCase{"UnknownEscape", "expect log \"a\\tb\"", "unknown escape \\t"},
        MalformedCase{"QuoteInsideAWord", "set ScriptTestLevel.title a\"b", "a quote inside a word"},
        MalformedCase{"UnknownOp", "expect ScriptTestLevel.currentTask =~ 1", "unknown OP \"=~\""},
        MalformedCase{"MissingValue", "expect ScriptTestLevel.currentTask ==", "wrong arguments"},
        MalformedCase{"TooManyValues", "set ScriptTestLevel.title big red truck", "bad number \"big\""},
        MalformedCase{"UnquotedLogText", "expect log task 1", "quote text that has spaces"},
        MalformedCase{"PrefType", "pref COINS long 3", "unknown type \"long\""},
        MalformedCase{"PrefIntNotWhole", "pref COINS int 2.5", "\"2.5\" is not an int"},
        MalformedCase{"PlaceWithoutAt", "place ScriptTestCar on ScriptTestLevel", "place PATH at PATH"},
        MalformedCase{"KeySideways", "key left W", "key down|up KEY"},
        MalformedCase{"TouchBadId", "touch down 1 2 first", "touch id \"first\""},
        MalformedCase{"TouchBadX", "touch down left 2", "bad number \"left\""},
        MalformedCase{"UnknownScene", "scene Nowhere", "no scene named \"Nowhere\" (build list: ScriptTestMain, ScriptTestOther)"},
        MalformedCase{"UnknownExpectedScene", "expect scene Nowhere", "no scene named \"Nowhere\""},
        MalformedCase{"QuotedPath", "tap \"ScriptTestLevel\"", "a path is written without quotes"},
        MalformedCase{"BadIndex", "expect ScriptTestLevel.selectPlayer[x] == none", "[x] is not an index"},
        MalformedCase{"UnclosedIndex", "expect ScriptTestLevel.selectPlayer[1 == none", "[ without ]"},
        MalformedCase{"EmptySegment", "expect ScriptTestLevel..title == a", "bad path \"ScriptTestLevel..title\""},
        MalformedCase{"CallWithoutMethod", "call ScriptTestLevel", "Type.Method"},
        MalformedCase{"CallArgMissing", "call ScriptTestLevel.AddWater", "ScriptTestLevel.AddWater takes a float; the argument is missing"},
        MalformedCase{"CallArgKind", "call ScriptTestLevel.SetWaterSupply 1", "takes a bool, not 1 (a number)"},
        MalformedCase{"CallExtraArg", "call ScriptTestLevel.StartNewTask now", "takes no argument"},
        MalformedCase{"CallArgCountNoOverloadHas", "call ScriptTestLevel.Greet big red truck",
                      "ScriptTestLevel.Greet takes a string or (a string and an int), given 3 arguments: big red truck"},
        MalformedCase{"CallArgKindOfSeveral", "call ScriptTestLevel.Greet hi lots",
                      "ScriptTestLevel.Greet takes an int as argument 2, not lots (a string)"},
        MalformedCase{"CallObjectArgOfSeveral", "call ScriptTestLevel.Aim 2 ScriptTestCar",
                      "ScriptTestLevel.Aim takes an object as argument 1, not 2 (a number)"},
        MalformedCase{"CallOnAnObject", "call ScriptTestLevel.truckTransform.Honk", "is not a behaviour"},
        MalformedCase{"SetWrongKind", "set ScriptTestLevel.currentTask lots",
                      "cannot set ScriptTestLevel.currentTask (int) to lots: it takes a whole number"},
        MalformedCase{"SetVectorShort", "set ScriptTestLevel.spawn 1,2", "it takes 3 numbers"},
        MalformedCase{"SetAList", "set ScriptTestLevel.selectPlayer none", "cannot be set as a whole"},
        MalformedCase{"SetTime", "set Time.time 3", "Time.time cannot be set (only Time.scale can)"},
        MalformedCase{"UnknownEnumMember", "expect ScriptTestLevel.mode == Drying",
                      "ScriptTestMode has no member \"Drying\" (members: Idle, Washing, Done)"},
        MalformedCase{"TapANumber", "tap ScriptTestLevel.currentTask", "ScriptTestLevel.currentTask is an int, not an object"}),
    [](const auto& info) { return std::string(info.param.name); });

// Like a malformed case, but the message is about one part of a path: it names the part that
// failed and usually lists what could stand there.
struct SegmentCase {
    const char* name;
    const char* line;
    const char* message;
};

class ScriptUnknownSegmentTest : public ScriptTest, public ::testing::WithParamInterface<SegmentCase> {};

// Some segments are known wrong from the registry alone, others only once the world shows what a
// reference holds; both name the segment and what was there instead.
TEST_P(ScriptUnknownSegmentTest, NamesTheSegmentAndWhatWasAvailable) {
    const SegmentCase& c = GetParam();
    // The exit code is 2 even when the mistake shows only after the scene is loaded, so a misspelt
    // path is never reported as a failed expectation. Frames are not checked here, because some of
    // these lines need the scene to be built first.
    EXPECT_EQ(Run(std::string("scene ScriptTestMain\n") + c.line + "\n"), 2) << Output();
    EXPECT_THAT(Output(), StartsWith("test.script:2: "));
    EXPECT_THAT(Output(), HasSubstr(c.message));
}

// The material case needs a loaded scene: its message names the material, CarDirt, and that
// material's own colours. Several messages are cut off after a comma on purpose, which lets the
// lists of fields, methods and time parts grow at the end without breaking the match.
INSTANTIATE_TEST_SUITE_P(
    Script, ScriptUnknownSegmentTest,
    ::testing::Values(
        SegmentCase{"Type", "expect LevelManager.currentTask == 1",
                    "unknown type \"LevelManager\": no behaviour type of that name is registered"},
        SegmentCase{"Field", "expect ScriptTestLevel.curentTask == 1",
                    "ScriptTestLevel has no field \"curentTask\" (fields: currentTask, water, waterSupply, title, mode,"},
        SegmentCase{"RecordField", "expect ScriptTestLevel.stats.hitz == 1",
                    "ScriptTestLevel.stats (ScriptTestStats) has no field \"hitz\" (fields: hits, laps)"},
        SegmentCase{"ElementField", "expect ScriptTestLevel.stats.laps[0].secs == 1",
                    "ScriptTestLevel.stats.laps[0] (ScriptTestLap) has no field \"secs\" (fields: number, seconds)"},
        SegmentCase{"TypeAfterAnObject", "expect ScriptTestLevel.truckTransform.ScriptTestCarr.speed == 1",
                    "ScriptTestLevel.truckTransform leads to an object, and \"ScriptTestCarr\" is no behaviour type (a "
                    "behaviour type, position or rotation may follow; closest types: ScriptTestCar"},
        SegmentCase{"IndexOnAString", "expect ScriptTestLevel.title[0] == a",
                    "ScriptTestLevel.title is not a list, so it has no element [0]"},
        SegmentCase{"IndexOnAType", "expect ScriptTestLevel[0].title == a", "ScriptTestLevel is a type, not a list"},
        SegmentCase{"VectorPart", "expect ScriptTestLevel.spawn.w == 1",
                    "ScriptTestLevel.spawn is a vector, which has no \"w\" (parts: x, y, z)"},
        SegmentCase{"ColourPart", "expect ScriptTestLevel.tint.x == 1", "has no \"x\" (parts: r, g, b, a)"},
        SegmentCase{"RotationPart", "expect ScriptTestLevel.heading.r == 1",
                    "ScriptTestLevel.heading has no part \"r\" (parts: x, y, z)"},
        SegmentCase{"ListPart", "expect ScriptTestLevel.selectPlayer.Length == 2",
                    "ScriptTestLevel.selectPlayer is a list, which has no \"Length\" (it has .Count and [index])"},
        SegmentCase{"PoseAxis", "expect ScriptTestCar.position.w == 1",
                    "ScriptTestCar.position has no part \"w\" (parts: x, y, z)"},
        SegmentCase{"TimePart", "expect Time.clock == 1", "Time has no \"clock\" (parts: scale, time, unscaledTime, frame,"},
        SegmentCase{"TimeAlone", "expect Time == 1", "Time needs a part"},
        SegmentCase{"PartOfAnInt", "expect ScriptTestLevel.currentTask.value == 1",
                    "ScriptTestLevel.currentTask is an int and has no part \"value\""},
        SegmentCase{"Method", "call ScriptTestLevel.StartNewTsk",
                    "ScriptTestLevel has no method \"StartNewTsk\" (methods: StartNewTask, StartWashing,"},
        SegmentCase{"FieldBehindAComponentReference", "expect ScriptTestLevel.car.sped == 1",
                    "ScriptTestCar has no field \"sped\" (fields: speed, parkingPoint)"},
        SegmentCase{"MethodBehindAComponentReference", "call ScriptTestLevel.car.Hnk",
                    "ScriptTestCar has no method \"Hnk\" (methods: Honk)"},
        SegmentCase{"MaterialColour", "expect ScriptTestLevel.CarDirtMaterial._Colour.a == 1",
                    "ScriptTestLevel.CarDirtMaterial (material CarDirt) has no colour \"_Colour\" (colours: _Color)"},
        SegmentCase{"ReferenceValue", "set ScriptTestLevel.target ScriptTestCar.nothing",
                    "ScriptTestCar has no field \"nothing\""}),
    [](const auto& info) { return std::string(info.param.name); });

// With exit 0 the seen text is left empty and not looked at; with exit 1 it must appear in the
// output.
struct ReadCase {
    const char* name;
    const char* line;
    int exit;
    const char* seen;  // part of the output when the line fails
};

class ScriptReadTest : public ScriptTest, public ::testing::WithParamInterface<ReadCase> {};

TEST_P(ScriptReadTest, ComparesWhatThePathReaches) {
    const ReadCase& c = GetParam();
    EXPECT_EQ(Run(std::string("scene ScriptTestMain\n") + c.line + "\n"), c.exit) << Output();
    if (c.exit != 0) {
        // A failed line is repeated exactly as it was written, which is why the case's own text
        // can be used to build the expected start.
        EXPECT_THAT(Output(), StartsWith(std::string("test.script:2: expectation failed: ") + c.line + "\n"));
        EXPECT_THAT(Output(), HasSubstr(c.seen));
    }
}

// Floats compare with a tolerance that lies between 0.00005 and 0.001: water is 0, so it equals
// the first and not the second. The same tolerance applies to order, so 0 < 0.00005 fails because
// the two count as equal. Enums compare by name, number or order, and a number too large for an
// int is shown in full instead of wrapping round to some member. Values of unlike kinds, such as a
// bool and a number, fail with an explanation rather than being converted.
INSTANTIATE_TEST_SUITE_P(
    Script, ScriptReadTest,
    ::testing::Values(
        ReadCase{"Int", "expect ScriptTestLevel.currentTask == 0", 0, ""},
        ReadCase{"FloatWithinTolerance", "expect ScriptTestLevel.water == 0.00005", 0, ""},
        ReadCase{"FloatOutsideTolerance", "expect ScriptTestLevel.water == 0.001", 1, "  expected: 0.001\n  seen: 0\n"},
        ReadCase{"OrderingAtTheTolerance", "expect ScriptTestLevel.water < 0.00005", 1, "seen: 0"},
        ReadCase{"QuotedString", "expect ScriptTestLevel.title == \"Wash\"", 0, ""},
        ReadCase{"BareString", "expect ScriptTestLevel.title != Rinse", 0, ""},
        ReadCase{"EnumByName", "expect ScriptTestLevel.mode == Idle", 0, ""},
        ReadCase{"EnumByNumber", "expect ScriptTestLevel.mode == 0", 0, ""},
        ReadCase{"EnumOrdered", "expect ScriptTestLevel.mode < Done", 0, ""},
        ReadCase{"EnumByANumberPastAnyInt", "expect ScriptTestLevel.mode == 99999999999999999999", 1,
                 "expected: 99999999999999999999\n"},
        ReadCase{"EnumMismatch", "expect ScriptTestLevel.mode == Washing", 1, "expected: Washing (1)\n  seen: Idle (0)"},
        ReadCase{"VectorPart", "expect ScriptTestLevel.spawn.y == 2", 0, ""},
        ReadCase{"VectorWhole", "expect ScriptTestLevel.spawn == 1,2,3", 0, ""},
        ReadCase{"VectorApart", "expect ScriptTestLevel.spawn == 1 2 4", 1, "expected: (1, 2, 4)\n  seen: (1, 2, 3)"},
        ReadCase{"RotationInDegrees", "expect ScriptTestLevel.heading.y == 90", 0, ""},
        ReadCase{"AnglesCompareRoundTheCircle", "expect ScriptTestLevel.heading.y == -270", 0, ""},
        ReadCase{"ColourPart", "expect ScriptTestLevel.tint.g == 0.5", 0, ""},
        ReadCase{"ColourWithoutAlpha", "expect ScriptTestLevel.tint == 1,0.5,0.25", 0, ""},
        ReadCase{"ReferenceSet", "expect ScriptTestLevel.truckTransform != none", 0, ""},
        ReadCase{"ReferenceEmpty", "expect ScriptTestLevel.target == none", 0, ""},
        ReadCase{"ReferenceByName", "expect ScriptTestLevel.truckTransform == Truck", 0, ""},
        ReadCase{"ReferenceShown", "expect ScriptTestLevel.truckTransform == none", 1, "seen: object 'Truck'"},
        ReadCase{"ListCount", "expect ScriptTestLevel.selectPlayer.Count == 2", 0, ""},
        ReadCase{"Element", "expect ScriptTestLevel.selectPlayer[1] == Parking", 0, ""},
        ReadCase{"ElementPastTheEnd", "expect ScriptTestLevel.selectPlayer[2] == none", 1,
                 "seen: ScriptTestLevel.selectPlayer has 2 elements, so [2] is past its end"},
        ReadCase{"TypeOnAnElement", "expect ScriptTestLevel.selectPlayer[0].ScriptTestCar.speed == 0", 0, ""},
        ReadCase{"RecordField", "expect ScriptTestLevel.stats.hits >= 3", 0, ""},
        ReadCase{"ElementOfARecordList", "expect ScriptTestLevel.stats.laps[1].seconds == 11", 0, ""},
        ReadCase{"MaterialColour", "expect ScriptTestLevel.CarDirtMaterial._Color.a == 0.75", 0, ""},
        ReadCase{"TypeAfterATransform", "expect ScriptTestLevel.truckTransform.ScriptTestCar.parkingPoint.position.z == 20", 0, ""},
        ReadCase{"WorldRotation", "expect ScriptTestCar.parkingPoint.rotation.y == 180", 0, ""},
        ReadCase{"ComponentReference", "expect ScriptTestLevel.car.parkingPoint == Parking", 0, ""},
        ReadCase{"TextWidget", "expect ScriptTestLabel == \"Task 0\"", 0, ""},
        ReadCase{"TextWidgetThroughAReference", "expect ScriptTestLevel.label == \"Task 0\"", 0, ""},
        ReadCase{"TextWidgetReferenceAgainstNone", "expect ScriptTestLevel.label != none", 0, ""},
        ReadCase{"TextWidgetAgainstANumber", "expect ScriptTestLevel.label == 0", 1, "seen: \"Task 0\""},
        ReadCase{"ImageFill", "expect ScriptTestFill == 0.25", 0, ""},
        ReadCase{"EmptyReferenceOnTheWay", "expect ScriptTestLevel.target.position.x == 0", 1,
                 "seen: ScriptTestLevel.target is none"},
        ReadCase{"NoSuchComponentOnTheObject", "expect ScriptTestLabel.ScriptTestFill == 0", 1,
                 "seen: no ScriptTestFill on 'Canvas/Label'"},
        ReadCase{"OnlyAnInactiveInstance", "expect ScriptTestPanel.opened == 0", 1,
                 "seen: no active ScriptTestPanel (1 on inactive objects)"},
        ReadCase{"InactiveInstanceForActiveChecks", "expect inactive ScriptTestPanel", 0, ""},
        ReadCase{"InactiveBelowAnInactiveParent", "expect active ScriptTestLevel.panelButton", 1,
                 "seen: inactive (it is on, but an object above it is off) ('Canvas/Panel/PanelButton')"},
        ReadCase{"UnlikeKinds", "expect ScriptTestLevel.currentTask == \"zero\"", 1,
                 "seen: 0 (a number, which cannot be compared with a string)"},
        ReadCase{"BoolAgainstNumber", "expect ScriptTestLevel.waterSupply == 0", 1,
                 "seen: false (a bool, which cannot be compared with a number)"},
        ReadCase{"ListAgainstNumber", "expect ScriptTestLevel.selectPlayer == 2", 1, "a list compares by its .Count"},
        ReadCase{"StringsHaveNoOrder", "expect ScriptTestLevel.title < Zebra", 1, "a string has no order"},
        ReadCase{"Near", "expect near ScriptTestCar ScriptTestCar.parkingPoint 23", 0, ""},
        ReadCase{"NotNear", "expect near ScriptTestCar ScriptTestCar.parkingPoint", 1,
                 "expected: within 0.5 m\n  seen: 22.36068 m apart, at (10, 0, 0) and (0, 0, 20)"},
        ReadCase{"PrefNotStored", "expect pref COINS == none", 0, ""},
        ReadCase{"PrefMissing", "expect pref COINS > 1", 1, "seen: no value stored for COINS"}),
    [](const auto& info) { return std::string(info.param.name); });

// The check gets the level, the world and the dirt material, since a set line may change a field,
// a transform or a shared material. The lambdas capture nothing and work from these three.
struct WriteCase {
    const char* name;
    const char* line;
    std::function<void(const ScriptTestLevel&, World&, const Material&)> check;
};

class ScriptWriteTest : public ScriptTest, public ::testing::WithParamInterface<WriteCase> {};

TEST_P(ScriptWriteTest, WritesTheFieldByItsKind) {
    const WriteCase& c = GetParam();
    // Stops here when the run fails, because the check would then report a wrong value and hide
    // the real message.
    ASSERT_EQ(Run(std::string("scene ScriptTestMain\n") + c.line + "\n"), 0) << Output();
    ASSERT_NE(ScriptTestLevel::instance, nullptr);
    c.check(*ScriptTestLevel::instance, world, dirt_);
}

// The name must exist in the scene: the result of Find is used without a test.
Vec3 PositionOf(World& w, std::string_view name) { return w.Find(name)->GetTransform().Position(); }

// Each case writes by one route and reads the result directly in C++, so it does not depend on the
// script's own way of reading. Partial writes check the neighbours too: spawn.z 9 must give (1, 2,
// 9), and a tint of 0,0,1 must keep its alpha of 0.8.
INSTANTIATE_TEST_SUITE_P(
    Script, ScriptWriteTest,
    ::testing::Values(
        WriteCase{"Int", "set ScriptTestLevel.currentTask 4",
                  [](const ScriptTestLevel& l, World&, const Material&) { EXPECT_EQ(l.currentTask, 4); }},
        WriteCase{"IntIntoFloat", "set ScriptTestLevel.water 2",
                  [](const ScriptTestLevel& l, World&, const Material&) { EXPECT_FLOAT_EQ(l.water, 2); }},
        WriteCase{"Bool", "set ScriptTestLevel.waterSupply true",
                  [](const ScriptTestLevel& l, World&, const Material&) { EXPECT_TRUE(l.waterSupply); }},
        WriteCase{"StringWithSpaces", "set ScriptTestLevel.title \"Two words\"",
                  [](const ScriptTestLevel& l, World&, const Material&) { EXPECT_EQ(l.title, "Two words"); }},
        WriteCase{"NumberIntoString", "set ScriptTestLevel.title 12",
                  [](const ScriptTestLevel& l, World&, const Material&) { EXPECT_EQ(l.title, "12"); }},
        WriteCase{"EnumByName", "set ScriptTestLevel.mode Washing",
                  [](const ScriptTestLevel& l, World&, const Material&) { EXPECT_EQ(l.mode, ScriptTestMode::Washing); }},
        WriteCase{"EnumByNumber", "set ScriptTestLevel.mode 5",
                  [](const ScriptTestLevel& l, World&, const Material&) { EXPECT_EQ(l.mode, ScriptTestMode::Done); }},
        WriteCase{"VectorInOneWord", "set ScriptTestLevel.spawn 4,5,6",
                  [](const ScriptTestLevel& l, World&, const Material&) { EXPECT_EQ(l.spawn, Vec3(4, 5, 6)); }},
        WriteCase{"VectorApart", "set ScriptTestLevel.spawn 4 5 6",
                  [](const ScriptTestLevel& l, World&, const Material&) { EXPECT_EQ(l.spawn, Vec3(4, 5, 6)); }},
        WriteCase{"VectorPart", "set ScriptTestLevel.spawn.z 9",
                  [](const ScriptTestLevel& l, World&, const Material&) { EXPECT_EQ(l.spawn, Vec3(1, 2, 9)); }},
        WriteCase{"RotationPart", "set ScriptTestLevel.heading.x 30",
                  [](const ScriptTestLevel& l, World&, const Material&) {
                      // The heading is stored as a quaternion, so setting one angle means
                      // converting to degrees and back. The check allows for rounding and makes
                      // sure y is still 90 after x became 30.
                      const Vec3 euler = EulerAngles(l.heading);
                      EXPECT_NEAR(euler.x, 30, 1e-3);
                      EXPECT_NEAR(euler.y, 90, 1e-3);
                  }},
        WriteCase{"ColourWithoutAlphaKeepsIt", "set ScriptTestLevel.tint 0,0,1",
                  [](const ScriptTestLevel& l, World&, const Material&) { EXPECT_EQ(l.tint, (Color{0, 0, 1, 0.8f})); }},
        WriteCase{"ColourPart", "set ScriptTestLevel.tint.a 0.5",
                  [](const ScriptTestLevel& l, World&, const Material&) { EXPECT_FLOAT_EQ(l.tint.a, 0.5f); }},
        WriteCase{"ObjectReferenceFromAComponentPath", "set ScriptTestLevel.target ScriptTestCar",
                  [](const ScriptTestLevel& l, World& w, const Material&) { EXPECT_EQ(l.target.Get(), w.Find("Truck")); }},
        WriteCase{"TransformReferenceFromAnElement", "set ScriptTestLevel.truckTransform ScriptTestLevel.selectPlayer[1]",
                  [](const ScriptTestLevel& l, World& w, const Material&) {
                      // The list element refers to an object while the field refers to a
                      // transform, so the write has to turn one into the other.
                      EXPECT_EQ(l.truckTransform.Get(), &w.Find("Parking")->GetTransform());
                  }},
        WriteCase{"ComponentReferenceCleared", "set ScriptTestLevel.car none",
                  [](const ScriptTestLevel& l, World&, const Material&) { EXPECT_FALSE(l.car); }},
        WriteCase{"ElementOfARecordList", "set ScriptTestLevel.stats.laps[0].seconds 9.5",
                  [](const ScriptTestLevel& l, World&, const Material&) { EXPECT_FLOAT_EQ(l.stats.laps[0].seconds, 9.5f); }},
        WriteCase{"MaterialColourPart", "set ScriptTestLevel.CarDirtMaterial._Color.a 0",
                  [](const ScriptTestLevel&, World&, const Material& m) {
                      EXPECT_EQ(m.GetColor("_Color"), (Color{0.5f, 0.4f, 0.3f, 0}));
                  }},
        WriteCase{"WorldPosition", "set ScriptTestCar.position 1,2,3",
                  [](const ScriptTestLevel&, World& w, const Material&) { EXPECT_EQ(PositionOf(w, "Truck"), Vec3(1, 2, 3)); }},
        WriteCase{"WorldPositionPart", "set ScriptTestLevel.truckTransform.position.y 7",
                  [](const ScriptTestLevel&, World& w, const Material&) { EXPECT_EQ(PositionOf(w, "Truck"), Vec3(10, 7, 0)); }},
        WriteCase{"WorldRotationPart", "set ScriptTestCar.rotation.y 90",
                  [](const ScriptTestLevel&, World& w, const Material&) {
                      // Reads the world rotation back as angles with a small margin, again because
                      // it passes through a quaternion.
                      EXPECT_NEAR(w.Find("Truck")->GetTransform().EulerAngles().y, 90, 1e-3);
                  }},
        WriteCase{"TextWidget", "set ScriptTestLabel \"Hello\"",
                  [](const ScriptTestLevel& l, World&, const Material&) { EXPECT_EQ(l.label->text, "Hello"); }}),
    [](const auto& info) { return std::string(info.param.name); });

// Pairs the message with the counter after the line, so a refused action is checked for having
// done nothing as well as for saying why.
struct ActionCase {
    const char* name;
    const char* line;
    int exit;
    const char* output;  // part of the output
    int currentTask;     // after the line
};

class ScriptActionTest : public ScriptTest, public ::testing::WithParamInterface<ActionCase> {};

TEST_P(ScriptActionTest, ActsOrSaysWhyNot) {
    const ActionCase& c = GetParam();
    LogCapture log;
    EXPECT_EQ(Run(std::string("scene ScriptTestMain\n") + c.line + "\n"), c.exit) << Output();
    EXPECT_THAT(Output(), HasSubstr(c.output));
    // Failures with code 1 from tap and call begin with "action failed", which sets them apart
    // from "expectation failed" on an expect line.
    if (c.exit == 1) {
        EXPECT_THAT(Output(), StartsWith(std::string("test.script:2: action failed: ") + c.line));
    }
    ASSERT_NE(ScriptTestLevel::instance, nullptr);
    // The counter starts at 0 in the fresh scene, so 1 means StartNewTask ran exactly once.
    EXPECT_EQ(ScriptTestLevel::instance->currentTask, c.currentTask);
}

// The refusals differ in cause: not interactable, component disabled, object inactive, or no
// onClick at all. Keeping them apart tells the writer of a script what to change.
INSTANTIATE_TEST_SUITE_P(
    Script, ScriptActionTest,
    ::testing::Values(
        ActionCase{"TapRunsOnClick", "tap ScriptTestLevel.playButton", 0, "", 1},
        ActionCase{"TapFindsTheButtonByType", "tap ScriptTestButton", 0, "", 1},
        ActionCase{"TapRefusesNotInteractable", "tap ScriptTestLevel.lockedButton", 1,
                   "seen: ScriptTestButton on 'Canvas/Locked' has interactable false", 0},
        ActionCase{"TapRefusesDisabled", "tap ScriptTestLevel.disabledButton", 1,
                   "seen: ScriptTestButton on 'Canvas/Disabled' is disabled", 0},
        ActionCase{"TapRefusesInactive", "tap ScriptTestLevel.panelButton", 1, "seen: 'Canvas/Panel/PanelButton' is inactive", 0},
        ActionCase{"TapWithoutOnClick", "tap ScriptTestCar", 1,
                   "expected: a component with onClick on 'Truck'\n  seen: only ScriptTestCar", 0},
        ActionCase{"CallWithoutArgument", "call ScriptTestLevel.StartNewTask", 0, "", 1},
        ActionCase{"CallOnAMissingComponent", "call ScriptTestLevel.label.ScriptTestLevel.StartNewTask", 1,
                   "seen: no ScriptTestLevel on 'Canvas/Label'", 0},
        ActionCase{"CallThatThrows", "call ScriptTestLevel.Explode", 1, "seen: it threw: boom", 0},
        ActionCase{"CallWithAnEmptyObjectArgument", "call ScriptTestLevel.Aim ScriptTestLevel.target", 1,
                   "seen: ScriptTestLevel.target is none", 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ScriptTest, CallsPassTheirArgumentByTheMethodsKind) {
    LogCapture log;
    // No scene line is given, so the first call loads the main scene from the build list. Aim gets
    // a path to a component and receives the object it sits on.
    ASSERT_EQ(Run("call ScriptTestLevel.AddWater 2\n"
                  "call ScriptTestLevel.AddWater 0.5\n"
                  "call ScriptTestLevel.SetWaterSupply true\n"
                  "call ScriptTestLevel.Greet \"hello there\"\n"
                  "call ScriptTestLevel.Aim ScriptTestLevel.car\n"
                  "call ScriptTestLevel.car.Honk\n"
                  "call ScriptTestLevel.truckTransform.ScriptTestCar.Honk\n"),
              0)
        << Output();
    const ScriptTestLevel& level = *ScriptTestLevel::instance;
    // The whole number 2 is accepted for a float argument, and the two calls add up: 2 + 0.5.
    EXPECT_FLOAT_EQ(level.water, 2.5f);
    EXPECT_TRUE(level.waterSupply);
    EXPECT_EQ(level.lastGreeting, "hello there");
    EXPECT_EQ(level.target.Get(), &Object("Truck"));
    // Two calls reach the same Honk: one through the component reference, one from the transform
    // to the type on its object.
    EXPECT_EQ(log.Count("honk from Truck"), 2);
}

TEST_F(ScriptTest, CallsWithSeveralArgumentsPickTheOverloadOfThatCount) {
    // The number of words after the method picks the overload, and each word is then read by the
    // kind of its argument. In "Greet 3 3" the first 3 becomes the string "3" and the second the
    // count, giving "3 3 3".
    ASSERT_EQ(Run("call ScriptTestLevel.Greet \"hello there\" 2\n"
                  "expect ScriptTestLevel.lastGreeting == \"hello there hello there\"\n"
                  "call ScriptTestLevel.Greet hi\n"
                  "expect ScriptTestLevel.lastGreeting == hi\n"
                  "call ScriptTestLevel.Greet 3 3\n"
                  "expect ScriptTestLevel.lastGreeting == \"3 3 3\"\n"
                  "call ScriptTestLevel.Aim ScriptTestLevel.car 1.5\n"
                  "call ScriptTestLevel.Aim none 2\n"),
              0)
        << Output();
    const ScriptTestLevel& level = *ScriptTestLevel::instance;
    EXPECT_FALSE(level.target) << "none empties the object argument";
    // Both two-argument Aim calls add to water, which starts at 0: 1.5 + 2 = 3.5.
    EXPECT_FLOAT_EQ(level.water, 3.5f) << "an int given to a float argument";
}

TEST_F(ScriptTest, ReadsWindowsLineEndsCommentsAndHashesInStrings) {
    // A # starts a comment only outside quotes and at the start of a word: "room #1" and Wash#1
    // both keep theirs. The last line fails on purpose, because the title is Wash; its message
    // shows that the carriage return is not part of the value, and its number 5 shows that comment
    // and blank lines are counted.
    ASSERT_EQ(Run("# greet\r\n"
                  "call ScriptTestLevel.Greet \"room #1\"   # a comment after a string\r\n"
                  "\r\n"
                  "expect ScriptTestLevel.lastGreeting == \"room #1\"\r\n"
                  "expect ScriptTestLevel.title == Wash#1\r\n"),
              1)
        << Output();
    EXPECT_EQ(ScriptTestLevel::instance->lastGreeting, "room #1");
    EXPECT_THAT(Output(), StartsWith("test.script:5: expectation failed: expect ScriptTestLevel.title == Wash#1\n"
                                     "  expected: \"Wash#1\"\n"));
}

// Both halves of the pose must arrive: the truck starts at (10, 0, 0) unturned and ends at (0, 0,
// 20) turned by 180 degrees. Small margins absorb rounding.
TEST_F(ScriptTest, PlaceGivesTheWorldPoseOfTheOther) {
    ASSERT_EQ(Run("place ScriptTestLevel.truckTransform at ScriptTestCar.parkingPoint\n"), 0) << Output();
    const Transform& truck = Object("Truck").GetTransform();
    EXPECT_NEAR(glm::length(truck.Position() - Vec3(0, 0, 20)), 0, 1e-5);
    EXPECT_NEAR(truck.EulerAngles().y, 180, 1e-3);
}

TEST_F(ScriptTest, WaitforTimesOutWithTheLastSeenValue) {
    // Washing takes 30 frames after the call; 0.25 s is 15 frames.
    EXPECT_EQ(Run("call ScriptTestLevel.StartWashing\n"
                  "waitfor ScriptTestLevel.mode == Done within 0.25\n"),
              1);
    // A waitfor that runs out adds a line with the time and frames it waited; the seen value is
    // the one from the last check.
    EXPECT_EQ(Output(),
              "test.script:2: expectation failed: waitfor ScriptTestLevel.mode == Done within 0.25\n"
              "  expected: Done (5)\n"
              "  seen: Washing (1)\n"
              "  waited: 0.25 s (15 frames)\n");
    // One frame to load the scene at the first action, then 0.25 s at 60 frames a second.
    EXPECT_EQ(world.Time().Frame(), 1u + 15u);
}

// The limit of 1 second would allow 60 frames, so ending after 30 shows that waiting stops as soon
// as the condition holds.
TEST_F(ScriptTest, WaitforStopsOnTheFrameItHolds) {
    ASSERT_EQ(Run("call ScriptTestLevel.StartWashing\n"
                  "waitfor ScriptTestLevel.mode == Done within 1\n"),
              0)
        << Output();
    // The first frame built the scene; the wash counts the thirty frames after the call.
    EXPECT_EQ(world.Time().Frame(), 31u);
}

// With no time to wait the condition is still tested once, and no frame passes beyond the one that
// loaded the scene.
TEST_F(ScriptTest, WaitforWithinZeroChecksOnce) {
    EXPECT_EQ(Run("waitfor ScriptTestLevel.currentTask == 1 within 0\n"), 1);
    EXPECT_THAT(Output(), HasSubstr("waited: 0 s (0 frames)"));
    EXPECT_EQ(world.Time().Frame(), 1u);
}

TEST_F(ScriptTest, LogExpectationsLookOnlyPastTheMark) {
    // Lines logged while the scene loads count too. The mark hides the first honk, so nolog
    // passes, and the second honk then satisfies the last line.
    EXPECT_EQ(Run("expect log \"loading 'ScriptTestMain'\"\n"
                  "call ScriptTestCar.Honk\n"
                  "expect log \"honk from Truck\"\n"
                  "mark\n"
                  "expect nolog honk\n"
                  "call ScriptTestCar.Honk\n"
                  "expect log honk\n"),
              0)
        << Output();
    // The honk comes before the mark and is therefore not seen; "among 0" tells how many lines
    // were searched.
    EXPECT_EQ(Run("scene ScriptTestMain\n"
                  "call ScriptTestCar.Honk\n"
                  "mark\n"
                  "expect log honk\n"),
              1);
    EXPECT_THAT(Output(), HasSubstr("test.script:4: expectation failed: expect log honk\n"
                                    "  expected: a line containing \"honk\"\n"
                                    "  seen: no such line among 0 since the mark\n"));
    // When a forbidden line is present, the message quotes the whole line that matched, not just
    // the searched text.
    EXPECT_EQ(Run("call ScriptTestCar.Honk\n"
                  "expect nolog honk\n"),
              1);
    EXPECT_THAT(Output(), HasSubstr("  seen: \"[test] honk from Truck\"\n"));
}

TEST_F(ScriptTest, PrefsOfTheSetUpAreSeenByAwake) {
    // A pref line before the first action is carried out before the scene is built, so Awake
    // already finds 250.
    ASSERT_EQ(Run("pref COINS int 250\n"
                  "expect ScriptTestLevel.awakeCoins == 250\n"),
              0)
        << Output();
    // Once the first action has built the scene, a pref is written at once but Awake is over.
    ASSERT_EQ(Run("scene ScriptTestMain\n"
                  "pref COINS int 100\n"
                  "expect pref COINS == 100\n"
                  "wait 0\n"
                  "pref COINS int 7\n"
                  "expect ScriptTestLevel.awakeCoins == 100\n"
                  "expect pref COINS == 7\n"),
              0)
        << Output();
}

TEST_F(ScriptTest, PrefWithoutAStoreIsMalformed) {
    // Removes the store that the fixture provides. The missing store is reported while the script
    // is read, with code 2 and the line number, before a frame has run.
    Store::SetCurrent(nullptr);
    EXPECT_EQ(Run("# no store\npref COINS int 250\nwait 1\n"), 2);
    EXPECT_EQ(Output(), "test.script:2: pref needs a store, and this run has none\n");
    EXPECT_EQ(world.Time().Frame(), 0u);
}

TEST_F(ScriptTest, TimeUnderAPausedScale) {
    // The loading frame runs at normal scale and gives 1/60 = 0.0166667 s. At scale 0, wait 1
    // still takes 60 frames, since waits follow unscaled time: frame 61, scaled time unchanged,
    // unscaled 1.0166667. Back at scale 1, half a second adds 0.5 to the time and moves the car 6
    // * 0.5 = 3.
    ASSERT_EQ(Run("set ScriptTestCar.speed 6\n"
                  "set Time.scale 0\n"
                  "wait 1\n"
                  "expect Time.scale == 0\n"
                  "expect Time.frame == 61\n"
                  "expect Time.time == 0.0166667\n"
                  "expect Time.unscaledTime == 1.0166667\n"
                  "expect Time.deltaTime == 0\n"
                  "expect Time.unscaledDeltaTime == 0.0166667\n"
                  "expect ScriptTestCar.position.z == 0\n"
                  "set Time.scale 1\n"
                  "wait 0.5\n"
                  "expect Time.time == 0.5166667\n"
                  "expect ScriptTestCar.position.z == 3\n"),
              0)
        << Output();
}

TEST_F(ScriptTest, WaitingOnScaledTimeWhilePausedRunsOutTheLimit) {
    // The limit counts unscaled time, so a script waiting on paused time still ends: 2 s are 120
    // frames, plus the loading frame makes 121. Were the limit scaled, this would never finish.
    ASSERT_EQ(Run("set Time.scale 0\n"
                  "waitfor Time.time >= 0.5 within 2\n"),
              1);
    EXPECT_THAT(Output(), HasSubstr("  expected: >= 0.5\n  seen: 0.016666667\n  waited: 2 s (120 frames)\n"));
    EXPECT_EQ(world.Time().Frame(), 121u);
}

// Adds the build list to the case, because which scene comes first depends on it when the script
// names none.
struct FirstSceneCase {
    const char* name;
    std::vector<std::string> buildList;
    const char* script;
    int exit;
    const char* output;
};

class ScriptFirstSceneTest : public ScriptTest, public ::testing::WithParamInterface<FirstSceneCase> {};

TEST_P(ScriptFirstSceneTest, LoadsAtTheFirstAction) {
    const FirstSceneCase& c = GetParam();
    // Replaces the list set in the fixture's constructor; it has to happen before the run, which
    // looks there for the first scene.
    world.SetBuildList(c.buildList);
    EXPECT_EQ(Run(c.script), c.exit) << Output();
    EXPECT_THAT(Output(), HasSubstr(c.output));
}

INSTANTIATE_TEST_SUITE_P(
    Script, ScriptFirstSceneTest,
    ::testing::Values(
        FirstSceneCase{"BuildIndexZero", {"ScriptTestOther", "ScriptTestMain"}, "expect scene ScriptTestOther\n", 0, ""},
        FirstSceneCase{"NamedInTheSetUp", {"ScriptTestMain"},
                       "scene ScriptTestOther\nexpect scene ScriptTestOther\nexpect Time.frame == 1\n", 0, ""},
        FirstSceneCase{"LaterSceneLoadsAtOnce", {"ScriptTestMain"},
                       "wait 0\nscene ScriptTestOther\nexpect Time.frame == 2\nexpect ScriptTestLevel.currentTask == 0\n", 1,
                       "seen: no active ScriptTestLevel"},
        FirstSceneCase{"NoneToLoad", {}, "# nothing to start from\nmark\nwait 1\n", 2,
                       "test.script:3: no first scene: no scene line comes before the first action, and the build list is empty"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace engine
