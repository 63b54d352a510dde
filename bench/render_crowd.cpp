// The renderer's frame for a crowd of 2,000 instanced capsules on the track, offscreen GL,
// against bare GL uploading the same instance buffer and issuing the same instanced draws
// with the same shaders. Times are CPU time of the main thread for the submission only; the
// wait for the frame to finish (glFinish) stays outside, so that Mesa's software rasteriser
// does not count as ours. The null backend's frame is our own work alone.
#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/log/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/GlBackend.h"
#include "platform/render/GlObjects.h"
#include "platform/render/GlShaders.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Renderer.h"
#include "platform/window/Window.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace platform;
using namespace platform::render;
using platform::window::Window;
using platform::window::WindowSettings;

// Sets the size of the grid built in Bench::Start, 20 columns by 100 rows, and is printed again by
// the reporter's last line.
constexpr int kUnits = 2000;

// Reads the CPU clock of the calling thread, so time spent blocked or in other threads is left
// out. Only the difference of two readings on the same thread means anything. Seconds and
// nanoseconds are joined into one number: 2 s and 500,000,000 ns give 2.5.
double ThreadSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

// An engine with a hidden offscreen window (or none) and the crowd scene.
struct Bench {
    // The engine takes over the window and the renderer that Start makes; the raw pointers below
    // only borrow from it and are valid as long as this struct lives.
    std::unique_ptr<Engine> engine = std::make_unique<Engine>(std::make_unique<VirtualClock>(1.0 / 60.0));
    Window* window = nullptr;
    Renderer* renderer = nullptr;
    Camera* camera = nullptr;

    // Returns false when the window or the GL backend cannot be made. The scene is then not built
    // and renderer and camera stay null, so a caller must stop. Without a GPU there is no failing
    // path, which is why BM_Renderer_Null can ignore the result.
    bool Start(bool gpu) {
        if (gpu) {
            WindowSettings settings;
            settings.hidden = true;
            settings.vsync = false;
            auto w = Window::Open(*engine, settings);
            if (!w) return false;
            window = &engine->AddService(std::move(w));
            // Comes after the window, since GL calls need a current context.
            auto backend = GlBackend::Create();
            if (!backend) return false;
            renderer = &engine->AddService(std::make_unique<Renderer>(*engine, std::move(backend)));
            window->PumpEvents();
        } else {
            renderer = &engine->Service<Renderer>();
            // There is no window here to take a size from, so a fixed one is given.
            renderer->SetScreenSize(540, 960);
        }
        auto track = std::make_shared<Material>("Track");
        Object* t = engine->CreateObject("Track");
        t->GetTransform().SetLocalPosition({0, 70, 0.5f});
        t->GetTransform().SetLocalScale({7, 160, 1});
        t->AddComponent<MeshRenderer>(renderer->Primitive(PrimitiveType::Cube), track);

        auto unit = std::make_shared<Material>("Unit");
        // One mesh and one material are shared by all the units, which is what lets them be drawn
        // as instances of the same geometry.
        auto capsule = renderer->Primitive(PrimitiveType::Capsule);
        Object* crowd = engine->CreateObject("Crowd");
        for (int i = 0; i < kUnits; ++i) {
            Object* o = engine->CreateObject("Unit", crowd);
            // The remainder picks the column and the integer division picks the row. Unit 45 lands
            // in column 5, row 2, at x = -1.4 and y = 0.64; the last unit, 1999, is at x = 3.08
            // and y = 31.68.
            o->GetTransform().SetLocalPosition(
                {static_cast<float>(i % 20) * 0.32f - 3.0f, static_cast<float>(i / 20) * 0.32f, -0.5f});
            o->GetTransform().SetLocalEulerAngles({-90, 0, 0});
            o->GetTransform().SetLocalScale({0.3f, 0.3f, 0.3f});
            o->AddComponent<MeshRenderer>(capsule, unit);
        }
        Object* eye = engine->CreateObject("Camera", crowd);
        Vec3 from{0, -9, -14}, to{0, 14, 0};
        eye->GetTransform().SetLocalPosition(from);
        // The view direction is the difference of the two points, {0, 23, 14}, with negative z as
        // up.
        eye->GetTransform().SetLocalRotation(LookRotation(to - from, {0, 0, -1}));
        camera = eye->AddComponent<Camera>();
        camera->SetClipPlanes(0.3f, 300);
        // One step runs before a benchmark starts its clock, so whatever it sets up stays out of
        // the measured times.
        engine->Step();
        return true;
    }
};

// Carries the draw count out of the benchmark to RatioReporter::Finalize, which runs when the
// Bench is long gone. If the GL benchmark did not run, the lookup there yields 0.
std::map<std::string, double> g_Draws;

// The scene is built before the loop and so is never timed. The library may call this function
// several times while it looks for a good iteration count, and each call makes its own Bench.
void BM_Renderer_Gl(benchmark::State& state) {
    Bench b;
    if (!b.Start(true)) {
        state.SkipWithError("no GL context");
        return;
    }
    for (auto _ : state) {
        double start = ThreadSeconds();
        b.renderer->RenderFrame();
        // The clock is read before glFinish. The finish still belongs inside the loop: it empties
        // the queue, so one frame's pending work cannot spill into the next frame's time.
        state.SetIterationTime(ThreadSeconds() - start);
        glFinish();
    }
    g_Draws["gl"] = b.renderer->Stats().drawCalls;
    state.counters["draws"] = b.renderer->Stats().drawCalls;
    state.counters["instances"] = b.renderer->Stats().instances;
}

void BM_Renderer_Null(benchmark::State& state) {
    Bench b;
    b.Start(false);
    // No glFinish here, because this Bench opens no window and has no GL context.
    for (auto _ : state) {
        double start = ThreadSeconds();
        b.renderer->RenderFrame();
        state.SetIterationTime(ThreadSeconds() - start);
    }
    state.counters["draws"] = b.renderer->Stats().drawCalls;
}

// The same draws without the renderer: matrices computed once, uploaded and drawn each frame.
void BM_Bare_Gl(benchmark::State& state) {
    Bench b;
    if (!b.Start(true)) {
        state.SkipWithError("no GL context");
        return;
    }
    // Both meshes are compared by pointer with each renderer's mesh further down, so the split
    // into cube and capsules depends on getting the same mesh objects the scene uses.
    auto capsule = b.renderer->Primitive(PrimitiveType::Capsule);
    auto cube = b.renderer->Primitive(PrimitiveType::Cube);
    // Locals are destroyed in reverse order, so this program and the buffers below are released
    // before the Bench and its window. Declaring them ahead of the Bench would turn that around.
    gl::Program program = gl::BuildProgram("bare", gl::kMeshVertex, gl::kMeshFragment);
    struct Geometry {
        gl::VertexArray vao;
        gl::Buffer vertices, indices;
        GLsizei count = 0;
    };
    gl::Buffer instanceBuffer = gl::MakeBuffer();
    // Packs a mesh into one interleaved buffer of 12 floats per vertex: position, normal, four
    // ones for attribute 2, and uv. The vertex array remembers the layout and the index buffer, so
    // a draw only has to bind it and point the instance attributes.
    auto upload = [&](const Mesh& mesh) {
        Geometry g{gl::MakeVertexArray(), gl::MakeBuffer(), gl::MakeBuffer(),
                   static_cast<GLsizei>(mesh.Indices().size())};
        std::vector<float> v;
        for (size_t i = 0; i < mesh.VertexCount(); ++i) {
            Vec3 p = mesh.Positions()[i], n = mesh.Normals()[i];
            Vec2 uv = mesh.Uvs()[i];
            v.insert(v.end(), {p.x, p.y, p.z, n.x, n.y, n.z, 1, 1, 1, 1, uv.x, uv.y});
        }
        glBindVertexArray(g.vao.Get());
        glBindBuffer(GL_ARRAY_BUFFER, g.vertices.Get());
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(v.size() * sizeof(float)), v.data(),
                     GL_STATIC_DRAW);
        // Must happen while the vertex array is bound, because that is where GL stores the index
        // buffer binding. The draw relies on it when it passes nullptr as the index offset.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.indices.Get());
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.Indices().size_bytes()),
                     mesh.Indices().data(), GL_STATIC_DRAW);
        // Component counts of attributes 0 to 3. The running offset gives 0, 3, 6 and 10 floats,
        // or bytes 0, 12, 24 and 40 within a stride of 48.
        const GLint sizes[] = {3, 3, 4, 2};
        size_t offset = 0;
        for (GLuint i = 0; i < 4; ++i) {
            glEnableVertexAttribArray(i);
            glVertexAttribPointer(i, sizes[i], GL_FLOAT, GL_FALSE, 12 * sizeof(float),
                                  reinterpret_cast<const void*>(offset * sizeof(float)));
            offset += static_cast<size_t>(sizes[i]);
        }
        // A divisor of 1 moves these attributes on once per instance instead of once per vertex.
        // Their pointers are left to the draw lambda, since they depend on the first instance.
        for (GLuint i = 4; i <= 8; ++i) {
            glEnableVertexAttribArray(i);
            glVertexAttribDivisor(i, 1);
        }
        return g;
    };
    Geometry capsuleGeometry = upload(*capsule), cubeGeometry = upload(*cube);

    // Instance data as the renderer would produce it, computed once.
    std::vector<InstanceData> instances;
    std::vector<MeshRenderer*> renderers;
    for (Object* root : b.engine->Scenes().ActiveScene().RootObjects())
        root->GetComponentsInChildren(renderers);
    // The cube goes in first, so the track is instance 0 and the capsules fill 1 to 2000. The two
    // draws in the timed loop depend on this order.
    for (MeshRenderer* r : renderers) {
        if (r->GetMesh() != cube) continue;
        InstanceData& d = instances.emplace_back();
        std::memcpy(d.model, r->GetTransform().LocalToWorld().m, sizeof(d.model));
        d.tint = {1, 1, 1, 1};
    }
    for (MeshRenderer* r : renderers) {
        if (r->GetMesh() != capsule) continue;
        InstanceData& d = instances.emplace_back();
        std::memcpy(d.model, r->GetTransform().LocalToWorld().m, sizeof(d.model));
        d.tint = {1, 1, 1, 1};
    }
    Mat4 viewProjection = b.camera->ViewProjectionMatrix();
    // Locations are looked up once, outside the timed loop.
    GLint vpLocation = glGetUniformLocation(program.Get(), "uViewProjection");
    GLint colorLocation = glGetUniformLocation(program.Get(), "_Color");
    GLint litLocation = glGetUniformLocation(program.Get(), "uLit");
    size_t capacity = 0;
    // Draws a range of the shared instance buffer by shifting the attribute pointers to its first
    // entry. The buffer must be bound before the pointers are set, because each pointer captures
    // the buffer bound at that moment.
    auto draw = [&](const Geometry& g, size_t first, size_t count) {
        glBindVertexArray(g.vao.Get());
        glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer.Get());
        size_t base = first * sizeof(InstanceData);
        for (GLuint c = 0; c < 4; ++c)
            glVertexAttribPointer(4 + c, 4, GL_FLOAT, GL_FALSE, sizeof(InstanceData),
                                  reinterpret_cast<const void*>(base + c * 16));
        glVertexAttribPointer(8, 4, GL_FLOAT, GL_FALSE, sizeof(InstanceData),
                              reinterpret_cast<const void*>(base + offsetof(InstanceData, tint)));
        glDrawElementsInstanced(GL_TRIANGLES, g.count, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(count));
    };
    for (auto _ : state) {
        double start = ThreadSeconds();
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, b.window->DrawableWidth(), b.window->DrawableHeight());
        glClearColor(0.6f, 0.8f, 0.95f, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glEnable(GL_DEPTH_TEST);
        glEnable(GL_CULL_FACE);
        // With culling on, the front-face winding must match the meshes, or the visible sides are
        // the ones dropped.
        glFrontFace(GL_CW);
        glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer.Get());
        size_t bytes = instances.size() * sizeof(InstanceData);
        if (bytes > capacity) capacity = bytes;
        // Passing nullptr asks for fresh storage, so the driver need not wait for a draw still
        // reading the old contents; the next call fills it.
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity), nullptr, GL_STREAM_DRAW);
        glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), instances.data());
        glUseProgram(program.Get());
        glUniformMatrix4fv(vpLocation, 1, GL_FALSE, viewProjection.m);
        glUniform4f(colorLocation, 1, 1, 1, 1);
        glUniform1i(litLocation, 1);
        draw(cubeGeometry, 0, 1);
        // Skips the track at index 0: of 2001 instances, 2000 are drawn from index 1.
        draw(capsuleGeometry, 1, instances.size() - 1);
        state.SetIterationTime(ThreadSeconds() - start);
        glFinish();
    }
    glBindVertexArray(0);
}

// Manual time makes the library report what SetIterationTime was given. The function names are
// also the keys that Finalize looks up, so renaming one means changing both places.
BENCHMARK(BM_Renderer_Gl)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Bare_Gl)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Renderer_Null)->UseManualTime()->Unit(benchmark::kMillisecond);

// After the table: the ratio to bare GL and our absolute times.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    // The base class prints the usual table first. Results are keyed by function name, and a later
    // report for the same function replaces the earlier figure.
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        // Plain runs, or the mean when repeated; times in ms, the unit set above.
        for (const Run& r : runs)
            if (r.run_type == Run::RT_Iteration || r.aggregate_name == "mean")
                m_Ms[r.run_name.function_name] = r.GetAdjustedRealTime();
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        // A benchmark that was filtered out has no entry and reads as 0. The ratio then falls back
        // to 0 instead of dividing by zero; otherwise 0.6 ms against 0.5 ms prints 1.200.
        double ours = m_Ms["BM_Renderer_Gl"], bare = m_Ms["BM_Bare_Gl"], null = m_Ms["BM_Renderer_Null"];
        std::printf("ratio render_crowd %.3f\n", bare > 0 ? ours / bare : 0.0);
        // With Mesa's software driver both GL times are mostly its vertex stage, run on this
        // thread inside the draw call; the null backend's time is the renderer's own work.
        std::printf(
            "render_crowd %.3f ms per frame (%d units + track in %g draws; bare GL %.3f ms); our own work "
            "%.3f ms (target < 2 ms)\n",
            ours, kUnits, g_Draws["gl"], bare, null);
    }

private:
    std::map<std::string, double> m_Ms;
};

} // namespace

int main(int argc, char** argv) {
    log::SetMinimumLevel(log::Level::Warning);
    // Takes the library's own flags out of the arguments, so it has to come before the run.
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
