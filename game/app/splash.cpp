#include "game/app/splash.hpp"

#include "engine/math.hpp"
#include "engine/prefs_store.hpp"
#include "game/app/scene_table.hpp"
#include "game/progress/keys.hpp"

using engine::PrefsStore;

void splash::reflect(engine::TypeBuilder<splash>& t) {
    VH_FIELD(t, privacyPanel);
    VH_FIELD(t, loadingPanel);
    VH_FIELD(t, loadingImg);
    VH_FIELD(t, privacyPolicyUrl);
    VH_OP(t, Accept);
    VH_OP(t, PrivacyPolicy);
}

void splash::onStart() {
    if (PrefsStore::getInt(progress::kPolicy) != 0) {
        loadingPanel->setActive(true);
        startRoutine(LoadScene());
    } else {
        privacyPanel->setActive(true);
        loadingPanel->setActive(false);
    }
}

void splash::Accept() {
    privacyPanel->setActive(false);
    loadingPanel->setActive(true);
    PrefsStore::setInt(progress::kPolicy, 1);
    startRoutine(LoadScene());
}

void splash::PrivacyPolicy() { engine().app().openURL(privacyPolicyUrl); }

engine::Routine splash::LoadScene() {
    co_await engine::waitForRealSeconds(5);
    startRoutine(LoadYourAsyncScene());
}

engine::Routine splash::LoadYourAsyncScene() {
    asyncLoad = engine().loadSceneAsync(app::kMainMenuScene);
    while (!asyncLoad->isDone()) co_await engine::nextFrame();
}

void splash::onUpdate() {
    // The bar never jumps: at most twice the frame time per frame, so a full bar takes
    // at least half a second, and it never passes the load's progress.
    if (asyncLoad) {
        loadingImg->setFillAmount(engine::moveTowards(loadingImg->fillAmount(), asyncLoad->progress(),
                                                      2 * engine().time().deltaTime));
    }
}
