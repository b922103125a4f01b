// The changers' calls into the menu, the ads and the main-thread queue, kept out of the
// header that every changer includes.
#include "game/wardrobe/wardrobe_changer.hpp"

#include <utility>

#include "game/ads/ads_manager.hpp"
#include "game/ads/main_thread_dispatcher.hpp"
#include "game/ads/show_toast.hpp"
#include "game/menu/main_menu.hpp"

namespace wardrobe::detail {

void clickSound() { MainMenu::instance->ClickBtnSound(); }

void askForRewardedVideo() { AdsManager::Instance->ShowRewardedVideoAd(); }

void onMainThread(std::function<void()> job) { MainThreadDispatcher::wkr->AddJob(std::move(job)); }

void toast(const std::string& text) { ShowToast::showToastMessage(text); }

}  // namespace wardrobe::detail
