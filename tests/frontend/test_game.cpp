/*
 * Builds the game that the runner tests drive: it registers Probe, lays out the scenes and wires
 * each widget to a Probe operation. testGame() only hands over callbacks, so nothing is created
 * until a scene is built. The names, limits and starting values are quoted in the test scripts and
 * have to change together with them.
 */
#include "test_game.hpp"

#include "engine/prefs_store.hpp"

namespace runnertest {

// Scripts reach members by the names listed here; one left out is reported as an unknown field or
// operation.
void Probe::reflect(engine::TypeBuilder<Probe>& t) {
    VH_INSTANCE(t, instance);
    VH_STATIC_FIELD(t, visits);
    VH_FIELD(t, count);
    VH_FIELD(t, speed);
    VH_FIELD(t, flag);
    VH_FIELD(t, label);
    VH_FIELD(t, panel);
    VH_FIELD(t, title);
    VH_FIELD(t, missing);
    VH_FIELD(t, items);
    VH_OP(t, Increment);
    VH_OP(t, Add);
    VH_OP(t, SetLabel);
    VH_OP(t, SetSpeed);
    VH_OP(t, SetFlag);
    VH_OP(t, Click);
    VH_OP(t, SaveCount);
    VH_OP(t, Fail);
    VH_OP(t, Next);
    VH_OP(t, Leave);
    VH_OP(t, Link);
    VH_OP(t, Slow);
    VH_OP(t, Log);
}

void Probe::SaveCount() { engine::PrefsStore::setInt("count", count); }

// The Probe in the Dev scene has no title, hence the test for null.
void Probe::onUpdate() {
    // The title follows the count, as menu counters follow the store.
    if (title) title->text = "Count " + std::to_string(count);
}

namespace {

// Scripts also use child positions, such as Probe.panel/1 for Play, so creation order matters.
void buildFirst(engine::Engine& e) {
    auto& canvas = e.createObject("Canvas");
    canvas.addComponent<engine::Canvas>();
    auto& probe = canvas.addComponent<Probe>();

    auto& panel = e.createObject("Panel", &canvas);
    probe.panel = panel;
    auto& title = e.createObject("Title", &panel).addComponent<engine::Text>();
    title.text = "Count 0";
    probe.title = title;

    auto& button = e.createObject("Play", &panel).addComponent<engine::Button>();
    button.onClick.bind(probe, "Increment");
    auto& locked = e.createObject("Locked", &panel).addComponent<engine::Button>();
    locked.interactable = false;
    // Bound like Play, so that a click wrongly let through would show in the count.
    locked.onClick.bind(probe, "Increment");
    auto& hidden = e.createObject("Hidden", &panel);
    hidden.setActive(false);
    hidden.addComponent<engine::Button>().onClick.bind(probe, "Increment");
    auto& add = e.createObject("AddFive", &panel).addComponent<engine::Button>();
    // Passes a fixed 5, whereas bindValue below hands on the widget's own value.
    add.onClick.bind(probe, "Add", 5);

    auto& name = e.createObject("Name", &panel).addComponent<engine::InputField>();
    name.characterLimit = 5;
    name.onEndEdit.bindValue(probe, "SetLabel");
    auto& sound = e.createObject("Sound", &panel).addComponent<engine::Toggle>();
    sound.onValueChanged.bindValue(probe, "SetFlag");
    auto& slider = e.createObject("Speed", &panel).addComponent<engine::Slider>();
    slider.maxValue = 10;
    slider.onValueChanged.bindValue(probe, "SetSpeed");
    auto& pad = e.createObject("Pad", &panel).addComponent<engine::PointerEvents>();
    // Only the press is bound, so down and up together add one.
    pad.onPointerDown.bind(probe, "Increment");

    auto& bar = e.createObject("Bar", &panel).addComponent<engine::Image>();
    bar.sprite = "bar_full";
    bar.setFillAmount(0.5f);
    bar.color = {1, 0.5f, 0, 1};
    // The component is disabled while its object stays active.
    e.createObject("Anim", &panel).addComponent<engine::Animator>().setEnabled(false);

    for (int i = 0; i < 3; ++i)
        probe.items.push_back(
            engine::Ref<engine::Object>(e.createObject("Item" + std::to_string(i), &panel)));

    auto& kept = e.createObject("Services");
    kept.keepOnLoad();
}

}  // namespace

frontend::Game testGame() {
    frontend::Game game;
    game.name = "The test game";
    game.registerTypes = [] { engine::registerType<Probe>(); };
    game.install = [](engine::Engine& e, platform::Platform&) {
        e.addScene("First", 0, buildFirst);
        e.addScene("Second", 1, [](engine::Engine& en) { en.createObject("Empty"); });
        // The index of -1 keeps Dev out of the build order, so it is started by name.
        e.addScene("Dev", -1, [](engine::Engine& en) { en.createObject("Bench").addComponent<Probe>(); });
    };
    return game;
}

}  // namespace runnertest
