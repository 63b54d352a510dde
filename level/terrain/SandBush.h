#pragma once
// A decorative tuft along the sand's outline, lent by the "Bush" pool. Its renderer is a shared
// quad; cells show, hide and park it.
#include "platform/core/Component.h"
#include "platform/render/MeshRenderer.h"

namespace Delvo {

class Bush : public platform::Component {
public:
    static constexpr const char* kPoolName = "Bush";

    platform::Color color{0.25f, 0.55f, 0.2f, 1};

    platform::render::MeshRenderer& Renderer();
    void Awake() override;

private:
    platform::render::MeshRenderer* m_Renderer = nullptr;
};

} // namespace Delvo
