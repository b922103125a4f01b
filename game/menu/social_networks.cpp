/*
 * Looks the share class up by name on each call, takes its static instance and hands it the joined
 * text; a missing instance or one of another type raises JavaError.
 */
#include "game/menu/social_networks.hpp"

#include <memory>

#include "platform/platform.hpp"

void SocialNetworks::ShareURL(const std::string& title, const std::string& url) {
    const std::string text = title + "\n" + url;
    const platform::AndroidBridge& bridge = platform::Platform::current().android;
    auto shareClass = bridge.findClass(platform::AndroidBridge::kShareClass);
    auto share = std::dynamic_pointer_cast<platform::ShareComponent>(shareClass->getStaticObject("instance"));
    if (!share) throw platform::JavaError("the share class's instance is not a share component");
    share->ShareOnClick(text);
}
