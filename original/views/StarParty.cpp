/*
 * Spawns bursts of star particles around a rectangle, optionally after moving itself onto the
 * in-level screen. Enabling can trigger both steps, and Show can also be called directly. Show
 * checks its rectangles, plays the sound, then creates the stars under `parentTRN` and hands each
 * its index, the canvas scale and a top speed. From there the stars run on their own, and the
 * burst keeps no reference to them.
 */
#include "original/views/StarParty.h"

#include "level/hud/GameScreen.h"
#include "original/views/StarParticle.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"
#include "platform/log/Log.h"
#include "platform/render/Camera.h"
#include "platform/resources/Resources.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "shell/feedback/AudioSwitches.h"

namespace Original {

namespace {

// Screen pixels per unit of the in-level screen's canvas, else of the burst's own canvas.
float CanvasScale(const platform::ui::RectTransform* own) {
    // The in-level canvas wins even when the burst sits elsewhere; with no canvas at all, one unit
    // counts as one pixel.
    const Level::Hud::GameScreen* screen = Level::Hud::GameScreen::view();
    const platform::ui::RectTransform* canvasRect = screen ? screen->canvas.Get() : nullptr;
    const platform::ui::Canvas* canvas = canvasRect ? canvasRect->GetCanvas() : nullptr;
    if (!canvas && own) canvas = own->GetCanvas();
    return canvas ? canvas->ScaleFactor() : 1.0f;
}

} // namespace

void StarParty::OnEnable() {
    // Moving comes first because it replaces `parentTRN`, under which Show creates the stars.
    if (moveOnEnable) MoveOntoGameScreen();
    if (playOnEnable) Show();
}

void StarParty::MoveOntoGameScreen() {
    Level::Hud::GameScreen* screen = Level::Hud::GameScreen::view();
    platform::ui::RectTransform* canvas = screen ? screen->canvas.Get() : nullptr;
    platform::ui::RectTransform* node =
        screen ? screen->GetComponent<platform::ui::RectTransform>() : nullptr;
    const platform::render::Camera* camera = platform::render::Camera::Main();
    // Checked before anything changes, so a missing screen or camera leaves the burst where it
    // was.
    if (!canvas || !node || !camera) return;
    // Read before SetParent, since the new parent affects the node's world position.
    const platform::Vec3 viewport = camera->WorldToViewportPoint(GetTransform().Position());
    parentTRN = node;
    GetObject().SetParent(&screen->GetObject(), false);
    GetTransform().SetLocalScale({1, 1, 1});
    const platform::Vec2 canvasSize = canvas->Size();
    // Viewport coordinates run from 0 to 1 across the view, so the pivot is subtracted to measure
    // from it. On a 1000 by 600 canvas with a centred pivot, (0.75, 0.5) becomes (250, 0).
    if (platform::ui::RectTransform* rect = rectTRN.Get())
        rect->SetAnchoredPosition({(viewport.x - canvas->Pivot().x) * canvasSize.x,
                                   (viewport.y - canvas->Pivot().y) * canvasSize.y});
    platform::Vec3 local = GetTransform().LocalPosition();
    GetTransform().SetLocalPosition({local.x, local.y, -1});
}

// `size` is set before the burst because it also multiplies the stars' top speed.
void StarParty::Show(float newSize) {
    GetTransform().SetLocalScale({newSize, newSize, newSize});
    size = newSize;
    Show();
}

void StarParty::Show() {
    if (!GetObject().ActiveInHierarchy()) return;
    const platform::ui::RectTransform* party = partyTRN.Get();
    platform::ui::RectTransform* parent = parentTRN.Get();
    if (!party || !parent) {
        platform::log::Errorf("StarParty on '{}': no {} rectangle to burst from", GetObject().Path(),
                              party ? "parent" : "party");
        return;
    }
    if (platform::audio::AudioSource* sound = audioSource.Get(); sound && AudioSwitches::Get().SoundOn())
        sound->Play();
    const float canvasScale = CanvasScale(parent);
    auto& resources = GetEngine().Service<platform::resources::Resources>();
    // Counted before the first star, so a burst of 0 stars or with a wrong template counts too.
    ++m_Bursts;
    for (int i = 0; i < amount; ++i) {
        platform::Object* object = resources.Instantiate(starTemplate, &parent->GetObject());
        StarParticle* particle = object ? object->GetComponent<StarParticle>() : nullptr;
        if (!particle) {
            platform::log::Errorf("StarParty on '{}': the template '{}' is no star", GetObject().Path(),
                                  starTemplate);
            // The wrong object is removed and the burst ends here, which logs the error once
            // instead of once per star.
            if (object) GetEngine().Destroy(object);
            return;
        }
        // Activated before Init, which starts the shrinking only on an object active in the
        // hierarchy.
        object->SetActive(true);
        object->GetTransform().SetLocalScale({1, 1, 1});
        // A `size` of 2 doubles the top speed and with it the longest lifetime, as a star lives in
        // proportion to its speed.
        particle->Init(*party, i, amount, canvasScale, size * maxSpeed);
    }
}

} // namespace Original
