/*
 * Writes the OpenGL state of a draw as one line of text and keeps each different line once, in the
 * order met. Look does this for draws and blits, LookAtClear for clears under the scissor; both
 * put the line together from the helpers here and pass it to Keep. Keep asks the set in Seen
 * whether the line is new and appends new ones to s_first, so set and list must grow and empty
 * together. The state is read as it stands at the call, so everything the draw uses must be bound
 * and set before.
 */
#include "Screen/Shader/KeFirstDraws.h"

#include <GL/glew.h>

#include <array>
#include <set>
#include <string>
#include <vector>

namespace {
std::set<std::string>& Seen()
{
    static std::set<std::string> seen;
    return seen;
}

GLint Integer(GLenum name)
{
    GLint value = 0;
    glGetIntegerv(name, &value);
    return value;
}

std::string Number(GLint value)
{
    return std::to_string(value);
}

// A power of two shares no bit with the number below it: 64 & 63 is 0, but 96 & 95 is 64. Zero
// would pass that test too, so it is ruled out first.
bool PowerOfTwo(GLint value)
{
    return value > 0 && (value & (value - 1)) == 0;
}

const char* MeshName(KeFirstDraws::Mesh mesh)
{
    switch (mesh) {
    case KeFirstDraws::Mesh::Quad: return "quad";
    case KeFirstDraws::Mesh::CubeFace: return "cube face";
    case KeFirstDraws::Mesh::InstancedQuads: return "instanced quads";
    case KeFirstDraws::Mesh::CubeBatch: return "cube batch";
    case KeFirstDraws::Mesh::Blit: return "blit";
    case KeFirstDraws::Mesh::PartClear: return "part clear";
    }
    return "";
}

// The formats of a framebuffer's attachments, by their sizes, or the window.
std::string Attachments(GLenum framebuffer, GLint bound)
{
    // The window's framebuffer has no attachment points of the names asked for below, so it is
    // told apart by its binding of 0.
    if (bound == 0) {
        return "window";
    }
    std::string text;
    constexpr std::array<GLenum, 3> kAttachments = {GL_COLOR_ATTACHMENT0, GL_DEPTH_ATTACHMENT, GL_STENCIL_ATTACHMENT};
    constexpr std::array<GLenum, 6> kSizes = {
        GL_FRAMEBUFFER_ATTACHMENT_RED_SIZE,   GL_FRAMEBUFFER_ATTACHMENT_GREEN_SIZE,
        GL_FRAMEBUFFER_ATTACHMENT_BLUE_SIZE,  GL_FRAMEBUFFER_ATTACHMENT_ALPHA_SIZE,
        GL_FRAMEBUFFER_ATTACHMENT_DEPTH_SIZE, GL_FRAMEBUFFER_ATTACHMENT_STENCIL_SIZE};
    for (const GLenum attachment : kAttachments) {
        GLint type = GL_NONE;
        glGetFramebufferAttachmentParameteriv(framebuffer, attachment, GL_FRAMEBUFFER_ATTACHMENT_OBJECT_TYPE, &type);
        text += " [";
        // The sizes of an empty attachment may not be asked for. It still writes its brackets, so
        // the place of each pair tells colour, depth and stencil apart: a lone colour attachment
        // of 8 bits a channel gives " [8,8,8,8,0,0,] [] []".
        if (type != GL_NONE) {
            for (const GLenum size : kSizes) {
                GLint bits = 0;
                glGetFramebufferAttachmentParameteriv(framebuffer, attachment, size, &bits);
                text += Number(bits) + ",";
            }
        }
        text += "]";
    }
    return text;
}

std::string TargetState(GLint readSamples, bool blit)
{
    // GL_SAMPLES speaks of the framebuffer bound for drawing, so the samples of the one a blit
    // reads from must come from the caller.
    const GLint draw = Integer(GL_DRAW_FRAMEBUFFER_BINDING);
    std::string text = "target" + Attachments(GL_DRAW_FRAMEBUFFER, draw) + " x" + Number(Integer(GL_SAMPLES));
    if (blit) {
        text += " from" + Attachments(GL_READ_FRAMEBUFFER, Integer(GL_READ_FRAMEBUFFER_BINDING)) + " x" +
                Number(readSamples);
    }
    return text;
}

// Only what takes effect: the depth test's function and mask while it is
// on, the blend's functions while it is on.
std::string FragmentState()
{
    std::string text = " depth";
    if (glIsEnabled(GL_DEPTH_TEST) == GL_TRUE) {
        GLboolean depthMask = GL_FALSE;
        glGetBooleanv(GL_DEPTH_WRITEMASK, &depthMask);
        // With GL_LESS (513) and depth writes on, this adds " 513/1"; with the test off, the
        // function and mask leave no trace, so changing them makes no new state.
        text += " " + Number(Integer(GL_DEPTH_FUNC)) + "/" + Number(depthMask);
    }
    text += " stencil " + Number(glIsEnabled(GL_STENCIL_TEST)) + " blend";
    if (glIsEnabled(GL_BLEND) == GL_TRUE) {
        for (const GLenum name : {GL_BLEND_SRC_RGB, GL_BLEND_DST_RGB, GL_BLEND_SRC_ALPHA, GL_BLEND_DST_ALPHA,
                                  GL_BLEND_EQUATION_RGB, GL_BLEND_EQUATION_ALPHA}) {
            text += " " + Number(Integer(name));
        }
    }
    GLboolean colourMask[4] = {};
    glGetBooleanv(GL_COLOR_WRITEMASK, colourMask);
    text += " mask " + Number(colourMask[0]) + Number(colourMask[1]) + Number(colourMask[2]) + Number(colourMask[3]);
    // Multisampling changes nothing on a target of one sample.
    text += " multisample " + Number(glIsEnabled(GL_MULTISAMPLE) == GL_TRUE && Integer(GL_SAMPLES) > 1 ? 1 : 0);
    return text;
}

struct Sampler {
    GLenum target = GL_NONE;
    GLenum binding = GL_NONE;
};

// Gives the texture target a sampler type reads and the query for what is bound there. A type not
// listed, such as a matrix or a float, gets GL_NONE, by which Pictures knows to skip the uniform.
Sampler SamplerOf(GLenum type)
{
    switch (type) {
    case GL_SAMPLER_2D:
    case GL_SAMPLER_2D_SHADOW:
    case GL_INT_SAMPLER_2D:
    case GL_UNSIGNED_INT_SAMPLER_2D: return {GL_TEXTURE_2D, GL_TEXTURE_BINDING_2D};
    case GL_SAMPLER_2D_ARRAY:
    case GL_SAMPLER_2D_ARRAY_SHADOW: return {GL_TEXTURE_2D_ARRAY, GL_TEXTURE_BINDING_2D_ARRAY};
    case GL_SAMPLER_2D_MULTISAMPLE: return {GL_TEXTURE_2D_MULTISAMPLE, GL_TEXTURE_BINDING_2D_MULTISAMPLE};
    case GL_SAMPLER_CUBE: return {GL_TEXTURE_CUBE_MAP, GL_TEXTURE_BINDING_CUBE_MAP};
    default: return {};
    }
}

// The picture on the unit, by what its sampling depends on: its format,
// whether its sides are powers of two, its filters, wrapping and comparison.
std::string Picture(GLint unit, const Sampler& sampler)
{
    // The binding queries answer for the active unit, so the unit is switched here; Pictures puts
    // the former one back after its last sampler.
    glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
    if (Integer(sampler.binding) == 0) {
        return "none";
    }
    // The format by its sizes: a format asked for without them (GL_RGBA) is
    // one with them (GL_RGBA8) to the driver.
    std::string text;
    for (const GLenum size : {GL_TEXTURE_RED_SIZE, GL_TEXTURE_GREEN_SIZE, GL_TEXTURE_BLUE_SIZE, GL_TEXTURE_ALPHA_SIZE,
                              GL_TEXTURE_DEPTH_SIZE}) {
        GLint bits = 0;
        glGetTexLevelParameteriv(sampler.target, 0, size, &bits);
        text += Number(bits) + ",";
    }
    GLint width = 0;
    GLint height = 0;
    glGetTexLevelParameteriv(sampler.target, 0, GL_TEXTURE_WIDTH, &width);
    glGetTexLevelParameteriv(sampler.target, 0, GL_TEXTURE_HEIGHT, &height);
    text += PowerOfTwo(width) && PowerOfTwo(height) ? " pot" : " npot";
    // Multisample textures have no filters, wrapping or comparison, and asking for them would
    // raise an OpenGL error.
    if (sampler.target == GL_TEXTURE_2D_MULTISAMPLE) {
        return text;
    }
    for (const GLenum name : {GL_TEXTURE_MIN_FILTER, GL_TEXTURE_MAG_FILTER, GL_TEXTURE_WRAP_S, GL_TEXTURE_WRAP_T,
                              GL_TEXTURE_COMPARE_MODE, GL_TEXTURE_COMPARE_FUNC}) {
        GLint value = 0;
        glGetTexParameteriv(sampler.target, name, &value);
        text += "/" + Number(value);
    }
    return text;
}

// Each sampler the program reads, with the picture its unit holds.
std::string Pictures(GLuint program)
{
    GLint uniforms = 0;
    glGetProgramiv(program, GL_ACTIVE_UNIFORMS, &uniforms);
    // Remembered because Picture changes the active unit, and watching must not alter what the
    // engine's next texture call acts on.
    const GLint active = Integer(GL_ACTIVE_TEXTURE);
    std::string text;
    for (GLint index = 0; index < uniforms; ++index) {
        std::array<GLchar, 128> name{};
        GLsizei length = 0;
        GLint size = 0;
        GLenum type = GL_NONE;
        glGetActiveUniform(program, static_cast<GLuint>(index), static_cast<GLsizei>(name.size()), &length, &size,
                           &type, name.data());
        const Sampler sampler = SamplerOf(type);
        if (sampler.target == GL_NONE) {
            continue;
        }
        GLint unit = 0;
        // A sampler uniform's value is the number of the texture unit it reads.
        glGetUniformiv(program, glGetUniformLocation(program, name.data()), &unit);
        text += " " + std::string(name.data()) + "@" + Number(unit) + " " + Picture(unit, sampler);
    }
    glActiveTexture(static_cast<GLenum>(active));
    return text;
}
} // namespace

void KeFirstDraws::Look(Mesh mesh, int32_t readSamples)
{
    const bool blit = mesh == Mesh::Blit;
    // A blit draws with the driver's own program, whatever is current.
    const auto program = blit ? 0 : static_cast<GLuint>(Integer(GL_CURRENT_PROGRAM));
    // The program goes in by its OpenGL name, so two programs built from the same source count as
    // different states.
    std::string state = std::string(MeshName(mesh)) + " program " + Number(static_cast<GLint>(program)) + " " +
                        TargetState(readSamples, blit);
    // Depth, blend and pictures are left out for a blit, so blits differ only by their targets,
    // sources and samples.
    if (!blit) {
        state += FragmentState() + Pictures(program);
    }
    Keep(state);
}

void KeFirstDraws::LookAtClear(uint32_t buffers)
{
    // A clear of the whole target is not kept at all.
    if (glIsEnabled(GL_SCISSOR_TEST) != GL_TRUE) {
        return;
    }
    GLboolean colourMask[4] = {};
    glGetBooleanv(GL_COLOR_WRITEMASK, colourMask);
    // The buffer bits and colour mask are part of the line, so clearing colour alone and clearing
    // colour with depth are two states.
    Keep(std::string(MeshName(Mesh::PartClear)) + " of " + Number(static_cast<GLint>(buffers)) + " " +
         TargetState(0, false) + " mask " + Number(colourMask[0]) + Number(colourMask[1]) + Number(colourMask[2]) +
         Number(colourMask[3]));
}

void KeFirstDraws::Keep(const std::string& state)
{
    // The insert reports whether the line was new; a repeated state leaves the list and Count as
    // they were.
    if (Seen().insert(state).second) {
        s_first.push_back(state);
    }
}

std::vector<std::string> KeFirstDraws::Since(int64_t count)
{
    // count is meant to be an earlier result of Count. With 5 states kept, Since(3) gives the
    // fourth and fifth, and Since(5) gives none.
    if (count < 0 || count >= Count()) {
        return {};
    }
    return {s_first.begin() + count, s_first.end()};
}

void KeFirstDraws::Forget()
{
    // Were only the list emptied, states still in the set would never be listed again.
    s_first.clear();
    Seen().clear();
}
