#pragma once
// Owning wrappers of GL object names: deleted with the wrapper, moved never copied. They need
// the context that made them to be current when they die.
#include <epoxy/gl.h>
#include <memory>
#include <string_view>
#include <type_traits>
#include <utility>

namespace platform::render::gl {

void DeleteBuffer(GLuint name);
void DeleteVertexArray(GLuint name);
void DeleteTexture(GLuint name);
void DeleteFramebuffer(GLuint name);
void DeleteRenderbuffer(GLuint name);
void DeleteProgram(GLuint name);
void DeleteShader(GLuint name);

template <void (*Delete)(GLuint)> class Object {
public:
    Object() = default;
    explicit Object(GLuint name) : m_Name(name) {}
    ~Object() { Reset(); }
    Object(Object&& o) noexcept : m_Name(std::exchange(o.m_Name, 0)) {}
    Object& operator=(Object&& o) noexcept {
        if (this != &o) {
            Reset();
            m_Name = std::exchange(o.m_Name, 0);
        }
        return *this;
    }
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    GLuint Get() const { return m_Name; }
    explicit operator bool() const { return m_Name != 0; }
    void Reset() {
        if (m_Name) Delete(std::exchange(m_Name, 0));
    }

private:
    GLuint m_Name = 0;
};

using Buffer = Object<&DeleteBuffer>;
using VertexArray = Object<&DeleteVertexArray>;
using Texture = Object<&DeleteTexture>;
using Framebuffer = Object<&DeleteFramebuffer>;
using Renderbuffer = Object<&DeleteRenderbuffer>;
using Program = Object<&DeleteProgram>;
using Shader = Object<&DeleteShader>;

struct DeleteSync {
    void operator()(GLsync sync) const { glDeleteSync(sync); }
};
using Fence = std::unique_ptr<std::remove_pointer_t<GLsync>, DeleteSync>;

Buffer MakeBuffer();
VertexArray MakeVertexArray();
Texture MakeTexture();
Framebuffer MakeFramebuffer();
Renderbuffer MakeRenderbuffer();

// A linked program from vertex and fragment sources; an empty one with the compiler's or
// linker's log in the error log (naming `name`) on failure.
Program BuildProgram(std::string_view name, std::string_view vertexSource, std::string_view fragmentSource);

} // namespace platform::render::gl
