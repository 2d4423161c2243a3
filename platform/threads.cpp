// Worker threads: the thread count from the environment, and a team of
// threads for one parallel part.
#include "platform/threads.h"

#include <algorithm>
#include <atomic>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <new>
#include <stdexcept>
#include <thread>
#include <vector>

#include <pthread.h>
#include <sys/mman.h>
#include <unistd.h>

#if defined(__linux__)
#include <sched.h>
#endif

#include "platform/host.h"

namespace platform {

namespace {

constexpr int kMostThreads = 256;

std::function<bool(int)> g_start_fault;

// A member's stack: its work needs a few kilobytes, and the system's default
// (8 MB) would take address space that a run under a limit needs for its
// tables.  The stack is the team's own, with a guard page below it, and is
// given back when the member has been joined: the system would keep a
// finished thread's stack for threads to come, and the run's later tables
// could not have its room.
constexpr std::size_t kMemberStack = std::size_t{2} << 20;

struct Member {
    pthread_t thread{};
    void* stack = nullptr;  // kMemberStack bytes and the guard page below them
};

std::size_t guard_bytes() {
    static const std::size_t page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
    return page;
}

void* run_member(void* work) {
    (*static_cast<std::function<void()>*>(work))();
    return nullptr;
}

// Starts `work` on a thread of its own, on a stack of the team's; false when
// the system refuses the stack or the thread.
bool start_member(Member& member, std::function<void()>& work) {
    const std::size_t guard = guard_bytes();
    void* block = ::mmap(nullptr, guard + kMemberStack, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_STACK,
                         -1, 0);
    if (block == MAP_FAILED) return false;
    pthread_attr_t attributes;
    bool started = ::mprotect(block, guard, PROT_NONE) == 0 && pthread_attr_init(&attributes) == 0;
    if (started) {
        started = pthread_attr_setstack(&attributes, static_cast<char*>(block) + guard, kMemberStack) == 0 &&
                  pthread_create(&member.thread, &attributes, run_member, &work) == 0;
        pthread_attr_destroy(&attributes);
    }
    if (!started) {
        ::munmap(block, guard + kMemberStack);
        return false;
    }
    member.stack = block;
    return true;
}

// Waits for a started member and gives its stack back.
void join_member(const Member& member) {
    pthread_join(member.thread, nullptr);
    ::munmap(member.stack, guard_bytes() + kMemberStack);
}

int processors_available() {
#if defined(__linux__)
    cpu_set_t set;
    if (sched_getaffinity(0, sizeof(set), &set) == 0) {
        const int count = CPU_COUNT(&set);
        if (count > 0) return count;
    }
#endif
    const unsigned count = std::thread::hardware_concurrency();
    return count > 0 ? static_cast<int>(count) : 1;
}

}  // namespace

int worker_threads() {
    if (const char* text = std::getenv("ZOLT_THREADS")) {
        int value = 0;
        const char* end = text + std::strlen(text);
        const auto [last, fault] = std::from_chars(text, end, value);
        if (fault == std::errc() && last == end && value >= 1) return value < kMostThreads ? value : kMostThreads;
    }
    const int count = processors_available();
    return count < kMostThreads ? count : kMostThreads;
}

void run_on_threads(int count, const std::function<void(int thread, int team)>& body) {
    if (count <= 1) {
        body(0, 1);
        return;
    }
    // The members wait at a gate until the team's size is known, so that a
    // thread the system will not start (no memory for its stack, no thread
    // left) leaves a smaller team rather than one short: the parts split
    // their work by the team's size, and the results do not depend on it.
    std::atomic<int> team{0};
    std::exception_ptr fault;
    std::atomic_flag faulted = ATOMIC_FLAG_INIT;
    const auto member = [&](int thread, int size) {
        try {
            body(thread, size);
        } catch (...) {
            if (!faulted.test_and_set()) fault = std::current_exception();
        }
    };
    // Room for every member first: a member's work stays where its thread
    // was given it.
    std::vector<std::function<void()>> work;
    std::vector<Member> started;
    work.reserve(static_cast<std::size_t>(count - 1));
    started.reserve(static_cast<std::size_t>(count - 1));
    for (int t = 1; t < count; ++t) {
        Member thread;
        try {
            work.emplace_back([&team, &member, t] {
                team.wait(0);
                member(t, team.load());
            });
        } catch (const std::bad_alloc&) {
            break;
        }
        if ((g_start_fault && g_start_fault(t)) || !start_member(thread, work.back())) break;
        started.push_back(thread);
    }
    const int size = static_cast<int>(started.size()) + 1;
    team.store(size);
    team.notify_all();
    member(0, size);
    for (const Member& thread : started) join_member(thread);
    if (!fault) return;
    // A member that ran short of memory: the run learns a team was at work.
    try {
        std::rethrow_exception(fault);
    } catch (const std::bad_alloc&) {
        throw NotEnoughMemory{{}, size};
    } catch (const std::length_error&) {
        throw NotEnoughMemory{{}, size};
    }
}

void set_thread_start_fault(std::function<bool(int member)> refuse) { g_start_fault = std::move(refuse); }

void clear_bytes(void* block, std::size_t bytes) {
    constexpr std::size_t kStretch = std::size_t{8} << 20;  // bytes a thread clears at least
    const int threads = bytes >= 2 * kStretch ? worker_threads() : 1;
    const int team = static_cast<int>(std::min<std::size_t>(static_cast<std::size_t>(threads), bytes / kStretch));
    auto* const bytes_at = static_cast<unsigned char*>(block);
    if (team <= 1) {
        if (bytes > 0) std::memset(bytes_at, 0, bytes);
        return;
    }
    run_on_threads(team, [&](int thread, int size) {
        const std::size_t from = bytes / static_cast<std::size_t>(size) * static_cast<std::size_t>(thread);
        const std::size_t to = thread + 1 == size ? bytes : from + bytes / static_cast<std::size_t>(size);
        std::memset(bytes_at + from, 0, to - from);
    });
}

void TeamBarrier::arrive_and_wait(int team) {
    const unsigned generation = generation_.load(std::memory_order_acquire);
    if (arrived_.fetch_add(1, std::memory_order_acq_rel) + 1 == team) {
        arrived_.store(0, std::memory_order_relaxed);
        generation_.fetch_add(1, std::memory_order_release);
        generation_.notify_all();
        return;
    }
    for (int spin = 0; spin < 4000; ++spin) {
        if (generation_.load(std::memory_order_acquire) != generation) return;
#if defined(__x86_64__) || defined(__i386__)
        __builtin_ia32_pause();
#endif
    }
    while (generation_.load(std::memory_order_acquire) == generation) generation_.wait(generation, std::memory_order_acquire);
}

}  // namespace platform
