#pragma once

#include <functional>

namespace zanvoro {

// Everything that reads the card database in the background on a connection of its own (a class
// tree being filled, a list's keys being read, a search) signs up here, so that the file can be
// replaced while none of them has it open (TDM::replaceDatabaseFile).
//
// A reader signs up by holding a Membership for as long as it may read. Members are stopped and
// resumed on the interface thread, where they are made and destroyed.
class DatabaseReaders {
public:
    class Membership {
    public:
        // stop: ends any reading under way and waits until it has ended; resume: starts again
        // what stop ended (on the file now in place), or does nothing.
        Membership(std::function<void()> stop, std::function<void()> resume);
        ~Membership();
        Membership(const Membership&) = delete;
        Membership& operator=(const Membership&) = delete;

    private:
        friend class DatabaseReaders;
        std::function<void()> m_stop;
        std::function<void()> m_resume;
        bool m_stopped = false;
    };

    // Stops every member and waits for each. Members that sign up afterwards are not stopped.
    static void stopAll();
    // Resumes the members that stopAll stopped and that are still there.
    static void resumeAll();
};

} // namespace zanvoro
