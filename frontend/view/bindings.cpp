/*
 * Turns key presses into game actions and back into the names shown to the player. One constant
 * table ties an action to its config name, context, help text and default keys, and the rest of
 * the code reads it. Key names go through parseKey whether they come from that table or from the
 * player's file, so both obey the same spelling. parseBindings starts from the defaults, lays the
 * file's lines over them, checks the result for clashes and falls back to the defaults if anything
 * was wrong. Lookup, clash check and duplicate check compare keys through normalised(), so they
 * agree on what counts as the same key.
 */
#include "frontend/view/bindings.hpp"

#include <algorithm>
#include <cctype>
#include <utility>

#include "frontend/view/safe_text.hpp"

namespace view {

namespace {

using enum Action;
constexpr Context kS = Context::Screens;
constexpr Context kM = Context::Mission;

// Rows must stand in the order of the Action values: infoOf() indexes the table by the action's
// number, and conflicts() pairs row a with keys_[a]. A row out of place would give an action
// another one's name and context. The last column is read by keysOf(), so it takes the same
// comma-separated names as the key file.
constexpr std::array<ActionInfo, kActionCount> kActions{{
    {FocusUp, "focus-up", kS, "focus the widget above", "Up"},
    {FocusDown, "focus-down", kS, "focus the widget below", "Down"},
    {FocusLeft, "focus-left", kS, "focus the widget to the left", "Left"},
    {FocusRight, "focus-right", kS, "focus the widget to the right", "Right"},
    {FocusNext, "focus-next", kS, "focus the next widget", "Tab"},
    {FocusPrevious, "focus-previous", kS, "focus the previous widget", "Shift-Tab"},
    {Press, "press", kS, "press the focused widget", "Enter"},
    {Back, "back", kS, "back (the phone's back key)", "Escape"},
    {Help, "help", kS, "show or hide this help", "?, F1"},
    {MoveUp, "move-up", kM, "walk up", "w"},
    {MoveDown, "move-down", kM, "walk down", "s"},
    {MoveLeft, "move-left", kM, "walk left", "a"},
    {MoveRight, "move-right", kM, "walk right", "d"},
    {AimUp, "aim-up", kM, "aim up", "Up"},
    {AimDown, "aim-down", kM, "aim down", "Down"},
    {AimLeft, "aim-left", kM, "aim left", "Left"},
    {AimRight, "aim-right", kM, "aim right", "Right"},
    {Fire, "fire", kM, "fire", "Space"},
    {Reload, "reload", kM, "reload", "r"},
    {Grenade, "grenade", kM, "throw a grenade", "g"},
    {HealthKit, "health-kit", kM, "use a health kit", "h"},
    {Weapon1, "weapon-1", kM, "weapon 1", "1"},
    {Weapon2, "weapon-2", kM, "weapon 2", "2"},
    {Weapon3, "weapon-3", kM, "weapon 3", "3"},
    {Weapon4, "weapon-4", kM, "weapon 4", "4"},
    {Weapon5, "weapon-5", kM, "weapon 5", "5"},
    {Weapon6, "weapon-6", kM, "weapon 6", "6"},
    {Weapon7, "weapon-7", kM, "weapon 7", "7"},
    {Weapon8, "weapon-8", kM, "weapon 8", "8"},
    {Vehicle, "vehicle", kM, "get in or out of the vehicle", "e"},
    {Pause, "pause", kM, "pause", "p"},
    {Legend, "legend", kM, "show or hide what the map's glyphs are", "m"},
    {AimToggle, "aim-toggle", kM, "aim without firing, or stop", "z"},
    {RunToggle, "run-toggle", kM, "run, or walk again", "c"},
}};

// Spelled in lower case because parseKey() lowers the player's text before comparing; a capital
// here would never match.
constexpr std::pair<std::string_view, KeyCode> kNamedKeys[] = {
    {"up", KeyCode::Up},
    {"down", KeyCode::Down},
    {"left", KeyCode::Left},
    {"right", KeyCode::Right},
    {"tab", KeyCode::Tab},
    {"shift-tab", KeyCode::BackTab},
    {"enter", KeyCode::Enter},
    {"escape", KeyCode::Escape},
    {"backspace", KeyCode::Backspace},
    {"delete", KeyCode::Delete},
    {"home", KeyCode::Home},
    {"end", KeyCode::End},
    {"pageup", KeyCode::PageUp},
    {"pagedown", KeyCode::PageDown},
    {"f1", KeyCode::F1},
    {"f2", KeyCode::F2},
    {"f3", KeyCode::F3},
    {"f4", KeyCode::F4},
    {"f5", KeyCode::F5},
    {"f6", KeyCode::F6},
    {"f7", KeyCode::F7},
    {"f8", KeyCode::F8},
    {"f9", KeyCode::F9},
    {"f10", KeyCode::F10},
    {"f11", KeyCode::F11},
    {"f12", KeyCode::F12},
};

// Indexed by the numeric value of KeyCode in keyName(), so the order must follow that enum.
// Lowered, each non-empty name is one of kNamedKeys, so what the player is shown can be typed back
// into the file.
constexpr std::string_view kDisplayNames[] = {
    "",          "Up",     "Down", "Left", "Right",  "Tab",      "Shift-Tab", "Enter", "Escape",
    "Backspace", "Delete", "Home", "End",  "PageUp", "PageDown", "F1",        "F2",    "F3",
    "F4",        "F5",     "F6",   "F7",   "F8",     "F9",       "F10",       "F11",   "F12",
};

// Letters match in either case.
KeyPress normalised(KeyPress key) {
    // Only A to Z are folded: 'W' is 0x57, less 0x41 plus 0x61 gives 0x77, 'w'. Other characters
    // and the named keys pass unchanged.
    if (key.code == KeyCode::Char && key.ch >= U'A' && key.ch <= U'Z') key.ch = key.ch - U'A' + U'a';
    return key;
}

// The casts matter: std::isspace is undefined for a negative char, which a byte of UTF-8 text can
// be. A carriage return counts as space, so files with CRLF line ends read the same.
std::string_view trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}

std::string lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Gives at least one part, and keeps empty ones: "w,,Up" yields "w", "" and "Up". The parts are
// views into `value`, which must outlive them.
std::vector<std::string_view> splitKeys(std::string_view value) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    for (std::size_t comma = value.find(','); comma != std::string_view::npos;
         comma = value.find(',', start)) {
        parts.push_back(value.substr(start, comma - start));
        start = comma + 1;
    }
    parts.push_back(value.substr(start));
    return parts;
}

std::optional<Action> actionNamed(std::string_view name) {
    for (const ActionInfo& info : kActions) {
        if (info.name == name) return info.action;
    }
    return std::nullopt;
}

std::vector<KeyPress> keysOf(std::string_view value, std::vector<std::string>* unknown) {
    std::vector<KeyPress> keys;
    // A blank value means no keys, so "fire =" unbinds the action. Without this test splitKeys()
    // would hand back one empty part, and that would be reported as an unknown key.
    if (trim(value).empty()) return keys;
    for (std::string_view part : splitKeys(value)) {
        const std::string_view name = trim(part);
        if (auto key = parseKey(name)) {
            keys.push_back(*key);
        } else if (unknown) {
            unknown->emplace_back(name);
        }
    }
    return keys;
}

}  // namespace

const std::array<ActionInfo, kActionCount>& actionTable() { return kActions; }

// Relies on the table being in Action order; nothing is searched or checked here.
const ActionInfo& infoOf(Action action) { return kActions[static_cast<std::size_t>(action)]; }

std::optional<KeyPress> parseKey(std::string_view name) {
    if (name.empty()) return std::nullopt;
    const std::u32string decoded = safeText(name, Glyphs::Unicode);
    // One printable character stands for itself (the safe form of a control is two
    // characters, so controls never pass).
    if (decoded.size() == 1 && decoded[0] != U' ' && decoded[0] != U'#' && decoded[0] != U',' &&
        decoded[0] != U'\uFFFD') {
        // The character keeps its case here, so "W" is stored as 'W' and matches 'w' only through
        // normalised().
        return KeyPress{KeyCode::Char, decoded[0]};
    }
    const std::string key = lower(name);
    // These three need words because the file's syntax takes the characters themselves: spaces are
    // trimmed, '#' starts a comment and ',' separates keys.
    if (key == "space") return KeyPress{KeyCode::Char, U' '};
    if (key == "hash") return KeyPress{KeyCode::Char, U'#'};
    if (key == "comma") return KeyPress{KeyCode::Char, U','};
    for (const auto& [keyName, code] : kNamedKeys) {
        if (key == keyName) return KeyPress{code, 0};
    }
    return std::nullopt;
}

// The reverse of parseKey(): the three characters it refuses on their own come out as the words it
// accepts.
std::string keyName(const KeyPress& key) {
    if (key.code != KeyCode::Char) return std::string(kDisplayNames[static_cast<int>(key.code)]);
    if (key.ch == U' ') return "Space";
    if (key.ch == U'#') return "Hash";
    if (key.ch == U',') return "Comma";
    return toUtf8(std::u32string(1, key.ch));
}

Bindings Bindings::defaults() {
    Bindings b;
    // Nothing collects unknown names here, so a misspelt default in the table would silently leave
    // its action without that key.
    for (const ActionInfo& info : kActions) b.set(info.action, keysOf(info.defaults, nullptr));
    return b;
}

std::optional<Action> Bindings::lookup(Context context, const KeyPress& key) const {
    const KeyPress wanted = normalised(key);
    auto find = [&](Context c) -> std::optional<Action> {
        for (const ActionInfo& info : kActions) {
            if (info.context != c) continue;
            for (const KeyPress& k : keys(info.action)) {
                if (normalised(k) == wanted) return info.action;
            }
        }
        return std::nullopt;
    };
    // A mission's own keys win and the screen keys fill the gaps. With the defaults, Up in a
    // mission is aim-up rather than focus-up, while Enter, which no mission action uses, falls
    // through to press. Within one context the first row of the table holding the key wins.
    if (context == Context::Mission) {
        if (auto action = find(Context::Mission)) return action;
    }
    return find(Context::Screens);
}

void Bindings::set(Action action, std::vector<KeyPress> keys) {
    keys_[static_cast<std::size_t>(action)] = std::move(keys);
}

std::vector<std::string> Bindings::conflicts() const {
    std::vector<std::string> found;
    for (std::size_t a = 0; a < kActionCount; ++a) {
        for (std::size_t b = a + 1; b < kActionCount; ++b) {
            // The same key in two contexts is no clash, since lookup() settles it by trying the
            // mission first; the defaults use Up, Down, Left and Right that way.
            if (kActions[a].context != kActions[b].context) continue;
            for (const KeyPress& ka : keys_[a]) {
                const bool shared = std::any_of(keys_[b].begin(), keys_[b].end(), [&](const KeyPress& kb) {
                    return normalised(ka) == normalised(kb);
                });
                if (shared) {
                    found.push_back("'" + keyName(ka) + "' is bound to both " +
                                    std::string(kActions[a].name) + " and " + std::string(kActions[b].name));
                }
            }
        }
    }
    return found;
}

LoadedBindings parseBindings(std::string_view text, std::string_view fileName) {
    LoadedBindings loaded{Bindings::defaults(), {}};
    const std::string file(fileName);
    // A file of thousands of mistakes is reported by its first few and a count: the player
    // reads them on one screen, and the log gets as few lines.
    std::size_t unreported = 0;
    const auto report = [&](std::string problem) {
        if (loaded.errors.size() < kMaxReportedProblems) {
            loaded.errors.push_back(std::move(problem));
        } else {
            ++unreported;
        }
    };
    int lineNumber = 0;
    std::size_t start = 0;
    // The bound is inclusive, so an empty text or the piece after a final newline passes once as
    // an empty line and is skipped. Setting start to end + 1 past the last line ends the loop.
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        start = end + 1;
        ++lineNumber;
        // Cut before the line is split, so a '#' can never be part of a value; that key is written
        // "hash".
        if (const std::size_t hash = line.find('#'); hash != std::string_view::npos)
            line = line.substr(0, hash);
        line = trim(line);
        if (line.empty()) continue;
        const std::string where = file + ":" + std::to_string(lineNumber) + ": ";
        const std::size_t eq = line.find('=');
        if (eq == std::string_view::npos) {
            report(where + "expected 'action = key, key...'");
            continue;
        }
        const std::string name = lower(trim(line.substr(0, eq)));
        const auto action = actionNamed(name);
        if (!action) {
            report(where + "no action named '" + name + "'");
            continue;
        }
        std::vector<std::string> unknown;
        std::vector<KeyPress> keys = keysOf(line.substr(eq + 1), &unknown);
        for (const std::string& u : unknown) report(where + "no key named '" + u + "'");
        // A key named twice for one action is one key; more than a hand's worth is a mistake
        // (and would make every key press and the conflict check slow).
        std::vector<KeyPress> distinct;
        for (const KeyPress& k : keys) {
            const bool seen = std::any_of(distinct.begin(), distinct.end(),
                                          [&](const KeyPress& d) { return normalised(d) == normalised(k); });
            // Tested before the limit, so repeats do not use up places: "w, W" counts as one key.
            if (seen) continue;
            if (distinct.size() == kMaxKeysPerAction) {
                report(where + "at most " + std::to_string(kMaxKeysPerAction) + " keys for " + name);
                break;
            }
            distinct.push_back(k);
        }
        // Replaces the action's keys rather than adding to them, so defaults vanish once an action
        // is named, and the last of several lines for it wins.
        loaded.bindings.set(*action, std::move(distinct));
    }
    // Checked only after the last line, because a later line may free a key an earlier one took:
    // "fire = e" clashes with the default of vehicle unless some line moves vehicle elsewhere.
    for (const std::string& conflict : loaded.bindings.conflicts()) report(file + ": " + conflict);
    // Added directly, not through report(), which would only count it as one more unreported
    // problem. The list can therefore hold kMaxReportedProblems + 1 lines.
    if (unreported > 0)
        loaded.errors.push_back("and " + std::to_string(unreported) + " more problem" +
                                (unreported == 1 ? "" : "s") + " in " + file);
    // All or nothing: a single mistake drops the file's good lines too, so the player never gets a
    // half-applied set of keys.
    if (!loaded.errors.empty()) loaded.bindings = Bindings::defaults();
    return loaded;
}

std::string firstKey(const Bindings& b, Action a) {
    const auto& keys = b.keys(a);
    // An action may have been left without keys by the file, and front() on an empty vector is
    // undefined.
    return keys.empty() ? std::string("(none)") : keyName(keys.front());
}

// The first keys of a group of actions, "w/a/s/d".
std::string groupKeys(const Bindings& b, std::initializer_list<Action> actions) {
    // An unbound action still takes its place in the group, as in "(none)/a/s/d".
    std::string out;
    for (Action a : actions) {
        if (!out.empty()) out += '/';
        out += firstKey(b, a);
    }
    return out;
}

}  // namespace view
