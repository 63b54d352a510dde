// A crowd big enough that its instance list is built on several threads: the list, its order and
// the counts must be what one thread builds.
#include "platform/render/NullBackend.h"
#include "tests/platform/render/RenderTestSupport.h"

#include <cstring>
#include <vector>

using namespace render_test;

namespace {

class RendererBuildTest : public RenderTest {
protected:
    struct Recording final : NullBackend {
        struct Draw {
            const Mesh* mesh;
            uint32_t first, count;
        };
        void BeginFrame(int w, int h) override {
            draws.clear();
            instances.clear();
            NullBackend::BeginFrame(w, h);
        }
        void UploadInstances(std::span<const InstanceData> list) override {
            instances.assign(list.begin(), list.end());
        }
        void DrawMesh(const std::shared_ptr<Mesh>& m, const Material& mat, uint32_t f, uint32_t c) override {
            draws.push_back({m.get(), f, c});
            NullBackend::DrawMesh(m, mat, f, c);
        }
        std::vector<Draw> draws;
        std::vector<InstanceData> instances;
    };
    struct Frame {
        std::vector<Recording::Draw> draws;
        std::vector<InstanceData> instances;
        RenderStats stats;
    };

    void SetUp() override {
        RenderTest::SetUp();
        auto backend = std::make_unique<Recording>();
        recording = backend.get();
        Engine().AddService(std::make_unique<Renderer>(Engine(), std::move(backend)));
        camera = MakeCamera({0, 0, -30});
    }
    Frame Draw(int threads) {
        GetRenderer().SetBuildThreads(threads);
        Step();
        return {recording->draws, recording->instances, GetRenderer().Stats()};
    }

    Recording* recording = nullptr;
    Camera* camera = nullptr;
};

// Units as the game makes them: a moving root, a turning body under it and parts under that, in
// batches of thousands, some far (low detail), some out of view, some on a layer not drawn.
TEST_F(RendererBuildTest, ManyThreadsBuildWhatOneThreadBuilds) {
    auto sphere = GetRenderer().Primitive(PrimitiveType::Sphere); // has a low-detail twin
    auto cube = GetRenderer().Primitive(PrimitiveType::Cube);
    auto red = std::make_shared<Material>("Red");
    auto blue = std::make_shared<Material>("Blue");
    GetRenderer().Settings().lowDetailDistance = 35;
    constexpr int kUnits = 1200;
    std::vector<Object*> roots, bodies;
    int id = 0;
    for (int u = 0; u < kUnits; ++u) {
        Object* root = Create("Unit");
        root->GetTransform().SetPosition({static_cast<float>(u % 40) - 20, static_cast<float>(u / 40) - 15,
                                          static_cast<float>(u % 7) * 4});
        Object* body = Create("Look", root);
        roots.push_back(root);
        bodies.push_back(body);
        // The tint names the part, so the order can be read back from the list.
        auto part = [&](const std::shared_ptr<Mesh>& mesh, const std::shared_ptr<Material>& material,
                        Vec3 at) {
            MeshRenderer* r = AddRenderer(mesh, material, at, body);
            r->SetTint({static_cast<float>(id++), 0, 0, 1});
            return r;
        };
        part(sphere, red, {0, 0.5f, 0});
        part(cube, blue, {0.2f, 0, 0});
        MeshRenderer* arm = part(cube, red, {-0.2f, 0, 0});
        if (u % 50 == 0) arm->GetObject().SetLayer(3);
    }
    camera->SetCullingMask(~(1u << 3));

    for (int frame = 0; frame < 4; ++frame) {
        // Move everything, so that every world matrix is stale when the frame is built.
        for (size_t u = 0; u < roots.size(); ++u) {
            Transform& t = roots[u]->GetTransform();
            t.SetLocalPosition(t.LocalPosition() +
                               Vec3{0.37f * static_cast<float>(frame % 2 ? -1 : 1), 0.11f, 0});
            bodies[u]->GetTransform().SetLocalEulerAngles({0, 0, 13.0f * static_cast<float>(frame + u % 9)});
        }
        const Frame many = Draw(4);
        const Frame one = Draw(1); // the same poses, with the caches now brought up to date
        SCOPED_TRACE(testing::Message() << "frame " << frame);
        ASSERT_EQ(many.instances.size(), one.instances.size());
        EXPECT_EQ(std::memcmp(many.instances.data(), one.instances.data(),
                              many.instances.size() * sizeof(InstanceData)),
                  0);
        ASSERT_EQ(many.draws.size(), one.draws.size());
        for (size_t d = 0; d < many.draws.size(); ++d) {
            EXPECT_EQ(many.draws[d].mesh, one.draws[d].mesh);
            EXPECT_EQ(many.draws[d].first, one.draws[d].first);
            EXPECT_EQ(many.draws[d].count, one.draws[d].count);
        }
        EXPECT_EQ(many.stats.culled, one.stats.culled);
        EXPECT_EQ(many.stats.lowDetail, one.stats.lowDetail);
        EXPECT_GT(many.stats.culled, 0);
        EXPECT_GT(many.stats.lowDetail, 0);
        // Within a draw, instances keep the order their renderers were added in.
        for (const Recording::Draw& d : many.draws)
            for (uint32_t i = d.first + 1; i < d.first + d.count; ++i)
                ASSERT_LT(many.instances[i - 1].tint.r, many.instances[i].tint.r) << "instance " << i;
        // Every part on a drawn layer is drawn or culled.
        const int hidden = kUnits / 50;
        EXPECT_EQ(many.stats.instances + many.stats.culled, 3 * kUnits - hidden);
    }
}

} // namespace
