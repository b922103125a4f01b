// Widgets: when their events go through, what the bound operations receive, and how
// bad bindings fail (at bind time, or as one log line when they fire).
#include "engine/widgets.hpp"

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine_fixture.hpp"

namespace enginetest {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::StartsWith;

// What the widgets bind to: every operation writes what it received into the journal.
class WidgetProbe : public engine::Behaviour {
public:
    // Not owned, and null until WidgetTest::probe() sets it. note() dereferences it without a
    // check, so a probe made any other way needs this set before one of its journaling operations
    // runs.
    Journal* journal = nullptr;
    std::string label;

    void Show() { note("Show"); }
    void SetLevel(int v) { note("SetLevel " + std::to_string(v)); }
    // The number is formatted by engine::toString, so 0.5 reads "0.5" where std::to_string would
    // give "0.500000". The slider test builds its expected entry with the same call, so the two
    // must stay in step.
    void SetVolume(float v) { note("SetVolume " + engine::toString(engine::Value(v))); }
    void SetName(const std::string& v) { note("SetName " + v); }
    void SetMusic(bool v) { note(std::string("SetMusic ") + (v ? "true" : "false")); }
    // Throws before anything is noted, so a Fail that ran leaves no journal entry; its only trace
    // is what the engine does with the exception.
    void Fail() { throw engine::EngineError("out of gems"); }

    // Bindings look operations up by name, so the strings the tests pass to bind() and bindValue()
    // must match the names registered here.
    static void reflect(engine::TypeBuilder<WidgetProbe>& t) {
        VH_OP(t, Show);
        VH_OP(t, SetLevel);
        VH_OP(t, SetVolume);
        VH_OP(t, SetName);
        VH_OP(t, SetMusic);
        VH_OP(t, Fail);
    }

private:
    // An entry is the label, a dot, the operation and its argument, as in "b.SetLevel 3". The
    // label tells probes apart when several share one journal.
    void note(const std::string& what) { journal->push_back(label + "." + what); }
};

class WidgetTest : public EngineTest {
protected:
    // Puts each probe on an object of its own, so switching a widget's object or parent off leaves
    // the probe's object alone. The label is used as the object's name first and moved into the
    // probe last; moving it earlier could leave the object without its name.
    WidgetProbe& probe(std::string label) {
        auto& p = engine.createObject(label).addComponent<WidgetProbe>();
        p.journal = &journal;
        p.label = std::move(label);
        return p;
    }
};

// ---------------------------------------------------------------------------------------
// Button

TEST_F(WidgetTest, ButtonClickGoesThroughOnlyWhenActiveEnabledAndInteractable) {
    struct Case {
        const char* what;
        bool parentActive, objectActive, enabled, interactable;
        bool goesThrough;
    };
    // Every failing row turns off exactly one flag, so a row that goes wrong points at the one
    // condition click() ignored. "parent off" leaves the object's own flag on, which shows that
    // the state of the whole parent chain counts.
    const std::vector<Case> cases = {
        {"all on", true, true, true, true, true},
        {"parent off", false, true, true, true, false},
        {"object off", true, false, true, true, false},
        {"button disabled", true, true, false, true, false},
        {"not interactable", true, true, true, false, false},
    };
    auto& target = probe("p");
    for (const Case& c : cases) {
        // Panel and button are built anew for each row, so flags and bindings from one row can't
        // reach the next. With a shared button, the second bind would make "Show" run twice.
        auto& parent = engine.createObject("Panel");
        auto& object = engine.createObject("PlayBtn", &parent);
        auto& button = object.addComponent<engine::Button>();
        button.onClick.bind(target, "Show");
        parent.setActive(c.parentActive);
        object.setActive(c.objectActive);
        button.setEnabled(c.enabled);
        button.interactable = c.interactable;

        EXPECT_EQ(button.click(), c.goesThrough) << c.what;
        if (c.goesThrough) {
            EXPECT_THAT(take(), ElementsAre("p.Show")) << c.what;
        } else {
            // A false return isn't enough: the journal must also show that the bound operation was
            // not called.
            EXPECT_THAT(take(), IsEmpty()) << c.what;
        }
    }
}

// The targets alternate between a and b, so running the bindings grouped by target would give a
// different journal from running them in the order they were bound.
TEST_F(WidgetTest, ButtonRunsItsBindingsInOrderWithTheirBoundArguments) {
    auto& a = probe("a");
    auto& b = probe("b");
    auto& button = engine.createObject("Btn").addComponent<engine::Button>();
    button.onClick.bind(a, "Show");
    button.onClick.bind(b, "SetLevel", 3);
    button.onClick.bind(a, "SetVolume", 0.5f);
    // An integer is a fine argument for a float operation.
    button.onClick.bind(b, "SetVolume", 2);
    button.onClick.bind(a, "SetName", std::string("Kai"));
    button.onClick.bind(b, "SetMusic", false);

    ASSERT_TRUE(button.click());
    EXPECT_THAT(take(), ElementsAre("a.Show", "b.SetLevel 3", "a.SetVolume 0.5", "b.SetVolume 2",
                                    "a.SetName Kai", "b.SetMusic false"));
    // Bindings stay: a second click does it all again.
    ASSERT_TRUE(button.click());
    // The expectation counts on take() having emptied the journal after the first click; otherwise
    // twelve entries would be here instead of six.
    EXPECT_EQ(take().size(), 6u);
}

TEST_F(WidgetTest, ABadBindingFailsWhenBoundAndBindsNothing) {
    struct Case {
        const char* operation;
        engine::Value argument;
        const char* message;
    };
    // An empty Value stands for "no argument", which is wrong for SetLevel just as 1 is wrong for
    // Show. Conversion goes one way only: a float operation takes an integer, as the test above
    // shows, but SetLevel refuses 2.5 rather than cutting it to 2, and neither "3" nor 1 is read
    // as an integer or a boolean.
    const std::vector<Case> cases = {
        {"Sho", {}, "no public operation named Sho"},
        {"Show", 1, "takes nothing, but an integer"},
        {"SetLevel", {}, "takes an integer, but nothing"},
        {"SetLevel", std::string("3"), "takes an integer, but a string"},
        {"SetLevel", 2.5f, "takes an integer, but a float"},
        {"SetMusic", 1, "takes a boolean, but an integer"},
        {"SetName", 7, "takes a string, but an integer"},
    };
    auto& target = probe("p");
    // One button serves all the rows, so the empty list checked after the loop covers every failed
    // bind at once.
    auto& button = engine.createObject("Btn").addComponent<engine::Button>();
    for (const Case& c : cases) {
        try {
            button.onClick.bind(target, c.operation, c.argument);
            // Reached only when bind() returns normally. An exception of another type isn't caught
            // below and fails the test too.
            ADD_FAILURE() << c.operation << " with " << engine::toString(c.argument) << " was bound";
        } catch (const engine::EngineError& e) {
            EXPECT_THAT(e.what(), HasSubstr(c.message)) << c.operation;
            // The message opens with the target's type, so whoever reads it can tell which class
            // lacks the operation or refuses the argument.
            EXPECT_THAT(e.what(), StartsWith("WidgetProbe")) << c.operation;
        }
    }
    EXPECT_THAT(button.onClick.bindings(), IsEmpty());
    // bindValue has no argument to check here, but the operation's name is still looked up while
    // binding, not at the first event.
    EXPECT_THROW(button.onClick.bindValue(target, "Sho"), engine::EngineError);
    EXPECT_THAT(button.onClick.bindings(), IsEmpty());
}

TEST_F(WidgetTest, AThrowingOperationIsOneLogLineAndTheNextBindingStillRuns) {
    auto& p = probe("p");
    auto& button = engine.createObject("Btn").addComponent<engine::Button>();
    // The failing operation is bound first on purpose: bound last, it couldn't show that a later
    // binding still runs.
    button.onClick.bind(p, "Fail");
    button.onClick.bind(p, "Show");

    // click() reports whether the click went through, not whether the bound operations succeeded,
    // so it stays true when one throws.
    EXPECT_TRUE(button.click());
    EXPECT_THAT(take(), ElementsAre("p.Show"));
    EXPECT_THAT(engine.log().lines(), ElementsAre("ERROR: WidgetProbe.Fail: out of gems"));
    EXPECT_EQ(engine.log().errorCount(), 1);
}

TEST_F(WidgetTest, ABindingWhoseTargetWasDestroyedLogsAnErrorAndTheRestRuns) {
    auto& doomed = probe("doomed");
    auto& kept = probe("kept");
    auto& button = engine.createObject("Btn").addComponent<engine::Button>();
    button.onClick.bind(doomed, "Show");
    button.onClick.bind(kept, "SetLevel", 5);
    // The frame lets the destruction take effect before the click. From here on the test doesn't
    // use doomed; only the binding still refers to it, and firing that must end in a log line
    // instead of a call.
    engine.destroy(doomed.object());
    frame();

    EXPECT_TRUE(button.click());
    EXPECT_THAT(take(), ElementsAre("kept.SetLevel 5"));
    // An ASSERT, because the lines below index element 0 and must not run on an empty log.
    ASSERT_EQ(engine.log().lines().size(), 1u);
    EXPECT_THAT(engine.log().lines()[0], StartsWith("ERROR: "));
    EXPECT_THAT(engine.log().lines()[0], HasSubstr("Show"));
    EXPECT_THAT(engine.log().lines()[0], HasSubstr("destroyed"));
    EXPECT_EQ(engine.log().errorCount(), 1);
}

// ---------------------------------------------------------------------------------------
// Toggle, Slider, InputField

TEST_F(WidgetTest, ToggleFiresOnlyOnChangeAndPassesItsState) {
    auto& p = probe("p");
    auto& toggle = engine.createObject("Music").addComponent<engine::Toggle>();
    toggle.onValueChanged.bindValue(p, "SetMusic");
    // A fixed argument stays fixed; only bindValue receives the state.
    toggle.onValueChanged.bind(p, "SetLevel", 7);

    // The toggle starts off, so this first call is a change and fires; repeating it with the same
    // state doesn't.
    toggle.setIsOn(true);
    EXPECT_THAT(take(), ElementsAre("p.SetMusic true", "p.SetLevel 7"));
    toggle.setIsOn(true);
    EXPECT_THAT(take(), IsEmpty());
    toggle.setIsOnWithoutNotify(false);
    EXPECT_FALSE(toggle.isOn());
    EXPECT_THAT(take(), IsEmpty());
    // Fires because the silent set above really stored false. Had it left the state on, this would
    // be on to on and the journal would lack its first two entries.
    toggle.setIsOn(true);
    toggle.setIsOn(false);
    EXPECT_THAT(take(), ElementsAre("p.SetMusic true", "p.SetLevel 7", "p.SetMusic false", "p.SetLevel 7"));
}

TEST_F(WidgetTest, SliderClampsAndFiresOnlyWhenTheClampedValueChanges) {
    auto& p = probe("p");
    auto& slider = engine.createObject("Volume").addComponent<engine::Slider>();
    // The range comes before any setValue, since clamping uses the limits in force at the time of
    // the call.
    slider.minValue = 0;
    slider.maxValue = 10;
    slider.onValueChanged.bindValue(p, "SetVolume");
    struct Step {
        float set;
        float value;
        bool fires;
    };
    // The comparison is made after clamping: 15 becomes 10 and fires, then 12 also becomes 10 and
    // stays silent although the requested number differs. -3 becomes 0, which is a change again.
    const std::vector<Step> steps = {
        {4, 4, true}, {4, 4, false}, {15, 10, true}, {12, 10, false}, {-3, 0, true}, {2.5f, 2.5f, true},
    };
    for (const Step& s : steps) {
        slider.setValue(s.set);
        EXPECT_EQ(slider.value(), s.value) << "set " << s.set;
        // Taken once into a local, because a second take() would find the journal already emptied.
        const Journal fired = take();
        if (s.fires) {
            EXPECT_THAT(fired, ElementsAre("p.SetVolume " + engine::toString(engine::Value(s.value))))
                << "set " << s.set;
        } else {
            EXPECT_THAT(fired, IsEmpty()) << "set " << s.set;
        }
    }
    // Skips the event but not the clamping: 20 is stored as 10.
    slider.setValueWithoutNotify(20);
    EXPECT_EQ(slider.value(), 10);
    EXPECT_THAT(take(), IsEmpty());
}

TEST_F(WidgetTest, InputFieldCutsToTheLimitInCharactersNotBytes) {
    struct Case {
        int limit;
        std::string typed;
        std::string kept;
    };
    // "Mül" is three characters but four bytes, so a cut at three bytes would give "Mü". In the
    // last row the emoji would be the third character, so it goes completely and no broken
    // sequence is left behind.
    const std::vector<Case> cases = {
        {0, "no limit at all, however long", "no limit at all, however long"},
        {-1, "negative is none", "negative is none"},
        {5, "short", "short"},
        {3, "ab", "ab"},
        // Two, three and four bytes a character; a four-byte emoji is kept or dropped whole.
        {3, "Müller", "Mül"},
        {2, "日本語", "日本"},
        {3, "ab😀cd", "ab😀"},
        {2, "ab😀", "ab"},
    };
    for (const Case& c : cases) {
        auto& field = engine.createObject("Name").addComponent<engine::InputField>();
        field.characterLimit = c.limit;
        field.type(c.typed);
        EXPECT_EQ(field.text(), c.kept) << "limit " << c.limit << ", typed " << c.typed;
    }
}

TEST_F(WidgetTest, InputFieldFiresValueChangedOnChangeAndEndEditOnEveryEntry) {
    // Both events call the same operation, so two labelled probes are needed to tell which one
    // fired and in what order.
    auto& changed = probe("changed");
    auto& ended = probe("ended");
    auto& field = engine.createObject("Name").addComponent<engine::InputField>();
    field.characterLimit = 3;
    field.onValueChanged.bindValue(changed, "SetName");
    field.onEndEdit.bindValue(ended, "SetName");

    field.type("Kaito");
    EXPECT_THAT(take(), ElementsAre("changed.SetName Kai", "ended.SetName Kai"));
    // Cut to the same text: nothing changed, but the entry still ended.
    field.type("Kaiser");
    EXPECT_THAT(take(), ElementsAre("ended.SetName Kai"));
    // Setting the text from code is a change but not an entry by the user, so onEndEdit stays
    // silent.
    field.setText("Bo");
    EXPECT_THAT(take(), ElementsAre("changed.SetName Bo"));
}

// ---------------------------------------------------------------------------------------
// Image, PointerEvents

TEST_F(WidgetTest, ImageFillClampsToZeroThroughOne) {
    constexpr float kInf = std::numeric_limits<float>::infinity();
    struct Case {
        float set, fill;
    };
    // The infinities are ordinary out-of-range values here and land on the nearest end; NaN
    // compares differently and has its own test.
    const std::vector<Case> cases = {
        {-0.5f, 0}, {0, 0}, {0.25f, 0.25f}, {1, 1}, {1.5f, 1}, {kInf, 1}, {-kInf, 0},
    };
    auto& image = engine.createObject("HealthBar").addComponent<engine::Image>();
    for (const Case& c : cases) {
        image.setFillAmount(c.set);
        EXPECT_EQ(image.fillAmount(), c.fill) << "set " << c.set;
    }
}

// A fill computed as hp / maxHp with maxHp 0 is NaN; std::clamp lets NaN through, and a
// front end turning the fill into a cell count would then convert NaN to int.
TEST_F(WidgetTest, ImageFillAndSliderValueStayInRangeForNaN) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    auto& image = engine.createObject("HealthBar").addComponent<engine::Image>();
    image.setFillAmount(nan);
    // Any comparison with NaN is false, so a NaN that got through fails this check. Which value in
    // the range replaces it is left open.
    EXPECT_TRUE(image.fillAmount() >= 0 && image.fillAmount() <= 1) << image.fillAmount();

    auto& slider = engine.createObject("Volume").addComponent<engine::Slider>();
    slider.setValue(nan);
    // No range was set, so this compares against the slider's default limits.
    EXPECT_TRUE(slider.value() >= slider.minValue && slider.value() <= slider.maxValue) << slider.value();
}

TEST_F(WidgetTest, PointerEventsFireTheirOwnEventOnlyWhenActive) {
    using Kind = engine::PointerEvents::Kind;
    auto& p = probe("p");
    auto& object = engine.createObject("Stick");
    auto& pointer = object.addComponent<engine::PointerEvents>();
    // One operation with a different fixed text per event, so the journal names the event that
    // fired and a mix-up of two kinds shows at once.
    pointer.onPointerDown.bind(p, "SetName", std::string("down"));
    pointer.onPointerUp.bind(p, "SetName", std::string("up"));
    pointer.onPointerEnter.bind(p, "SetName", std::string("enter"));
    pointer.onPointerExit.bind(p, "SetName", std::string("exit"));
    struct Case {
        Kind kind;
        const char* fired;
    };
    const std::vector<Case> cases = {
        {Kind::Down, "p.SetName down"},
        {Kind::Up, "p.SetName up"},
        {Kind::Enter, "p.SetName enter"},
        {Kind::Exit, "p.SetName exit"},
    };
    for (const Case& c : cases) {
        pointer.fire(c.kind);
        EXPECT_THAT(take(), ElementsAre(c.fired));

        // The object and the component are switched off one at a time, so each alone must block
        // the event. Both are switched back on because the next row uses the same pointer, and the
        // single take() below covers both attempts.
        object.setActive(false);
        pointer.fire(c.kind);
        object.setActive(true);
        pointer.setEnabled(false);
        pointer.fire(c.kind);
        pointer.setEnabled(true);
        EXPECT_THAT(take(), IsEmpty()) << c.fired;
    }
}

}  // namespace
}  // namespace enginetest
