// Who hears of every answer the stand-in networks give the game, as it reaches the game:
// a load filled or failed, an ad opened or closed, a reward earned, a show's callbacks.
// A session recorder listens here, so a session played with the networks answering by
// themselves replays with the same answers at the same moments. The words are the
// networks' own names of the events (loaded, earned, start, finished, ...).
// One observer at a time; it may be told from a network thread.
#pragma once

#include <string>
#include <vector>

namespace platform {

struct NetworkOutcome {
    enum class Network { Primary, Secondary };
    Network network = Network::Primary;
    std::string subject;  // the ad unit id or placement; empty for the primary's initialisation
    std::string event;
    std::vector<std::string> details;  // earned: amount and type; failures: error and message
};

class OutcomeObserver {
public:
    virtual ~OutcomeObserver() = default;
    virtual void outcome(const NetworkOutcome& outcome) = 0;
};

OutcomeObserver* outcomeObserver();
void setOutcomeObserver(OutcomeObserver* observer);
// Tells the observer, when there is one.
void tellOutcome(const NetworkOutcome& outcome);

}  // namespace platform
