#pragma once

// Marks where data passes from one thread to another through the toolkit, for the thread sanitizer.
//
// The sanitizer sees the locks of the C++ library and of POSIX threads, but not the toolkit's own
// (its mutexes, semaphores and wait conditions), since the toolkit is not built with it. So where
// the program hands data over through the toolkit (a task given to a QThreadPool, a queued call,
// the end of a thread seen by QThread::wait or a deleteLater after QThread::finished), the
// sanitizer cannot know that the sending side was done before the receiving side began, and it
// reports a race. The sending thread calls handOver(tag) just before the hand-over and the
// receiving thread takeOver(tag) just after it, with the same tag (the address of the object that
// owns the hand-over; it is only compared, never read). Everything the sender did before handOver
// is then, for the sanitizer, done before what the receiver does after takeOver, as the toolkit's
// locks make it in fact.
//
// A queued call or a queued signal is posted through queue(tag, post): the copies of its arguments
// that the posting makes are only read by the receiver after the toolkit's hand-over, but the
// sanitizer would see them written after handOver; so it looks away while post runs. Whatever post
// needs is read into locals before, so that no read of shared data is hidden.
//
// Without the sanitizer handOver and takeOver are empty and queue only runs post.

#if defined(__SANITIZE_THREAD__)
#define ZANVORO_THREAD_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define ZANVORO_THREAD_SANITIZER 1
#endif
#endif

#include <QThread>
#include <utility>

#ifdef ZANVORO_THREAD_SANITIZER
extern "C" void __tsan_acquire(void* addr);
extern "C" void __tsan_release(void* addr);
extern "C" void __tsan_ignore_thread_begin();
extern "C" void __tsan_ignore_thread_end();
#endif

namespace zanvoro::ThreadHandOver {

inline void handOver([[maybe_unused]] const void* tag) noexcept {
#ifdef ZANVORO_THREAD_SANITIZER
    __tsan_release(const_cast<void*>(tag));
#endif
}

inline void takeOver([[maybe_unused]] const void* tag) noexcept {
#ifdef ZANVORO_THREAD_SANITIZER
    __tsan_acquire(const_cast<void*>(tag));
#endif
}

template <typename Post> void queue(const void* tag, Post&& post) {
    handOver(tag);
#ifdef ZANVORO_THREAD_SANITIZER
    struct LookingAway {
        LookingAway() { __tsan_ignore_thread_begin(); }
        ~LookingAway() { __tsan_ignore_thread_end(); }
        LookingAway(const LookingAway&) = delete;
        LookingAway& operator=(const LookingAway&) = delete;
    } lookingAway;
#endif
    std::forward<Post>(post)();
}

// Deletes a thread object once its thread has finished, in the event loop of the thread the object
// lives in. The finishing thread marks the hand-over before it asks for the deletion (deleteLater
// may be called from any thread); the object's destructor calls takeOver(this). The slot reads
// what it captured into a local before the mark: the deletion frees the slot with the connection,
// so a read of the capture after the mark would race with that free.
inline void deleteWhenFinished(QThread* thread) {
    QObject::connect(
        thread, &QThread::finished, thread,
        [thread] {
            QThread* const ending = thread;
            handOver(ending);
            ending->deleteLater();
        },
        Qt::DirectConnection);
}

} // namespace zanvoro::ThreadHandOver
