/*
 * Turns two GLSL bodies into a linked program: each stage gets the version header that suits the
 * context, is compiled, then attached and linked. A failure deletes what was made so far and
 * returns the driver's log as the error. Building needs a current context, and so does destroying
 * a built program.
 */
#include "engine/platform/GlProgram.h"

#include <vector>

#include <fmt/format.h>

namespace engine {

namespace {

// Desktop GL 3.3 core, or GLES 3.0 where the context is an ES one (phones, the web build).
std::string Header() {
    if (!GlIsDesktop()) return "#version 300 es\nprecision highp float;\nprecision highp int;\n";
    return "#version 330 core\n";
}

std::string InfoLog(GLuint object, bool isProgram) {
    GLint length = 0;
    if (isProgram) glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
    else glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    // The reported length counts the closing zero. One zeroed byte is the minimum, so a length of
    // 0 still yields an empty string.
    std::vector<char> text(static_cast<size_t>(length > 1 ? length : 1), '\0');
    if (isProgram) glGetProgramInfoLog(object, length, nullptr, text.data());
    else glGetShaderInfoLog(object, length, nullptr, text.data());
    return std::string(text.data());
}

GLuint Compile(GLenum stage, const char* source, std::string& error) {
    // GLSL wants #version ahead of everything else, so the sources must not carry their own.
    std::string full = Header() + source;
    const char* text = full.c_str();
    GLuint shader = glCreateShader(stage);
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        error = InfoLog(shader, false);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

GlProgram::~GlProgram() {
    if (_program) glDeleteProgram(_program);
}

bool GlProgram::Build(const char* name, const char* vertexSource, const char* fragmentSource, std::string& error) {
    std::string why;
    GLuint vs = Compile(GL_VERTEX_SHADER, vertexSource, why);
    if (!vs) {
        error = fmt::format("The {} vertex shader does not compile: {}", name, why);
        return false;
    }
    GLuint fs = Compile(GL_FRAGMENT_SHADER, fragmentSource, why);
    if (!fs) {
        glDeleteShader(vs);
        error = fmt::format("The {} fragment shader does not compile: {}", name, why);
        return false;
    }
    _program = glCreateProgram();
    glAttachShader(_program, vs);
    glAttachShader(_program, fs);
    glLinkProgram(_program);
    // An attached shader is only marked for deletion here; GL frees it together with the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = GL_FALSE;
    glGetProgramiv(_program, GL_LINK_STATUS, &ok);
    if (!ok) {
        error = fmt::format("The {} shaders do not link: {}", name, InfoLog(_program, true));
        glDeleteProgram(_program);
        _program = 0;
        return false;
    }
    return true;
}

}  // namespace engine
