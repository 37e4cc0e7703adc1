#pragma once

#include <gtest/gtest.h>

#include <pwd.h>
#include <unistd.h>

// Root passes every permission check: while this lives, the program acts as "nobody".
struct WithoutRootRights {
    WithoutRootRights() {
        if (::geteuid() != 0)
            return;
        const passwd* nobody = ::getpwnam("nobody");
        dropped = nobody && ::seteuid(nobody->pw_uid) == 0;
    }
    ~WithoutRootRights() {
        if (dropped) {
            EXPECT_EQ(::seteuid(0), 0);
        }
    }
    bool dropped = false;
};
