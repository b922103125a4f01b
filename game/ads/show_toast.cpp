/*
 * Shows a short Android toast by looking up the current activity through the Java bridge and
 * handing the toast's creation to that activity's UI thread. On other devices the call returns
 * before it touches the bridge.
 */
#include "game/ads/show_toast.hpp"

#include "platform/platform.hpp"

void ShowToast::showToastMessage(const std::string& toastMsg) {
    platform::Platform& phone = platform::Platform::current();
    if (phone.device != platform::Device::Android) return;
    const platform::AndroidBridge& bridge = phone.android;
    auto playerActivity = bridge.findClass(platform::AndroidBridge::kPlayerActivityClass);
    auto activity = std::dynamic_pointer_cast<platform::Activity>(
        playerActivity->getStaticObject(platform::AndroidBridge::kCurrentActivityField));
    // The cast gives null for a missing object as well as for one of another type.
    if (!activity) throw platform::JavaError("the current activity is not an activity");
    toastString = toastMsg;
    // The job may outlive this call, so it owns the activity pointer and its own copy of the text.
    activity->runOnUiThread([&bridge, activity, text = toastString] { showToast(bridge, activity, text); });
}

void ShowToast::showToast(const platform::AndroidBridge& bridge,
                          const std::shared_ptr<platform::Activity>& activity, const std::string& text) {
    bridge.log("Running on UI thread");
    const auto context = activity->getApplicationContext();
    const auto toastClass = bridge.findClass<platform::ToastClass>(platform::AndroidBridge::kToastClass);
    const auto javaString = std::make_shared<platform::JavaString>(text);
    const auto toast = toastClass->makeText(context, javaString, toastClass->getStaticInt("LENGTH_SHORT"));
    toast->show();
}
