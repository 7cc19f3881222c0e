// Renderer arithmetic that needs no window: zoom steps, camera placement, the
// iris schedule, the choice of upload format and the run-time OpenGL lookup.
#include <gtest/gtest.h>

#include <SDL_opengl.h>

#include <cstring>
#include <string>

#include "presentation/fake_renderer.h"
#include "presentation/renderer_GL.h"

TEST(RendererZoom, StepsAccumulateInSinglePrecision)
{
    C_FakeRenderer r;
    EXPECT_EQ(r.getZoom(), 1.0f);
    // The steps are 0.025 wide: 1 - 36 * 0.025 is 0.1 on paper, but repeated float subtraction
    // ends slightly above it, which is why one more step is still allowed.
    for (int i = 0; i < 36; ++i)
        r.zoomIn();
    EXPECT_GT(r.getZoom(), 0.1f) << "36 steps leave zoom just above 0.1";
    // Four calls are made but just one takes effect: 0.1 - 0.025 = 0.075, and the other three
    // leave it there.
    for (int i = 0; i < 4; ++i)
        r.zoomIn();
    EXPECT_NEAR(r.getZoom(), 0.075f, 1e-5) << "a 37th step is taken, then none";
    // It takes 37 steps to undo the 37 that counted. The comparison is exact, so rounding from the
    // way down must not survive at full view.
    for (int i = 0; i < 37; ++i)
        r.zoomOut();
    EXPECT_EQ(r.getZoom(), 1.0f);
    r.zoomOut();
    EXPECT_EQ(r.getZoom(), 1.0f);
}

TEST(RendererZoom, CameraCentresButNeverLeavesTheBoard)
{
    struct Case { int x, y; float z; float cx, cy, cw, ch; };
    // The third value is the share of the 1024 x 768 board in view. At (600, 400) with 0.25 the
    // view is 256 x 192 and starts at 600 - 128 = 472, 400 - 96 = 304. At (1008, 752) with 0.5 the
    // start would be 752, 560, but it is held at 1024 - 512 and 768 - 384.
    for (const Case& c : {Case{16, 16, 0.5f, 0, 0, 512, 384}, Case{1008, 752, 0.5f, 512, 384, 512, 384},
                          Case{512, 384, 0.5f, 256, 192, 512, 384}, Case{16, 752, 1.0f, 0, 0, 1024, 768},
                          Case{600, 400, 0.25f, 472, 304, 256, 192}})
    {
        const C_Rectf cam = C_Renderer::cameraFor(c.x, c.y, c.z);
        EXPECT_FLOAT_EQ(cam.x, c.cx) << c.x << "," << c.y;
        EXPECT_FLOAT_EQ(cam.y, c.cy) << c.x << "," << c.y;
        EXPECT_FLOAT_EQ(cam.w, c.cw);
        EXPECT_FLOAT_EQ(cam.h, c.ch);
    }
}

TEST(RendererIris, ClosingOnTheTopLeftTileTakesFiftyOneFrames)
{
    C_IrisBars iris(0, 0, true, 50);
    int frames = 0;
    std::array<float, 4> lastShown{};
    do
    {
        // The bars are copied before the step, as a frame is shown before the iris moves on, so
        // after the loop this holds what the 51st frame showed.
        lastShown = iris.bars();
        iris.step();
        ++frames;
    } while (iris.running());
    EXPECT_EQ(frames, 51);
    // The tile is 32 pixels wide and high, so the bars opposite the corner must cover 768 - 32 =
    // 736 and 1024 - 32 = 992. The two near bars have nothing to cover.
    EXPECT_EQ(iris.targets()[2], 736);
    EXPECT_EQ(iris.targets()[3], 992);
    EXPECT_EQ(lastShown[0], 0);
    EXPECT_EQ(lastShown[1], 0);
    EXPECT_LT(lastShown[2], 736);
    // One step of this bar is 736 / 50 = 14.72, so the last frame shown is less than a full step
    // short of the target.
    EXPECT_GT(lastShown[2], 736 - 736 / 50.0f);
    // The right bar's steps add up a hair beyond its target; it stops there.
    EXPECT_NEAR(lastShown[3], 992, 0.01);
}

TEST(RendererIris, OpeningTakesStepsPlusOneFrames)
{
    C_IrisBars iris(15, 11, false, 30);
    EXPECT_EQ(iris.bars(), iris.targets()) << "an opening iris starts closed";
    int frames = 0;
    do
    {
        iris.step();
        ++frames;
    } while (iris.running());
    // As with closing, the count is one more than the steps asked for: 30 steps, 31 frames.
    EXPECT_EQ(frames, 31);
    for (float b : iris.bars())
        EXPECT_LE(b, 0.001f);
}

TEST(RendererUpload, TrueColourLayoutsUploadDirectlyOthersAreConverted)
{
    // The masks tell where red, blue and alpha sit in a pixel, and a format of 0 means no direct
    // upload. Four bytes with red at the top and alpha in the lowest byte give 0, as do one and
    // two byte pixels.
    struct Case { int bpp; unsigned r, b, a; unsigned format; };
    for (const Case& c : {Case{3, 0xFF, 0xFF0000, 0, GL_RGB}, Case{3, 0xFF0000, 0xFF, 0, GL_BGR},
                          Case{4, 0xFF, 0xFF0000, 0xFF000000, GL_RGBA}, Case{4, 0xFF0000, 0xFF, 0xFF000000, GL_BGRA},
                          Case{4, 0xFF000000, 0xFF00, 0xFF, 0}, Case{1, 0, 0, 0, 0}, Case{2, 0xF800, 0x1F, 0, 0}})
        EXPECT_EQ(C_GL_Renderer::uploadFormat(c.bpp, c.r, c.b, c.a), c.format) << c.bpp << " " << std::hex << c.r;
}

namespace
{
// Its address stands for an entry point that was found.
int fakeFunction()
{
    return 0;
}

const char* refused = "";

void* lookup(const char* name)
{
    // The first character is tested because strncmp with length 0 matches every name. The match is
    // by prefix, so refusing glBlendFuncSeparate also refuses the same name with EXT added, and no
    // fallback can hide the loss.
    if (*refused != '\0' && std::strncmp(name, refused, std::strlen(refused)) == 0)
        return nullptr;
    return reinterpret_cast<void*>(&fakeFunction);
}

void* onlyExtNames(const char* name)
{
    const std::string n(name);
    // The length is checked first, since size() - 3 would wrap round for shorter names.
    return n.size() > 3 && n.compare(n.size() - 3, 3, "EXT") == 0 ? reinterpret_cast<void*>(&fakeFunction)
                                                                   : nullptr;
}
}

TEST(RendererExtensions, MissingEntryPointIsNamedNotCalled)
{
    C_GL_Extensions gl;
    std::string missing;
    refused = "";
    EXPECT_TRUE(gl.load(lookup, missing));
    EXPECT_NE(gl.blendFuncSeparate, nullptr);

    C_GL_Extensions without;
    refused = "glBlendFuncSeparate";
    EXPECT_FALSE(without.load(lookup, missing));
    EXPECT_EQ(missing, "glBlendFuncSeparate");

    // The same object is loaded again with another name refused, so the earlier text in missing
    // has to be replaced.
    refused = "glGenFramebuffers";
    EXPECT_FALSE(without.load(lookup, missing));
    EXPECT_EQ(missing, "glGenFramebuffers");

    C_GL_Extensions old;
    EXPECT_TRUE(old.load(onlyExtNames, missing)) << "drivers with only the EXT names still start";
}
