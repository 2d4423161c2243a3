// A machine out of memory, as the runner's tests make it: preloaded into
// zolt (LD_PRELOAD), this library makes every operator new of the runner
// fail from the moment the file that ZOLT_TEST_NO_MEMORY_FROM names exists,
// so that a stand-in program can take the memory away at the point of the
// run it stands for.  Every other process (the programs, the shell that
// plays them) allocates as usual.
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <new>

namespace {

// The trigger file when this process is the runner; nullptr otherwise.
const char* trigger() {
    static const char* const file =
        std::strcmp(program_invocation_short_name, "zolt") == 0 ? std::getenv("ZOLT_TEST_NO_MEMORY_FROM") : nullptr;
    return file;
}

bool out_of_memory() {
    const char* file = trigger();
    return file != nullptr && ::access(file, F_OK) == 0;
}

void* obtain(std::size_t size) { return out_of_memory() ? nullptr : std::malloc(size != 0 ? size : 1); }

}  // namespace

void* operator new(std::size_t size) {
    if (void* block = obtain(size)) return block;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return ::operator new(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return obtain(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return obtain(size); }
void operator delete(void* block) noexcept { std::free(block); }
void operator delete[](void* block) noexcept { std::free(block); }
void operator delete(void* block, std::size_t) noexcept { std::free(block); }
void operator delete[](void* block, std::size_t) noexcept { std::free(block); }
