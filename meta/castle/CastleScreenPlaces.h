#pragma once
// Puts the castle's screens into the UI frame's layers on first use: the overlays and the HUD
// with the panels, the popups with the popups.
namespace Corvane::UIFramework {
class UIFrame;
}

namespace Castle {

void EnsureCastleScreensPlaced(Corvane::UIFramework::UIFrame& frame);

} // namespace Castle
