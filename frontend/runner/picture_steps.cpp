/*
 * Runs the script commands that size, search and save pictures, and two that set an input field's
 * text and the time scale. The terminal picture belongs to the context, so a size set by one step
 * holds for the later searches and .txt snapshots. A snapshot is checked for its kind first, then
 * its file is opened, then the picture is taken and written.
 */
#include "frontend/runner/picture_steps.hpp"

#include <sstream>

#include "engine/widgets.hpp"
#include "frontend/runner/picture_file.hpp"
#include "frontend/runner/resolve.hpp"

namespace frontend {

namespace {

std::string quote(const std::string& s) { return "\"" + s + "\""; }

bool endsWith(const std::string& s, std::string_view end) {
    return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

// The rows of the picture without their trailing blanks.
std::vector<std::string> rows(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string row; std::getline(in, row);) {
        // For a row of blanks find_last_not_of gives npos, and npos + 1 wraps to 0, so the whole
        // row is erased. For "ab  " it gives 1 and the erase starts at 2.
        row.erase(row.find_last_not_of(' ') + 1);
        out.push_back(std::move(row));
    }
    return out;
}

}  // namespace

void runStep(StepContext& ctx, const script::Screen& c) { ctx.picture().setSize(c.width, c.height); }

// A row holds PATTERN when some part of it matches: the pattern is looked for anywhere
// in the row, as a tester reads a screen.
void runStep(StepContext& ctx, const script::ExpectScreen& c) {
    (void)ctx.engine();
    TerminalPicture& picture = ctx.picture();
    const std::vector<std::string> shown = rows(picture.text(ctx.session()));
    const script::Pattern part("*" + c.text.text() + "*");
    int found = -1;
    // Stops at the first matching row. found counts from 0 and the message from 1, so found 2 is
    // reported as row 3.
    for (std::size_t i = 0; i < shown.size() && found < 0; ++i) {
        if (part.matches(shown[i])) found = static_cast<int>(i);
    }
    const std::string size = std::to_string(picture.width()) + " x " + std::to_string(picture.height());
    if (c.present) {
        // A failure is one line: the picture itself is for `snapshot FILE.txt`.
        ctx.check(found >= 0, "the " + size + " screen to show " + quote(c.text.text()),
                  "a screen without it (snapshot FILE.txt saves the picture)");
    } else {
        // Both texts are built before check is called, pass or fail, so the condition is needed to
        // keep shown from being indexed with -1.
        ctx.check(found < 0, "the " + size + " screen not to show " + quote(c.text.text()),
                  found < 0 ? "" : "row " + std::to_string(found + 1) + ": " + quote(shown[found]));
    }
}

void runStep(StepContext& ctx, const script::Snapshot& c) {
    (void)ctx.engine();
    const bool text = endsWith(c.file, ".txt");
    if (!text && !endsWith(c.file, ".png")) {
        throw ScriptError(
            "a snapshot is a .txt (the terminal's picture) or a .png (the window's) file, not " +
            quote(c.file));
    }
    const WindowSnapshot& window = windowSnapshot();
    if (!text && !window) {
        throw ScriptError(
            "this build has no window front end, so it cannot take a .png snapshot; "
            "take a .txt one, or build with the window front end");
    }
    // Opened only after the suffix and the hook have been checked, because the constructor creates
    // the file: a refused kind of snapshot leaves nothing in the folder.
    PictureFile file(ctx.picturesFolder(), c.file);
    std::string bytes;
    if (text) {
        bytes = ctx.picture().text(ctx.session());
    } else {
        try {
            // An existing picture keeps its bytes when this throws, as the file is emptied only in
            // write.
            bytes = window(ctx.session(), 1280, 720);
        } catch (const std::runtime_error& e) {
            throw ScriptError("cannot write the snapshot " + file.shown().string() + ": " + e.what());
        }
    }
    std::string why;
    // A failed write counts as a failed check and the script goes on, unlike the ScriptErrors
    // above, which end it.
    if (!file.write(bytes, why))
        ctx.check(false, "the snapshot " + file.shown().string() + " written whole",
                  "a write that failed: " + why);
}

void runStep(StepContext& ctx, const script::Typing& c) {
    // A press, as `type` is: after the starts the next frame would run.
    ctx.engine().runStartsBeforeInput();
    componentOf<engine::InputField>(resolveObject(ctx.engine(), c.object), "text input field", c.object)
        .setText(c.text);
}

void runStep(StepContext& ctx, const script::TimeScale& c) {
    ctx.engine().time().timeScale = static_cast<float>(c.value);
}

}  // namespace frontend
