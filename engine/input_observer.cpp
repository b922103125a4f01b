/*
 * Keeps the one observer pointer and a nesting depth; a scope built at depth 0 is outermost.
 */
#include "engine/input_observer.hpp"

namespace engine {

namespace {
InputObserver* observer_ = nullptr;
int depth_ = 0;
}  // namespace

InputObserver* inputObserver() { return observer_; }
void setInputObserver(InputObserver* observer) { observer_ = observer; }

InputScope::InputScope() : outermost_(depth_++ == 0) {}
InputScope::~InputScope() { --depth_; }

}  // namespace engine
