// Short Android toasts: the only message channel to the player ("No Video Available",
// "1000 Cash Received"...). A request finds the current activity through the Java
// bridge and posts the display step to the Android UI thread; it returns at once. On
// any platform other than Android a request is dropped without a word.
//
// Each request hands its own text (and the activity it found) to the UI thread, so two
// toasts asked for before the UI thread runs show their own texts, not the last one
// twice. toastString keeps the text of the latest request.
#pragma once

#include <memory>
#include <string>

#include "engine/reflection.hpp"

namespace platform {
class Activity;
class AndroidBridge;
}  // namespace platform

class ShowToast {
public:
    ShowToast() = delete;

    static inline std::string toastString;

    static void showToastMessage(const std::string& toastMsg);
    // The display step, on the Android UI thread.
    static void showToast(const platform::AndroidBridge& bridge,
                          const std::shared_ptr<platform::Activity>& activity, const std::string& text);

    static void reflect(engine::TypeBuilder<ShowToast>& t) { VH_STATIC_FIELD(t, toastString); }
};
