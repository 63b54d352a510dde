/*
 * Looks the name up through the UI service of the image's own engine and sets the sprite only once
 * found; a null image also gives false.
 */
#include "meta/league/SpriteNames.h"

#include "platform/core/Engine.h"
#include "platform/ui/Image.h"
#include "platform/ui/SpriteAtlas.h"
#include "platform/ui/UiService.h"

#include <string>

namespace League {

bool ShowSprite(platform::ui::Image* image, std::string_view sprite) {
    if (!image || sprite.empty()) return false;
    auto found = image->GetEngine().Service<platform::ui::UiService>().Sprites().Find(std::string(sprite));
    if (!found) return false;
    image->SetSprite(*found);
    return true;
}

} // namespace League
