// store_save_loop STORE: a game that saves its totals in a loop until it is killed. Each round
// sets three values to the round's number and adds 1 to a sum, saves them together, and then
// writes one byte on its standard output: the save is on the disk. The kill test runs it.

#include "engine/store/PrefsStore.h"

#include <unistd.h>
#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: store_save_loop STORE\n");
        return 2;
    }
    engine::PrefsStore store(argv[1]);
    for (int round = store.GetInt("ROUND") + 1;; ++round) {
        store.SetInt("ROUND", round);
        store.SetInt("TOTAL_STAR", round);
        store.SetInt("TOTAL_DIAMOND", round);
        store.AddInt("TOTAL_SCORE", 1);
        if (!store.Save()) return 3;
        char saved = 1;
        if (::write(STDOUT_FILENO, &saved, 1) != 1) return 4;
    }
}
