// The OpenGL back end: one shader program, one vertex array with a dynamic
// vertex buffer for the whole batch and a static index buffer, textures
// with nearest filtering, blending for premultiplied alpha.
#include "internal/llvm/bridge/grafik/gl_zeichner.h"

#include "internal/base/format.h"
#include "internal/llvm/bridge/grafik/messages.h"

#include <GL/glcorearb.h>

#include <algorithm>
#include <vector>

namespace brumo::llvm::bridge::grafik {

using base::Format;

namespace {

// The entry points, one table for the process: there is one context.
#define BRUMO_GL_FUNCTIONS(X)                                  \
  X(PFNGLACTIVETEXTUREPROC, ActiveTexture)                     \
  X(PFNGLATTACHSHADERPROC, AttachShader)                       \
  X(PFNGLBINDBUFFERPROC, BindBuffer)                           \
  X(PFNGLBINDTEXTUREPROC, BindTexture)                         \
  X(PFNGLBINDVERTEXARRAYPROC, BindVertexArray)                 \
  X(PFNGLBLENDFUNCPROC, BlendFunc)                             \
  X(PFNGLBUFFERDATAPROC, BufferData)                           \
  X(PFNGLBUFFERSUBDATAPROC, BufferSubData)                     \
  X(PFNGLCLEARPROC, Clear)                                     \
  X(PFNGLCLEARCOLORPROC, ClearColor)                           \
  X(PFNGLCOMPILESHADERPROC, CompileShader)                     \
  X(PFNGLCREATEPROGRAMPROC, CreateProgram)                     \
  X(PFNGLCREATESHADERPROC, CreateShader)                       \
  X(PFNGLDELETEBUFFERSPROC, DeleteBuffers)                     \
  X(PFNGLDELETEPROGRAMPROC, DeleteProgram)                     \
  X(PFNGLDELETESHADERPROC, DeleteShader)                       \
  X(PFNGLDELETETEXTURESPROC, DeleteTextures)                   \
  X(PFNGLDELETEVERTEXARRAYSPROC, DeleteVertexArrays)           \
  X(PFNGLDISABLEPROC, Disable)                                 \
  X(PFNGLDRAWELEMENTSPROC, DrawElements)                       \
  X(PFNGLENABLEPROC, Enable)                                   \
  X(PFNGLENABLEVERTEXATTRIBARRAYPROC, EnableVertexAttribArray) \
  X(PFNGLFINISHPROC, Finish)                                   \
  X(PFNGLGENBUFFERSPROC, GenBuffers)                           \
  X(PFNGLGENTEXTURESPROC, GenTextures)                         \
  X(PFNGLGENVERTEXARRAYSPROC, GenVertexArrays)                 \
  X(PFNGLGETERRORPROC, GetError)                               \
  X(PFNGLGETPROGRAMINFOLOGPROC, GetProgramInfoLog)             \
  X(PFNGLGETPROGRAMIVPROC, GetProgramiv)                       \
  X(PFNGLGETSHADERINFOLOGPROC, GetShaderInfoLog)               \
  X(PFNGLGETSHADERIVPROC, GetShaderiv)                         \
  X(PFNGLGETUNIFORMLOCATIONPROC, GetUniformLocation)           \
  X(PFNGLLINKPROGRAMPROC, LinkProgram)                         \
  X(PFNGLPIXELSTOREIPROC, PixelStorei)                         \
  X(PFNGLREADPIXELSPROC, ReadPixels)                           \
  X(PFNGLSHADERSOURCEPROC, ShaderSource)                       \
  X(PFNGLTEXIMAGE2DPROC, TexImage2D)                           \
  X(PFNGLTEXPARAMETERIPROC, TexParameteri)                     \
  X(PFNGLUNIFORM1IPROC, Uniform1i)                             \
  X(PFNGLUNIFORM4FPROC, Uniform4f)                             \
  X(PFNGLUSEPROGRAMPROC, UseProgram)                           \
  X(PFNGLVERTEXATTRIBPOINTERPROC, VertexAttribPointer)         \
  X(PFNGLVIEWPORTPROC, Viewport)

// One pointer per entry of the list above, null until loaded. LadeGl expands the same list, so a
// name added there gets both its field and its loading step.
struct Gl {
#define BRUMO_GL_FIELD(type, name) type name = nullptr;
  BRUMO_GL_FUNCTIONS(BRUMO_GL_FIELD)
#undef BRUMO_GL_FIELD
};

}  // namespace

// The table is created on first use with null pointers. Until LadeGl has succeeded, only code that
// tests a pointer first, as Gib and SetzeViewport do, may run.
static Gl& gl() {
  static Gl g;
  return g;
}

// The locations 0, 1 and 2 must match the attribute numbers set up in Neu. uProjektion carries the
// scale in x and y and the offset in z and w: with a scale of 2/64 and an offset of -1, x = 16
// lands at -0.5.
static const char* vertexQuelle = R"(#version 410 core
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUV;
layout(location = 2) in vec4 aFarbe;
uniform vec4 uProjektion;
out vec2 vUV;
out vec4 vFarbe;
void main() {
  vUV = aUV;
  vFarbe = aFarbe;
  gl_Position = vec4(aPos.x * uProjektion.x + uProjektion.z, aPos.y * uProjektion.y + uProjektion.w, 0.0, 1.0);
}
)";

// Texel and vertex colour are multiplied channel by channel. If both are premultiplied the product
// is too, which the blend function set in Neu relies on.
static const char* fragmentQuelle = R"(#version 410 core
in vec2 vUV;
in vec4 vFarbe;
uniform sampler2D uTextur;
out vec4 farbe;
void main() {
  farbe = texture(uTextur, vUV) * vFarbe;
}
)";

// Cuts whitespace and NUL bytes from both ends. Driver logs are read into buffers that include the
// terminating NUL, which would otherwise end up in the message. Text made only of blanks becomes
// empty.
static std::string getrimmt(std::string s) {
  // The parameter is unsigned because std::isspace is undefined for negative char values, which
  // bytes above 127 can be.
  auto blank = [](unsigned char c) { return std::isspace(c) != 0 || c == 0; };
  while (!s.empty() && blank(static_cast<unsigned char>(s.back()))) s.pop_back();
  size_t start = 0;
  while (start < s.size() && blank(static_cast<unsigned char>(s[start]))) start++;
  return s.substr(start);
}

// Codes without a case of their own are reported by number.
static std::string fehlerName(GLenum code) {
  switch (code) {
    case 0x500:
      return std::string(msg::GlInvalidEnum);
    case 0x501:
      return std::string(msg::GlInvalidValue);
    case 0x502:
      return std::string(msg::GlInvalidOperation);
    case 0x505:
      return std::string(msg::GlOutOfMemory);
    case 0x506:
      return "INVALID_FRAMEBUFFER_OPERATION";
    default:
      return Format(msg::GlUnbekannt, static_cast<int64_t>(code));
  }
}

// The first pending GL error, the others read and dropped.
static std::optional<Fehler> fehlerPruefen(std::string_view was) {
  // GL keeps an error until someone asks for it. One raised by a call without its own check, such
  // as those in Leere or SetzeProjektion, therefore shows up at the next check and carries that
  // step's name in `was`.
  GLenum first = gl().GetError();
  // A lost context reports the same error for ever; the loop is bounded.
  for (int i = 0; i < 64 && gl().GetError() != GL_NO_ERROR; i++) {
  }
  if (first == GL_NO_ERROR) return std::nullopt;
  return Fehler(Format(msg::GlFehler, was, fehlerName(first)));
}

// On success the caller owns the shader and must delete it. On failure it is deleted here, after
// its log has been read.
static Ergebnis<GLuint> shader(GLenum art, const char* quelle, std::string_view name) {
  GLuint s = gl().CreateShader(art);
  gl().ShaderSource(s, 1, &quelle, nullptr);
  gl().CompileShader(s);
  GLint ok = 0;
  gl().GetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (ok) return s;
  GLint len = 0;
  gl().GetShaderiv(s, GL_INFO_LOG_LENGTH, &len);
  // At least one byte is reserved, so a driver that reports a log length of 0 yields a single NUL,
  // which getrimmt turns into an empty text.
  std::string log(static_cast<size_t>(std::max(len, 1)), '\0');
  gl().GetShaderInfoLog(s, len, nullptr, log.data());
  gl().DeleteShader(s);
  return Fehler(Format(msg::ShaderUebersetzen, name, getrimmt(log)));
}

// The pointers go into a local table that replaces the shared one only when complete, so a failure
// leaves the earlier table as it was.
std::optional<Fehler> LadeGl(GlAdresse adresse) {
  Gl g;
// `#name` turns the entry Clear into the string "glClear". The return inside the macro leaves
// LadeGl at the first null pointer.
#define BRUMO_GL_LOAD(type, name)                       \
  g.name = reinterpret_cast<type>(adresse("gl" #name)); \
  if (g.name == nullptr) return Fehler(std::string(msg::GlAnbinden));
  BRUMO_GL_FUNCTIONS(BRUMO_GL_LOAD)
#undef BRUMO_GL_LOAD
  gl() = g;
  return std::nullopt;
}

Ergebnis<std::unique_ptr<GLZeichner>> GLZeichner::Neu(int64_t kap) {
  if (kap < 1 || kap > MaxKapazitaetQuads) {
    return Fehler(Format(msg::KapazitaetBereich, kap, MaxKapazitaetQuads));
  }
  auto vs = shader(GL_VERTEX_SHADER, vertexQuelle, "Vertex");
  if (!vs) return vs.error();
  auto fs = shader(GL_FRAGMENT_SHADER, fragmentQuelle, "Fragment");
  if (!fs) {
    // No program holds the vertex shader yet, so it has to be released by hand.
    gl().DeleteShader(*vs);
    return fs.error();
  }
  std::unique_ptr<GLZeichner> z(new GLZeichner());
  z->kapazität = kap;
  z->programm = gl().CreateProgram();
  gl().AttachShader(z->programm, *vs);
  gl().AttachShader(z->programm, *fs);
  gl().LinkProgram(z->programm);
  // Deleting an attached shader only marks it; GL frees it together with the program.
  gl().DeleteShader(*vs);
  gl().DeleteShader(*fs);
  GLint ok = 0;
  gl().GetProgramiv(z->programm, GL_LINK_STATUS, &ok);
  if (!ok) {
    GLint len = 0;
    gl().GetProgramiv(z->programm, GL_INFO_LOG_LENGTH, &len);
    std::string log(static_cast<size_t>(std::max(len, 1)), '\0');
    gl().GetProgramInfoLog(z->programm, len, nullptr, log.data());
    log = getrimmt(log);
    // The destructor releases no GL objects, so the program must be deleted before `z` goes out of
    // scope.
    gl().DeleteProgram(z->programm);
    z->programm = 0;
    return Fehler(
        Format(msg::ShaderVerbinden, log.empty() ? std::string(msg::KeineAuskunft) : log));
  }
  z->uProjektion = gl().GetUniformLocation(z->programm, "uProjektion");
  z->uTextur = gl().GetUniformLocation(z->programm, "uTextur");

  // The vertex array records the attribute layout and the index buffer binding made while it is
  // bound. ZeichneBatch then needs to bind only this one object to get both back.
  gl().GenVertexArrays(1, &z->vao);
  gl().BindVertexArray(z->vao);
  gl().GenBuffers(1, &z->vbo);
  gl().BindBuffer(GL_ARRAY_BUFFER, z->vbo);
  // Reserves room for a full batch, at 4 bytes per float, without filling it; ZeichneBatch
  // overwrites it from the start.
  gl().BufferData(GL_ARRAY_BUFFER, kap * floatsProQuad * 4, nullptr, GL_DYNAMIC_DRAW);
  std::vector<uint16_t> indizes(static_cast<size_t>(kap * 6));
  for (int64_t q = 0; q < kap; q++) {
    // Quad q owns the vertices 4q to 4q + 3 and is split into two triangles sharing a diagonal: q
    // = 2 gives 8, 9, 10 and 10, 11, 8. The indices have 16 bits, so more than 16384 quads could
    // not be addressed.
    auto b = static_cast<uint16_t>(q * 4);
    const uint16_t quad[6] = {b,
                              static_cast<uint16_t>(b + 1),
                              static_cast<uint16_t>(b + 2),
                              static_cast<uint16_t>(b + 2),
                              static_cast<uint16_t>(b + 3),
                              b};
    std::copy(quad, quad + 6, indizes.begin() + q * 6);
  }
  gl().GenBuffers(1, &z->ebo);
  gl().BindBuffer(GL_ELEMENT_ARRAY_BUFFER, z->ebo);
  gl().BufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indizes.size() * 2),
                  indizes.data(), GL_STATIC_DRAW);
  // A vertex holds two position floats at byte 0, two texture coordinates at byte 8 and four
  // colour bytes at byte 16. GL_TRUE scales the colour bytes so that 255 reaches the shader as
  // 1.0. Whoever fills the batch must keep this layout.
  constexpr GLsizei stride = floatsProVertex * 4;
  gl().VertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(0));
  gl().EnableVertexAttribArray(0);
  gl().VertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(8));
  gl().EnableVertexAttribArray(1);
  gl().VertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<void*>(16));
  gl().EnableVertexAttribArray(2);
  // Unbound only now: releasing the index buffer while the vertex array was bound would have
  // erased the recorded binding.
  gl().BindVertexArray(0);
  gl().Enable(GL_BLEND);
  // The result is source + target × (1 - source alpha). Premultiplied half green (0, 0.5, 0, 0.5)
  // over opaque red gives (0.5, 0.5, 0, 1).
  gl().BlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  // Without a depth test the drawing order alone decides what covers what.
  gl().Disable(GL_DEPTH_TEST);
  if (auto f = fehlerPruefen(msg::RendererAufbauen)) {
    z->Gib();
    return *f;
  }
  return z;
}

// Makes no GL calls; the owner calls Gib while the context is still current.
GLZeichner::~GLZeichner() = default;

// The names are set to 0 afterwards, so a second call deletes nothing.
void GLZeichner::Gib() {
  if (gl().DeleteBuffers == nullptr) return;
  if (vbo != 0) gl().DeleteBuffers(1, &vbo);
  if (ebo != 0) gl().DeleteBuffers(1, &ebo);
  if (vao != 0) gl().DeleteVertexArrays(1, &vao);
  if (programm != 0) gl().DeleteProgram(programm);
  vbo = ebo = vao = programm = 0;
}

// `pixel` must hold breite × höhe × 4 bytes, because GL reads that many from the bare pointer. The
// caller owns the returned texture; Gib does not delete it.
Ergebnis<TexturID> GLZeichner::LadeTextur(std::span<const uint8_t> pixel, int64_t breite,
                                          int64_t höhe) {
  GLuint t = 0;
  gl().GenTextures(1, &t);
  if (t == 0) return Fehler(std::string(msg::KeineTexturKennung));
  gl().BindTexture(GL_TEXTURE_2D, t);
  gl().TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  gl().TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  gl().TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  gl().TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  // Rows follow each other without padding.
  gl().PixelStorei(GL_UNPACK_ALIGNMENT, 1);
  gl().TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, static_cast<GLsizei>(breite),
                  static_cast<GLsizei>(höhe), 0, GL_RGBA, GL_UNSIGNED_BYTE, pixel.data());
  if (auto f = fehlerPruefen(msg::TexturHochladen)) {
    gl().DeleteTextures(1, &t);
    return *f;
  }
  return t;
}

// Clamps each channel to 0..1 and premultiplies, as for drawn quads: (1, 0, 0, 0.5) clears to
// (0.5, 0, 0, 0.5).
void GLZeichner::Leere(Farbe f) {
  auto c = [](float v) { return std::clamp(v, 0.0f, 1.0f); };
  float a = c(f.A);
  gl().ClearColor(c(f.R) * a, c(f.G) * a, c(f.B) * a, a);
  gl().Clear(GL_COLOR_BUFFER_BIT);
}

// A uniform is written to the program in use, hence UseProgram first. The value stays in the
// program, so it holds for later batches until it is set again.
void GLZeichner::SetzeProjektion(const Projektion& p) {
  gl().UseProgram(programm);
  gl().Uniform4f(uProjektion, p.SkalaX, p.SkalaY, p.VerschiebungX, p.VerschiebungY);
}

// `quads` must not exceed the capacity given to Neu: both buffers were sized for it and it is not
// checked here.
std::optional<Fehler> GLZeichner::ZeichneBatch(TexturID textur, const float* vertizes,
                                               int64_t quads) {
  gl().UseProgram(programm);
  gl().BindVertexArray(vao);
  // The array buffer binding is not part of the vertex array, so BufferSubData needs it bound
  // explicitly.
  gl().BindBuffer(GL_ARRAY_BUFFER, vbo);
  gl().BufferSubData(GL_ARRAY_BUFFER, 0, quads * floatsProQuad * 4, vertizes);
  gl().ActiveTexture(GL_TEXTURE0);
  gl().BindTexture(GL_TEXTURE_2D, textur);
  gl().Uniform1i(uTextur, 0);
  // With an index buffer bound, the null pointer means offset 0 in it. Three quads draw the first
  // 18 indices.
  gl().DrawElements(GL_TRIANGLES, static_cast<GLsizei>(quads * 6), GL_UNSIGNED_SHORT, nullptr);
  gl().BindVertexArray(0);
  return fehlerPruefen(msg::BatchZeichnen);
}

std::vector<uint8_t> LiesPixel(int64_t x, int64_t y, int64_t breite, int64_t höhe, int64_t fbHöhe) {
  std::vector<uint8_t> unten(static_cast<size_t>(breite * höhe * 4));
  gl().Finish();
  gl().PixelStorei(GL_PACK_ALIGNMENT, 1);
  // Turns the top-based y into GL's bottom-based one: in a framebuffer 48 high, row 10 with a
  // height of 1 is read at 48 - 10 - 1 = 37.
  gl().ReadPixels(static_cast<GLint>(x), static_cast<GLint>(fbHöhe - y - höhe),
                  static_cast<GLsizei>(breite), static_cast<GLsizei>(höhe), GL_RGBA,
                  GL_UNSIGNED_BYTE, unten.data());
  // GL counts rows from the bottom.
  std::vector<uint8_t> oben(unten.size());
  // Reverses the row order: with three rows, row 0 of the result comes from row 2 of what GL
  // delivered.
  for (int64_t r = 0; r < höhe; r++) {
    std::copy_n(unten.begin() + (höhe - 1 - r) * breite * 4, breite * 4,
                oben.begin() + r * breite * 4);
  }
  return oben;
}

// Does nothing while the entry points are not loaded.
void SetzeViewport(int64_t breite, int64_t höhe) {
  if (gl().Viewport != nullptr) {
    gl().Viewport(0, 0, static_cast<GLsizei>(breite), static_cast<GLsizei>(höhe));
  }
}

}  // namespace brumo::llvm::bridge::grafik
