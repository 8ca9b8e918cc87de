/*
 * One macro lists the OpenGL functions as pairs of pointer type and short name, and the header
 * expands that list once to declare a pointer variable for each pair inside dm::gl. A call such as
 * gl::Clear(...) therefore goes through a variable, not a linked function, and is valid only after
 * that variable holds an address. Load must come first, with a context current, and its result has
 * to be checked before anything is drawn. The variables are shared by the whole program, so there
 * is one set of pointers and not one per context.
 */
#pragma once
// The OpenGL 3.3 core functions this layer calls, loaded through SDL once a context exists. Call them as
// gl::Clear(...). Internal to engine/render.
#include <GL/glcorearb.h>

// The list takes the name of another macro, X, and applies it to every pair, so declarations and
// other per-function code can be produced from the same entries and cannot drift apart. The first
// item is the pointer type from glcorearb.h, the second the OpenGL name without its gl prefix,
// which the namespace replaces. To add a function, add one pair; every line but the last must end
// in a backslash, or the macro stops there. A note between entries has to be a block comment,
// because a line comment would swallow the joined lines after it.
#define DM_GL_FUNCTIONS(X)                                          \
    X(PFNGLGETSTRINGPROC, GetString)                                \
    X(PFNGLGETERRORPROC, GetError)                                  \
    X(PFNGLGETINTEGERVPROC, GetIntegerv)                            \
    X(PFNGLVIEWPORTPROC, Viewport)                                  \
    X(PFNGLCLEARCOLORPROC, ClearColor)                              \
    X(PFNGLCLEARPROC, Clear)                                        \
    X(PFNGLENABLEPROC, Enable)                                      \
    X(PFNGLDISABLEPROC, Disable)                                    \
    X(PFNGLDEPTHFUNCPROC, DepthFunc)                                \
    X(PFNGLDEPTHMASKPROC, DepthMask)                                \
    X(PFNGLCULLFACEPROC, CullFace)                                  \
    X(PFNGLFRONTFACEPROC, FrontFace)                                \
    X(PFNGLBLENDFUNCPROC, BlendFunc)                                \
    X(PFNGLFINISHPROC, Finish)                                      \
    X(PFNGLREADBUFFERPROC, ReadBuffer)                              \
    X(PFNGLREADPIXELSPROC, ReadPixels)                              \
    X(PFNGLPIXELSTOREIPROC, PixelStorei)                            \
    X(PFNGLCREATESHADERPROC, CreateShader)                          \
    X(PFNGLSHADERSOURCEPROC, ShaderSource)                          \
    X(PFNGLCOMPILESHADERPROC, CompileShader)                        \
    X(PFNGLGETSHADERIVPROC, GetShaderiv)                            \
    X(PFNGLGETSHADERINFOLOGPROC, GetShaderInfoLog)                  \
    X(PFNGLDELETESHADERPROC, DeleteShader)                          \
    X(PFNGLCREATEPROGRAMPROC, CreateProgram)                        \
    X(PFNGLATTACHSHADERPROC, AttachShader)                          \
    X(PFNGLLINKPROGRAMPROC, LinkProgram)                            \
    X(PFNGLGETPROGRAMIVPROC, GetProgramiv)                          \
    X(PFNGLGETPROGRAMINFOLOGPROC, GetProgramInfoLog)                \
    X(PFNGLDELETEPROGRAMPROC, DeleteProgram)                        \
    X(PFNGLUSEPROGRAMPROC, UseProgram)                              \
    X(PFNGLGETUNIFORMLOCATIONPROC, GetUniformLocation)              \
    X(PFNGLUNIFORMMATRIX4FVPROC, UniformMatrix4fv)                  \
    X(PFNGLUNIFORM2FPROC, Uniform2f)                                \
    X(PFNGLUNIFORM3FPROC, Uniform3f)                                \
    X(PFNGLGENVERTEXARRAYSPROC, GenVertexArrays)                    \
    X(PFNGLBINDVERTEXARRAYPROC, BindVertexArray)                    \
    X(PFNGLDELETEVERTEXARRAYSPROC, DeleteVertexArrays)              \
    X(PFNGLGENBUFFERSPROC, GenBuffers)                              \
    X(PFNGLBINDBUFFERPROC, BindBuffer)                              \
    X(PFNGLBUFFERDATAPROC, BufferData)                              \
    X(PFNGLDELETEBUFFERSPROC, DeleteBuffers)                        \
    X(PFNGLENABLEVERTEXATTRIBARRAYPROC, EnableVertexAttribArray)    \
    X(PFNGLVERTEXATTRIBPOINTERPROC, VertexAttribPointer)            \
    X(PFNGLDRAWARRAYSPROC, DrawArrays)                              \
    X(PFNGLGENTEXTURESPROC, GenTextures)                            \
    X(PFNGLBINDTEXTUREPROC, BindTexture)                            \
    X(PFNGLTEXIMAGE2DPROC, TexImage2D)                              \
    X(PFNGLTEXSUBIMAGE2DPROC, TexSubImage2D)                        \
    X(PFNGLTEXPARAMETERIPROC, TexParameteri)                        \
    X(PFNGLDELETETEXTURESPROC, DeleteTextures)                      \
    X(PFNGLGENFRAMEBUFFERSPROC, GenFramebuffers)                    \
    X(PFNGLBINDFRAMEBUFFERPROC, BindFramebuffer)                    \
    X(PFNGLFRAMEBUFFERTEXTURE2DPROC, FramebufferTexture2D)          \
    X(PFNGLCHECKFRAMEBUFFERSTATUSPROC, CheckFramebufferStatus)      \
    X(PFNGLDELETEFRAMEBUFFERSPROC, DeleteFramebuffers)              \
    X(PFNGLGENRENDERBUFFERSPROC, GenRenderbuffers)                  \
    X(PFNGLBINDRENDERBUFFERPROC, BindRenderbuffer)                  \
    X(PFNGLRENDERBUFFERSTORAGEPROC, RenderbufferStorage)            \
    X(PFNGLFRAMEBUFFERRENDERBUFFERPROC, FramebufferRenderbuffer)    \
    X(PFNGLDELETERENDERBUFFERSPROC, DeleteRenderbuffers)            \
    /* and the rest of what Dear ImGui's OpenGL 3 back end calls */ \
    X(PFNGLACTIVETEXTUREPROC, ActiveTexture)                        \
    X(PFNGLBINDSAMPLERPROC, BindSampler)                            \
    X(PFNGLBLENDEQUATIONPROC, BlendEquation)                        \
    X(PFNGLBLENDEQUATIONSEPARATEPROC, BlendEquationSeparate)        \
    X(PFNGLBLENDFUNCSEPARATEPROC, BlendFuncSeparate)                \
    X(PFNGLBUFFERSUBDATAPROC, BufferSubData)                        \
    X(PFNGLDETACHSHADERPROC, DetachShader)                          \
    X(PFNGLDRAWELEMENTSPROC, DrawElements)                          \
    X(PFNGLDRAWELEMENTSBASEVERTEXPROC, DrawElementsBaseVertex)      \
    X(PFNGLGETATTRIBLOCATIONPROC, GetAttribLocation)                \
    X(PFNGLGETSTRINGIPROC, GetStringi)                              \
    X(PFNGLISENABLEDPROC, IsEnabled)                                \
    X(PFNGLPOLYGONMODEPROC, PolygonMode)                            \
    X(PFNGLSCISSORPROC, Scissor)                                    \
    X(PFNGLUNIFORM1IPROC, Uniform1i)

namespace dm::gl {

// Turns one pair into one declaration: X(PFNGLCLEARPROC, Clear) becomes extern PFNGLCLEARPROC
// Clear; with the semicolon supplied here because the list puts nothing between its entries. With
// extern, including the header creates no storage, so each pointer needs exactly one definition in
// a single source file, in this same namespace.
#define DM_GL_DECLARE(type, name) extern type name;
// The expansion has to stand inside dm::gl, since that is what gives the short names their scope;
// at global scope, names as common as Clear or Enable could clash with others. The helper macro is
// dropped right afterwards, while the list itself stays defined for whoever includes the header,
// as macros ignore namespaces.
DM_GL_FUNCTIONS(DM_GL_DECLARE)
#undef DM_GL_DECLARE

// Loads every function for the current context; false, logged, when one is missing.
bool Load();

}  // namespace dm::gl
