#include "platform/threads.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/host.h"

namespace {

// Sets ZOLT_THREADS for one test and puts back what was there.
class ThreadsVariable {
public:
    explicit ThreadsVariable(const char* value) {
        if (const char* old = std::getenv("ZOLT_THREADS")) saved_ = old;
        if (value) setenv("ZOLT_THREADS", value, 1);
        else unsetenv("ZOLT_THREADS");
    }
    ~ThreadsVariable() {
        if (saved_) setenv("ZOLT_THREADS", saved_->c_str(), 1);
        else unsetenv("ZOLT_THREADS");
    }

private:
    std::optional<std::string> saved_;
};

// ZOLT_THREADS names the team when it is a whole number of at least 1;
// anything else leaves every processor to the parallel parts.
TEST(WorkerThreads, TakenFromTheEnvironment) {
    int all = 0;
    {
        ThreadsVariable unset(nullptr);
        all = platform::worker_threads();
    }
    EXPECT_GE(all, 1);
    struct Case { const char* value; int expected; };
    const Case cases[] = {{"1", 1}, {"3", 3}, {"16", 16}, {"0", all}, {"-2", all}, {"abc", all},
                          {"4x", all}, {"", all}, {" 2", all}, {"99999999999", all}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("ZOLT_THREADS=\"") + c.value + "\"");
        ThreadsVariable set(c.value);
        EXPECT_EQ(platform::worker_threads(), c.expected);
    }
}

// Every member of the team runs once, and all meet at the barrier before any
// goes on: after each meeting every thread sees all increments of the round.
TEST(WorkerThreads, TeamRunsEveryMemberAndMeets) {
    for (int count : {1, 2, 3, 8}) {
        std::vector<int> ran(static_cast<std::size_t>(count), 0);
        std::atomic<int> counter{0};
        std::atomic<int> wrong{0};
        platform::TeamBarrier meet;
        int team_seen = 0;
        platform::run_on_threads(count, [&](int thread, int team) {
            ran[static_cast<std::size_t>(thread)] += 1;
            if (thread == 0) team_seen = team;
            for (int round = 1; round <= 50; ++round) {
                counter.fetch_add(1);
                meet.arrive_and_wait(team);
                if (counter.load() != round * team) wrong.fetch_add(1);
                meet.arrive_and_wait(team);
            }
        });
        EXPECT_EQ(team_seen, count);
        EXPECT_EQ(ran, std::vector<int>(static_cast<std::size_t>(count), 1));
        EXPECT_EQ(wrong.load(), 0);
    }
}

// A block is cleared to its last byte and not beyond, whatever the team:
// sizes below a team's worth, sizes that do not divide among the threads,
// and one thread.
TEST(WorkerThreads, ClearBytesClearsTheBlockAndNoMore) {
    constexpr std::size_t kMiB = std::size_t{1} << 20;
    for (const char* threads : {"1", "3", "8"}) {
        ThreadsVariable set(threads);
        for (const std::size_t bytes : {std::size_t{0}, std::size_t{1}, 16 * kMiB - 1, 16 * kMiB, 41 * kMiB + 7}) {
            SCOPED_TRACE(std::string(threads) + " threads, " + std::to_string(bytes) + " bytes");
            std::vector<unsigned char> block(bytes + 64, 0xA5);
            platform::clear_bytes(block.data(), bytes);
            std::size_t first_set = 0;
            while (first_set < block.size() && block[first_set] == 0) ++first_set;
            EXPECT_EQ(first_set, bytes);
            std::size_t kept = 0;
            for (std::size_t k = bytes; k < block.size(); ++k) kept += block[k] == 0xA5;
            EXPECT_EQ(kept, 64u);
        }
    }
}

}  // namespace

namespace {

// A member the system will not start ends the part before any member has
// begun: the started ones go home, none runs the body, and the run learns
// which thread of how many could not be had.
TEST(WorkerThreads, ARefusedStartLeavesASmallerTeam) {
    for (const int refused : {1, 2, 7}) {
        SCOPED_TRACE("member " + std::to_string(refused) + " refused");
        platform::set_thread_start_fault([refused](int member) { return member == refused; });
        std::vector<std::atomic<int>> calls(8);
        std::atomic<int> sizes_seen{0};
        platform::run_on_threads(8, [&](int thread, int team) {
            calls[static_cast<std::size_t>(thread)].fetch_add(1);
            if (team == refused) sizes_seen.fetch_add(1);
        });
        platform::set_thread_start_fault(nullptr);
        // The members started before the refused one, and the calling thread,
        // each once with the team's size; no other.
        for (int thread = 0; thread < 8; ++thread)
            EXPECT_EQ(calls[static_cast<std::size_t>(thread)].load(), thread < refused ? 1 : 0) << "member " << thread;
        EXPECT_EQ(sizes_seen.load(), refused);
    }
    // Nothing refused: the whole team runs again.
    std::atomic<int> ran{0};
    platform::run_on_threads(8, [&](int, int team) { ran.fetch_add(team == 8 ? 1 : 0); });
    EXPECT_EQ(ran.load(), 8);
}

// A member that runs short ends its own share only; the others finish, and
// the fault reaches the calling thread after all have returned, with the
// team's size.  The stage around the team names itself in the fault.
TEST(WorkerThreads, AMemberFaultReachesTheCallerAfterTheTeam) {
    for (const int failing : {0, 3}) {
        SCOPED_TRACE("member " + std::to_string(failing) + " fails");
        std::atomic<int> finished{0};
        platform::NotEnoughMemory caught{"NONE"};
        try {
            platform::memory_stage("THE TEST TEAM", [&] {
                platform::run_on_threads(4, [&](int thread, int) {
                    if (thread == failing) throw std::bad_alloc();
                    finished.fetch_add(1);
                });
            });
        } catch (const platform::NotEnoughMemory& fault) {
            caught = fault;
        }
        EXPECT_EQ(caught.stage, "THE TEST TEAM");
                EXPECT_EQ(caught.team, 4);
        EXPECT_EQ(finished.load(), 3);
    }
}

// The lines the memory stop shows: the stage, or the run, and for a thread
// the team's size and how to run on one; each fits the 60 columns of MESSAGE.INP.
TEST(WorkerThreads, MemoryLinesSayWhatCouldNotBeHad) {
    struct Case {
        platform::NotEnoughMemory fault;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {{}, {" NOT ENOUGH MEMORY FOR THE RUN"}},
        {{"THE NODE RENUMBERING"}, {" NOT ENOUGH MEMORY FOR THE NODE RENUMBERING"}},
        {{"THE NODE RENUMBERING", 6},
         {" NOT ENOUGH MEMORY FOR THE NODE RENUMBERING", " WITH 6 THREADS AT WORK",
          " (ZOLT_THREADS=1 RUNS THE PROGRAM ON ONE THREAD)"}},
    };
    for (const Case& c : cases) {
        const std::vector<std::string> lines = platform::memory_lines(c.fault);
        EXPECT_EQ(lines, c.lines);
        for (const std::string& line : lines) EXPECT_LE(line.size(), 60u) << line;
    }
}

}  // namespace
