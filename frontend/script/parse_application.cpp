// Application, time and player-input commands.
#include <cstdio>
#include <limits>

#include "frontend/script/command_parsers.hpp"

namespace script {

namespace {

// Turns the words after a command's name into one typed Command value. applicationParsers pairs
// each command word with a function, and that function pulls its arguments from the LineReader
// from left to right, so the order of the reads is the syntax of the command. The quoted text
// handed to a read names the place in the line for error messages, and atEnd decides whether an
// optional argument is there. References and literals are stored as written; nothing here looks up
// an object or runs a command.
constexpr std::int64_t kInt32Min = std::numeric_limits<std::int32_t>::min();
constexpr std::int64_t kInt32Max = std::numeric_limits<std::int32_t>::max();

// Gregorian rule: 2024 and 2000 are leap years, 1900 is not.
bool isLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// The month must already be known to be 1 to 12, since it indexes the table directly.
int daysInMonth(int year, int month) {
    constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return (month == 2 && isLeapYear(year)) ? 29 : kDays[month - 1];
}

// "YYYY-MM-DD HH:MM:SS", a date that exists and a time of day.
std::optional<LocalTime> toLocalTime(std::string_view text) {
    // A `d` stands for one digit; the dashes, the space and the colons must match exactly. Fixed
    // positions mean leading zeros are required: "2030-1-5 ..." is refused.
    constexpr std::string_view kShape = "dddd-dd-dd dd:dd:dd";
    if (text.size() != kShape.size()) return std::nullopt;
    for (std::size_t i = 0; i < kShape.size(); ++i) {
        const bool digit = text[i] >= '0' && text[i] <= '9';
        if (kShape[i] == 'd' ? !digit : text[i] != kShape[i]) return std::nullopt;
    }
    // Runs only after the shape check, so every character read is a digit, and four digits at most
    // cannot overflow an int.
    const auto number = [&](std::size_t from, std::size_t length) {
        int value = 0;
        for (std::size_t i = from; i < from + length; ++i) value = value * 10 + (text[i] - '0');
        return value;
    };
    // The offsets follow kShape, and the values must come in the order LocalTime declares its
    // fields.
    LocalTime time{number(0, 4), number(5, 2), number(8, 2), number(11, 2), number(14, 2), number(17, 2)};
    // The month range is tested before daysInMonth is called, which keeps the table index valid.
    // Hours, minutes and seconds need no lower bound because the shape admits no minus sign.
    // "2023-02-29 12:00:00" fails here: February 2023 has 28 days.
    if (time.year < 1 || time.month < 1 || time.month > 12 || time.day < 1 ||
        time.day > daysInMonth(time.year, time.month) || time.hour > 23 || time.minute > 59 ||
        time.second > 59) {
        return std::nullopt;
    }
    return time;
}

Command parseSeed(LineReader& r) { return Seed{r.seed("'seed'")}; }

Command parsePlatform(LineReader& r) {
    return Platform{r.choose<PlatformKind>(
        {{"android", PlatformKind::Android}, {"desktop", PlatformKind::Desktop}}, "'platform'")};
}

Command parseStore(LineReader& r) {
    enum class Kind { Int, String };
    const auto kind = r.choose<Kind>({{"int", Kind::Int}, {"string", Kind::String}}, "'store'");
    if (kind == Kind::Int) {
        // The key gets its own statement because it precedes the value on the line.
        std::string key = r.text("a key", "'store int'");
        // The bounds are those of StoreInt::value, so the narrowing cast below loses nothing.
        const auto value = r.integer("'store int KEY'", kInt32Min, kInt32Max);
        return StoreInt{std::move(key), static_cast<std::int32_t>(value)};
    }
    std::string key = r.text("a key", "'store string'");
    return StoreString{std::move(key), r.text("a text", "'store string KEY'")};
}

Command parseStart(LineReader& r) {
    Start start;
    // A bare `start` leaves the scene empty, which is distinct from naming one.
    if (!r.atEnd()) start.scene = r.text("a scene name", "'start'");
    return start;
}

// Beyond an hour a frame, a script's clocks would run to years the local clock cannot show.
constexpr double kMaxFrameSeconds = 3600;

Command parseDt(LineReader& r) {
    const double seconds = r.number("'dt'", Bound::Positive);
    // Exactly 3600 is still accepted.
    if (seconds > kMaxFrameSeconds) {
        char given[32];
        std::snprintf(given, sizeof given, "%g", seconds);
        // The limit is cast to int so that the message reads 3600 and not 3600.000000.
        fail("'dt' takes at most " + std::to_string(static_cast<int>(kMaxFrameSeconds)) +
             " seconds a frame, not " + given);
    }
    return Dt{seconds};
}

Command parseFrame(LineReader& r) {
    Frame frame;
    // A bare `frame` keeps the default count of 1.
    if (!r.atEnd()) frame.count = r.integer("'frame'");
    return frame;
}

Command parseWait(LineReader& r) { return Wait{r.number("'wait'", Bound::NonNegative)}; }

Command parseUntil(LineReader& r) {
    r.expectWord("scene", "'until'");
    UntilScene until{r.pattern("a scene name", "'until scene'")};
    // Without `within`, the limit stays at kDefaultUntilSeconds; `within 0` is allowed.
    if (!r.atEnd()) {
        r.expectWord("within", "'until scene NAME'");
        until.within = r.number("'within'", Bound::NonNegative);
    }
    return until;
}

Command parseSet(LineReader& r) {
    FieldRef field = r.fieldRef("'set'");
    return Set{std::move(field), r.literal("'set Class.field'")};
}

Command parseLocalTime(LineReader& r) {
    const Token* token = r.peek();
    // The date and time must be a single token, space included. A missing token and a malformed
    // one both end as nullopt and get the same message.
    const std::optional<LocalTime> time = token ? toLocalTime(token->text) : std::nullopt;
    // failExpected must not return: the dereference below relies on time holding a value.
    if (!time) r.failExpected("a date and time \"YYYY-MM-DD HH:MM:SS\"", "'localtime'");
    r.skip();
    return *time;
}

Command parseCall(LineReader& r) {
    Call call{r.operationRef("'call'"), std::nullopt};
    // No argument stays nullopt, so the runner can tell it from an empty string.
    if (!r.atEnd()) call.argument = r.literal("'call Class.Operation'");
    return call;
}

Command parseClick(LineReader& r) { return Click{r.objectRef("'click'")}; }

Command parseKey(LineReader& r) {
    r.expectWord("back", "'key'");
    return KeyBack{};
}

Command parseType(LineReader& r) {
    ObjectRef object = r.objectRef("'type'");
    return TypeText{std::move(object), r.text("a text", "'type REF'")};
}

Command parseToggle(LineReader& r) {
    ObjectRef object = r.objectRef("'toggle'");
    return Toggle{std::move(object), r.boolean("'toggle REF'")};
}

Command parseSlide(LineReader& r) {
    ObjectRef object = r.objectRef("'slide'");
    return Slide{std::move(object), r.number("'slide REF'")};
}

Command parsePointer(LineReader& r) {
    ObjectRef object = r.objectRef("'pointer'");
    const auto event = r.choose<PointerEvent>({{"down", PointerEvent::Down},
                                               {"up", PointerEvent::Up},
                                               {"enter", PointerEvent::Enter},
                                               {"exit", PointerEvent::Exit}},
                                              "the reference");
    return Pointer{std::move(object), event};
}

Command parseTyping(LineReader& r) {
    ObjectRef object = r.objectRef("'typing'");
    return Typing{std::move(object), r.text("a text", "'typing REF'")};
}

Command parseTimeScale(LineReader& r) { return TimeScale{r.number("'timescale'", Bound::NonNegative)}; }

// The terminal's size: what a terminal can be, at most a large monitor's worth of cells.
constexpr std::int64_t kMaxScreenCells = 1000;

Command parseScreen(LineReader& r) {
    // The upper bound also keeps both sizes well inside int for the casts below.
    const auto width = r.integer("'screen'", 1, kMaxScreenCells);
    const auto height = r.integer("'screen W'", 1, kMaxScreenCells);
    return Screen{static_cast<int>(width), static_cast<int>(height)};
}

Command parseSnapshot(LineReader& r) { return Snapshot{r.text("a file name", "'snapshot'")}; }

}  // namespace

const std::vector<CommandParser>& applicationParsers() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid. A new command needs an entry here and its struct among the alternatives of Command.
    static const std::vector<CommandParser> kParsers = {
        {"seed", parseSeed},
        {"platform", parsePlatform},
        {"store", parseStore},
        {"start", parseStart},
        {"restart", [](LineReader&) -> Command { return Restart{}; }},
        {"crash", [](LineReader&) -> Command { return Crash{}; }},
        {"dt", parseDt},
        {"frame", parseFrame},
        {"wait", parseWait},
        {"until", parseUntil},
        {"set", parseSet},
        {"localtime", parseLocalTime},
        {"call", parseCall},
        {"click", parseClick},
        {"key", parseKey},
        {"type", parseType},
        {"toggle", parseToggle},
        {"slide", parseSlide},
        {"pointer", parsePointer},
        {"dump", [](LineReader&) -> Command { return Dump{}; }},
        {"typing", parseTyping},
        {"timescale", parseTimeScale},
        {"screen", parseScreen},
        {"snapshot", parseSnapshot},
    };
    return kParsers;
}

}  // namespace script
