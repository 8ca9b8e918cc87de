/*
 * Redirects gl-prefixed names to the pointers in dm::gl through the preprocessor, so source
 * compiled after it calls through them without being edited. It holds no state and loads nothing:
 * dm::gl::Load() must have filled the pointers before the back end makes its first OpenGL call.
 * The macros are not undefined here, so they apply to the rest of whatever file includes this
 * header.
 */
#pragma once
// Gives Dear ImGui's OpenGL 3 back end the functions engine/render loaded through SDL (gl_api.h) instead
// of the loader it ships with, whose table in libimgui-dev 1.86 is one entry short: filling it writes
// past its end. Included first into imgui_impl_opengl3.cpp, built with IMGUI_IMPL_OPENGL_LOADER_CUSTOM.
#include "engine/render/gl_api.h"

// The macros take no parameters and replace just the name, leaving the arguments as written:
// glActiveTexture(unit) becomes dm::gl::ActiveTexture(unit). Each name on the right has to be an
// entry of DM_GL_FUNCTIONS, or its first use fails to compile.
#define glActiveTexture dm::gl::ActiveTexture
#define glAttachShader dm::gl::AttachShader
#define glBindBuffer dm::gl::BindBuffer
#define glBindSampler dm::gl::BindSampler
#define glBindTexture dm::gl::BindTexture
#define glBindVertexArray dm::gl::BindVertexArray
#define glBlendEquation dm::gl::BlendEquation
#define glBlendEquationSeparate dm::gl::BlendEquationSeparate
#define glBlendFuncSeparate dm::gl::BlendFuncSeparate
#define glBufferData dm::gl::BufferData
#define glBufferSubData dm::gl::BufferSubData
#define glClear dm::gl::Clear
#define glClearColor dm::gl::ClearColor
#define glCompileShader dm::gl::CompileShader
#define glCreateProgram dm::gl::CreateProgram
#define glCreateShader dm::gl::CreateShader
#define glDeleteBuffers dm::gl::DeleteBuffers
#define glDeleteProgram dm::gl::DeleteProgram
#define glDeleteShader dm::gl::DeleteShader
#define glDeleteTextures dm::gl::DeleteTextures
#define glDeleteVertexArrays dm::gl::DeleteVertexArrays
#define glDetachShader dm::gl::DetachShader
#define glDisable dm::gl::Disable
#define glDrawElements dm::gl::DrawElements
#define glDrawElementsBaseVertex dm::gl::DrawElementsBaseVertex
#define glEnable dm::gl::Enable
#define glEnableVertexAttribArray dm::gl::EnableVertexAttribArray
#define glGenBuffers dm::gl::GenBuffers
#define glGenTextures dm::gl::GenTextures
#define glGenVertexArrays dm::gl::GenVertexArrays
#define glGetAttribLocation dm::gl::GetAttribLocation
#define glGetError dm::gl::GetError
#define glGetIntegerv dm::gl::GetIntegerv
#define glGetProgramInfoLog dm::gl::GetProgramInfoLog
#define glGetProgramiv dm::gl::GetProgramiv
#define glGetShaderInfoLog dm::gl::GetShaderInfoLog
#define glGetShaderiv dm::gl::GetShaderiv
// The preprocessor replaces whole identifiers only, so this leaves glGetStringi to its own macro
// and the order of the lines does not matter.
#define glGetString dm::gl::GetString
#define glGetStringi dm::gl::GetStringi
#define glGetUniformLocation dm::gl::GetUniformLocation
#define glIsEnabled dm::gl::IsEnabled
#define glLinkProgram dm::gl::LinkProgram
#define glPixelStorei dm::gl::PixelStorei
#define glPolygonMode dm::gl::PolygonMode
#define glReadPixels dm::gl::ReadPixels
#define glScissor dm::gl::Scissor
#define glShaderSource dm::gl::ShaderSource
#define glTexImage2D dm::gl::TexImage2D
#define glTexParameteri dm::gl::TexParameteri
#define glUniform1i dm::gl::Uniform1i
#define glUniformMatrix4fv dm::gl::UniformMatrix4fv
#define glUseProgram dm::gl::UseProgram
#define glVertexAttribPointer dm::gl::VertexAttribPointer
#define glViewport dm::gl::Viewport
