#include "ThreadHandOver.h"

#ifdef ZANVORO_THREAD_SANITIZER
#include <cstdarg>
#include <dlfcn.h>
#include <sched.h>

// The toolkit starts a process (the Access reader's helper) with a clone that shares this
// process's memory until the child runs the program. The thread sanitizer takes every clone for a
// fork and sets itself up for the child, which here is done in this process's own memory: from then
// on it looks away from the thread that started the process and stops any new thread. Such a clone
// goes straight to the C library; any other goes through the sanitizer as before.
extern "C" int clone(int (*fn)(void*), void* stack, int flags, void* arg, ...) {
    va_list more;
    va_start(more, arg);
    pid_t* parentTid = va_arg(more, pid_t*);
    void* tls = va_arg(more, void*);
    pid_t* childTid = va_arg(more, pid_t*);
    va_end(more);
    using Clone = int (*)(int (*)(void*), void*, int, void*, ...);
    static const auto inLibc =
        reinterpret_cast<Clone>(dlsym(dlopen("libc.so.6", RTLD_LAZY | RTLD_NOLOAD), "clone"));
    static const auto throughSanitizer = reinterpret_cast<Clone>(dlsym(RTLD_NEXT, "clone"));
    return ((flags & CLONE_VM) != 0 ? inLibc : throughSanitizer)(fn, stack, flags, arg, parentTid, tls,
                                                                 childTid);
}
#endif
