// What the page's own checks read back from a game in play (tests/web/page_test.mjs), as
// a player sees it: the captions on screen, the buttons that can be clicked and where,
// whether a full-screen ad is up, and in a mission where the window's test player would
// point and walk (tests/window/window_player.hpp). The page itself never calls it.
#include "web/look.hpp"

#include <emscripten.h>

#include <string>
#include <vector>

#include "frontend/view/scene_view.hpp"

#include "tests/window/window_player.hpp"

namespace web {
namespace {

void quoted(std::string& out, const std::string& text) {
    out += '"';
    for (const char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            out += ' ';
        } else {
            out += c;
        }
    }
    out += '"';
}

}  // namespace

std::string look(view::Ui& ui, bool adShown, kit::Arena* arena, const window::MissionOverlay& overlay) {
    std::string out = "{\"ad\":";
    out += adShown ? "true" : "false";
    out += ",\"texts\":[";
    std::string buttons;
    const view::SceneView& s = ui.scene();
    for (int i = 0; i < s.size(); ++i) {
        const view::Element& e = s[i];
        if (e.caption.empty()) continue;
        if (out.back() != '[') out += ',';
        quoted(out, e.caption);
        if (!e.interactive() || !ui.hits().reachable(i)) continue;
        if (!buttons.empty()) buttons += ',';
        buttons += "{\"caption\":";
        quoted(buttons, e.caption);
        buttons += ",\"x\":" + std::to_string(e.rect.x * 2 + e.rect.width) +
                   ",\"y\":" + std::to_string(e.rect.y * 2 + e.rect.height) + '}';
    }
    out += "],\"buttons\":[" + buttons + "]";  // x and y: twice the middle, in grid points
    if (arena) {
        static std::vector<engine::Vector3> path;
        const windowtest::PlayerChoice c = windowtest::choose(
            *arena, path,
            [&ui](float x, float y) {
                return ui.hits().at(static_cast<int>(x), static_cast<int>(y)) != view::HitMap::kNone;
            },
            [&overlay](engine::Vector3 at) { return overlay.toGrid(at); });
        out += ",\"mission\":{\"aim\":";
        out += c.aim ? "true" : "false";
        out += ",\"gx\":" + std::to_string(c.gx) + ",\"gy\":" + std::to_string(c.gy) + ",\"walk\":";
        quoted(out, std::string(c.walk, c.walk[2] ? 3 : (c.walk[1] ? 2 : (c.walk[0] ? 1 : 0))));
        out += '}';
    }
    return out + '}';
}

}  // namespace web
