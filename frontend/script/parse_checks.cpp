// Checks: every `expect ...` line.
#include <limits>

#include "frontend/script/command_parsers.hpp"

namespace script {

namespace {

// Upper limit for values stored as int, given to LineReader::integer so that the casts cannot
// overflow.
constexpr std::int64_t kIntMax = std::numeric_limits<int>::max();

// `KEY = VALUE` or `KEY absent`. The value is an integer as written, anything else a
// pattern for a string value; a float can never be in the save, so it is a mistake.
Command parseStore(LineReader& r) {
    std::string key = r.text("a key", "'expect store'");
    // Must be a bare word right after the key. The key itself is already taken, so a key called
    // absent causes no confusion.
    if (r.nextIsWord("absent")) {
        r.skip();
        return ExpectStoreAbsent{std::move(key)};
    }
    r.expectWord("=", "'expect store KEY'");
    constexpr std::string_view kAfter = "'expect store KEY ='";
    const Token* token = r.peek();
    // Quoting decides the type: `= 3` expects the integer 3, while `= "3"` skips this block and
    // becomes a pattern. A bare word such as abc has shape None and becomes a pattern too.
    if (token && token->kind == TokenKind::Word) {
        switch (numberShape(token->text)) {
            case NumberShape::Integer: {
                // The range is that of `store int`, so a number which that command could not have
                // written is refused here.
                const auto value = r.integer(kAfter, std::numeric_limits<std::int32_t>::min(),
                                             std::numeric_limits<std::int32_t>::max());
                return ExpectStore{std::move(key), static_cast<std::int32_t>(value)};
            }
            case NumberShape::Float:
                // failExpected never returns, so control does not run on into the next case.
                r.failExpected("an integer or a string", kAfter);
            case NumberShape::None:
                break;
        }
    }
    // Also reached when nothing follows the '='; pattern() then fails and names the end of the
    // line.
    return ExpectStore{std::move(key), r.pattern("an integer or a string", kAfter)};
}

Command parseValue(LineReader& r) {
    FieldRef field = r.fieldRef("'expect value'");
    r.expectWord("=", "'expect value Class.field'");
    Literal value = r.literal("'expect value Class.field ='");
    const bool numeric = asNumber(value).has_value();
    // Needed because tolerance() looks only at the '~' and would accept one after a string or
    // boolean, as in `= true ~ 0.1`.
    if (!numeric && r.nextIsWord("~")) fail("'~ TOL' only follows a number");
    // Stays nullopt without a '~', which is not the same as a written tolerance of 0.
    std::optional<double> tolerance = r.tolerance();
    return ExpectValue{std::move(field), std::move(value), tolerance};
}

// `expect text REF = PATTERN` and `expect sprite REF = PATTERN`.
template <class Check>
Command parseRefPattern(LineReader& r, std::string_view check) {
    // Kept in a local variable because the reader takes views, which need the text to outlive the
    // call. `check` only feeds the messages; the Check type decides which command is made.
    const std::string after = "'expect " + std::string(check) + "'";
    ObjectRef object = r.objectRef(after);
    r.expectWord("=", "'expect " + std::string(check) + " REF'");
    return Check{std::move(object), r.pattern("a pattern", "'='")};
}

Command parseFill(LineReader& r) {
    ObjectRef object = r.objectRef("'expect fill'");
    r.expectWord("=", "'expect fill REF'");
    const double value = r.number("'expect fill REF ='");
    // The value is read above in its own statement, as the tolerance can only be looked for once
    // the cursor is past the number.
    return ExpectFill{std::move(object), value, r.tolerance()};
}

Command parseColour(LineReader& r) {
    ExpectColour check{r.objectRef("'expect colour'"), {}};
    r.expectWord("=", "'expect colour REF'");
    // What has been read so far, for each component in turn. There must be at least as many
    // entries as elements in rgba, since the loop below uses one index for both.
    constexpr std::string_view kAfter[] = {"'expect colour REF ='", "'expect colour REF = R'",
                                           "'expect colour REF = R G'", "'expect colour REF = R G B'"};
    // All components are required: with the last one left out, the message asks for a number after
    // 'expect colour REF = R G B'. No range is applied.
    for (std::size_t i = 0; i < check.rgba.size(); ++i) check.rgba[i] = r.number(kAfter[i]);
    return check;
}

// `expect log|sdk|opened|shared PATTERN = N`.
template <CountedLines What>
Command parseCount(LineReader& r, std::string_view check) {
    // `check` is used only in messages while What goes into the command, so the table below must
    // pass a matching pair.
    const std::string after = "'expect " + std::string(check) + "'";
    Pattern pattern = r.pattern("a pattern", after);
    r.expectWord("=", "'expect " + std::string(check) + " PATTERN'");
    // The default min of 0 allows `= 0`, which expects no matching line, and refuses negative
    // counts.
    const auto count = r.integer("'expect " + std::string(check) + " PATTERN ='");
    return ExpectCount{What, std::move(pattern), count};
}

Command parseKitWeapon(LineReader& r) {
    r.expectWord("=", "'expect kit weapon'");
    if (r.nextIsWord("unarmed")) {
        r.skip();
        // nullopt stands for unarmed, so no index has to be set aside for it.
        return ExpectKitWeapon{std::nullopt};
    }
    const Token* token = r.peek();
    // Checked here so that a wrong word gets a message that also offers 'unarmed'. `-1` has the
    // shape of an integer and passes, then fails in integer() with the allowed range.
    if (!token || numberShape(token->text) != NumberShape::Integer) {
        r.failExpected("a weapon index or 'unarmed'", "'expect kit weapon ='");
    }
    return ExpectKitWeapon{static_cast<int>(r.integer("'expect kit weapon ='", 0, kIntMax))};
}

Command parseKit(LineReader& r) {
    enum class Sub { Hp, Weapon, Crosshair, Soldiers, Throwing };
    // Only the word is read here; each case reads its own '=' and value, because `throwing` has
    // neither.
    const auto sub = r.choose<Sub>({{"hp", Sub::Hp},
                                    {"weapon", Sub::Weapon},
                                    {"crosshair", Sub::Crosshair},
                                    {"soldiers", Sub::Soldiers},
                                    {"throwing", Sub::Throwing}},
                                   "'expect kit'");
    switch (sub) {
        case Sub::Hp:
            r.expectWord("=", "'expect kit hp'");
            // Any number is accepted, with or without a fraction, and no tolerance is read.
            return ExpectKitHp{r.number("'expect kit hp ='")};
        case Sub::Weapon:
            return parseKitWeapon(r);
        case Sub::Crosshair:
            r.expectWord("=", "'expect kit crosshair'");
            return ExpectKitCrosshair{r.choose<Crosshair>({{"enemy", Crosshair::Enemy},
                                                           {"peaceful", Crosshair::Peaceful},
                                                           {"hidden", Crosshair::Hidden}},
                                                          "'expect kit crosshair ='")};
        case Sub::Soldiers:
            r.expectWord("=", "'expect kit soldiers'");
            return ExpectKitSoldiers{r.integer("'expect kit soldiers ='")};
        case Sub::Throwing:
            // Leaves the switch for the return below, which also gives the function a result on
            // every path.
            break;
    }
    return ExpectKitThrowing{};
}

}  // namespace

// Maps the word after `expect` to its reader. Several words share one command type and differ only
// in a flag, so opposites such as `active` and `inactive` are told apart here and not in the
// readers.
const std::vector<CommandParser>& checkParsers() {
    // Each lambda only names the message context; the shared readers do the work.
    static const std::vector<CommandParser> kParsers = {
        {"scene",
         [](LineReader& r) -> Command { return ExpectScene{r.pattern("a scene name", "'expect scene'")}; }},
        {"store", parseStore},
        {"value", parseValue},
        {"active",
         [](LineReader& r) -> Command {
             return ExpectActive{r.objectRef("'expect active'"), true};
         }},
        {"inactive",
         [](LineReader& r) -> Command {
             return ExpectActive{r.objectRef("'expect inactive'"), false};
         }},
        {"shown",
         [](LineReader& r) -> Command {
             return ExpectShown{r.objectRef("'expect shown'"), true};
         }},
        {"hidden",
         [](LineReader& r) -> Command {
             // The opposite of `shown`; `inactive` makes a different command, ExpectActive.
             return ExpectShown{r.objectRef("'expect hidden'"), false};
         }},
        {"text", [](LineReader& r) { return parseRefPattern<ExpectText>(r, "text"); }},
        {"interactable",
         [](LineReader& r) -> Command {
             return ExpectInteractable{r.objectRef("'expect interactable'"), true};
         }},
        {"disabled",
         [](LineReader& r) -> Command {
             // The opposite of `interactable`, not of `enabled`, whose own opposite is
             // `notenabled`.
             return ExpectInteractable{r.objectRef("'expect disabled'"), false};
         }},
        {"fill", parseFill},
        {"sprite", [](LineReader& r) { return parseRefPattern<ExpectSprite>(r, "sprite"); }},
        {"colour", parseColour},
        {"enabled",
         [](LineReader& r) -> Command {
             return ExpectEnabled{r.objectRef("'expect enabled'"), true};
         }},
        {"notenabled",
         [](LineReader& r) -> Command {
             return ExpectEnabled{r.objectRef("'expect notenabled'"), false};
         }},
        {"toast",
         [](LineReader& r) -> Command { return ExpectToast{r.pattern("a pattern", "'expect toast'")}; }},
        {"notoast", [](LineReader&) -> Command { return ExpectNoToast{}; }},
        {"clicks", [](LineReader& r) -> Command { return ExpectClicks{r.integer("'expect clicks'")}; }},
        {"log", [](LineReader& r) { return parseCount<CountedLines::Log>(r, "log"); }},
        {"sdk", [](LineReader& r) { return parseCount<CountedLines::Sdk>(r, "sdk"); }},
        {"opened", [](LineReader& r) { return parseCount<CountedLines::Opened>(r, "opened"); }},
        {"shared", [](LineReader& r) { return parseCount<CountedLines::Shared>(r, "shared"); }},
        {"volume", [](LineReader& r) -> Command { return ExpectVolume{r.number("'expect volume'")}; }},
        {"timescale",
         [](LineReader& r) -> Command { return ExpectTimeScale{r.number("'expect timescale'")}; }},
        {"quality",
         [](LineReader& r) -> Command {
             // The bounds keep the value within int before the cast.
             return ExpectQuality{static_cast<int>(r.integer("'expect quality'", 0, kIntMax))};
         }},
        {"awake", [](LineReader&) -> Command { return ExpectAwake{}; }},
        {"quit", [](LineReader&) -> Command { return ExpectQuit{}; }},
        {"errors", [](LineReader& r) -> Command { return ExpectErrors{r.integer("'expect errors'")}; }},
        {"kit", parseKit},
        {"screen",
         [](LineReader& r) -> Command {
             return ExpectScreen{r.pattern("a pattern", "'expect screen'"), true};
         }},
        {"noscreen",
         [](LineReader& r) -> Command {
             // Takes a pattern like `screen`, unlike `notoast`, which takes nothing.
             return ExpectScreen{r.pattern("a pattern", "'expect noscreen'"), false};
         }},
    };
    return kParsers;
}

}  // namespace script
