// `dump`: the whole observable state, readable or as one JSON object per line.
#include <algorithm>
#include <cstdio>
#include <ostream>

#include <nlohmann/json.hpp>

#include "engine/save_store.hpp"
#include "engine/widgets.hpp"
#include "frontend/runner/runner.hpp"

namespace frontend {

namespace {

// What a front end would show of one object's widgets, as JSON.
nlohmann::json widgetsOf(const engine::Object& o) {
    nlohmann::json w = nlohmann::json::object();
    if (auto* t = o.getComponent<engine::Text>()) w["text"] = t->text;
    if (auto* f = o.getComponent<engine::InputField>()) w["input"] = f->text();
    if (auto* i = o.getComponent<engine::Image>()) {
        w["sprite"] = i->sprite;
        w["fill"] = i->fillAmount();
    }
    if (auto* b = o.getComponent<engine::Button>())
        w["button"] = b->interactable ? "interactable" : "disabled";
    if (auto* t = o.getComponent<engine::Toggle>()) w["toggle"] = t->isOn();
    if (auto* s = o.getComponent<engine::Slider>()) w["slider"] = s->value();
    return w;
}

// Walks depth first, a parent before its children, and an inactive object hides its whole subtree.
// Siblings of the same name get the same path, which is why the result is a list of pairs and not
// a map: both entries survive.
void collect(const engine::Object& o, const std::string& path,
             std::vector<std::pair<std::string, nlohmann::json>>& out) {
    if (!o.activeInHierarchy()) return;
    out.emplace_back(path, widgetsOf(o));
    for (int i = 0; i < o.childCount(); ++i) collect(o.child(i), path + "/" + o.child(i).name, out);
}

// Four decimals for the readable form, so 1.23456 prints as 1.2346; snprintf cuts anything longer
// than 31 characters instead of overrunning the buffer.
std::string number(double v) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.4f", v);
    return buffer;
}

}  // namespace

void Runner::dump() {
    nlohmann::json d;
    d["line"] = line_;
    d["local"] = engine::formatLocalDateTime(engine::toLocalDateTime(clock_.localTime()));
    // Scene, time and volume come from the engine and are left out of the document when it is not
    // running; the save and the new log lines, toasts and calls are reported either way.
    const bool running = session_.running();
    if (running) {
        engine::Engine& e = session_.engine();
        d["scene"] = e.activeSceneName();
        d["buildIndex"] = e.activeSceneIndex();
        d["time"] = {{"real", e.time().realtimeSinceStartup},
                     {"scaled", e.time().time},
                     {"scale", e.time().timeScale},
                     {"frame", e.time().frameCount}};
        d["volume"] = e.audio().volume;
    }
    nlohmann::json store = nlohmann::json::object();
    for (const auto& [key, value] : session_.store().entries()) {
        // The JSON type shows which type the save holds: 5 for an integer, "5" for a string.
        if (const auto* i = std::get_if<std::int32_t>(&value)) {
            store[key] = *i;
        } else {
            store[key] = std::get<std::string>(value);
        }
    }
    d["store"] = store;
    // Keys the game read as the type they do not hold (a hand-edited save): it used its default.
    const std::vector<std::string> mistyped = session_.store().mistypedKeys();
    // The key is absent when there is nothing to report, instead of holding an empty list.
    if (!mistyped.empty()) d["mistyped"] = mistyped;
    std::vector<std::pair<std::string, nlohmann::json>> objects;
    if (running) {
        for (engine::Object* root : session_.engine().roots()) collect(*root, "@" + root->name, objects);
    }
    // Lines of each kind that are new since the previous dump.
    auto since = [](const std::vector<std::string>& all, std::size_t& seen) {
        std::vector<std::string> fresh(all.begin() + static_cast<std::ptrdiff_t>(std::min(seen, all.size())),
                                       all.end());
        seen = all.size();
        return fresh;
    };
    // Taken before the output form is chosen, so both forms move the three counts on and a later
    // dump does not repeat these lines.
    const std::vector<std::string> newLines = since(session_.logLines(), logDumped_);
    const std::vector<std::string> newToasts = since(session_.toasts(), toastsDumped_);
    const std::vector<std::string> newCalls = since(session_.adNetworkCalls(), callsDumped_);

    // By default the JSON library throws on text that is not valid UTF-8; this makes it write a
    // replacement character, so odd bytes in a save cannot break off a dump.
    const auto replace = nlohmann::json::error_handler_t::replace;
    if (options_.json) {
        nlohmann::json list = nlohmann::json::array();
        for (const auto& [path, widgets] : objects) {
            // Copies the widgets, so the path can be added without touching the collected pair.
            nlohmann::json entry = widgets;
            entry["path"] = path;
            list.push_back(entry);
        }
        d["objects"] = list;
        d["log"] = newLines;
        d["toasts"] = newToasts;
        d["sdk"] = newCalls;
        // An indent of -1 keeps the document on a single line, so a reader can take the output
        // line by line.
        out_ << d.dump(-1, ' ', false, replace) << "\n";
        return;
    }
    out_ << "--- dump at line " << line_ << "\n";
    // Fetched as a string, because streaming the JSON value itself would print it with quotes.
    out_ << "local time " << d["local"].get<std::string>() << "\n";
    if (running) {
        // The keys read here exist only because the running branch above filled them, hence the
        // same condition.
        out_ << "scene " << d["scene"].get<std::string>() << " (build index " << d["buildIndex"] << ")\n";
        out_ << "time real " << number(d["time"]["real"]) << " s, scaled " << number(d["time"]["scaled"])
             << " s, scale " << d["time"]["scale"].dump() << ", frame " << d["time"]["frame"] << "\n";
        out_ << "volume " << d["volume"].dump() << "\n";
    } else {
        out_ << "the application is not running\n";
    }
    // Keys, log lines and toasts can hold bytes from the save; values are JSON, escaped already.
    const auto safe = [](const std::string& text) { return engine::escapeControls(text); };
    for (const auto& [key, value] : store.items()) {
        out_ << "store " << safe(key) << " = " << value.dump(-1, ' ', false, replace);
        // The binary search relies on mistypedKeys giving its keys in ascending order; unsorted,
        // it could miss one and leave out the note.
        if (std::binary_search(mistyped.begin(), mistyped.end(), key))
            out_ << "  (read as the other type: the game used its default)";
        out_ << "\n";
    }
    for (const auto& [path, widgets] : objects) {
        out_ << "object " << safe(path);
        // Widget values print in key order, not in the order widgetsOf adds them: a button with a
        // label gives button="interactable" text="Play".
        for (const auto& [name, value] : widgets.items())
            out_ << " " << name << "=" << value.dump(-1, ' ', false, replace);
        out_ << "\n";
    }
    for (const auto& toast : newToasts) out_ << "toast " << safe(toast) << "\n";
    for (const auto& line : newLines) out_ << "log " << safe(line) << "\n";
    for (const auto& call : newCalls) out_ << "sdk " << safe(call) << "\n";
}

}  // namespace frontend
