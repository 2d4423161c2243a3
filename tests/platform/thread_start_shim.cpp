// A system that starts only so many threads, as the thread tests make it:
// preloaded into a program (LD_PRELOAD), this library lets pthread_create
// start the first ZOLT_TEST_THREAD_STARTS threads of the process and
// refuses every later one with EAGAIN, as a system short of memory for a
// stack, or of threads, does.  Without the setting it refuses nothing.
#include <dlfcn.h>
#include <pthread.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>

extern "C" int pthread_create(pthread_t* thread, const pthread_attr_t* attributes, void* (*start)(void*),
                              void* argument) {
    using Create = int (*)(pthread_t*, const pthread_attr_t*, void* (*)(void*), void*);
    static const Create system_create = reinterpret_cast<Create>(::dlsym(RTLD_NEXT, "pthread_create"));
    static const long granted = [] {
        const char* text = std::getenv("ZOLT_TEST_THREAD_STARTS");
        return text != nullptr ? std::strtol(text, nullptr, 10) : -1L;
    }();
    static std::atomic<long> started{0};
    if (system_create == nullptr || (granted >= 0 && started.fetch_add(1) >= granted)) return EAGAIN;
    return system_create(thread, attributes, start, argument);
}
