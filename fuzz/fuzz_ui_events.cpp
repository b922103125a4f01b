// What reaches the front end from outside while the game is played: every key the terminal
// can hand over (any code point, typed into the name field too), mouse events on any cell
// or far outside the screen, resizes to any size, a keys.conf, the name kept in the save,
// and toasts. They drive the Ui over a small menu (buttons, a dialog, a toggle, a slider,
// the name field, a touch pad, a label showing the name) on a virtual clock, frames in
// between, as the play loop does. After every event the picture is checked: a terminal
// could act on none of its cells (design: the player's name is drawn safely), a wide glyph
// is followed by its tail and a tail only follows a wide glyph, ASCII mode draws ASCII.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "engine/clock.hpp"
#include "engine/engine.hpp"
#include "engine/widgets.hpp"
#include "frontend/terminal/cell_screen.hpp"
#include "frontend/view/bindings.hpp"
#include "frontend/view/safe_text.hpp"
#include "frontend/view/ui.hpp"

#include "fuzz_report.hpp"
namespace {

[[noreturn]] void broken(const std::string& what) { fuzzreport::broken("fuzz_ui_events", what); }

// The menu's one behaviour: shows the name where the game would, opens and closes the dialog.
class Profile : public engine::Behaviour {
public:
    engine::Ref<engine::Text> shown;
    engine::Ref<engine::Layout> caption;
    engine::Ref<engine::Object> dialog;

    void Mirror(std::string name) {
        shown->text = "Welcome, " + name;
        caption->label = name;
    }
    void Open() { dialog->setActive(true); }
    void Close() { dialog->setActive(false); }
    void Nothing() {}
    void Flag(bool) {}
    void Level(float) {}

    static void reflect(engine::TypeBuilder<Profile>& t) {
        t.op("Mirror", &Profile::Mirror);
        t.op("Open", &Profile::Open);
        t.op("Close", &Profile::Close);
        t.op("Nothing", &Profile::Nothing);
        t.op("Flag", &Profile::Flag);
        t.op("Level", &Profile::Level);
    }
};

struct Menu {
    engine::VirtualClock clock;
    engine::Engine engine{clock};
    engine::Object& root = engine.createObject("Canvas");
    Profile& profile = root.addComponent<Profile>();

    engine::Object& placed(engine::Object& parent, const std::string& name, float x, float y, float w,
                           float h, const std::string& label = "") {
        engine::Object& o = engine.createObject(name, &parent);
        auto& layout = o.addComponent<engine::Layout>();
        layout.x = x, layout.y = y, layout.width = w, layout.height = h, layout.label = label;
        return o;
    }
    engine::Button& button(engine::Object& parent, const std::string& label, float x, float y) {
        engine::Object& o = placed(parent, label, x, y, 30, 8, label);
        o.addComponent<engine::Image>().sprite = "button";
        return o.addComponent<engine::Button>();
    }

    Menu(const std::string& savedName, int characterLimit) {
        button(root, "Play", 10, 5).onClick.bind(profile, "Nothing");
        button(root, "Quit", 50, 5).onClick.bind(profile, "Open");
        auto& sound = placed(root, "Sound", 10, 20, 60, 4, "Sound").addComponent<engine::Toggle>();
        sound.onValueChanged.bindValue(profile, "Flag");
        auto& volume = placed(root, "Volume", 10, 28, 60, 4, "Volume").addComponent<engine::Slider>();
        volume.onValueChanged.bindValue(profile, "Level");
        engine::Object& nameObject = placed(root, "Name", 10, 36, 60, 4, savedName);
        auto& name = nameObject.addComponent<engine::InputField>();
        name.characterLimit = characterLimit;
        name.onValueChanged.bindValue(profile, "Mirror");
        name.onEndEdit.bindValue(profile, "Mirror");
        auto& pad = placed(root, "Pad", 100, 40, 30, 20, "Fire").addComponent<engine::PointerEvents>();
        pad.onPointerDown.bind(profile, "Nothing");
        auto& shown = placed(root, "Shown", 10, 60, 140, 10).addComponent<engine::Text>();
        shown.text = "Welcome, " + savedName;

        engine::Object& dialog = placed(root, "Dialog", 30, 30, 100, 40, "Quit the game, " + savedName + "?");
        dialog.addComponent<engine::Image>().sprite = "panel";
        button(dialog, "No", 5, 25).onClick.bind(profile, "Close");
        button(dialog, "Yes", 60, 25).onClick.bind(profile, "Close");
        dialog.setActive(false);

        profile.shown = shown;
        profile.caption = nameObject.getComponent<engine::Layout>();
        profile.dialog = dialog;
        name.setText(savedName);
    }
};

bool terminalWouldAct(char32_t c) {
    return (c < 0x20 && c != terminal::kWideTail) || c == 0x7F || (c >= 0x80 && c <= 0x9F) || c == 0x061C ||
           c == 0x200E || c == 0x200F || (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069) ||
           (c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF;
}

void checkPicture(const terminal::CellBuffer& frame, view::Glyphs glyphs) {
    for (int y = 0; y < frame.height(); ++y) {
        bool afterWide = false;
        for (int x = 0; x < frame.width(); ++x) {
            const char32_t c = frame.at(x, y).glyph;
            const auto fail = [&](const char* what) {
                broken(std::string(what) + ": U+" + std::to_string(c) + " at " + std::to_string(x) + "," +
                       std::to_string(y));
            };
            if (terminalWouldAct(c)) fail("a cell a terminal would act on");
            if (glyphs == view::Glyphs::Ascii && c >= 0x80) fail("not ASCII in ASCII mode");
            if ((c == terminal::kWideTail) != afterWide)
                fail("a wide glyph without its tail, or a stray tail");
            const int width = view::glyphWidth(c);
            if (width == 0 && c != terminal::kWideTail) fail("a zero-width glyph");
            afterWide = width == 2;
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider in(data, size);
    view::UiOptions options;
    options.glyphs = in.ConsumeBool() ? view::Glyphs::Ascii : view::Glyphs::Unicode;
    options.colors = in.ConsumeBool();
    const view::LoadedBindings keys = view::parseBindings(in.ConsumeRandomLengthString(200), "keys.conf");
    options.bindings = keys.bindings;
    options.keysFile = "/home/player/.config/vornhelm/keys.conf";
    const std::string savedName = in.ConsumeRandomLengthString(48);
    Menu menu(savedName, in.ConsumeIntegralInRange(0, 12));

    // A Ui holds a mutex: made in place.
    std::optional<view::Ui> made;
    made.emplace(options);
    view::Ui& ui = *made;
    terminal::CellScreen cells;
    // As a display does: the mouse goes by the painter's map while it is for the scene.
    ui.setHitTest(&cells.hits());
    int width = in.ConsumeIntegralInRange(0, 240), height = in.ConsumeIntegralInRange(0, 80);
    ui.resize(width, height);
    if (!keys.errors.empty()) {
        std::string text;
        for (const std::string& e : keys.errors) text += e + "\n";
        ui.notices().message("Key bindings", text + "The default keys are used.");
    }
    menu.engine.frame();
    ui.refresh(menu.engine);
    ui.age(menu.clock.realSeconds());
    checkPicture(cells.paint(ui, menu.clock.realSeconds()), options.glyphs);

    for (int events = 0; in.remaining_bytes() > 0 && events < 400; ++events) {
        const double now = menu.clock.realSeconds();
        view::InputEvent event;
        switch (in.ConsumeIntegralInRange(0, 8)) {
            case 0:
                event = view::InputEvent::character(in.ConsumeIntegralInRange<char32_t>(0x20, 0x7E));
                break;
            case 1:
                // get_wch hands over whatever the terminal's input decodes to.
                event = view::InputEvent::character(in.ConsumeIntegral<char32_t>());
                break;
            case 2:
                event = view::InputEvent::of(static_cast<view::KeyCode>(
                    in.ConsumeIntegralInRange(0, static_cast<int>(view::KeyCode::F12))));
                break;
            case 3:
                event = view::InputEvent::pointer(
                    static_cast<view::MouseKind>(in.ConsumeIntegralInRange(0, 5)),
                    in.ConsumeIntegralInRange(-2, width + 2), in.ConsumeIntegralInRange(-2, height + 2));
                break;
            case 4:
                // A report from before a shrink, or a terminal that lies.
                event =
                    view::InputEvent::pointer(static_cast<view::MouseKind>(in.ConsumeIntegralInRange(0, 5)),
                                              in.ConsumeIntegral<int>(), in.ConsumeIntegral<int>());
                break;
            case 5:
                width = in.ConsumeIntegralInRange(-3, 320);
                height = in.ConsumeIntegralInRange(-3, 100);
                event = view::InputEvent::resize(width, height);
                width = std::max(width, 0), height = std::max(height, 0);
                break;
            case 6:
                ui.notices().toast(in.ConsumeRandomLengthString(64));
                continue;
            default: {
                // Frames pass: the play loop's order.
                const int frames = in.ConsumeIntegralInRange(1, 8);
                for (int f = 0; f < frames; ++f) {
                    ui.beforeFrame(menu.engine, menu.clock.realSeconds());
                    menu.clock.advance(in.ConsumeIntegralInRange(0, 500) / 1000.0);
                    menu.engine.frame();
                    ui.refresh(menu.engine);
                }
                ui.age(menu.clock.realSeconds());
                checkPicture(cells.paint(ui, menu.clock.realSeconds()), options.glyphs);
                continue;
            }
        }
        ui.handle(menu.engine, event, now);
        ui.age(now);
        checkPicture(cells.paint(ui, now), options.glyphs);
    }
    return 0;
}
