/*
 * Feeds platform events from the script into the session's ad networks and daily-reward calendar,
 * and checks the toasts the game has shown. Most steps reach the platform through phone, which
 * insists on a running application. The networks answer whether the game had anything waiting for
 * the event, and delivered and answered turn a refusal into a ScriptError, so an event that
 * reaches nobody stops the step. Toast checks share a cursor kept in the session, so their order
 * in the script matters.
 */
#include "frontend/runner/platform_steps.hpp"

#include "platform/platform.hpp"
#include "frontend/runner/resolve.hpp"

namespace frontend {

namespace {

// Adds quotes only; quotes inside the text are not escaped, as the result is meant for messages.
std::string quote(const std::string& s) { return "\"" + s + "\""; }

platform::Platform& phone(StepContext& ctx) {
    (void)ctx.engine();  // a ScriptError when the application is not running
    return ctx.session().platform();
}

// Returns quietly only when the event reached an ad object. Each other outcome throws with its own
// reason, so the script's author can tell a unit that was never created from one that was
// destroyed or is of the wrong kind.
void delivered(platform::PrimaryNetwork::Outcome outcome, const std::string& unit) {
    using Outcome = platform::PrimaryNetwork::Outcome;
    switch (outcome) {
        case Outcome::Delivered:
            return;
        case Outcome::NoAd:
            throw ScriptError("the game has created no primary ad object for the unit " + quote(unit));
        case Outcome::Destroyed:
            throw ScriptError("the newest banner view of the unit " + quote(unit) +
                              " was destroyed by the game");
        case Outcome::NotRewarded:
            throw ScriptError("the newest ad object of the unit " + quote(unit) + " is not a rewarded ad");
    }
}

// Maps the script's enum to the platform's, so the two can change separately. The return after the
// switch is only for a value outside the enumerators.
platform::AdEvent primaryEvent(script::PrimaryAdEvent event) {
    switch (event) {
        case script::PrimaryAdEvent::Loaded:
            return platform::AdEvent::Loaded;
        case script::PrimaryAdEvent::Failed:
            return platform::AdEvent::Failed;
        case script::PrimaryAdEvent::Opened:
            return platform::AdEvent::Opened;
        case script::PrimaryAdEvent::Closed:
            return platform::AdEvent::Closed;
    }
    return platform::AdEvent::Loaded;
}

// The word passed in names what the game should have made beforehand, such as a banner load, and
// completes the error message.
void answered(bool found, const std::string& placement, const char* what) {
    if (!found)
        throw ScriptError(std::string("the game has made no ") + what + " of the placement " +
                          quote(placement));
}

}  // namespace

// [SECTION] Primary ad network

void runStep(StepContext& ctx, const script::AdPrimaryInit&) { phone(ctx).primary.completeInitialization(); }

void runStep(StepContext& ctx, const script::AdPrimaryEvent& c) {
    delivered(phone(ctx).primary.raise(c.unit, primaryEvent(c.event)), c.unit);
}

void runStep(StepContext& ctx, const script::AdPrimaryEarned& c) {
    // The reward's type and amount come from the script. A unit whose newest ad is not a rewarded
    // one ends in an error from delivered.
    delivered(phone(ctx).primary.earn(c.unit, {c.type, c.amount}), c.unit);
}

// [SECTION] Secondary ad network

void runStep(StepContext& ctx, const script::AdSecondaryLoaded& c) {
    answered(phone(ctx).secondary.bannerLoaded(c.placement), c.placement, "banner load");
}

void runStep(StepContext& ctx, const script::AdSecondaryLoadError& c) {
    answered(phone(ctx).secondary.bannerError(c.placement, c.message), c.placement, "banner load");
}

void runStep(StepContext& ctx, const script::AdSecondaryShow& c) {
    // Start is the default, and the two lines below replace it for a click or a completion.
    platform::ShowEvent event = platform::ShowEvent::Start;
    if (c.event == script::SecondaryShowEvent::Click) event = platform::ShowEvent::Click;
    if (c.event == script::SecondaryShowEvent::Complete) event = platform::ShowEvent::Complete;
    answered(phone(ctx).secondary.showEvent(c.placement, event), c.placement, "show with a listener");
}

void runStep(StepContext& ctx, const script::AdSecondaryShowFailed& c) {
    // The script gives the error by name. It is looked up before the network is touched, so a
    // misspelt name fails with the list of valid ones and no event is sent.
    const auto error = platform::showErrorNamed(c.error);
    if (!error)
        throw ScriptError(quote(c.error) + " is not an error of the secondary network; one of " +
                          platform::showErrorNames());
    answered(phone(ctx).secondary.showFailed(c.placement, *error, c.message), c.placement,
             "show with a listener");
}

void runStep(StepContext& ctx, const script::AdSecondaryResult& c) {
    // Finished stands unless the script asked for a skipped or a failed show.
    platform::ShowResult result = platform::ShowResult::Finished;
    if (c.result == script::SecondaryShowResult::Skipped) result = platform::ShowResult::Skipped;
    if (c.result == script::SecondaryShowResult::ShowFailed) result = platform::ShowResult::Failed;
    answered(phone(ctx).secondary.result(c.placement, result), c.placement, "rewarded show");
}

// [SECTION] Both networks

void runStep(StepContext& ctx, const script::AdSecondaryBannerShown& c) {
    answered(phone(ctx).secondary.bannerShowEvent(c.placement), c.placement, "banner show");
}

void runStep(StepContext& ctx, const script::AdSecondarySkipped& c) {
    // Completes the show with the skipped state through the same listener path as the other show
    // events, unlike the result step, which answers a rewarded show.
    answered(phone(ctx).secondary.complete(c.placement, platform::CompletionState::Skipped), c.placement,
             "show with a listener");
}

void runStep(StepContext& ctx, const script::AdMode& c) {
    // An empty optional turns the automatic answers off, which leaves the ad events to the
    // script's own steps.
    ctx.session().setAutomaticAds(c.automatic ? std::optional(platform::AutoAds::forScripts())
                                              : std::nullopt);
}

void runStep(StepContext& ctx, const script::AdThread& c) { ctx.session().setAdCallbackThread(c.on); }

// [SECTION] Daily-reward calendar

// The claim control is pressed as a player would press it: it must be on screen. A
// control that is shown but not interactable (no claim open today) takes the press and
// nothing happens, which is what a script checks when it expects a refusal.
void runStep(StepContext& ctx, const script::CalendarClaim&) {
    const engine::Ref<engine::Button>& control = phone(ctx).calendar.claimControl();
    // Null until a calendar view has presented its control, which the check reports apart from a
    // control that exists but is hidden.
    engine::Button* button = control.get();
    const bool shown = button && button->object().activeInHierarchy() && button->enabled();
    ctx.check(shown, "the calendar's claim control on screen",
              button ? "it is hidden" : "no calendar view has shown it yet");
    // The check may return after a failure, so shown is tested again before the button is touched.
    if (shown && button->interactable) button->click();
}

void runStep(StepContext& ctx, const script::CalendarNotify& c) {
    platform::Calendar& calendar = phone(ctx).calendar;
    // The calendar is extended to the day first, so the notification is for a day it already
    // reaches.
    calendar.extendTo(c.day);
    calendar.notify(c.day);
}

void runStep(StepContext& ctx, const script::CalendarAmount& c) {
    phone(ctx).calendar.setAmount(c.day, c.amount);
}

void runStep(StepContext& ctx, const script::CalendarNextDay&) { phone(ctx).calendar.nextDay(); }

// [SECTION] Toasts and the share sheet

void runStep(StepContext& ctx, const script::ExpectToast& c) {
    Session& session = ctx.session();
    const auto toasts = session.toasts();
    // Index of the first toast no step has checked yet. With three toasts and one checked it is 1,
    // so the second toast is compared and the cursor moves to 2.
    const std::size_t next = session.toastsChecked();
    const std::string expected = "toast " + quote(c.text.text());
    if (next >= toasts.size()) {
        // With no toast left the cursor stays put, so a toast that comes later can still be
        // checked.
        ctx.check(false, expected, "no toast");
        return;
    }
    // Moves on before the comparison, so a toast that does not match is used up too and the next
    // check looks at the one after it.
    session.setToastsChecked(next + 1);
    ctx.check(c.text.matches(toasts[next]), expected, "toast " + quote(toasts[next]));
}

void runStep(StepContext& ctx, const script::ExpectNoToast&) {
    Session& session = ctx.session();
    const auto toasts = session.toasts();
    std::string unchecked;
    // Lists what is left from the cursor on without moving it, so these toasts remain for later
    // checks. With A, B and C shown and one checked, the message names B and C.
    for (std::size_t i = session.toastsChecked(); i < toasts.size(); ++i) {
        unchecked += (unchecked.empty() ? "" : ", ") + quote(toasts[i]);
    }
    ctx.check(unchecked.empty(), "no toast left unchecked", "toasts " + unchecked);
}

std::vector<std::string> sdkCalls(StepContext& ctx) { return ctx.session().adNetworkCalls(); }

std::vector<std::string> sharedTexts(StepContext& ctx) { return ctx.session().sharedTexts(); }

}  // namespace frontend
