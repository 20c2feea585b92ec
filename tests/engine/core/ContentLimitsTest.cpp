// Content that cannot be read or would not fit: paths the file system refuses, files that are
// not plain files or are too large, and scenes that would build more objects than a game can
// hold. Each is one clear error naming the file, whether the scene is loaded at start-up or
// asked for while playing (then the current scene stays).

#include "tests/support/EngineTest.h"

#include "engine/core/FileText.h"
#include "engine/core/SceneManager.h"
#include "engine/core/internal/ObjectBudget.h"

#include <gmock/gmock.h>

#include <sys/stat.h>
#include <unistd.h>
#include <fstream>

using namespace engine;
using testing::HasSubstr;

namespace {

// Writes faulty or oversized content into a temporary folder, loads it through the scene manager
// and checks the text of the error that comes back. The constructor lists the scenes Field and Bad
// but writes only Field; a test that loads Bad writes it first, then calls a helper that sets the
// content folder and loads straight away. StartUpError loads Bad at once, MidGameErrors asks for
// it while Field is played, and ContentPathTest puts each path of its table through both. The
// remaining tests check SetContent or the object count without loading a scene.
class ContentLimitsTest : public testing_support::EngineTest {
protected:
    ContentLimitsTest() {
        WriteFile("content/build.json", R"({"scenes": ["Field", "Bad"]})");
        WriteFile("content/scenes/Field.json", R"({"objects": [{"name": "Field"}]})");
    }

    std::filesystem::path Content() { return TempDir() / "content"; }

    // The error of loading "Bad" at once, as at start-up ("" when it loads).
    std::string StartUpError() {
        // Only a ContentError becomes the returned text; an exception of another type leaves the
        // helper and fails the test.
        engine->scenes().SetContent(Content());
        try {
            engine->scenes().LoadNow("Bad");
        } catch (const ContentError& e) {
            return e.what();
        }
        return "";
    }

    // The error lines of asking for "Bad" while "Field" is played.
    std::vector<std::string> MidGameErrors() {
        engine->scenes().SetContent(Content());
        engine->scenes().LoadNow("Field");
        // Cleared after Field has loaded, so that the lines returned come from the request for Bad
        // alone.
        log.Clear();
        SceneManager::LoadScene("Bad");
        // LoadScene only asks; the load is tried in the frame that Step runs, so the log is read
        // after it.
        Step(1);
        EXPECT_NE(GameObject::Find("Field"), nullptr) << "the current scene stays";
        return log.Errors();
    }
};

struct PathCase {
    // Becomes the last part of the test's name, so it must be unique and made of letters and
    // digits.
    const char* name;
    // Arranges the content folder and returns the prefab path the bad scene places.
    std::string (*arrange)(const std::filesystem::path& content);
    // Each of these must occur in the start-up error and also in the line logged while playing.
    std::vector<const char*> mentions;
};

class ContentPathTest : public ContentLimitsTest, public testing::WithParamInterface<PathCase> {};

TEST_P(ContentPathTest, IsOneClearErrorAtStartUpAndWhilePlaying) {
    std::string prefab = GetParam().arrange(Content());
    WriteFile("content/scenes/Bad.json", R"({"objects": [{"prefab": ")" + prefab + R"("}]})");
    std::string error = StartUpError();
    ASSERT_FALSE(error.empty());
    for (const char* mention : GetParam().mentions)
        EXPECT_THAT(error, HasSubstr(mention));
    std::vector<std::string> errors = MidGameErrors();
    // Exactly one line: a failure reported a second time on its way up would fail here.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_THAT(errors[0], HasSubstr("Scene not loaded: "));
    for (const char* mention : GetParam().mentions)
        EXPECT_THAT(errors[0], HasSubstr(mention));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ContentPathTest,
    testing::Values(
        PathCase{"NameTooLong",
                 [](const std::filesystem::path& content) {
                     // The folder has to exist, or the lookup would stop at the missing "prefabs"
                     // before it reached the long name. That name is 256 + 5 = 261 bytes, over the
                     // 255 that common file systems allow.
                     std::filesystem::create_directories(content / "prefabs");
                     return "prefabs/" + std::string(256, 'a') + ".json";
                 },
                 {"prefabs/aaaa", "cannot be followed", "too long"}},
        PathCase{"PathTooLong",
                 [](const std::filesystem::path&) {
                     std::string path = "prefabs";
                     // Each part is 200 characters, short enough for a file name, so only the
                     // whole path is too long. From 7 characters, 25 rounds of 201 give 5032, and
                     // "/Post.json" makes 5042, past the 4096 bytes of Linux's path limit.
                     while (path.size() < 5000)
                         path += "/" + std::string(200, 'b');
                     return path + "/Post.json";
                 },
                 {"prefabs/bbbb", "too long"}},
        PathCase{"LinksInALoop",
                 [](const std::filesystem::path& content) {
                     std::filesystem::create_directories(content / "prefabs");
                     // The targets are relative to the folder holding the links, so a leads to b
                     // and b back to a, and following either never arrives.
                     std::filesystem::create_symlink("b", content / "prefabs" / "a");
                     std::filesystem::create_symlink("a", content / "prefabs" / "b");
                     return std::string("prefabs/a/Post.json");
                 },
                 {"prefabs/a/Post.json", "loop"}},
        PathCase{"AFolder",
                 [](const std::filesystem::path& content) {
                     std::filesystem::create_directories(content / "prefabs" / "Post.json");
                     return std::string("prefabs/Post.json");
                 },
                 {"prefabs/Post.json", "not a regular file", "a folder"}},
        PathCase{"ANamedPipe",
                 [](const std::filesystem::path& content) {
                     // Opening a pipe to read normally waits for a writer, and none comes here;
                     // the kind of file has to be checked first or the test would hang.
                     std::filesystem::create_directories(content / "prefabs");
                     ::mkfifo((content / "prefabs" / "Post.json").c_str(), 0644);
                     return std::string("prefabs/Post.json");
                 },
                 {"prefabs/Post.json", "not a regular file", "named pipe"}},
        PathCase{"ADevice",
                 [](const std::filesystem::path& content) {
                     std::filesystem::create_directories(content / "prefabs");
                     // The link itself lies inside the content folder but its target doesn't, so
                     // the refusal expected is about where it leads. Reading /dev/zero would never
                     // reach an end.
                     std::filesystem::create_symlink("/dev/zero", content / "prefabs" / "Zero");
                     return std::string("prefabs/Zero");
                 },
                 {"prefabs/Zero", "leads outside the content folder"}},
        PathCase{"Missing",
                 [](const std::filesystem::path&) { return std::string("prefabs/No"); },
                 {"prefabs/No", "cannot be read", "no such file"}},
        PathCase{"AHoleInTheName",
                 [](const std::filesystem::path&) { return std::string("prefabs/a\\u0000b"); },
                 {"NUL"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ContentLimitsTest, AFileTooLargeToReadNamesTheLimit) {
    WriteFile("content/scenes/Bad.json", R"({"objects": [{"prefab": "prefabs/Huge.json"}]})");
    std::filesystem::create_directories(Content() / "prefabs");
    // Growing an empty file sets its size without writing 64 MB of data. The limit is 64 * 1024 *
    // 1024 = 67108864 bytes, so this file is too large by a single byte.
    std::filesystem::resize_file(WriteFile("content/prefabs/Huge.json", ""),
                                 kMaxContentFileBytes + 1);
    std::string error = StartUpError();
    EXPECT_THAT(error, HasSubstr("prefabs/Huge.json"));
    EXPECT_THAT(error, HasSubstr("is 67108865 bytes, more than the 64 MB (67108864 bytes) a scene "
                                 "or prefab file may have"));
}

TEST_F(ContentLimitsTest, AnUnreadableFileSaysSo) {
    // Permission bits don't stop the superuser, so the load would succeed and there would be no
    // error to check.
    if (::geteuid() == 0) GTEST_SKIP() << "the superuser reads every file";
    WriteFile("content/scenes/Bad.json", R"({"objects": []})");
    std::filesystem::permissions(Content() / "scenes" / "Bad.json", std::filesystem::perms::none);
    EXPECT_THAT(StartUpError(), HasSubstr("permission denied"));
}

TEST_F(ContentLimitsTest, AContentFolderWhoseNameIsTooLongIsAnError) {
    std::string folder = TempDir().string() + "/" + std::string(300, 'c');
    try {
        // The folder is refused here, before a scene is asked for. FAIL returns from the test, so
        // reaching it means that nothing was thrown.
        engine->scenes().SetContent(folder);
        FAIL() << "the folder was taken";
    } catch (const ContentError& e) {
        EXPECT_THAT(e.what(), HasSubstr(std::string(300, 'c')));
        EXPECT_THAT(e.what(), HasSubstr("too long"));
    }
}

TEST_F(ContentLimitsTest, AnEmptyBuildListIsAnError) {
    // Replaces the list that the constructor wrote; an empty array is valid JSON, so the error has
    // to come from the check on the list.
    WriteFile("content/build.json", R"({"scenes": []})");
    try {
        engine->scenes().SetContent(Content());
        FAIL() << "an empty build list was taken";
    } catch (const ContentError& e) {
        EXPECT_THAT(e.what(), HasSubstr("build.json"));
        EXPECT_THAT(e.what(), HasSubstr("empty"));
    }
}

// Eleven small prefabs, each placing the next ten times: ten billion objects from 11 files.
TEST_F(ContentLimitsTest, PrefabsThatMultiplyPastTheLimitAreRefusedBeforeAnyIsBuilt) {
    // P10 gets no children and ends the chain; otherwise it would name a P11 that doesn't exist.
    // P4 with everything below it already makes 1 + 10 + ... + 1000000 = 1111111 objects, past the
    // limit.
    for (int level = 0; level <= 10; ++level) {
        std::string children;
        for (int i = 0; level < 10 && i < 10; ++i)
            children += std::string(i ? "," : "") + R"({"prefab": "prefabs/P)" +
                        std::to_string(level + 1) + R"(.json"})";
        WriteFile("content/prefabs/P" + std::to_string(level) + ".json",
                  R"({"objects": [{"name": "Cell", "children": [)" + children + "]}]}");
    }
    WriteFile("content/scenes/Bad.json", R"({"objects": [{"prefab": "prefabs/P0.json"}]})");
    std::string error = StartUpError();
    EXPECT_THAT(error, HasSubstr("scenes/Bad.json"));
    EXPECT_THAT(error, HasSubstr("more than 1000000 objects"));
    // The error gives the chain of files that led to the excess, outermost first, so that an
    // author can find where the multiplying starts.
    EXPECT_THAT(error, HasSubstr("scenes/Bad.json > prefabs/P0.json > prefabs/P1.json > "));
    // The count has to finish before building begins: a load that built as it counted would leave
    // objects behind here.
    EXPECT_TRUE(world().objects().empty());
}

TEST_F(ContentLimitsTest, TheObjectLimitCountsPlainEntriesAndKeepsItsEdge) {
    ObjectBudget budget(5, [](const std::string&) -> const Json& {
        // Static because the reader returns a reference, which would dangle if the value were
        // local. This prefab holds two objects, a parent and its child.
        static const Json kTwo = Json::parse(R"({"objects": [{"children": [{}]}]})");
        return kTwo;
    });
    // 1 + (2 + 1) + 1 = 5 objects: just at the limit.
    budget.CountList(Json::parse(R"([{}, {"prefab": "P", "children": [{}]}, {}, 7])"), "S");
    EXPECT_EQ(budget.count(), 5u);
    // The limit is inclusive: five objects of five pass, and the sixth throws.
    EXPECT_THROW(budget.CountOne(Json::parse(R"({})"), "S"), ContentError);
}

}  // namespace
