#pragma once
// A linked GL shader program built from the shared GLSL sources (see GlShaders.h).
#include <string>

#include "engine/platform/GlApi.h"

namespace engine {

class GlProgram {
public:
    GlProgram() = default;
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    // False with the compiler's or linker's message in `error`.
    bool Build(const char* name, const char* vertexSource, const char* fragmentSource, std::string& error);
    void Use() const { glUseProgram(_program); }
    GLint Uniform(const char* name) const { return glGetUniformLocation(_program, name); }
    GLuint Id() const { return _program; }

private:
    GLuint _program = 0;
};

}  // namespace engine
