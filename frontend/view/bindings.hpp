// Which key does what. Two sets of actions: those of every screen (moving the focus,
// pressing, back, help) and those of a mission (move, aim, fire, ...). During a mission a
// key not bound to a mission action does what it does on the screens, so Tab and Enter
// still reach the HUD's buttons.
//
// The player may rebind keys in keys.conf under the configuration folder, one action a
// line, its keys separated by commas; '#' starts a comment:
//     fire = Space, f
//     move-up = w, k
// A line replaces every default key of its action; an action without keys ("help =") is
// unbound. Key names: a single character, or Up Down Left Right Tab Shift-Tab Enter Escape
// Space Hash Comma Backspace Delete Home End PageUp PageDown F1..F12 (names in any case;
// letters match either case, as caps lock should not stop the game). A file with any mistake in it is
// not half applied: the defaults are used and the mistakes are reported (the first few by
// line, then a count).
#pragma once

#include <array>
#include <cstddef>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "frontend/view/input_event.hpp"

namespace view {

enum class Action {
    // Every screen
    FocusUp,
    FocusDown,
    FocusLeft,
    FocusRight,
    FocusNext,
    FocusPrevious,
    Press,
    Back,
    Help,
    // A mission
    MoveUp,
    MoveDown,
    MoveLeft,
    MoveRight,
    AimUp,
    AimDown,
    AimLeft,
    AimRight,
    Fire,
    Reload,
    Grenade,
    HealthKit,
    Weapon1,
    Weapon2,
    Weapon3,
    Weapon4,
    Weapon5,
    Weapon6,
    Weapon7,
    Weapon8,
    Vehicle,
    Pause,
    Legend,
    AimToggle,
    RunToggle,
    Count
};

inline constexpr std::size_t kActionCount = static_cast<std::size_t>(Action::Count);

enum class Context { Screens, Mission };

struct ActionInfo {
    Action action;
    std::string_view name;  // in keys.conf
    Context context;
    std::string_view help;      // on the help overlay
    std::string_view defaults;  // as a keys.conf value
};

const std::array<ActionInfo, kActionCount>& actionTable();
const ActionInfo& infoOf(Action action);

std::optional<KeyPress> parseKey(std::string_view name);
// The name parseKey reads back: "Space", "Shift-Tab", "w", "?".
std::string keyName(const KeyPress& key);

class Bindings {
public:
    static Bindings defaults();

    // The action a key stands for in the context, if any.
    [[nodiscard]] std::optional<Action> lookup(Context context, const KeyPress& key) const;
    [[nodiscard]] const std::vector<KeyPress>& keys(Action action) const {
        return keys_[static_cast<std::size_t>(action)];
    }
    void set(Action action, std::vector<KeyPress> keys);
    // Descriptions of keys bound to two actions of one context; empty when there are none.
    [[nodiscard]] std::vector<std::string> conflicts() const;

private:
    std::array<std::vector<KeyPress>, kActionCount> keys_;
};

// Bounds on what keys.conf may ask: keys one action takes, and problems reported by name
// (the rest are counted in one last line).
inline constexpr std::size_t kMaxKeysPerAction = 8;
inline constexpr std::size_t kMaxReportedProblems = 5;

struct LoadedBindings {
    Bindings bindings;
    // "keys.conf:3: no action named 'jump'"...; when not empty, `bindings` are the defaults.
    std::vector<std::string> errors;
};

LoadedBindings parseBindings(std::string_view text, std::string_view fileName);

// The first key bound to an action, "(none)" when none is; for a group, "w/a/s/d".
std::string firstKey(const Bindings& b, Action a);
std::string groupKeys(const Bindings& b, std::initializer_list<Action> actions);

}  // namespace view
