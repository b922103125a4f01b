// The wardrobe's tests run the real "MainMenu" scene after a first run (every counter at
// its first-run value, nothing worn), reached through the splash screen so the ad
// services are there. The changers are driven through reflection, by the names a scene
// binding or a script uses, so a misnamed class, field or operation fails here too.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/prefs_store.hpp"
#include "engine/reflection.hpp"
#include "engine/widgets.hpp"
#include "game/menu/main_menu.hpp"

#include "tests/game/menu_fixture.hpp"

namespace wardrobetest {

class WardrobeTest : public gametest::GameTest {
protected:
    // The main screen after a first run, as a new player finds it once past the profile.
    void startOnMainScreen() {
        store->setInt("policy", 1);
        start("Splash");
        ASSERT_TRUE(runUntilScene("MainMenu", 10));
        frames(1);
        ASSERT_EQ(engine::PrefsStore::getInt("once"), 1);
        menu().BackFromProfile();
        frames(1);
    }

    MainMenu& menu() { return *MainMenu::instance; }

    static const engine::TypeInfo& type(const std::string& name) {
        const engine::TypeInfo* info = engine::Registry::global().find(name);
        if (!info) throw std::runtime_error("no type " + name);
        return *info;
    }

    static engine::Behaviour& live(const std::string& typeName) {
        engine::Behaviour* b = type(typeName).instance ? type(typeName).instance() : nullptr;
        if (!b) throw std::runtime_error(typeName + " has published no instance");
        return *b;
    }

    // Runs Class.op as a button bound to it would (inside the callback boundary).
    void call(const std::string& typeName, const std::string& op, const engine::Value& argument = {}) {
        const engine::OpInfo* info = type(typeName).findOp(op);
        if (!info) throw std::runtime_error("no operation " + typeName + "." + op);
        game->callOperation(live(typeName), *info, argument);
    }

    // The object held at Class.field[index] (a widget field names the widget's object).
    static engine::Object& objectAt(const std::string& typeName, const std::string& field, int index = 0) {
        const engine::FieldInfo* info = type(typeName).findField(field);
        if (!info) throw std::runtime_error("no field " + typeName + "." + field);
        engine::Entity* entity = info->entity(&live(typeName), index);
        if (auto* object = dynamic_cast<engine::Object*>(entity)) return *object;
        if (auto* component = dynamic_cast<engine::Component*>(entity)) return component->object();
        throw std::runtime_error(typeName + "." + field + " holds nothing");
    }

    static std::string label(const std::string& typeName, const std::string& field, int index) {
        return objectAt(typeName, field, index).child(0).getComponent<engine::Text>()->text;
    }

    static bool interactable(const std::string& typeName, const std::string& field, int index) {
        return objectAt(typeName, field, index).getComponent<engine::Button>()->interactable;
    }

    // Click sounds played since the last call.
    int takeClicks() {
        const auto& played = game->audio().played();
        const int all = static_cast<int>(std::count(played.begin(), played.end(), std::string("click")));
        const int fresh = all - clicksTaken_;
        clicksTaken_ = all;
        return fresh;
    }

    // Toast texts shown since the last call.
    std::vector<std::string> takeToasts() {
        platform->android.waitIdle();
        const auto all = platform->android.toasts();
        std::vector<std::string> fresh;
        for (std::size_t i = toastsTaken_; i < all.size(); ++i) fresh.push_back(all[i].text);
        toastsTaken_ = all.size();
        return fresh;
    }

private:
    int clicksTaken_ = 0;
    std::size_t toastsTaken_ = 0;
};

}  // namespace wardrobetest
