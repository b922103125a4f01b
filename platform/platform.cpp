#include "platform/platform.hpp"
