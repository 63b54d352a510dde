/*
 * Makes, deletes and builds the GL objects that the owning wrappers hold. The Delete functions are
 * the wrappers' template arguments, so Reset and the destructor end up here, and the Make
 * functions pass a newly generated name straight into a wrapper. BuildProgram sends both sources
 * through Compile and links the results, giving back a linked program or an empty one. Everything
 * here calls GL, so a context must be current on the calling thread.
 */
#include "platform/render/GlObjects.h"

#include "platform/log/Log.h"

#include <string>

namespace platform::render::gl {

void DeleteBuffer(GLuint name) {
    glDeleteBuffers(1, &name);
}
void DeleteVertexArray(GLuint name) {
    glDeleteVertexArrays(1, &name);
}
void DeleteTexture(GLuint name) {
    glDeleteTextures(1, &name);
}
void DeleteFramebuffer(GLuint name) {
    glDeleteFramebuffers(1, &name);
}
void DeleteRenderbuffer(GLuint name) {
    glDeleteRenderbuffers(1, &name);
}
void DeleteProgram(GLuint name) {
    glDeleteProgram(name);
}
void DeleteShader(GLuint name) {
    glDeleteShader(name);
}

Buffer MakeBuffer() {
    GLuint n = 0;
    glGenBuffers(1, &n);
    return Buffer(n);
}

VertexArray MakeVertexArray() {
    GLuint n = 0;
    glGenVertexArrays(1, &n);
    return VertexArray(n);
}

Texture MakeTexture() {
    GLuint n = 0;
    glGenTextures(1, &n);
    return Texture(n);
}

Framebuffer MakeFramebuffer() {
    GLuint n = 0;
    glGenFramebuffers(1, &n);
    return Framebuffer(n);
}

Renderbuffer MakeRenderbuffer() {
    GLuint n = 0;
    glGenRenderbuffers(1, &n);
    return Renderbuffer(n);
}

namespace {

Shader Compile(std::string_view name, GLenum stage, std::string_view source) {
    Shader shader(glCreateShader(stage));
    const char* text = source.data();
    // The length goes along because a string_view need not end in a null character.
    GLint length = static_cast<GLint>(source.size());
    glShaderSource(shader.Get(), 1, &text, &length);
    glCompileShader(shader.Get());
    GLint ok = 0;
    glGetShaderiv(shader.Get(), GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char info[2048] = {};
        glGetShaderInfoLog(shader.Get(), sizeof(info), nullptr, info);
        log::Errorf("GL shader '{}' ({} stage) does not compile: {}", name,
                    stage == GL_VERTEX_SHADER ? "vertex" : "fragment", info);
        // Leaving here also deletes the failed shader, as the local wrapper still owns it.
        return {};
    }
    return shader;
}

} // namespace

Program BuildProgram(std::string_view name, std::string_view vertexSource, std::string_view fragmentSource) {
    Shader vs = Compile(name, GL_VERTEX_SHADER, vertexSource);
    Shader fs = Compile(name, GL_FRAGMENT_SHADER, fragmentSource);
    // Tested only after both stages were compiled, so errors in both reach the log in one run.
    if (!vs || !fs) return {};
    Program program(glCreateProgram());
    glAttachShader(program.Get(), vs.Get());
    glAttachShader(program.Get(), fs.Get());
    glLinkProgram(program.Get());
    GLint ok = 0;
    glGetProgramiv(program.Get(), GL_LINK_STATUS, &ok);
    // GL keeps a deleted shader alive while it is attached. Detaching, whether or not the link
    // worked, lets vs and fs really go when they leave scope.
    glDetachShader(program.Get(), vs.Get());
    glDetachShader(program.Get(), fs.Get());
    if (!ok) {
        char info[2048] = {};
        glGetProgramInfoLog(program.Get(), sizeof(info), nullptr, info);
        log::Errorf("GL program '{}' does not link: {}", name, info);
        return {};
    }
    return program;
}

} // namespace platform::render::gl
