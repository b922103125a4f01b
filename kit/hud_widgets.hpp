// The kit's HUD widgets on the player's canvas: the crosshair, the health bar and the
// headshot indicator. They are ordinary engine widgets (images on child objects), so a
// front end draws them from the scene tree like any other.
//
// The crosshair and the health widget are shown on the hub's sceneLoaded and gameResumed
// events and hidden on gamePaused and playerDied. Hiding takes effect at once for the
// widget's state (shown = false); the images then fade out over fadeSeconds of real time
// and their holder (`content`) is deactivated.
//
// Crosshair, each frame while the player is alive (a dead player's crosshair keeps its
// last look): both images off when the player runs (unless showWhileRunning), is unarmed,
// throws a grenade, drives, or aims through a first-person scope; otherwise the enemy
// image when the object under the aim or one of its ancestors is an enemy (a soldier or a
// zombie), the peaceful image when not.
//
// [SECTION] Hook point
// HealthWidget::hpChangedHook(widget, hp) runs in place of the kit's handler of the hub's
// playerHpChanged event, which fills the bar with hp / maxHp. The game empties it.
#pragma once

#include <functional>

#include "engine/behaviour.hpp"
#include "engine/reflection.hpp"
#include "engine/widgets.hpp"

namespace kit {

class PlayerCharacter;

class HudWidget : public engine::Behaviour {
public:
    // What showing and hiding switch on and off.
    engine::Ref<engine::Object> content;
    // The player character; found when the widget starts if the scene left it empty.
    engine::Ref<PlayerCharacter> player;
    float fadeSeconds = 0.25f;
    bool shown = true;
    float alpha = 1;

    void show();
    void hide();

protected:
    void onCreate() override;
    void onStart() override;
    void onUpdate() override;
    virtual void applyAlpha() {}

    template <class T>
    static void reflectWidget(engine::TypeBuilder<T>& t) {
        VH_FIELD(t, content);
        VH_FIELD(t, player);
        VH_FIELD(t, fadeSeconds);
        VH_FIELD(t, shown);
        VH_FIELD(t, alpha);
        VH_OP(t, show);
        VH_OP(t, hide);
    }
};

class CrosshairWidget : public HudWidget {
public:
    enum class Look { Hidden, Peaceful, Enemy };

    engine::Ref<engine::Image> peaceful;
    engine::Ref<engine::Image> enemy;
    bool showWhileRunning = true;

    [[nodiscard]] Look look() const;
    // Whether the object or one of its ancestors is a soldier or a zombie of the kit.
    [[nodiscard]] static bool isHostile(const engine::Object* object);

    static void reflect(engine::TypeBuilder<CrosshairWidget>& t);

protected:
    void onUpdate() override;
    void applyAlpha() override;
};

class HealthWidget : public HudWidget {
public:
    engine::Ref<engine::Image> bar;
    std::function<void(HealthWidget&, float hp)> hpChangedHook;

    // The kit's handler of playerHpChanged.
    void kitHpChanged(float hp);

    static void reflect(engine::TypeBuilder<HealthWidget>& t);

protected:
    void onCreate() override;
    void applyAlpha() override;
};

// Flashes an image for each head-hit report and fades it out.
class HeadshotIndicator : public engine::Behaviour {
public:
    engine::Ref<engine::Object> content;
    engine::Ref<engine::Image> image;
    float showSeconds = 1.0f;
    int reports = 0;  // since the scene started

    void showReport();

    static void reflect(engine::TypeBuilder<HeadshotIndicator>& t);

protected:
    void onCreate() override;
    void onUpdate() override;

private:
    float left_ = 0;
};

}  // namespace kit
