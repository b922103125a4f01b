// Key bindings: the defaults a player expects, the two contexts, and keys.conf read
// strictly (a file with a mistake is reported and not half applied).
#include "frontend/view/bindings.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace viewtest {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using view::Action;
using view::Bindings;
using view::Context;
using view::KeyCode;
using view::KeyPress;

// A character key carries its code point beside KeyCode::Char, so ch(U'w') and ch(U'W') are
// different presses that lookup has to bring to the same action.
KeyPress ch(char32_t c) { return {KeyCode::Char, c}; }
KeyPress key(KeyCode c) { return {c, 0}; }

TEST(Bindings, DefaultsOnScreensAndInAMission) {
    const Bindings b = Bindings::defaults();
    struct Case {
        Context context;
        KeyPress key;
        // Empty means the key must do nothing in that context; such a row is checked like the
        // others, not skipped.
        std::optional<Action> action;
    };
    // Up stands here twice: FocusUp on screens, AimUp in a mission. A mission's own binding is
    // found before the screens' one, and only a key without one falls through, as Tab does.
    const Case cases[] = {
        {Context::Screens, key(KeyCode::Tab), Action::FocusNext},
        {Context::Screens, key(KeyCode::BackTab), Action::FocusPrevious},
        {Context::Screens, key(KeyCode::Up), Action::FocusUp},
        {Context::Screens, key(KeyCode::Enter), Action::Press},
        {Context::Screens, key(KeyCode::Escape), Action::Back},
        {Context::Screens, ch(U'?'), Action::Help},
        {Context::Screens, ch(U'w'), std::nullopt},  // mission keys do nothing on a screen
        {Context::Mission, ch(U'w'), Action::MoveUp},
        {Context::Mission, ch(U'W'), Action::MoveUp},  // caps lock on
        {Context::Mission, ch(U'd'), Action::MoveRight},
        {Context::Mission, key(KeyCode::Up), Action::AimUp},  // the arrows aim in a mission
        {Context::Mission, ch(U' '), Action::Fire},
        {Context::Mission, ch(U'r'), Action::Reload},
        {Context::Mission, ch(U'g'), Action::Grenade},
        {Context::Mission, ch(U'1'), Action::Weapon1},
        {Context::Mission, ch(U'8'), Action::Weapon8},
        {Context::Mission, ch(U'e'), Action::Vehicle},
        {Context::Mission, ch(U'p'), Action::Pause},
        {Context::Mission, key(KeyCode::Tab), Action::FocusNext},  // falls through to the screens'
        {Context::Mission, key(KeyCode::Escape), Action::Back},
        {Context::Mission, ch(U'9'), std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(b.lookup(c.context, c.key), c.action) << view::keyName(c.key);
    }
    // Up serves two actions and still is no conflict, because each belongs to another context.
    EXPECT_THAT(b.conflicts(), IsEmpty());
}

TEST(Bindings, KeyNamesReadBackAsTheSameKey) {
    // Names must be in the exact spelling keyName writes. Hash and Comma are words because in
    // keys.conf the signs themselves start a comment and separate keys.
    for (const char* name :
         {"Up",       "Down", "Left",  "Right",     "Tab",    "Shift-Tab", "Enter", "Escape",
          "Space",    "Hash", "Comma", "Backspace", "Delete", "Home",      "End",   "PageUp",
          "PageDown", "F1",   "F12",   "w",         "?",      "\xc3\xa9"}) {
        const auto k = view::parseKey(name);
        // Stops the test here, since the next line dereferences k.
        ASSERT_TRUE(k) << name;
        EXPECT_EQ(view::keyName(*k), name);
    }
    // Reading ignores case but writing does not, so this spelling would fail the round trip above.
    EXPECT_EQ(view::parseKey("ESCAPE"), key(KeyCode::Escape));
    // One character is the limit for an unnamed key, counted in characters and not bytes: the
    // two-byte \xc3\xa9 above is a key, "ab" is not.
    for (const char* bad : {"", "Spaec", "ab", "\x1b", "F13"}) EXPECT_FALSE(view::parseKey(bad)) << bad;
}

TEST(Bindings, AConfigRebindsWholeActions) {
    const auto loaded = view::parseBindings(
        "# my keys\n"
        "fire = f, Enter   # Enter fires in a mission\n"
        "\n"
        "  MOVE-UP = i\n"
        "help =\n",
        "keys.conf");
    // With an error the defaults would come back, and the lookups below would test those instead.
    ASSERT_THAT(loaded.errors, IsEmpty());
    const Bindings& b = loaded.bindings;
    EXPECT_EQ(b.lookup(Context::Mission, ch(U'f')), Action::Fire);
    EXPECT_EQ(b.lookup(Context::Mission, key(KeyCode::Enter)), Action::Fire);
    // Enter may be bound to both Fire and Press, as the two are looked up in different contexts.
    EXPECT_EQ(b.lookup(Context::Screens, key(KeyCode::Enter)), Action::Press);
    EXPECT_EQ(b.lookup(Context::Mission, ch(U' ')), std::nullopt);  // the line replaced Space
    EXPECT_EQ(b.lookup(Context::Mission, ch(U'i')), Action::MoveUp);
    EXPECT_EQ(b.lookup(Context::Mission, ch(U'w')), std::nullopt);
    EXPECT_EQ(b.lookup(Context::Screens, ch(U'?')), std::nullopt);  // unbound
    EXPECT_THAT(b.keys(Action::Reload), ElementsAre(ch(U'r')));     // untouched
}

TEST(Bindings, AConfigWithAMistakeIsReportedAndTheDefaultsAreUsed) {
    struct Case {
        const char* text;
        const char* error;
    };
    // The last row names only one action: Tab clashes with the default of focus-next, so conflicts
    // are looked for after the file's lines are laid over the defaults.
    const Case cases[] = {
        {"fire = f\njump = j\n", "keys.conf:2: no action named 'jump'"},
        {"fire = Spaec\n", "keys.conf:1: no key named 'Spaec'"},
        {"fire f\n", "keys.conf:1: expected 'action = key, key...'"},
        {"fire = q\nreload = q\n", "'q' is bound to both fire and reload"},
        {"press = Tab\n", "'Tab' is bound to both focus-next and press"},
    };
    for (const Case& c : cases) {
        const auto loaded = view::parseBindings(c.text, "keys.conf");
        // Exactly one error is expected per text, and c.error need only be a part of it.
        EXPECT_THAT(loaded.errors, ElementsAre(HasSubstr(c.error))) << c.text;
        EXPECT_EQ(loaded.bindings.lookup(Context::Mission, ch(U' ')), Action::Fire) << c.text;
        EXPECT_EQ(loaded.bindings.lookup(Context::Mission, ch(U'f')), std::nullopt) << c.text;
    }
}

}  // namespace
}  // namespace viewtest
