// A player at the keyboard in a mission, for the tests that win missions with keys alone.
// Once a frame it looks at the picture the play loop presented, as a person looks at the
// terminal, and says which keys to press before the next frame. It reads nothing else of
// the game: no kit object, no game class, no position in metres.
//
// What it reads:
//   - the world: the player '@' drawn green; enemies 's' 'S' 'z' 'Z' drawn red, the one
//     drawn reversed being the one the aim holds; walls, low walls and vehicles; where a
//     widget is drawn over the world (the picture's hit map tells which cells a widget
//     covers, as a person tells the HUD from the ground) it cannot see the ground;
//   - the map: the frame titled "Map", where every living enemy of the yard shows;
//   - the status strip above the world: "HP 87 ████░░░░  ...  MiniGun 37/400  Health kit 3"
//     on its top row, "reloading" and the warnings on the second;
//   - the health bar: the strip's bar after the HP.
// Distances are in columns, a row counting two (a row is twice as tall as a column, and
// the view keeps the ground's proportions).
//
// What it does each frame, first match wins:
//   1. the aim holds an enemy: fire (Space, pressed every frame as a held key repeats);
//   2. the health bar is below kHealBelow and the HUD's health-kit button has kits: Tab
//      to that button and press Enter;
//   3. an enemy is in view: the arrow (or the two arrows) pointing nearest its way, which
//      catches it when it is in sight; if that caught nobody, walk toward it round the
//      walls (WASD);
//   4. the magazine is low and nobody is held: R;
//   5. an enemy is on the map only: walk toward where the map shows it;
//   6. nobody anywhere (the spawner is still waiting): stand.
// It walks on a path found over the cells it sees (walls block; cells next to walls cost
// more), and when the view has not moved for a second while it walks it steps aside.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <queue>
#include <string>
#include <vector>

#include "frontend/terminal/painter.hpp"
#include "frontend/view/input_event.hpp"
#include "frontend/view/units.hpp"

namespace terminaltest {

// What the focused widget shows between its marks: "Play" of "> Play <". The focus is the
// one widget drawn reversed and bold from a '>' to a '<'.
inline std::string focusedText(const terminal::CellBuffer& f) {
    const std::uint8_t marked = terminal::attr::kReverse | terminal::attr::kBold;
    for (int y = 0; y < f.height(); ++y) {
        for (int x = 0; x < f.width(); ++x) {
            const terminal::Cell& c = f.at(x, y);
            if (c.glyph != U'>' || (c.style.attrs & marked) != marked) continue;
            // The row from the mark on (cells, not bytes: glyphs before it may be wide).
            terminal::CellBuffer tail(f.width() - x, 1);
            for (int i = x; i < f.width(); ++i) tail.put(i - x, 0, f.at(i, y).glyph, f.at(i, y).style);
            const std::string row = tail.row(0);
            const std::size_t close = row.find('<');
            if (close == std::string::npos) return {};
            const std::string inner = row.substr(1, close - 1);
            const auto first = inner.find_first_not_of(' ');
            const auto last = inner.find_last_not_of(' ');
            return first == std::string::npos ? std::string() : inner.substr(first, last - first + 1);
        }
    }
    return {};
}

class KeyboardPlayer {
public:
    static constexpr double kHealBelow = 0.45;
    static constexpr int kLowMagazine = 25;

    struct Seen {
        int playerX = -1, playerY = -1;
        struct Enemy {
            int x, y;
            bool held;
        };
        std::vector<Enemy> enemies;     // in the world view
        std::vector<Enemy> mapEnemies;  // on the map, as offsets from the map's '@'
        view::CellRect map;
        int mapPlayerX = -1, mapPlayerY = -1;
        std::optional<int> magazine, reserve;
        bool reloading = false;
        double health = 1;  // the bar's fill
        int healthKits = 0;
        std::string focused;
    };

    // The keys for the next frame, from the picture of the last one.
    std::vector<view::InputEvent> decide(const terminal::CellBuffer& picture, const view::HitMap& hits) {
        ++frame_;
        seen_ = look(picture, hits);
        std::vector<view::InputEvent> keys;
        if (seen_.playerX < 0) return keys;

        const Seen::Enemy* held = nullptr;
        for (const auto& e : seen_.enemies) {
            if (e.held) held = &e;
        }
        if (held) {
            healing_ = false;
            keys.push_back(view::InputEvent::character(U' '));
            ++shots_;
            return keys;
        }

        if (healing_ || (seen_.health < kHealBelow && seen_.healthKits > 0 && frame_ - lastHeal_ > 60)) {
            if (!healing_) {
                healing_ = true;
                healTabs_ = 0;
            }
            if (seen_.focused.starts_with("He")) {
                keys.push_back(view::InputEvent::of(view::KeyCode::Enter));
                healing_ = false;
                lastHeal_ = frame_;
                ++heals_;
            } else if (++healTabs_ > 20) {
                healing_ = false;  // no such button to be found
                lastHeal_ = frame_;
            } else {
                keys.push_back(view::InputEvent::of(view::KeyCode::Tab));
            }
            return keys;
        }

        if (const Seen::Enemy* e = nearest(seen_.enemies)) {
            const int dx = e->x - seen_.playerX, dy = e->y - seen_.playerY;
            if (frame_ - lastAim_ >= 8) {
                for (view::KeyCode k : arrowsToward(dx, dy)) keys.push_back(view::InputEvent::of(k));
                lastAim_ = frame_;
                return keys;
            }
            walkToward(picture, hits, e->x, e->y, keys);
            return keys;
        }

        const int magazine = seen_.magazine.value_or(0), reserve = seen_.reserve.value_or(0);
        if (seen_.magazine && magazine < kLowMagazine && reserve > 0 && !seen_.reloading &&
            frame_ - lastReload_ > 90) {
            keys.push_back(view::InputEvent::character(U'r'));
            lastReload_ = frame_;
            return keys;
        }

        if (const Seen::Enemy* e = nearest(seen_.mapEnemies)) {
            // The map is a small picture of the yard: its way, far out in the view.
            const double scale = std::max(1.0, 6.0 * 8 / std::max(1.0, std::hypot(e->x, 2.0 * e->y)));
            const int tx = seen_.playerX + static_cast<int>(std::lround(e->x * scale));
            const int ty = seen_.playerY + static_cast<int>(std::lround(e->y * scale));
            walkToward(picture, hits, tx, ty, keys);
            return keys;
        }
        return keys;
    }

    [[nodiscard]] const Seen& seen() const { return seen_; }
    [[nodiscard]] int shots() const { return shots_; }
    [[nodiscard]] int heals() const { return heals_; }

private:
    static bool isEnemyGlyph(char32_t g) { return g == U's' || g == U'S' || g == U'z' || g == U'Z'; }
    static bool blocks(char32_t g) {
        return g == U'\u2588' || g == U'\u2592' || g == U'\u2593' || g == U'#' || g == U'=' || g == U'%';
    }

    // The map's frame: a corner '┌' followed by " Map ".
    static view::CellRect findMap(const terminal::CellBuffer& f) {
        for (int y = 0; y < f.height(); ++y) {
            for (int x = 0; x + 5 < f.width(); ++x) {
                if (f.at(x, y).glyph != U'\u250C' || f.at(x + 2, y).glyph != U'M' ||
                    f.at(x + 3, y).glyph != U'a' || f.at(x + 4, y).glyph != U'p')
                    continue;
                int right = x + 1;
                while (right < f.width() && f.at(right, y).glyph != U'\u2510') ++right;
                int bottom = y + 1;
                while (bottom < f.height() && f.at(x, bottom).glyph != U'\u2514') ++bottom;
                return {x, y, right - x + 1, bottom - y + 1};
            }
        }
        return {};
    }

public:
    // The health bar's fill: the first run of bar glyphs on the rows under the top one,
    // from the left edge; 1 when there is none.
    static double readHealth(const terminal::CellBuffer& f) {
        // The status strip's bar, after "HP N ".
        if (!f.row(0).starts_with("HP ")) return 1;
        int x = 3;
        while (x < f.width() && f.at(x, 0).glyph != U' ') ++x;
        int full = 0, empty = 0;
        for (++x; x < f.width(); ++x) {
            const char32_t g = f.at(x, 0).glyph;
            if (g == U'\u2588') {
                ++full;
            } else if (g == U'\u2591') {
                ++empty;
            } else {
                break;
            }
        }
        return full + empty > 0 ? static_cast<double>(full) / (full + empty) : 1;
    }

private:
    static std::vector<std::string> words(const std::string& s) {
        std::vector<std::string> out;
        std::string w;
        for (char c : s) {
            if (c == ' ') {
                if (!w.empty()) out.push_back(w);
                w.clear();
            } else {
                w += c;
            }
        }
        if (!w.empty()) out.push_back(w);
        return out;
    }

    Seen look(const terminal::CellBuffer& f, const view::HitMap& hits) const {
        Seen s;
        s.map = findMap(f);
        s.focused = focusedText(f);
        const int worldBottom = f.height() - 1;  // the status line is not the world
        for (int y = 0; y < worldBottom; ++y) {
            for (int x = 0; x < f.width(); ++x) {
                const terminal::Cell& c = f.at(x, y);
                const bool onMap = s.map.contains(x, y);
                if (c.glyph == U'@' && c.style.ink == terminal::Ink::Green) {
                    if (onMap) {
                        s.mapPlayerX = x, s.mapPlayerY = y;
                    } else {
                        s.playerX = x, s.playerY = y;
                    }
                } else if (isEnemyGlyph(c.glyph) && c.style.ink == terminal::Ink::Red) {
                    const bool held = (c.style.attrs & terminal::attr::kReverse) != 0;
                    if (onMap) {
                        s.mapEnemies.push_back({x, y, false});
                    } else if (hits.at(x, y) == view::HitMap::kNone) {
                        s.enemies.push_back({x, y, held});
                    }
                }
            }
        }
        if (s.mapPlayerX >= 0) {
            for (auto& e : s.mapEnemies) e = {e.x - s.mapPlayerX, e.y - s.mapPlayerY, false};
        } else {
            s.mapEnemies.clear();
        }
        // The weapon: "NAME MAG/RESERVE" on the strip's top row, its state on the second.
        for (const std::string& w : words(f.row(0) + " " + f.row(1))) {
            const auto slash = w.find('/');
            if (slash != std::string::npos && slash > 0 &&
                w.find_first_not_of("0123456789/") == std::string::npos) {
                s.magazine = std::stoi(w.substr(0, slash));
                s.reserve = std::stoi(w.substr(slash + 1));
            }
            if (w == "reloading") s.reloading = true;
        }
        s.health = readHealth(f);
        // The health kits, on the status strip: "Health kit 3".
        {
            const std::vector<std::string> top = words(f.row(0));
            for (std::size_t i = 0; i + 2 < top.size(); ++i) {
                if (top[i] == "Health" && top[i + 1] == "kit" &&
                    top[i + 2].find_first_not_of("0123456789") == std::string::npos)
                    s.healthKits = std::stoi(top[i + 2]);
            }
        }
        return s;
    }

    const Seen::Enemy* nearest(const std::vector<Seen::Enemy>& enemies) const {
        const Seen::Enemy* best = nullptr;
        double bestDistance = 0;
        const bool offsets = &enemies == &seen_.mapEnemies;
        for (const auto& e : enemies) {
            const int dx = offsets ? e.x : e.x - seen_.playerX;
            const int dy = offsets ? e.y : e.y - seen_.playerY;
            const double d = std::hypot(dx, 2.0 * dy);
            if (!best || d < bestDistance) {
                best = &e;
                bestDistance = d;
            }
        }
        return best;
    }

    // One of eight ways (0 east, counter-clockwise) of a step on screen.
    static int wayOf(int dx, int dy) {
        const double angle = std::atan2(-2.0 * dy, static_cast<double>(dx));
        const int way = static_cast<int>(std::lround(angle / (M_PI / 4)));
        return (way + 8) % 8;
    }
    static std::vector<view::KeyCode> arrowsToward(int dx, int dy) {
        using view::KeyCode;
        static const std::vector<KeyCode> kWays[8] = {
            {KeyCode::Right}, {KeyCode::Up, KeyCode::Right},
            {KeyCode::Up},    {KeyCode::Up, KeyCode::Left},
            {KeyCode::Left},  {KeyCode::Down, KeyCode::Left},
            {KeyCode::Down},  {KeyCode::Down, KeyCode::Right},
        };
        return kWays[wayOf(dx, dy)];
    }
    static std::u32string walkKeys(int way) {
        static const char32_t* const kWays[8] = {U"d", U"wd", U"w", U"wa", U"a", U"sa", U"s", U"sd"};
        return kWays[way];
    }

    // A path over the cells seen to (or next to) the goal; pushes the WASD keys of its
    // first stretch.
    void walkToward(const terminal::CellBuffer& f, const view::HitMap& hits, int goalX, int goalY,
                    std::vector<view::InputEvent>& keys) {
        const int w = f.width(), h = f.height() - 1;
        // What blocks, with a border of wall round the view, and how many walls each cell
        // has round it (a cost, so paths keep off walls they might snag on).
        const int gw = w + 2;
        walls_.assign(static_cast<std::size_t>(gw * (h + 2)), 1);
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                const bool seen = !seen_.map.contains(x, y) && hits.at(x, y) == view::HitMap::kNone;
                walls_[static_cast<std::size_t>((y + 1) * gw + x + 1)] =
                    seen && blocks(f.at(x, y).glyph) ? 1 : 0;
            }
        }
        auto wall = [&](int x, int y) { return walls_[static_cast<std::size_t>((y + 1) * gw + x + 1)] != 0; };
        near_.assign(static_cast<std::size_t>(w * h), 0);
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                int n = 0;
                for (int ay = y - 1; ay <= y + 1; ++ay) {
                    for (int ax = x - 1; ax <= x + 1; ++ax) n += wall(ax, ay) ? 1 : 0;
                }
                near_[static_cast<std::size_t>(y * w + x)] = static_cast<std::uint8_t>(n);
            }
        }
        auto index = [&](int x, int y) { return y * w + x; };
        goalX = std::clamp(goalX, 0, w - 1);
        goalY = std::clamp(goalY, 0, h - 1);
        std::vector<double> cost(static_cast<std::size_t>(w * h), 1e18);
        std::vector<int> from(static_cast<std::size_t>(w * h), -1);
        using Item = std::pair<double, int>;
        std::priority_queue<Item, std::vector<Item>, std::greater<>> open;
        const int start = index(seen_.playerX, seen_.playerY);
        cost[static_cast<std::size_t>(start)] = 0;
        open.push({0, start});
        int best = start;
        double bestLeft = std::hypot(goalX - seen_.playerX, 2.0 * (goalY - seen_.playerY));
        while (!open.empty()) {
            const auto [c, at] = open.top();
            open.pop();
            if (c > cost[static_cast<std::size_t>(at)]) continue;
            const int x = at % w, y = at / w;
            const double left = std::hypot(goalX - x, 2.0 * (goalY - y));
            if (left < bestLeft - 1e-9) {
                best = at;
                bestLeft = left;
            }
            if (left < 1.5) break;
            for (int ny = y - 1; ny <= y + 1; ++ny) {
                for (int nx = x - 1; nx <= x + 1; ++nx) {
                    if ((nx == x && ny == y) || wall(nx, ny)) continue;
                    // No corner cutting between two walls.
                    if (nx != x && ny != y && (wall(nx, y) || wall(x, ny))) continue;
                    const int next = index(nx, ny);
                    const double step = (ny == y   ? 1.0
                                         : nx == x ? 2.0
                                                   : 2.236) +
                                        3.0 * near_[static_cast<std::size_t>(next)];
                    if (c + step < cost[static_cast<std::size_t>(next)]) {
                        cost[static_cast<std::size_t>(next)] = c + step;
                        from[static_cast<std::size_t>(next)] = at;
                        open.push({c + step, next});
                    }
                }
            }
        }
        // Toward the third cell of the path (or its end): straighter than the first.
        std::vector<int> path;
        for (int at = best; at != -1 && at != start; at = from[static_cast<std::size_t>(at)])
            path.push_back(at);
        if (path.empty()) return;
        const int towards = path[path.size() > 3 ? path.size() - 3 : 0];
        int way = wayOf(towards % w - seen_.playerX, towards / w - seen_.playerY);

        // The view stands still while walking: stuck on something; step aside a while.
        const std::uint64_t view = wallSignature(f, hits);
        if (view != lastView_) {
            lastView_ = view;
            sameViewFrames_ = 0;
        } else if (++sameViewFrames_ > 30) {
            asideUntil_ = frame_ + 20;
            asideWay_ = (way + (frame_ % 2 ? 2 : 6)) % 8;
            sameViewFrames_ = 0;
        }
        if (frame_ < asideUntil_) way = asideWay_;
        for (char32_t k : walkKeys(way)) keys.push_back(view::InputEvent::character(k));
    }

    std::uint64_t wallSignature(const terminal::CellBuffer& f, const view::HitMap& hits) const {
        std::uint64_t sum = 0;
        for (int y = 0; y < f.height() - 1; ++y) {
            for (int x = 0; x < f.width(); ++x) {
                if (seen_.map.contains(x, y) || hits.at(x, y) != view::HitMap::kNone) continue;
                const char32_t g = f.at(x, y).glyph;
                if (blocks(g) || g == U'\u00B7')
                    sum = sum * 1000003u + static_cast<std::uint64_t>(y * 1009 + x);
            }
        }
        return sum;
    }

    Seen seen_;
    std::vector<std::uint8_t> walls_, near_;  // kept from frame to frame
    std::int64_t frame_ = 0;
    std::int64_t lastAim_ = -100, lastReload_ = -1000, lastHeal_ = -1000;
    bool healing_ = false;
    int healTabs_ = 0;
    std::uint64_t lastView_ = 0;
    int sameViewFrames_ = 0;
    std::int64_t asideUntil_ = 0;
    int asideWay_ = 0;
    int shots_ = 0, heals_ = 0;
};

}  // namespace terminaltest
