/*
 * Carries fixed-function OpenGL calls out on ES 3.0, with one shared State standing in for what
 * the old pipeline kept. Vertices given between glBegin and glEnd are transformed on the CPU and
 * collected as triangles in a batch, which is drawn later in one call. Array draws go straight out
 * through a lit program that takes the matrices, light and fog as uniforms. The two stay in order
 * because wrapped calls that would change how or where the waiting batch is drawn flush it first.
 * GL objects are made on the first draw or flush, which therefore needs a current context.
 */
#include "app/web/fixed_function_gl.h"

// Below, the gl names are ES 3.0's own again.
#undef glEnable
#undef glDisable
#undef glBindTexture
#undef glTexImage2D
#undef glDeleteTextures
#undef glBindBuffer
#undef glBindFramebuffer
#undef glBlendFunc
#undef glDepthMask
#undef glDepthFunc
#undef glCullFace
#undef glFrontFace
#undef glViewport
#undef glScissor
#undef glClear
#undef glDrawArrays
#undef glReadPixels
#undef glCopyTexSubImage2D

#include <cmath>
#include <string>
#include <vector>

#include <glm/ext/matrix_clip_space.hpp>
#include <glm/ext/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <glm/mat3x3.hpp>
#include <glm/mat4x4.hpp>
#include <glm/matrix.hpp>

#include "engine/core/log.h"

namespace busway {
namespace {

// Per vertex, as fixed-function OpenGL lights: the scene's ambient light and
// one directional light on the colour (colour material: ambient and
// diffuse), no specular; exp2 fog by the eye-space depth, per fragment.
constexpr const char* kLitVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
uniform mat4 uModelView;
uniform mat4 uProjection;
uniform mat3 uNormalMatrix;
uniform vec4 uColor;
uniform bool uLit;
uniform vec3 uLightDirection;
uniform vec3 uLightDiffuse;
uniform vec3 uAmbient;
out vec4 vColor;
out float vDepth;
void main() {
  vec4 eye = uModelView * vec4(aPosition, 1.0);
  gl_Position = uProjection * eye;
  vDepth = abs(eye.z);
  vec3 rgb = uColor.rgb;
  if (uLit) {
    vec3 n = normalize(uNormalMatrix * aNormal);
    rgb = clamp(uAmbient * uColor.rgb + max(dot(n, uLightDirection), 0.0) * uLightDiffuse * uColor.rgb, 0.0, 1.0);
  }
  vColor = vec4(rgb, uColor.a);
}
)";

constexpr const char* kLitFragment = R"(#version 300 es
precision mediump float;
in vec4 vColor;
in float vDepth;
uniform bool uFog;
uniform float uFogDensity;
uniform vec3 uFogColor;
out vec4 fragColor;
void main() {
  vec4 c = vColor;
  if (uFog) {
    float d = uFogDensity * vDepth;
    c.rgb = mix(uFogColor, c.rgb, clamp(exp(-d * d), 0.0, 1.0));
  }
  fragColor = c;
}
)";

// Positions arrive already in clip space, w included, so the GPU still clips and does the
// perspective division itself.
constexpr const char* kBatchVertex = R"(#version 300 es
layout(location = 0) in vec4 aClip;
layout(location = 1) in vec4 aColor;
layout(location = 2) in vec2 aTexCoord;
out vec4 vColor;
out vec2 vTexCoord;
void main() {
  gl_Position = aClip;
  vColor = aColor;
  vTexCoord = aTexCoord;
}
)";

// A texture is multiplied by the vertex colour, so white shows it unchanged and alpha fades it.
constexpr const char* kBatchFragment = R"(#version 300 es
precision mediump float;
in vec4 vColor;
in vec2 vTexCoord;
uniform bool uTextured;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
  fragColor = uTextured ? vColor * texture(uTexture, vTexCoord) : vColor;
}
)";

// Ten floats without gaps: DrawBatch finds the colour at float 4 and the texture coordinate at
// float 8, so a change of layout has to be made there too. Colour and coordinate travel with each
// vertex, which lets one batch mix many colours.
struct BatchVertex {
  float clip[4];
  float color[4];
  float uv[2];
};

// A location of -1 is one the linked program does not have, and GL ignores a uniform set there.
struct LitProgram {
  GLuint id = 0;
  GLint modelView = -1, projection = -1, normalMatrix = -1, color = -1, lit = -1, lightDirection = -1,
        lightDiffuse = -1, ambient = -1, fog = -1, fogDensity = -1, fogColor = -1;
};

struct BatchProgram {
  GLuint id = 0;
  GLint textured = -1, texture = -1;
};

struct State {
  bool ready = false;
  LitProgram lit;
  BatchProgram batchProgram;
  GLuint batchBuffer = 0;
  GLuint vertexArray = 0;

  GLenum matrixMode = GL_MODELVIEW;
  // Neither stack is ever empty: each starts with an identity and glPopMatrix keeps the last
  // entry, so back() can be read without a check.
  std::vector<glm::mat4> modelView{glm::mat4(1.0f)}, projection{glm::mat4(1.0f)};

  glm::vec4 color{1.0f};
  glm::vec2 texCoord{0.0f};
  bool lighting = false, light0 = false, fog = false, texture2d = false;
  glm::vec3 lightDirection{0.0f, 0.0f, 1.0f}, lightDiffuse{1.0f}, ambient{0.2f};
  float fogDensity = 1.0f;
  glm::vec3 fogColor{0.0f};

  // The arrays as the caller set them: offsets into the buffer bound then.
  bool vertexArrayOn = false, normalArrayOn = false;
  // The caller's own GL_ARRAY_BUFFER binding. Drawing here binds other buffers and then puts this
  // one back.
  GLuint arrayBinding = 0;
  GLuint vertexBuffer = 0, normalBuffer = 0;
  size_t vertexOffset = 0, normalOffset = 0;
  GLsizei vertexStride = 0, normalStride = 0;

  // Immediate mode: the primitive being built, and the batch of triangles.
  GLenum primitive = 0;
  std::vector<BatchVertex> primitiveVertices;
  std::vector<BatchVertex> batch;
  // Applies to the whole batch, unlike texture2d, which is the caller's current setting.
  bool batchTextured = false;
  // Mirrors the caller's GL_TEXTURE_2D binding so that binding the same texture again can be
  // skipped.
  GLuint boundTexture = 0;
};

// Building the state makes no GL call, so setters that only store values use this one, while code
// about to draw goes through Ready.
State& S() {
  static State s;
  return s;
}

// Logs each distinct message once, so a fault repeated every frame does not flood the log. The
// number inside a message counts as part of it.
void Fault(const std::string& what) {
  static std::vector<std::string> said;
  for (const std::string& s : said) {
    if (s == what) return;
  }
  said.push_back(what);
  Log::Error("web GL: " + what);
}

// The shader is returned even when it does not compile; linking with it then fails and is logged
// as well.
GLuint Compile(GLenum kind, const char* source) {
  GLuint shader = glCreateShader(kind);
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char info[1024] = {0};
    glGetShaderInfoLog(shader, sizeof info, nullptr, info);
    Fault(std::string("a shader does not compile: ") + info);
  }
  return shader;
}

GLuint Link(const char* vertex, const char* fragment) {
  GLuint program = glCreateProgram();
  GLuint vs = Compile(GL_VERTEX_SHADER, vertex), fs = Compile(GL_FRAGMENT_SHADER, fragment);
  glAttachShader(program, vs);
  glAttachShader(program, fs);
  glLinkProgram(program);
  // While attached, a shader is only marked for deletion; it goes when its program does.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (!ok) {
    char info[1024] = {0};
    glGetProgramInfoLog(program, sizeof info, nullptr, info);
    Fault(std::string("a program does not link: ") + info);
  }
  return program;
}

State& Ready() {
  State& s = S();
  if (s.ready) return s;
  // Set before the programs are built, so a shader that does not compile is not tried again on
  // each draw.
  s.ready = true;
  LitProgram& l = s.lit;
  l.id = Link(kLitVertex, kLitFragment);
  l.modelView = glGetUniformLocation(l.id, "uModelView");
  l.projection = glGetUniformLocation(l.id, "uProjection");
  l.normalMatrix = glGetUniformLocation(l.id, "uNormalMatrix");
  l.color = glGetUniformLocation(l.id, "uColor");
  l.lit = glGetUniformLocation(l.id, "uLit");
  l.lightDirection = glGetUniformLocation(l.id, "uLightDirection");
  l.lightDiffuse = glGetUniformLocation(l.id, "uLightDiffuse");
  l.ambient = glGetUniformLocation(l.id, "uAmbient");
  l.fog = glGetUniformLocation(l.id, "uFog");
  l.fogDensity = glGetUniformLocation(l.id, "uFogDensity");
  l.fogColor = glGetUniformLocation(l.id, "uFogColor");
  BatchProgram& b = s.batchProgram;
  b.id = Link(kBatchVertex, kBatchFragment);
  b.textured = glGetUniformLocation(b.id, "uTextured");
  b.texture = glGetUniformLocation(b.id, "uTexture");
  glGenBuffers(1, &s.batchBuffer);
  // ES 3.0 keeps attribute state in a vertex array object; one serves both programs.
  glGenVertexArrays(1, &s.vertexArray);
  // Stays bound from here on, so attribute arrays that one program enables are still enabled when
  // the other draws.
  glBindVertexArray(s.vertexArray);
  return s;
}

// A mode other than GL_PROJECTION lands on the model-view stack.
std::vector<glm::mat4>& Stack(State& s) { return s.matrixMode == GL_PROJECTION ? s.projection : s.modelView; }

void DrawBatch() {
  State& s = Ready();
  if (s.batch.empty()) return;
  glUseProgram(s.batchProgram.id);
  glUniform1i(s.batchProgram.textured, s.batchTextured ? 1 : 0);
  glUniform1i(s.batchProgram.texture, 0);
  glBindBuffer(GL_ARRAY_BUFFER, s.batchBuffer);
  // The whole store is replaced on each flush, so the batch may be of a different size each time.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(s.batch.size() * sizeof(BatchVertex)), s.batch.data(),
               GL_STREAM_DRAW);
  glEnableVertexAttribArray(0);
  glEnableVertexAttribArray(1);
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, sizeof(BatchVertex), reinterpret_cast<void*>(0));
  glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(BatchVertex), reinterpret_cast<void*>(4 * sizeof(float)));
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(BatchVertex), reinterpret_cast<void*>(8 * sizeof(float)));
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(s.batch.size()));
  // Only the batch program reads location 2. Locations 0 and 1 are set up again by the array draw
  // that needs them.
  glDisableVertexAttribArray(2);
  // The attribute pointers have already recorded batchBuffer; this restores what the caller
  // believes is bound, which glVertexPointer will record.
  glBindBuffer(GL_ARRAY_BUFFER, s.arrayBinding);
  // Clearing keeps the vector's memory for the next batch.
  s.batch.clear();
}

// The triangles of the primitive just ended, in the order that keeps its winding.
void EmitPrimitive(State& s) {
  const std::vector<BatchVertex>& v = s.primitiveVertices;
  auto put = [&s, &v](size_t a, size_t b, size_t c) { s.batch.insert(s.batch.end(), {v[a], v[b], v[c]}); };
  switch (s.primitive) {
    case GL_TRIANGLES:
      // Vertices short of a full triangle are dropped: with 8, triangles start at 0 and 3 and the
      // last two are ignored. The sum on the left also avoids the wrap that size() - 2 would give
      // on an empty list.
      for (size_t i = 0; i + 2 < v.size(); i += 3) put(i, i + 1, i + 2);
      break;
    case GL_QUADS:
      // Each quad is cut along the diagonal from its first corner to its third: 0 1 2 and 0 2 3.
      for (size_t i = 0; i + 3 < v.size(); i += 4) {
        put(i, i + 1, i + 2);
        put(i, i + 2, i + 3);
      }
      break;
    case GL_TRIANGLE_FAN:
      // Five vertices give 0 1 2, 0 2 3 and 0 3 4.
      for (size_t i = 1; i + 1 < v.size(); ++i) put(0, i, i + 1);
      break;
    case GL_TRIANGLE_STRIP:
      // Every second triangle of a strip runs the other way round, so its first two corners are
      // swapped: four vertices give 0 1 2 and 2 1 3. Without the swap, face culling would drop
      // half the strip.
      for (size_t i = 0; i + 2 < v.size(); ++i) (i % 2 == 0) ? put(i, i + 1, i + 2) : put(i + 1, i, i + 2);
      break;
    default: Fault("glBegin with primitive " + std::to_string(s.primitive) + " is not drawn");
  }
}

void Vertex(float x, float y, float z) {
  State& s = S();
  // The matrices are applied at once, so later matrix calls cannot move a vertex already given,
  // and primitives under different transforms share a batch without a flush.
  glm::vec4 clip = s.projection.back() * s.modelView.back() * glm::vec4(x, y, z, 1.0f);
  BatchVertex v{{clip.x, clip.y, clip.z, clip.w}, {s.color.r, s.color.g, s.color.b, s.color.a},
                {s.texCoord.x, s.texCoord.y}};
  s.primitiveVertices.push_back(v);
}

// Returns true when the capability is emulated here; on false the caller passes it on to ES 3.0.
// Lighting and fog need no flush, since the batch program reads neither.
bool FixedCap(GLenum cap, bool on) {
  State& s = S();
  switch (cap) {
    case GL_LIGHTING: s.lighting = on; return true;
    case GL_LIGHT0: s.light0 = on; return true;
    case GL_FOG: s.fog = on; return true;
    case GL_NORMALIZE: return true;       // normals are always normalised
    case GL_COLOR_MATERIAL: return true;  // the colour is always the material
    case GL_TEXTURE_2D:
      // The batch has to go out before the setting changes, but repeating the same setting leaves
      // it whole.
      if (s.texture2d != on) FlushFixedFunctionGl();
      s.texture2d = on;
      return true;
    default: return false;
  }
}

void SetClientArray(GLenum array, bool on) {
  State& s = S();
  if (array == GL_VERTEX_ARRAY) s.vertexArrayOn = on;
  else if (array == GL_NORMAL_ARRAY) s.normalArrayOn = on;
  else Fault("client array " + std::to_string(array) + " is not supported");
}

// Sends the current state again for each array draw, so the setters only have to store their
// values.
void UseLitProgram(State& s) {
  const LitProgram& l = s.lit;
  glUseProgram(l.id);
  const glm::mat4& mv = s.modelView.back();
  glUniformMatrix4fv(l.modelView, 1, GL_FALSE, glm::value_ptr(mv));
  glUniformMatrix4fv(l.projection, 1, GL_FALSE, glm::value_ptr(s.projection.back()));
  // The inverse transpose keeps normals at right angles to a surface under uneven scaling: where x
  // is stretched by 2, a normal's x is halved. The shader then restores its length.
  glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(mv)));
  glUniformMatrix3fv(l.normalMatrix, 1, GL_FALSE, glm::value_ptr(normalMatrix));
  glUniform4fv(l.color, 1, glm::value_ptr(s.color));
  // Both switches are needed; with either one off, the plain colour is drawn.
  bool lit = s.lighting && s.light0;
  glUniform1i(l.lit, lit ? 1 : 0);
  if (lit) {
    glUniform3fv(l.lightDirection, 1, glm::value_ptr(s.lightDirection));
    glUniform3fv(l.lightDiffuse, 1, glm::value_ptr(s.lightDiffuse));
    glUniform3fv(l.ambient, 1, glm::value_ptr(s.ambient));
  }
  glUniform1i(l.fog, s.fog ? 1 : 0);
  if (s.fog) {
    glUniform1f(l.fogDensity, s.fogDensity);
    glUniform3fv(l.fogColor, 1, glm::value_ptr(s.fogColor));
  }
}

}  // namespace

// Triangles from glBegin and glEnd reach the framebuffer only through this, so code that ends a
// frame or draws with GL directly has to call it first.
void FlushFixedFunctionGl() { DrawBatch(); }

}  // namespace busway

using busway::FlushFixedFunctionGl;
using busway::S;

extern "C" {

void busway_glEnable(GLenum cap) {
  if (busway::FixedCap(cap, true)) return;
  FlushFixedFunctionGl();
  glEnable(cap);
}

void busway_glDisable(GLenum cap) {
  if (busway::FixedCap(cap, false)) return;
  FlushFixedFunctionGl();
  glDisable(cap);
}

void busway_glBindTexture(GLenum target, GLuint texture) {
  // Keeps a run of draws with one texture in a single batch: 100 quads that each bind the same
  // texture go out as one draw of 600 vertices.
  if (target == GL_TEXTURE_2D && texture == S().boundTexture) return;
  FlushFixedFunctionGl();
  if (target == GL_TEXTURE_2D) S().boundTexture = texture;
  glBindTexture(target, texture);
}

void busway_glTexImage2D(GLenum target, GLint level, GLint internalFormat, GLsizei width, GLsizei height, GLint border,
                         GLenum format, GLenum type, const void* pixels) {
  // Waiting triangles may sample the texture about to be replaced, so they are drawn with its old
  // contents first.
  FlushFixedFunctionGl();
  glTexImage2D(target, level, internalFormat, width, height, border, format, type, pixels);
}

void busway_glDeleteTextures(GLsizei n, const GLuint* textures) {
  FlushFixedFunctionGl();
  for (GLsizei i = 0; i < n; ++i) {
    // GL unbinds a deleted texture and may hand its name out again. If the old name were
    // remembered, binding a new texture of that name would be skipped.
    if (textures[i] == S().boundTexture) S().boundTexture = 0;
  }
  glDeleteTextures(n, textures);
}

void busway_glBindBuffer(GLenum target, GLuint buffer) {
  // No flush is needed, as DrawBatch binds its own buffer and then restores this one.
  if (target == GL_ARRAY_BUFFER) S().arrayBinding = buffer;
  glBindBuffer(target, buffer);
}

void busway_glBindFramebuffer(GLenum target, GLuint framebuffer) {
  // The waiting triangles belong to the framebuffer that was bound when they were given.
  FlushFixedFunctionGl();
  glBindFramebuffer(target, framebuffer);
}

// This and the wrappers down to glScissor flush without comparing old and new values, so setting
// the same state again still splits a batch.
void busway_glBlendFunc(GLenum sfactor, GLenum dfactor) {
  FlushFixedFunctionGl();
  glBlendFunc(sfactor, dfactor);
}

void busway_glDepthMask(GLboolean flag) {
  FlushFixedFunctionGl();
  glDepthMask(flag);
}

void busway_glDepthFunc(GLenum func) {
  FlushFixedFunctionGl();
  glDepthFunc(func);
}

void busway_glCullFace(GLenum mode) {
  FlushFixedFunctionGl();
  glCullFace(mode);
}

void busway_glFrontFace(GLenum mode) {
  FlushFixedFunctionGl();
  glFrontFace(mode);
}

void busway_glViewport(GLint x, GLint y, GLsizei width, GLsizei height) {
  // Clip-space vertices are mapped to pixels by whichever viewport is set at the time of the draw.
  FlushFixedFunctionGl();
  glViewport(x, y, width, height);
}

void busway_glScissor(GLint x, GLint y, GLsizei width, GLsizei height) {
  FlushFixedFunctionGl();
  glScissor(x, y, width, height);
}

void busway_glClear(GLbitfield mask) {
  // Otherwise triangles given before the clear would be drawn after it and show on top.
  FlushFixedFunctionGl();
  glClear(mask);
}

void busway_glReadPixels(GLint x, GLint y, GLsizei width, GLsizei height, GLenum format, GLenum type, void* pixels) {
  FlushFixedFunctionGl();
  glReadPixels(x, y, width, height, format, type, pixels);
}

void busway_glCopyTexSubImage2D(GLenum target, GLint level, GLint xoffset, GLint yoffset, GLint x, GLint y,
                                GLsizei width, GLsizei height) {
  FlushFixedFunctionGl();  // what is copied includes the batch
  glCopyTexSubImage2D(target, level, xoffset, yoffset, x, y, width, height);
}

void busway_glDrawArrays(GLenum mode, GLint first, GLsizei count) {
  // Comes first so that earlier immediate-mode triangles stay beneath, and because DrawBatch sets
  // a program and attributes of its own.
  FlushFixedFunctionGl();
  busway::State& s = busway::Ready();
  // A vertexBuffer of 0 means the pointer was set with no buffer bound, so its offset refers to
  // nothing the GPU can read.
  if (!s.vertexArrayOn || s.vertexBuffer == 0) {
    busway::Fault("arrays drawn without a vertex buffer are not supported");
    return;
  }
  busway::UseLitProgram(s);
  glBindBuffer(GL_ARRAY_BUFFER, s.vertexBuffer);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, s.vertexStride, reinterpret_cast<void*>(s.vertexOffset));
  if (s.normalArrayOn && s.normalBuffer) {
    glBindBuffer(GL_ARRAY_BUFFER, s.normalBuffer);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, s.normalStride, reinterpret_cast<void*>(s.normalOffset));
  } else {
    // The batch leaves location 1 enabled for its colours. With the array off, the constant normal
    // is used for each vertex.
    glDisableVertexAttribArray(1);
    glVertexAttrib3f(1, 0.0f, 0.0f, 1.0f);
  }
  glBindBuffer(GL_ARRAY_BUFFER, s.arrayBinding);
  // The mode is passed on unchanged, and ES 3.0 has no GL_QUADS; quads are cut up only between
  // glBegin and glEnd.
  glDrawArrays(mode, first, count);
}

void glClearDepth(double depth) {
  FlushFixedFunctionGl();
  glClearDepthf(static_cast<GLfloat>(depth));
}

void glMatrixMode(GLenum mode) { S().matrixMode = mode; }
void glLoadIdentity() { busway::Stack(S()).back() = glm::mat4(1.0f); }
void glLoadMatrixf(const GLfloat* m) { busway::Stack(S()).back() = glm::make_mat4(m); }

void glPushMatrix() {
  auto& stack = busway::Stack(S());
  stack.push_back(stack.back());
}

void glPopMatrix() {
  auto& stack = busway::Stack(S());
  // The bottom matrix stays, because the rest of the code reads back() unchecked.
  if (stack.size() > 1) stack.pop_back();
  else busway::Fault("glPopMatrix on an empty stack");
}

void glTranslatef(GLfloat x, GLfloat y, GLfloat z) {
  auto& m = busway::Stack(S()).back();
  // Multiplied on the right, so the call made last acts on the vertex first: a translate followed
  // by a rotate turns the object, then moves it.
  m = glm::translate(m, glm::vec3(x, y, z));
}

void glRotatef(GLfloat degrees, GLfloat x, GLfloat y, GLfloat z) {
  auto& m = busway::Stack(S()).back();
  m = glm::rotate(m, glm::radians(degrees), glm::vec3(x, y, z));
}

void glOrtho(double left, double right, double bottom, double top, double near, double far) {
  auto& m = busway::Stack(S()).back();
  // Combines with the matrix already there, so a projection set afresh needs glLoadIdentity before
  // it.
  m = m * glm::ortho(static_cast<float>(left), static_cast<float>(right), static_cast<float>(bottom),
                     static_cast<float>(top), static_cast<float>(near), static_cast<float>(far));
}

void glLightfv(GLenum light, GLenum pname, const GLfloat* p) {
  busway::State& s = S();
  if (light != GL_LIGHT0) return busway::Fault("only GL_LIGHT0 is lit");
  switch (pname) {
    case GL_POSITION: {
      // Taken in the eye space of the moment, as OpenGL does; w = 0 only (a sun).
      glm::vec3 toward = glm::mat3(s.modelView.back()) * glm::vec3(p[0], p[1], p[2]);
      float length = glm::length(toward);
      // A direction of (0, 3, 4) has length 5 and becomes (0, 0.6, 0.8). A zero vector has no
      // direction, so it falls back to one along +z in eye space.
      s.lightDirection = length > 0.0f ? toward / length : glm::vec3(0.0f, 0.0f, 1.0f);
      break;
    }
    case GL_DIFFUSE: s.lightDiffuse = glm::vec3(p[0], p[1], p[2]); break;
    case GL_AMBIENT:
    case GL_SPECULAR:
      // The shader has no such terms, so black passes quietly and other values are logged and
      // dropped.
      if (p[0] != 0.0f || p[1] != 0.0f || p[2] != 0.0f) busway::Fault("a light's ambient and specular stay black");
      break;
    default: busway::Fault("glLightfv " + std::to_string(pname) + " is not supported");
  }
}

void glLightModelfv(GLenum pname, const GLfloat* p) {
  if (pname == GL_LIGHT_MODEL_AMBIENT) S().ambient = glm::vec3(p[0], p[1], p[2]);
  else busway::Fault("glLightModelfv " + std::to_string(pname) + " is not supported");
}

void glColorMaterial(GLenum, GLenum mode) {
  if (mode != GL_AMBIENT_AND_DIFFUSE) busway::Fault("colour material is ambient and diffuse only");
}

void glFogi(GLenum pname, GLint param) {
  // The mode is settled here and other names go to glFogf, which sends only the mode back, so the
  // two cannot call each other endlessly.
  if (pname == GL_FOG_MODE && param != GL_EXP2) busway::Fault("fog is exp2 only");
  else if (pname != GL_FOG_MODE) glFogf(pname, static_cast<GLfloat>(param));
}

void glFogf(GLenum pname, GLfloat param) {
  if (pname == GL_FOG_DENSITY) S().fogDensity = param;
  else if (pname == GL_FOG_MODE) glFogi(pname, static_cast<GLint>(param));
  else busway::Fault("glFogf " + std::to_string(pname) + " is not supported");
}

void glFogfv(GLenum pname, const GLfloat* p) {
  if (pname == GL_FOG_COLOR) S().fogColor = glm::vec3(p[0], p[1], p[2]);
  else glFogf(pname, p[0]);
}

void glEnableClientState(GLenum array) { busway::SetClientArray(array, true); }
void glDisableClientState(GLenum array) { busway::SetClientArray(array, false); }

void glVertexPointer(GLint size, GLenum type, GLsizei stride, const void* pointer) {
  busway::State& s = S();
  if (size != 3 || type != GL_FLOAT) busway::Fault("vertex arrays are three floats a vertex");
  // Recorded now, so binding another buffer afterwards does not change where the vertices come
  // from.
  s.vertexBuffer = s.arrayBinding;
  s.vertexOffset = reinterpret_cast<size_t>(pointer);
  s.vertexStride = stride;
}

void glNormalPointer(GLenum type, GLsizei stride, const void* pointer) {
  busway::State& s = S();
  if (type != GL_FLOAT) busway::Fault("normal arrays are floats");
  s.normalBuffer = s.arrayBinding;
  s.normalOffset = reinterpret_cast<size_t>(pointer);
  s.normalStride = stride;
}

void glColor4f(GLfloat r, GLfloat g, GLfloat b, GLfloat a) { S().color = glm::vec4(r, g, b, a); }
void glColor3f(GLfloat r, GLfloat g, GLfloat b) { S().color = glm::vec4(r, g, b, 1.0f); }
void glTexCoord2f(GLfloat u, GLfloat v) { S().texCoord = glm::vec2(u, v); }

void glBegin(GLenum mode) {
  busway::State& s = S();
  // A batch holds one texturing at a time.
  if (!s.batch.empty() && s.batchTextured != s.texture2d) FlushFixedFunctionGl();
  // Has to follow the flush above, since DrawBatch reads batchTextured for the triangles still
  // waiting.
  s.batchTextured = s.texture2d;
  s.primitive = mode;
  // Drops vertices that were given outside a glBegin and glEnd pair.
  s.primitiveVertices.clear();
}

void glVertex2f(GLfloat x, GLfloat y) { busway::Vertex(x, y, 0.0f); }
void glVertex3f(GLfloat x, GLfloat y, GLfloat z) { busway::Vertex(x, y, z); }

// Makes no draw call: the triangles join the batch and wait for the next flush, so many small
// primitives cost one draw.
void glEnd() {
  busway::State& s = S();
  busway::EmitPrimitive(s);
  s.primitiveVertices.clear();
  s.primitive = 0;
}

}  // extern "C"
