// Platform events: the two ad networks, the daily-reward calendar and the shooter kit.
#include <limits>

#include "frontend/script/command_parsers.hpp"

namespace script {

namespace {

// Upper bound for each number below that ends in a plain int. Because integer is handed this limit
// along with a lower one of 0 or 1, the static_cast<int> around it keeps the value unchanged.
constexpr std::int64_t kIntMax = std::numeric_limits<int>::max();

// `ad primary init`, or `ad primary UNIT EVENT` (a unit may itself be called "init").
Command parseAdPrimary(LineReader& r) {
    // Both tests are needed. `ad primary init` has one token left here and means initialisation,
    // while `ad primary init loaded` has two, so it falls through and "init" is read as the unit
    // id.
    if (r.nextIsWord("init") && r.remaining() == 1) {
        r.skip();
        return AdPrimaryInit{};
    }
    std::string unit = r.text("an ad unit id or 'init'", "'ad primary'");
    // Local to the parser because the words don't map onto one result type: four of them become an
    // AdPrimaryEvent, while `earned` carries two more arguments and becomes an AdPrimaryEarned.
    enum class Event { Loaded, Failed, Opened, Closed, Earned };
    const auto event = r.choose<Event>({{"loaded", Event::Loaded},
                                        {"failed", Event::Failed},
                                        {"opened", Event::Opened},
                                        {"closed", Event::Closed},
                                        {"earned", Event::Earned}},
                                       "'ad primary UNIT'");
    switch (event) {
        case Event::Loaded:
            return AdPrimaryEvent{std::move(unit), PrimaryAdEvent::Loaded};
        case Event::Failed:
            return AdPrimaryEvent{std::move(unit), PrimaryAdEvent::Failed};
        case Event::Opened:
            return AdPrimaryEvent{std::move(unit), PrimaryAdEvent::Opened};
        case Event::Closed:
            return AdPrimaryEvent{std::move(unit), PrimaryAdEvent::Closed};
        case Event::Earned:
            // Leaves the switch for the argument reads below it, which belong to `earned` alone. A
            // new event that breaks here too would be parsed as a reward.
            break;
    }
    // Arguments are consumed in script order, amount first: `ad primary u1 earned 5 coins` gives
    // unit "u1", amount 5 and type "coins". The amount is a double, so it need not be whole.
    const double amount = r.number("'earned'");
    return AdPrimaryEarned{std::move(unit), amount, r.text("a reward type", "'earned AMOUNT'")};
}

// Reads the placement, then an event word that decides both the command type and how many more
// arguments follow: `error` takes one, `failed` takes two, `complete` has an optional extra word,
// and the others take none.
Command parseAdSecondary(LineReader& r) {
    std::string placement = r.text("a placement", "'ad secondary'");
    // Some words look alike but give different commands. `failed` reads an error and a message and
    // becomes AdSecondaryShowFailed, while `showfailed` reads nothing and becomes an
    // AdSecondaryResult. Likewise `skipped` on its own is an AdSecondaryResult, but `complete
    // skipped` is an AdSecondarySkipped.
    enum class Event { Loaded, Error, Start, Click, Complete, Failed, Finished, Skipped, ShowFailed, Shown };
    const auto event = r.choose<Event>({{"loaded", Event::Loaded},
                                        {"shown", Event::Shown},
                                        {"error", Event::Error},
                                        {"start", Event::Start},
                                        {"click", Event::Click},
                                        {"complete", Event::Complete},
                                        {"failed", Event::Failed},
                                        {"finished", Event::Finished},
                                        {"skipped", Event::Skipped},
                                        {"showfailed", Event::ShowFailed}},
                                       "'ad secondary PLACEMENT'");
    switch (event) {
        case Event::Loaded:
            return AdSecondaryLoaded{std::move(placement)};
        case Event::Error:
            return AdSecondaryLoadError{std::move(placement), r.text("a message", "'error'")};
        case Event::Start:
            return AdSecondaryShow{std::move(placement), SecondaryShowEvent::Start};
        case Event::Click:
            return AdSecondaryShow{std::move(placement), SecondaryShowEvent::Click};
        case Event::Complete:
            // `complete` may be followed by `skipped`, which changes the command type. Any other
            // word is left unread here, and dispatch's expectEnd then deals with it as a leftover.
            if (r.nextIsWord("skipped")) {
                r.skip();
                return AdSecondarySkipped{std::move(placement)};
            }
            return AdSecondaryShow{std::move(placement), SecondaryShowEvent::Complete};
        case Event::Shown:
            return AdSecondaryBannerShown{std::move(placement)};
        case Event::Failed: {
            // The error has to be read before the message, since each read takes the next token:
            // `failed timeout late` gives error "timeout" and message "late".
            std::string error = r.text("an error", "'failed'");
            return AdSecondaryShowFailed{std::move(placement), std::move(error),
                                         r.text("a message", "'failed ERROR'")};
        }
        case Event::Finished:
            return AdSecondaryResult{std::move(placement), SecondaryShowResult::Finished};
        case Event::Skipped:
            return AdSecondaryResult{std::move(placement), SecondaryShowResult::Skipped};
        case Event::ShowFailed:
            break;
    }
    return AdSecondaryResult{std::move(placement), SecondaryShowResult::ShowFailed};
}

// Second level of the `ad` command: the next word picks a network parser or one of the settings.
// `auto` and `manual` share the AdMode command and differ only in its flag, true for `auto`.
Command parseAd(LineReader& r) {
    enum class Sub { Primary, Secondary, Auto, Manual, Thread };
    const auto sub = r.choose<Sub>({{"primary", Sub::Primary},
                                    {"secondary", Sub::Secondary},
                                    {"auto", Sub::Auto},
                                    {"manual", Sub::Manual},
                                    {"thread", Sub::Thread}},
                                   "'ad'");
    switch (sub) {
        case Sub::Primary:
            return parseAdPrimary(r);
        case Sub::Secondary:
            return parseAdSecondary(r);
        case Sub::Auto:
            return AdMode{true};
        case Sub::Manual:
            return AdMode{false};
        case Sub::Thread:
            break;
    }
    // Reached by `thread` alone, as the other cases return inside the switch.
    return AdThread{r.boolean("'ad thread'")};
}

// Days count from 1 in both `notify` and `amount`, so 0 is below the bound passed to integer.
// `claim` and `nextday` take no arguments.
Command parseCalendar(LineReader& r) {
    enum class Sub { Claim, Notify, Amount, NextDay };
    const auto sub = r.choose<Sub>(
        {{"claim", Sub::Claim}, {"notify", Sub::Notify}, {"amount", Sub::Amount}, {"nextday", Sub::NextDay}},
        "'calendar'");
    switch (sub) {
        case Sub::Claim:
            return CalendarClaim{};
        case Sub::Notify:
            return CalendarNotify{static_cast<int>(r.integer("'calendar notify'", 1, kIntMax))};
        case Sub::Amount:
            break;
        case Sub::NextDay:
            return CalendarNextDay{};
    }
    // The day is read into a local before the amount because the script gives them in that order:
    // `calendar amount 3 250` sets day 3 to 250.
    const auto day = static_cast<int>(r.integer("'calendar amount'", 1, kIntMax));
    // Unlike the day, the amount covers the full signed 32-bit range, so zero and negative values
    // pass, and the cast to int32_t below loses nothing.
    const auto amount = r.integer("'calendar amount DAY'", std::numeric_limits<std::int32_t>::min(),
                                  std::numeric_limits<std::int32_t>::max());
    return CalendarAmount{day, static_cast<std::int32_t>(amount)};
}

// The optional N of `kit kill [N]` and `kit headshot [N]`.
int optionalCount(LineReader& r, std::string_view after) {
    // A missing count means 1, but a written 0 is kept: `kit kill` gives 1 and `kit kill 0` gives
    // 0. The end of the line must be tested first, because integer expects a token to read.
    return r.atEnd() ? 1 : static_cast<int>(r.integer(after, 0, kIntMax));
}

// Takes a named kind of target. Coordinates go through the separate `kit aimat` command, handled
// in parseKit.
Command parseKitAim(LineReader& r) {
    return KitAim{r.choose<AimTarget>(
        {{"enemy", AimTarget::Enemy}, {"wall", AimTarget::Wall}, {"nothing", AimTarget::Nothing}},
        "'kit aim'")};
}

Command parseKitFlag(LineReader& r) {
    const auto flag = r.choose<PlayerFlag>({{"running", PlayerFlag::Running},
                                            {"unarmed", PlayerFlag::Unarmed},
                                            {"aiming", PlayerFlag::Aiming},
                                            {"throwing", PlayerFlag::Throwing},
                                            {"reloading", PlayerFlag::Reloading},
                                            {"swapping", PlayerFlag::Swapping},
                                            {"driving", PlayerFlag::Driving},
                                            {"scoped", PlayerFlag::Scoped}},
                                           "'kit flag'");
    // The flag name was consumed above, so this boolean is the token after it: `kit flag scoped`
    // still needs a value. The quoted context passed to boolean names the words already read.
    return KitFlag{flag, r.boolean("'kit flag NAME'")};
}

// Picks the sub-command, then reads its arguments in place or through a helper. A new sub-command
// needs an enumerator, a word in the table and a case here; if it takes no arguments, tokens left
// behind are caught by dispatch.
Command parseKit(LineReader& r) {
    enum class Sub {
        Kill,
        Headshot,
        Die,
        Blast,
        Hp,
        Grenade,
        Swap,
        Chooser,
        Aim,
        Flag,
        Bot,
        Move,
        AimAt,
        Trigger,
        Pull,
        Reload,
        Vehicle,
        Draw
    };
    const auto sub = r.choose<Sub>({{"kill", Sub::Kill},
                                    {"headshot", Sub::Headshot},
                                    {"die", Sub::Die},
                                    {"blast", Sub::Blast},
                                    {"hp", Sub::Hp},
                                    {"grenade", Sub::Grenade},
                                    {"swap", Sub::Swap},
                                    {"chooser", Sub::Chooser},
                                    {"aim", Sub::Aim},
                                    {"flag", Sub::Flag},
                                    {"bot", Sub::Bot},
                                    {"move", Sub::Move},
                                    {"aimat", Sub::AimAt},
                                    {"trigger", Sub::Trigger},
                                    {"pull", Sub::Pull},
                                    {"reload", Sub::Reload},
                                    {"vehicle", Sub::Vehicle},
                                    {"draw", Sub::Draw}},
                                   "'kit'");
    switch (sub) {
        case Sub::Kill:
            return KitKill{optionalCount(r, "'kit kill'")};
        case Sub::Headshot:
            return KitHeadshot{optionalCount(r, "'kit headshot'")};
        case Sub::Die:
            return KitDie{};
        case Sub::Blast:
            return KitBlast{};
        case Sub::Hp:
            return KitHp{r.number("'kit hp'")};
        case Sub::Grenade:
            return KitGrenade{};
        case Sub::Swap:
            // Zero is accepted as the lowest value, unlike the calendar's day numbers, which start
            // at 1. `draw` below uses the same range.
            return KitSwap{static_cast<int>(r.integer("'kit swap'", 0, kIntMax))};
        case Sub::Chooser:
            return KitChooser{};
        case Sub::Aim:
            return parseKitAim(r);
        case Sub::Flag:
            return parseKitFlag(r);
        case Sub::Bot:
            // `bot` is read after the switch, so the function ends in a return whichever case is
            // chosen.
            break;
        case Sub::Move: {
            // X goes into a local so that it is read before Y. In the return, braces also evaluate
            // left to right, which parentheses would not guarantee; keep them if the reads are
            // rearranged.
            const double x = r.number("'kit move'");
            return KitMove{x, r.number("'kit move X'")};
        }
        case Sub::AimAt: {
            // Three numbers are required, and the context string grows with each one, so a
            // complaint about the third can quote 'kit aimat X Y' as what came before it.
            const double x = r.number("'kit aimat'");
            const double y = r.number("'kit aimat X'");
            return KitAimAt{x, y, r.number("'kit aimat X Y'")};
        }
        case Sub::Trigger:
            return KitTrigger{r.boolean("'kit trigger'")};
        case Sub::Pull:
            return KitPull{};
        case Sub::Reload:
            return KitReload{};
        case Sub::Vehicle:
            // Chooses straight into a bool: `enter` gives true and `exit` gives false.
            return KitVehicle{r.choose<bool>({{"enter", true}, {"exit", false}}, "'kit vehicle'")};
        case Sub::Draw:
            return KitDraw{static_cast<int>(r.integer("'kit draw'", 0, kIntMax))};
    }
    return KitBot{r.boolean("'kit bot'")};
}

}  // namespace

// Table of this group's first words, which topLevelParsers in parser.cpp copies into the full
// command list. A parser missing from it can't be reached from a script.
const std::vector<CommandParser>& platformParsers() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid for callers.
    static const std::vector<CommandParser> kParsers = {
        {"ad", parseAd},
        {"calendar", parseCalendar},
        {"kit", parseKit},
    };
    return kParsers;
}

}  // namespace script
