/*
 * Collects a frame's shapes and draws them with one shader program. Begin empties the batch, fixes
 * the camera and clears the picture; the shape calls after it only append to the batch. End sends
 * the opaque triangles, the lines and the translucent triangles to a buffer of their own and draws
 * them in that order. The camera is taken at Begin, but the light and the fog are read at End, so
 * a change to them between the two still counts for the whole frame.
 */
#include "engine/render/renderer3d.h"

#include <cstddef>
#include <string>

#include "engine/core/log.h"
#include "engine/render/gl_api.h"

namespace dm {

namespace {

// Positions are already in world space, so one matrix is enough. A face turned straight at the
// light gets 0.45 + 0.55 = 1, and one turned away keeps 0.45. A zero normal, which could not be
// normalized, skips the shading and keeps its full colour.
constexpr const char* kVertexShader = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProj;
uniform vec3 uLight;
out vec4 vColor;
out vec3 vWorld;
void main() {
    gl_Position = uViewProj * vec4(aPosition, 1.0);
    vWorld = aPosition;
    float shade = 1.0;
    if (dot(aNormal, aNormal) > 0.0)
        shade = 0.45 + 0.55 * max(dot(normalize(aNormal), -normalize(uLight)), 0.0);
    vColor = vec4(aColor.rgb * shade, aColor.a);
}
)";

// The fog is per pixel: the ground's polygons are far larger than the distances it fades over.
constexpr const char* kFragmentShader = R"(#version 330 core
in vec4 vColor;
in vec3 vWorld;
uniform vec3 uCamera;
uniform vec2 uFog;
uniform vec3 uFogColor;
out vec4 fragColor;
void main() {
    vec3 lit = vColor.rgb;
    if (uFog.y > uFog.x) {
        float fog = clamp((distance(vWorld, uCamera) - uFog.x) / (uFog.y - uFog.x), 0.0, 1.0);
        lit = mix(lit, uFogColor, fog);
    }
    fragColor = vec4(lit, vColor.a);
}
)";

// Returns 0 on failure, a value OpenGL never gives to a real shader.
unsigned Compile(GLenum kind, const char* source) {
    const unsigned shader = gl::CreateShader(kind);
    gl::ShaderSource(shader, 1, &source, nullptr);
    gl::CompileShader(shader);
    GLint ok = 0;
    gl::GetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char info[1024] = {};
        gl::GetShaderInfoLog(shader, sizeof info, nullptr, info);
        log::Error("render: world shader does not compile: {}", info);
        gl::DeleteShader(shader);
        return 0;
    }
    return shader;
}

// The vertex array remembers the layout and the buffer each attribute reads. It does not remember
// the GL_ARRAY_BUFFER binding itself, which is why Draw binds the buffer again before uploading.
void DescribeVertices(unsigned vao, unsigned vbo) {
    gl::BindVertexArray(vao);
    gl::BindBuffer(GL_ARRAY_BUFFER, vbo);
    gl::EnableVertexAttribArray(0);
    gl::VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                            reinterpret_cast<void*>(offsetof(Vertex, position)));
    gl::EnableVertexAttribArray(1);
    gl::VertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                            reinterpret_cast<void*>(offsetof(Vertex, normal)));
    gl::EnableVertexAttribArray(2);
    // The four bytes are normalized, so 0xFF arrives in the shader as 1.0.
    gl::VertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex),
                            reinterpret_cast<void*>(offsetof(Vertex, color)));
    gl::BindVertexArray(0);
}

}  // namespace

std::unique_ptr<Renderer3D> Renderer3D::Create() {
    const unsigned vs = Compile(GL_VERTEX_SHADER, kVertexShader);
    const unsigned fs = Compile(GL_FRAGMENT_SHADER, kFragmentShader);
    // Checked after both have been compiled, so the log shows the errors of both, and the one that
    // did build is freed.
    if (!vs || !fs) {
        if (vs) gl::DeleteShader(vs);
        if (fs) gl::DeleteShader(fs);
        return nullptr;
    }
    std::unique_ptr<Renderer3D> r(new Renderer3D());
    r->program_ = gl::CreateProgram();
    gl::AttachShader(r->program_, vs);
    gl::AttachShader(r->program_, fs);
    gl::LinkProgram(r->program_);
    // A shader attached to a program is only marked here and goes away with the program, so the
    // paths below need not free it.
    gl::DeleteShader(vs);
    gl::DeleteShader(fs);
    GLint ok = 0;
    gl::GetProgramiv(r->program_, GL_LINK_STATUS, &ok);
    if (!ok) {
        char info[1024] = {};
        gl::GetProgramInfoLog(r->program_, sizeof info, nullptr, info);
        log::Error("render: world shader does not link: {}", info);
        return nullptr;
    }
    r->viewProjLocation_ = gl::GetUniformLocation(r->program_, "uViewProj");
    r->lightLocation_ = gl::GetUniformLocation(r->program_, "uLight");
    r->cameraLocation_ = gl::GetUniformLocation(r->program_, "uCamera");
    r->fogLocation_ = gl::GetUniformLocation(r->program_, "uFog");
    r->fogColorLocation_ = gl::GetUniformLocation(r->program_, "uFogColor");
    for (Stream* stream : {&r->opaque_, &r->lines_, &r->translucent_}) {
        gl::GenVertexArrays(1, &stream->vao);
        gl::GenBuffers(1, &stream->vbo);
        DescribeVertices(stream->vao, stream->vbo);
    }
    return r;
}

Renderer3D::~Renderer3D() {
    for (Stream* stream : {&opaque_, &lines_, &translucent_}) {
        if (stream->vbo) gl::DeleteBuffers(1, &stream->vbo);
        if (stream->vao) gl::DeleteVertexArrays(1, &stream->vao);
    }
    if (program_) gl::DeleteProgram(program_);
}

void Renderer3D::Begin(const Camera& camera, int viewportWidth, int viewportHeight, Color clear) {
    batch_.Clear();
    viewProj_ = camera.ViewProjection({float(viewportWidth), float(viewportHeight)});
    cameraPosition_ = camera.position;
    // Taken from the same matrix End draws with, so InView judges by the picture that will be
    // shown.
    frustum_ = ViewFrustum(viewProj_);
    gl::Viewport(0, 0, viewportWidth, viewportHeight);
    gl::ClearColor(clear.r, clear.g, clear.b, clear.a);
    // Clearing is not limited by the viewport: the whole bound framebuffer is wiped.
    gl::Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void Renderer3D::Box(Vector3 center, Vector3 size, Color color, float yawDegrees) {
    batch_.Box(center, size, Quaternion::Euler(0, yawDegrees, 0), color);
}

void Renderer3D::Marker(Vector3 position, float radius, Color color) {
    // Lifted a little so that it is not lost in the ground it lies on.
    const Vector3 at = position + Vector3(0, 0.03f, 0);
    // The band is a quarter of the radius wide: radius 2 gives a ring from 1.5 to 2, with a post 2
    // high.
    batch_.Ring(at, radius * 0.75f, radius, color);
    batch_.Line(at, at + Vector3(0, radius, 0), color);
}

void Renderer3D::Draw(const Stream& stream, const std::vector<Vertex>& vertices, unsigned mode) {
    // An empty list costs no draw call, so a frame counts between 0 and 3.
    if (vertices.empty()) return;
    gl::BindBuffer(GL_ARRAY_BUFFER, stream.vbo);
    // A fresh store each frame lets the driver hand out new memory instead of waiting for the last draw.
    gl::BufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices.size() * sizeof(Vertex)), vertices.data(), GL_STREAM_DRAW);
    gl::BindVertexArray(stream.vao);
    gl::DrawArrays(mode, 0, GLsizei(vertices.size()));
    ++stats_.drawCalls;
}

void Renderer3D::End() {
    // Three vertices make a triangle and two a line. The call count starts at 0 here and Draw
    // raises it, so this must come before the first Draw.
    stats_ = {(batch_.Triangles().size() + batch_.TranslucentTriangles().size()) / 3, batch_.Lines().size() / 2, 0};
    gl::Enable(GL_DEPTH_TEST);
    gl::DepthFunc(GL_LESS);
    gl::DepthMask(GL_TRUE);
    // The world is left-handed (x right, y up, z forward), so a face wound as MeshBatch winds it (its
    // normal along (b - a) x (c - a)) turns clockwise on the screen when seen from the front.
    gl::Enable(GL_CULL_FACE);
    gl::FrontFace(GL_CW);
    gl::CullFace(GL_BACK);
    gl::UseProgram(program_);
    // Handed over without transposing, so `m` must hold the matrix column by column.
    gl::UniformMatrix4fv(viewProjLocation_, 1, GL_FALSE, viewProj_.m);
    gl::Uniform3f(lightLocation_, lightDirection.x, lightDirection.y, lightDirection.z);
    gl::Uniform3f(cameraLocation_, cameraPosition_.x, cameraPosition_.y, cameraPosition_.z);
    gl::Uniform2f(fogLocation_, fogStart, fogEnd);
    gl::Uniform3f(fogColorLocation_, fogColor.r, fogColor.g, fogColor.b);

    gl::Disable(GL_BLEND);
    Draw(opaque_, batch_.Triangles(), GL_TRIANGLES);
    // The lines are blended but still write depth, so they hide translucent faces that lie behind
    // them.
    gl::Enable(GL_BLEND);
    gl::BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    Draw(lines_, batch_.Lines(), GL_LINES);
    // What shows through translucent faces is already drawn; they do not hide each other.
    gl::DepthMask(GL_FALSE);
    Draw(translucent_, batch_.TranslucentTriangles(), GL_TRIANGLES);
    // Clearing the depth buffer obeys this mask. If it stayed off, the next Begin would leave this
    // frame's depths in place.
    gl::DepthMask(GL_TRUE);

    gl::BindVertexArray(0);
    gl::UseProgram(0);
    // What is drawn next, such as the interface, starts without culling and depth test.
    gl::Disable(GL_CULL_FACE);
    gl::Disable(GL_DEPTH_TEST);
}

}  // namespace dm
