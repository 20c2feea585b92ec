// A process killed outright keeps every saved value and none of the unsaved ones.

#include "app/BuildPaths.h"
#include "engine/store/PrefsStore.h"
#include "tests/support/EngineTest.h"
#include "tests/support/StoreOnDisk.h"

#include <sys/wait.h>
#include <unistd.h>
#include <csignal>
#include <random>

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

// A game saving in a loop (store_save_loop), killed a few hundred times at random moments:
// after each kill the file is sound and holds the last save it acknowledged or the one under
// way, whole, and the next game goes on from there.
class SaveLoopKillTest : public testing_support::EngineTest {
protected:
    struct Child {
        pid_t pid = -1;
        int acknowledgements = -1;  // the read end of its standard output
    };

    Child StartSaving() {
        std::string store = StorePath().string();
        int ends[2];
        EXPECT_EQ(::pipe(ends), 0);
        Child child{::fork(), ends[0]};
        if (child.pid == 0) {
            ::dup2(ends[1], STDOUT_FILENO);
            ::close(ends[0]);
            ::close(ends[1]);
            ::execl(app::build::SaveLoopProgram(), app::build::SaveLoopProgram(), store.c_str(),
                    nullptr);
            ::_exit(127);
        }
        ::close(ends[1]);
        return child;
    }

    // Saves the child acknowledged: at least `wanted` before the kill, and what it wrote
    // before dying.
    static int KillAfter(const Child& child, int wanted, int spin) {
        int acknowledged = 0;
        char byte = 0;
        while (acknowledged < wanted && ::read(child.acknowledgements, &byte, 1) == 1)
            ++acknowledged;
        // A random moment inside the save that follows: counted work, not a clock.
        for (volatile int i = 0; i < spin;)
            i = i + 1;
        ::kill(child.pid, SIGKILL);
        int status = 0;
        ::waitpid(child.pid, &status, 0);
        EXPECT_TRUE(WIFSIGNALED(status)) << "the saving game ended by itself, status " << status;
        while (::read(child.acknowledgements, &byte, 1) == 1)
            ++acknowledged;
        ::close(child.acknowledgements);
        return acknowledged;
    }

    // A kill, unlike a power cut, leaves the system's cache of the file in place, so a folder
    // in memory tests the same and makes each save about 60 times cheaper than the disk.
    std::filesystem::path StorePath() {
        if (folder_.empty()) {
            bool inMemory = std::filesystem::is_directory("/dev/shm");
            folder_ = inMemory ? std::filesystem::path("/dev/shm") /
                                     ("skylark-kill-test-" + std::to_string(::getpid()))
                               : TempDir();
            std::filesystem::create_directories(folder_);
        }
        return folder_ / "prefs.db";
    }

    ~SaveLoopKillTest() override {
        if (!folder_.empty()) std::filesystem::remove_all(folder_);
    }

private:
    std::filesystem::path folder_;
};

TEST_F(SaveLoopKillTest, EveryKillLeavesTheLastSaveOrTheOneUnderWayWhole) {
    std::mt19937 random(30);
    std::uniform_int_distribution<int> saves(0, 3), spin(0, 60000);
    int round = 0;
    for (int kill = 0; kill < 300; ++kill) {
        int acknowledged = KillAfter(StartSaving(), saves(random), spin(random));
        PrefsStore store(StorePath());
        ASSERT_TRUE(log.Errors().empty()) << "kill " << kill << ": " << log.Errors()[0];
        int stored = store.GetInt("ROUND");
        ASSERT_GE(stored, round + acknowledged) << "kill " << kill << " lost a saved round";
        ASSERT_LE(stored, round + acknowledged + 1) << "kill " << kill;
        ASSERT_EQ(store.GetInt("TOTAL_STAR"), stored) << "kill " << kill << " split a save";
        ASSERT_EQ(store.GetInt("TOTAL_DIAMOND"), stored) << "kill " << kill;
        ASSERT_EQ(store.GetInt("TOTAL_SCORE"), stored) << "kill " << kill << " lost a sum";
        round = stored;
    }
    EXPECT_EQ(testing_support::IntegrityOf(StorePath()), "ok");
    for (const auto& entry : std::filesystem::directory_iterator(StorePath().parent_path()))
        EXPECT_EQ(entry.path().string().find("corrupt"), std::string::npos) << entry.path();
}

}  // namespace
