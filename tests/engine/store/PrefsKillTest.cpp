// A process killed outright keeps every saved value and none of the unsaved ones.

#include "engine/store/PrefsStore.h"
#include "tests/support/EngineTest.h"

#include <sys/wait.h>
#include <unistd.h>
#include <csignal>

using namespace engine;

namespace {

class PrefsKillTest : public testing_support::EngineTest {};

// In the child: saves two rounds of values, changes more without saving, tells the parent
// and waits to be killed. Only plain work and _exit, as a forked child must.
[[noreturn]] void PlayUntilKilled(const std::filesystem::path& path, int readyPipe) {
    try {
        PrefsStore store(path);
        store.SetInt("TOTAL_STAR", 10);
        store.SetInt("TOTAL_DIAMOND", 3);
        store.SetInt("WILL_BE_DELETED", 1);
        store.Save();
        store.SetInt("TOTAL_STAR", 11);
        store.DeleteKey("WILL_BE_DELETED");
        store.SetInt("TOTAL_SCORE", 900);
        store.Save();
        store.SetInt("TOTAL_STAR", 99);
        store.SetInt("UNSAVED", 1);
        store.DeleteKey("TOTAL_DIAMOND");
        char ready = 1;
        if (::write(readyPipe, &ready, 1) != 1) ::_exit(3);
        for (;;)
            ::pause();
    } catch (...) {
        ::_exit(2);
    }
}

TEST_F(PrefsKillTest, SavedValuesOutliveAKill) {
    std::filesystem::path path = TempDir() / "prefs.db";
    int pipeEnds[2];
    ASSERT_EQ(::pipe(pipeEnds), 0);
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(pipeEnds[0]);
        PlayUntilKilled(path, pipeEnds[1]);
    }
    ::close(pipeEnds[1]);
    char ready = 0;
    ASSERT_EQ(::read(pipeEnds[0], &ready, 1), 1) << "the child ended before it was ready";
    ::close(pipeEnds[0]);
    ASSERT_EQ(::kill(child, SIGKILL), 0);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));

    PrefsStore store(path);
    EXPECT_EQ(store.GetInt("TOTAL_STAR"), 11);
    EXPECT_EQ(store.GetInt("TOTAL_DIAMOND"), 3);
    EXPECT_EQ(store.GetInt("TOTAL_SCORE"), 900);
    EXPECT_FALSE(store.HasKey("WILL_BE_DELETED"));
    EXPECT_FALSE(store.HasKey("UNSAVED"));
    // Opening checks the file: a damaged one would have been reported and moved aside.
    EXPECT_TRUE(log.Errors().empty());
    for (const auto& entry : std::filesystem::directory_iterator(TempDir()))
        EXPECT_EQ(entry.path().string().find("corrupt"), std::string::npos) << entry.path();
}

}  // namespace
