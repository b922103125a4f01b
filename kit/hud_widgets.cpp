/*
 * Drives the HUD images from hub events and the player's state. Showing a widget activates its
 * content at once, while hiding only clears a flag and leaves the per-frame update to fade the
 * images and then deactivate the content. Subclasses receive the shared alpha through
 * applyAlpha(), so an override of onCreate or onUpdate has to call the base to keep this working.
 * The headshot indicator stands apart and runs on its own countdown.
 */
#include "kit/hud_widgets.hpp"

#include <algorithm>

#include "engine/engine.hpp"
#include "kit/enemy.hpp"
#include "kit/event_hub.hpp"
#include "kit/kit_objects.hpp"
#include "kit/player_character.hpp"

namespace kit {

namespace {

void setShown(const engine::Ref<engine::Image>& image, bool on) {
    if (engine::Image* i = image.get()) i->object().setActive(on);
}

bool isOn(const engine::Ref<engine::Image>& image) {
    const engine::Image* i = image.get();
    return i && i->object().activeSelf();
}

void setAlpha(const engine::Ref<engine::Image>& image, float alpha) {
    if (engine::Image* i = image.get()) i->color.a = alpha;
}

}  // namespace

// [SECTION] Showing, hiding, fading

void HudWidget::onCreate() {
    EventHub& hub = EventHub::of(engine());
    // The listeners hold a Ref instead of a bare this, and do nothing once it no longer yields the
    // widget.
    const engine::Ref<HudWidget> self(this);
    auto showing = [self](const engine::Value&) {
        if (HudWidget* w = self.get()) w->show();
    };
    auto hiding = [self](const engine::Value&) {
        if (HudWidget* w = self.get()) w->hide();
    };
    hub.sceneLoaded.listen(showing);
    hub.gameResumed.listen(showing);
    hub.gamePaused.listen(hiding);
    hub.playerDied.listen(hiding);
}

void HudWidget::onStart() {
    // A player set by the scene wins. Both searches may come back empty, so users of the reference
    // check it for null.
    if (!player) player = engine().findObjectOfType<PlayerCharacter>();
    if (!player) player = findExisting<PlayerCharacter>(engine());
}

void HudWidget::show() {
    shown = true;
    if (engine::Object* c = content.get()) c->setActive(true);
}

void HudWidget::hide() { shown = false; }

void HudWidget::onUpdate() {
    const float target = shown ? 1.0f : 0.0f;
    if (alpha != target) {
        // Unscaled time lets the fade finish while the game is paused. With fadeSeconds 0.25, a
        // frame of 0.05 s moves alpha by 0.2; a fade time of 0 or less jumps straight to the
        // target.
        const float step = fadeSeconds > 0 ? engine().time().unscaledDeltaTime / fadeSeconds : 1.0f;
        alpha = engine::moveTowards(alpha, target, step);
        applyAlpha();
    }
    if (!shown && alpha <= 0.0f) {
        if (engine::Object* c = content.get(); c && c->activeSelf()) c->setActive(false);
    }
}

// [SECTION] Crosshair

bool CrosshairWidget::isHostile(const engine::Object* object) {
    for (const engine::Object* o = object; o; o = o->parent()) {
        if (o->getComponent<Enemy>()) return true;
    }
    return false;
}

CrosshairWidget::Look CrosshairWidget::look() const {
    // Tested first because the images can still be active while a hidden widget fades out.
    if (!shown) return Look::Hidden;
    if (isOn(enemy)) return Look::Enemy;
    if (isOn(peaceful)) return Look::Peaceful;
    return Look::Hidden;
}

void CrosshairWidget::onUpdate() {
    // Runs before the early returns below, so the crosshair still fades out after the player has
    // died.
    HudWidget::onUpdate();
    const PlayerCharacter* p = player.get();
    if (!p || !p->alive) return;
    const Weapon* drawn = p->drawnWeapon();
    // Either state counts: scoped by itself, or aiming with a drawn weapon that has a first-person
    // scope. No drawn weapon simply fails the second test.
    const bool throughScope = p->scoped || (p->aiming && drawn && drawn->firstPersonScope);
    if ((!showWhileRunning && p->running) || p->unarmed || p->throwing || p->driving || throughScope) {
        setShown(enemy, false);
        setShown(peaceful, false);
        return;
    }
    const bool onEnemy = isHostile(p->aimTarget.get());
    setShown(enemy, onEnemy);
    setShown(peaceful, !onEnemy);
}

void CrosshairWidget::applyAlpha() {
    setAlpha(peaceful, alpha);
    setAlpha(enemy, alpha);
}

void CrosshairWidget::reflect(engine::TypeBuilder<CrosshairWidget>& t) {
    reflectWidget(t);
    VH_FIELD(t, peaceful);
    VH_FIELD(t, enemy);
    VH_FIELD(t, showWhileRunning);
}

// [SECTION] Health widget

void HealthWidget::onCreate() {
    HudWidget::onCreate();
    const engine::Ref<HealthWidget> self(this);
    EventHub::of(engine()).playerHpChanged.listen([self](const engine::Value& v) {
        HealthWidget* w = self.get();
        if (!w) return;
        const float* hp = std::get_if<float>(&v);
        // A payload that is not a float counts as 0 hp.
        const float value = hp ? *hp : 0.0f;
        if (w->hpChangedHook) {
            w->hpChangedHook(*w, value);
        } else {
            w->kitHpChanged(value);
        }
    });
}

void HealthWidget::kitHpChanged(float hp) {
    engine::Image* b = bar.get();
    if (!b) return;
    const PlayerCharacter* p = player.get();
    // Falls back to kMaxHp without a player or with a maxHp of 0 or less, which keeps the division
    // valid. For example, 50 hp of 200 fills 0.25 of the bar.
    const float max = p && p->maxHp > 0 ? p->maxHp : PlayerCharacter::kMaxHp;
    b->setFillAmount(hp / max);
}

void HealthWidget::applyAlpha() { setAlpha(bar, alpha); }

void HealthWidget::reflect(engine::TypeBuilder<HealthWidget>& t) {
    reflectWidget(t);
    VH_FIELD(t, bar);
}

// [SECTION] Headshot indicator

void HeadshotIndicator::onCreate() {
    const engine::Ref<HeadshotIndicator> self(this);
    EventHub::of(engine()).enemyHeadHit.listen([self](const engine::Value&) {
        if (HeadshotIndicator* h = self.get()) h->showReport();
    });
    if (engine::Object* c = content.get()) c->setActive(false);
}

void HeadshotIndicator::showReport() {
    ++reports;
    // A new hit restarts the countdown. The floor keeps it above 0 even when showSeconds is 0;
    // otherwise onUpdate would return early and leave the content switched on.
    left_ = std::max(showSeconds, 0.001f);
    if (engine::Object* c = content.get()) c->setActive(true);
    if (engine::Image* i = image.get()) i->color.a = 1;
}

void HeadshotIndicator::onUpdate() {
    if (left_ <= 0) return;
    left_ -= engine().time().unscaledDeltaTime;
    if (engine::Image* i = image.get()) i->color.a = std::max(0.0f, left_ / showSeconds);
    if (left_ <= 0) {
        if (engine::Object* c = content.get()) c->setActive(false);
    }
}

void HeadshotIndicator::reflect(engine::TypeBuilder<HeadshotIndicator>& t) {
    VH_FIELD(t, content);
    VH_FIELD(t, image);
    VH_FIELD(t, showSeconds);
    VH_FIELD(t, reports);
    VH_OP(t, showReport);
}

}  // namespace kit
