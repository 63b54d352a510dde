#pragma once
// Pictures named in data (avatars, icons) put on images from the UI atlas.
#include <string_view>

namespace platform::ui {
class Image;
}

namespace League {

// An empty or unknown name leaves the image as it was; false then.
bool ShowSprite(platform::ui::Image* image, std::string_view sprite);

} // namespace League
