// Worker threads for the parts of a run that use every core: the band
// factorisation and the renumbering's start search.  Both split their work
// so that every value is computed the same way whichever thread computes it,
// so results never depend on the thread count.
#pragma once

#include <atomic>
#include <cstddef>
#include <functional>

namespace platform {

// The number of threads a parallel part may use: the whole number in the
// environment variable ZOLT_THREADS when it is 1 or more, otherwise every
// processor this process may run on.  ZOLT_THREADS=1 keeps a run on the
// calling thread alone.
int worker_threads();

// Runs body(0, team), ..., body(team - 1, team) at the same time,
// body(0, team) on the calling thread, and returns when all have returned.
// The team has `count` threads, or fewer when the system will not start more
// (no memory for a stack, no thread left; at least the calling thread): the
// members start only when the team's size is known, and the parts split
// their work by it, so the results are the same.  count <= 1 calls
// body(0, 1) alone.  A member's thread has a stack of 2 MB, which is given
// back to the system when the team has ended.
//
// A member that meets a fault ends its own share; the others finish theirs,
// and the first fault is thrown again on the calling thread once all have
// returned (memory a member could not have as NotEnoughMemory of host.h,
// naming the team's size).  Members that wait for one another must
// therefore not allocate while the team runs: the one waited for would
// never come.
void run_on_threads(int count, const std::function<void(int thread, int team)>& body);

// Tests: makes the start of chosen members fail as the system refuses a
// thread: `refuse` receives a member's number (1 to count - 1) before it is
// started and returns true to refuse it.  An empty function (the default)
// refuses nothing.
void set_thread_start_fault(std::function<bool(int member)> refuse);

// Sets bytes [0, bytes) of `block` to zero.  A large block is cleared by
// the worker threads, a stretch each: the first write to fresh memory is
// where the system supplies its pages, and it supplies them to several
// threads at once far faster than to one.
void clear_bytes(void* block, std::size_t bytes);

// A meeting point for a team of threads: each waits in arrive_and_wait until
// all `team` have arrived; then the team goes on, and the barrier serves the
// next meeting.  Everything a thread wrote before arriving is visible to all
// after.  Waiting spins briefly, then sleeps.
class TeamBarrier {
public:
    void arrive_and_wait(int team);

private:
    std::atomic<int> arrived_{0};
    std::atomic<unsigned> generation_{0};
};

}  // namespace platform
