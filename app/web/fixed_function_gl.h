#pragma once
// The fixed-function OpenGL the window draws with, carried out over OpenGL ES
// 3.0 (WebGL 2 in the page) by two GLSL ES 3.0 programs of our own, so the
// window's drawing code is the same on the desktop and in the browser.
//
// Only what the window uses is here: one directional light with the scene's
// ambient light and colour material, exp2 fog, normals always normalised, the
// two matrix stacks, vertex and normal arrays read from a bound buffer, and
// immediate mode (glBegin ... glEnd) with colours and one texture modulated,
// unlit and unfogged (the sky and the interface). Immediate vertices are
// transformed as they come and kept in one batch, drawn when a state they
// depend on changes, when the arrays draw, before pixels are read, and at the
// end of the frame (FlushFixedFunctionGl), so an interface of hundreds of
// quads costs a handful of draw calls.

#include <GLES3/gl3.h>

#define GL_QUADS 0x0007
#define GL_AMBIENT 0x1200
#define GL_DIFFUSE 0x1201
#define GL_SPECULAR 0x1202
#define GL_POSITION 0x1203
#define GL_LIGHTING 0x0B50
#define GL_LIGHT_MODEL_AMBIENT 0x0B53
#define GL_COLOR_MATERIAL 0x0B57
#define GL_FOG 0x0B60
#define GL_FOG_DENSITY 0x0B62
#define GL_FOG_MODE 0x0B65
#define GL_FOG_COLOR 0x0B66
#define GL_NORMALIZE 0x0BA1
#define GL_EXP2 0x0801
#define GL_LIGHT0 0x4000
#define GL_AMBIENT_AND_DIFFUSE 0x1602
#define GL_MODELVIEW 0x1700
#define GL_PROJECTION 0x1701
#define GL_VERTEX_ARRAY 0x8074
#define GL_NORMAL_ARRAY 0x8075

// Calls ES 3.0 has too, taken over so the batch is drawn before they change
// what it would be drawn with.
#define glEnable busway_glEnable
#define glDisable busway_glDisable
#define glBindTexture busway_glBindTexture
#define glTexImage2D busway_glTexImage2D
#define glDeleteTextures busway_glDeleteTextures
#define glBindBuffer busway_glBindBuffer
#define glBindFramebuffer busway_glBindFramebuffer
#define glBlendFunc busway_glBlendFunc
#define glDepthMask busway_glDepthMask
#define glDepthFunc busway_glDepthFunc
#define glCullFace busway_glCullFace
#define glFrontFace busway_glFrontFace
#define glViewport busway_glViewport
#define glScissor busway_glScissor
#define glClear busway_glClear
#define glDrawArrays busway_glDrawArrays
#define glReadPixels busway_glReadPixels
#define glCopyTexSubImage2D busway_glCopyTexSubImage2D

extern "C" {
void busway_glEnable(GLenum cap);
void busway_glDisable(GLenum cap);
void busway_glBindTexture(GLenum target, GLuint texture);
void busway_glTexImage2D(GLenum target, GLint level, GLint internalFormat, GLsizei width, GLsizei height, GLint border,
                         GLenum format, GLenum type, const void* pixels);
void busway_glDeleteTextures(GLsizei n, const GLuint* textures);
void busway_glBindBuffer(GLenum target, GLuint buffer);
void busway_glBindFramebuffer(GLenum target, GLuint framebuffer);
void busway_glBlendFunc(GLenum sfactor, GLenum dfactor);
void busway_glDepthMask(GLboolean flag);
void busway_glDepthFunc(GLenum func);
void busway_glCullFace(GLenum mode);
void busway_glFrontFace(GLenum mode);
void busway_glViewport(GLint x, GLint y, GLsizei width, GLsizei height);
void busway_glScissor(GLint x, GLint y, GLsizei width, GLsizei height);
void busway_glClear(GLbitfield mask);
void busway_glDrawArrays(GLenum mode, GLint first, GLsizei count);
void busway_glReadPixels(GLint x, GLint y, GLsizei width, GLsizei height, GLenum format, GLenum type, void* pixels);
void busway_glCopyTexSubImage2D(GLenum target, GLint level, GLint xoffset, GLint yoffset, GLint x, GLint y,
                                GLsizei width, GLsizei height);

// What ES 3.0 left out.
void glClearDepth(double depth);
void glMatrixMode(GLenum mode);
void glLoadIdentity();
void glLoadMatrixf(const GLfloat* m);
void glPushMatrix();
void glPopMatrix();
void glTranslatef(GLfloat x, GLfloat y, GLfloat z);
void glRotatef(GLfloat degrees, GLfloat x, GLfloat y, GLfloat z);
void glOrtho(double left, double right, double bottom, double top, double near, double far);
void glLightfv(GLenum light, GLenum pname, const GLfloat* params);
void glLightModelfv(GLenum pname, const GLfloat* params);
void glColorMaterial(GLenum face, GLenum mode);
void glFogi(GLenum pname, GLint param);
void glFogf(GLenum pname, GLfloat param);
void glFogfv(GLenum pname, const GLfloat* params);
void glEnableClientState(GLenum array);
void glDisableClientState(GLenum array);
void glVertexPointer(GLint size, GLenum type, GLsizei stride, const void* pointer);
void glNormalPointer(GLenum type, GLsizei stride, const void* pointer);
void glColor4f(GLfloat r, GLfloat g, GLfloat b, GLfloat a);
void glColor3f(GLfloat r, GLfloat g, GLfloat b);
void glTexCoord2f(GLfloat s, GLfloat t);
void glBegin(GLenum mode);
void glVertex2f(GLfloat x, GLfloat y);
void glVertex3f(GLfloat x, GLfloat y, GLfloat z);
void glEnd();
}

namespace busway {

// Draws what the batch holds; the frame loop calls it before the frame is shown.
void FlushFixedFunctionGl();

}  // namespace busway
