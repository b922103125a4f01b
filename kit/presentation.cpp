/*
 * Queues what happens in a scene until a display asks for it. raiseFact() passes a fact to the
 * scene's hub, and FactFeed::take() drains the hub's ring into a vector it reuses. The activity
 * functions keep no state and read only the player.
 */
#include "kit/presentation.hpp"

#include "engine/engine.hpp"
#include "kit/event_hub.hpp"
#include "kit/player_character.hpp"

namespace kit {

// [SECTION] Facts

void PresentationFacts::raise(const Fact& fact) {
    // When full, the slot after the newest is first_ itself, so count_ stays put and only first_
    // advances.
    if (count_ == kKept) {
        // Nobody is taking them: the oldest makes room.
        ring_[first_] = fact;
        first_ = (first_ + 1) % kKept;
        return;
    }
    // Wraps past the end: first_ 250 with count_ 10 writes slot 260 % 256 = 4.
    ring_[(first_ + count_) % kKept] = fact;
    ++count_;
}

void PresentationFacts::takeInto(std::vector<Fact>& into) {
    into.clear();
    for (std::size_t i = 0; i < count_; ++i) into.push_back(ring_[(first_ + i) % kKept]);
    first_ = 0;
    count_ = 0;
}

void raiseFact(engine::Engine& engine, FactKind kind, float amount, std::string_view word) {
    if (auto* hub = engine.findObjectOfType<EventHub>()) hub->raise(kind, amount, word);
}

const std::vector<Fact>& FactFeed::take(engine::Engine& engine) {
    EventHub* hub = hub_.get();
    // Noting the frame before searching limits a scene without a hub to one search per frame.
    if (!hub && searched_ != engine.time().frameCount) {
        searched_ = engine.time().frameCount;
        hub = engine.findObjectOfType<EventHub>();
        hub_ = engine::Ref<EventHub>(hub);
    }
    if (hub) {
        hub->facts().takeInto(taken_);
    } else {
        // Otherwise the previous call's facts would be handed out again.
        taken_.clear();
    }
    return taken_;
}

// [SECTION] Cues and words

Activity activityOf(const PlayerCharacter& p) {
    // Flags can overlap, so order decides: driving while reloading gives Driving.
    if (!p.alive) return Activity::Down;
    if (p.driving) return Activity::Driving;
    if (p.reloading) return Activity::Reloading;
    if (p.swapping) return Activity::Swapping;
    if (p.throwing) return Activity::Throwing;
    if (!p.drawnWeapon()) return Activity::Unarmed;
    return Activity::None;
}

std::string_view activityWord(Activity activity) {
    switch (activity) {
        case Activity::None:
            return "";
        case Activity::Down:
            return "Down";
        case Activity::Driving:
            return "Driving";
        case Activity::Reloading:
            return "Reloading";
        case Activity::Swapping:
            return "Swapping";
        case Activity::Throwing:
            return "Throwing";
        case Activity::Unarmed:
            return "Unarmed";
    }
    return "";
}

}  // namespace kit
