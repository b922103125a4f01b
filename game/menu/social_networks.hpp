// Sharing through the phone's native share sheet. The share component is an Android
// class outside the game, found by name through the engine's Java bridge; it offers a
// static `instance` and ShareOnClick(text).
#pragma once

#include <string>

class SocialNetworks {
public:
    // Shares the title, a line feed and the link as one text.
    static void ShareURL(const std::string& title, const std::string& url);
};
