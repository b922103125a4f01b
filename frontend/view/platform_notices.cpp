/*
 * Once in every kEveryFrames calls with a platform attached, forwards the toasts and shared texts
 * beyond two running indexes, so that each is passed on once.
 */
#include "frontend/view/platform_notices.hpp"

#include "platform/platform.hpp"

namespace view {

void PlatformNotices::poll(Notices& notices) {
    if (!platform_ || wait_-- > 0) return;
    wait_ = kEveryFrames - 1;
    const auto toasts = platform_->android.toasts();
    for (; toasts_ < toasts.size(); ++toasts_) notices.toast(toasts[toasts_].text);
    const auto shared = platform_->android.sharedTexts();
    for (; shared_ < shared.size(); ++shared_) notices.share(shared[shared_]);
}

}  // namespace view
