#pragma once
// File access as an ordinary user for the rest of the scope, also when the tests run as root
// (root reads and writes files whatever their modes): the thread's file-system ids become
// nobody's, which drops root's override of file permissions until they are set back.
#include <sys/fsuid.h>
#include <unistd.h>

namespace testing_support {

class AsOrdinaryUser {
public:
    static constexpr unsigned kNobody = 65534;

    AsOrdinaryUser() {
        if (::geteuid() != 0) return;
        m_Switched = true;
        ::setfsgid(kNobody);
        ::setfsuid(kNobody);
    }
    ~AsOrdinaryUser() {
        if (!m_Switched) return;
        ::setfsuid(0);
        ::setfsgid(0);
    }
    AsOrdinaryUser(const AsOrdinaryUser&) = delete;
    AsOrdinaryUser& operator=(const AsOrdinaryUser&) = delete;

private:
    bool m_Switched = false;
};

} // namespace testing_support
