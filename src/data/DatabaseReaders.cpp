#include "DatabaseReaders.h"

#include <algorithm>
#include <vector>

namespace zanvoro {
namespace {

std::vector<DatabaseReaders::Membership*>& members() {
    static std::vector<DatabaseReaders::Membership*> all;
    return all;
}

bool isMember(const DatabaseReaders::Membership* member) {
    return std::find(members().begin(), members().end(), member) != members().end();
}

} // namespace

DatabaseReaders::Membership::Membership(std::function<void()> stop, std::function<void()> resume)
    : m_stop(std::move(stop))
    , m_resume(std::move(resume)) {
    members().push_back(this);
}

DatabaseReaders::Membership::~Membership() {
    std::erase(members(), this);
}

void DatabaseReaders::stopAll() {
    // A member's stop may end another member (a search's owner going with it): each is looked up
    // again before it is called.
    const std::vector<Membership*> now = members();
    for (Membership* member : now)
        if (isMember(member) && !member->m_stopped) {
            member->m_stopped = true;
            member->m_stop();
        }
}

void DatabaseReaders::resumeAll() {
    const std::vector<Membership*> now = members();
    for (Membership* member : now)
        if (isMember(member) && member->m_stopped) {
            member->m_stopped = false;
            member->m_resume();
        }
}

} // namespace zanvoro
