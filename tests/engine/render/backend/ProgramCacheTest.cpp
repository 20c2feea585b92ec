// Shader programs kept between runs: the next start loads them instead of compiling, draws the
// same, and a kept file that is damaged or stale is compiled afresh and replaced.

#include "tests/engine/render/RenderFixture.h"

#include "engine/render/backend/ProgramCache.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

using namespace engine;
using namespace render_testing;

namespace {

// Starts a second renderer on the program folder the first one filled, then compares the running
// counts and the two pictures. SetUp names the folder, lets the fixture's renderer fill it and
// keeps its picture; a test may then spoil a file or move the folder before
// DrawWithAnotherRenderer starts the next one. The folder setting and the counts are shared by
// both renderers, so the order of these steps matters.
std::vector<char> ReadBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const std::filesystem::path& path, const std::vector<char>& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A folder that does not exist gives an empty list, since the error goes into the code instead of
// being thrown. Directory order is unspecified, so sorting makes files[0] the same file on every
// call.
std::vector<std::filesystem::path> KeptFiles(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> files;
    std::error_code missing;
    for (const auto& entry : std::filesystem::directory_iterator(folder, missing))
        files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

class ProgramCacheTest : public RenderTest {
protected:
    // The fixture's renderer is the first start: it compiles and keeps every program.
    void SetUp() override {
        // Named before the fixture starts its renderer, or the first programs would be compiled
        // with nowhere to keep them.
        KeepShaderProgramsIn(programs());
        RenderTest::SetUp();
        // A skip inside the base SetUp returns here as usual, so it has to be checked before
        // anything is drawn.
        if (IsSkipped()) return;
        AddCamera();
        AddShape(MeshShape::Sphere);
        firstPicture = DrawFrame();
    }
    // The setting outlives the fixture, so it is emptied for whichever test runs next.
    ~ProgramCacheTest() override { KeepShaderProgramsIn({}); }

    std::filesystem::path programs() { return TempDir() / "programs"; }

    // The next start of the game: a renderer of its own draws the same scene.
    RgbImage DrawWithAnotherRenderer(std::string& error) {
        // The first renderer leaves the engine so that the step below draws with the new one
        // alone.
        engine->RemoveModule(renderer);
        next = std::make_unique<GlRenderer>();
        RgbImage image;
        // On failure the image stays empty and the reason is in error, so callers check error
        // before comparing pictures.
        if (!next->Initialize(error)) return image;
        next->SetFramebufferSize(kWidth, kHeight);
        engine->AddModule(*next);
        Step(1);
        next->ReadPixels(image, error);
        // The next member is destroyed before the base fixture's members, so the engine must let
        // go of it here.
        engine->RemoveModule(*next);
        return image;
    }

    RgbImage firstPicture;
    std::unique_ptr<GlRenderer> next;

    void ExpectTheNextStartToLoadEveryProgramAndDrawTheSame() {
        ProgramCacheCounts first = ProgramCacheCountsSoFar();
        // Without this, a renderer that compiled nothing would pass the equalities below with
        // zeros.
        ASSERT_GT(first.compiled, 0);
        EXPECT_EQ(first.loaded, 0);
        EXPECT_EQ(first.written, first.compiled);
        EXPECT_EQ(static_cast<int>(KeptFiles(programs()).size()), first.written);

        std::string error;
        RgbImage again = DrawWithAnotherRenderer(error);
        ASSERT_TRUE(error.empty()) << error;
        // Hides the renderer member of the same name. The counts are totals: if the first start
        // compiled 12, this one should show 12 loaded and still 12 compiled.
        ProgramCacheCounts next = ProgramCacheCountsSoFar();
        EXPECT_EQ(next.loaded, first.compiled);
        EXPECT_EQ(next.compiled, first.compiled) << "nothing compiled the second time";
        EXPECT_EQ(next.refused, 0);
        ASSERT_EQ(again.rgb, firstPicture.rgb);
    }
};

TEST_F(ProgramCacheTest, TheNextStartLoadsEveryProgramAndDrawsTheSame) {
    ExpectTheNextStartToLoadEveryProgramAndDrawTheSame();
}

class ProgramCacheOpenGlEsTest : public ProgramCacheTest {
protected:
    ProgramCacheOpenGlEsTest() { openGlEs = true; }
};

TEST_F(ProgramCacheOpenGlEsTest, TheNextStartLoadsEveryProgramAndDrawsTheSame) {
    ExpectTheNextStartToLoadEveryProgramAndDrawTheSame();
}

struct Damage {
    const char* name;
    void (*spoil)(const std::filesystem::path& file, const std::filesystem::path& other);
};

// WithParamInterface adds the parameter alone; TestWithParam would bring in a second testing::Test
// base.
class DamagedProgramTest : public ProgramCacheTest, public testing::WithParamInterface<Damage> {};

// Whatever became of one kept file, the renderer starts, draws the same, and keeps the program
// again, compiled afresh.
TEST_P(DamagedProgramTest, IsCompiledAfreshAndKeptAgain) {
    std::vector<std::filesystem::path> files = KeptFiles(programs());
    // One file is spoilt and another is the source for the case that swaps programs.
    ASSERT_GE(files.size(), 2u);
    std::vector<char> sound = ReadBytes(files[0]);
    GetParam().spoil(files[0], files[1]);
    // Taken after the first start, so the differences below belong to the second. With 12 files
    // they are 1 refused, 1 compiled and 11 loaded.
    ProgramCacheCounts before = ProgramCacheCountsSoFar();

    std::string error;
    RgbImage again = DrawWithAnotherRenderer(error);
    ASSERT_TRUE(error.empty()) << error;
    ProgramCacheCounts after = ProgramCacheCountsSoFar();
    EXPECT_EQ(after.refused - before.refused, 1);
    EXPECT_EQ(after.compiled - before.compiled, 1);
    EXPECT_EQ(after.loaded - before.loaded, static_cast<int>(files.size()) - 1);
    // Holds when compiling the same program again yields the same bytes.
    EXPECT_EQ(ReadBytes(files[0]), sound) << "kept again as it was first written";
    ASSERT_EQ(again.rgb, firstPicture.rgb);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, DamagedProgramTest,
    testing::Values(Damage{"Empty", [](const auto& file, const auto&) { WriteBytes(file, {}); }},
                    Damage{"CutShort",
                           [](const auto& file, const auto&) {
                               std::vector<char> bytes = ReadBytes(file);
                               bytes.resize(bytes.size() / 2);
                               WriteBytes(file, bytes);
                           }},
                    // The header is whole; the driver finds its binary spoilt.
                    Damage{"DriverBinarySpoilt",
                           [](const auto& file, const auto&) {
                               std::vector<char> bytes = ReadBytes(file);
                               // Inverting a byte always changes it, and the length stays the
                               // same. In a file of 1000 bytes this alters offsets 500, 507 and so
                               // on to 997.
                               for (size_t i = bytes.size() / 2; i < bytes.size(); i += 7)
                                   bytes[i] = static_cast<char>(~bytes[i]);
                               WriteBytes(file, bytes);
                           }},
                    // A whole, sound file of the wrong program under this one's name.
                    Damage{"AnotherProgramsFile",
                           [](const auto& file, const auto& other) {
                               WriteBytes(file, ReadBytes(other));
                           }},
                    Damage{"NotAProgramAtAll",
                           [](const auto& file, const auto&) {
                               std::vector<char> text(4096, 'x');
                               WriteBytes(file, text);
                           }}),
    [](const testing::TestParamInfo<Damage>& info) { return info.param.name; });

TEST_F(ProgramCacheTest, AFolderThatCannotBeMadeKeepsNothingAndSaysSoOnce) {
    std::filesystem::path blocked = TempDir() / "blocked";
    std::ofstream(blocked) << "a file where the folder would go";
    // The parent is a regular file, so no directory can be made beneath it. SetUp has already
    // drawn with the good folder.
    KeepShaderProgramsIn(blocked / "programs");
    log.Clear();

    std::string error;
    RgbImage again = DrawWithAnotherRenderer(error);
    ASSERT_TRUE(error.empty()) << error;
    ProgramCacheCounts counts = ProgramCacheCountsSoFar();
    // More than one program compiled shows that the single message below is not one per program.
    EXPECT_GT(counts.compiled, 1);
    // SetUp wrote files earlier, so zero here relies on the counts starting again when the folder
    // is changed.
    EXPECT_EQ(counts.written, 0);
    EXPECT_EQ(log.Count("Shader programs are not kept between runs"), 1) << log.Lines().size();
    ASSERT_EQ(again.rgb, firstPicture.rgb);
}

}  // namespace
