#pragma once

#include <csignal>
#include <sys/resource.h>

// Within its scope, no regular file grows beyond `bytes`: a longer write stops there and fails,
// as on a disk that fills up. The kernel's file-size limit, which needs no rights to set.
class WriteLimit final {
  public:
    explicit WriteLimit(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &before_);
        signalBefore_ = std::signal(SIGXFSZ, SIG_IGN); // the write fails instead of ending us
        const rlimit limit{bytes, before_.rlim_max};
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~WriteLimit() {
        ::setrlimit(RLIMIT_FSIZE, &before_);
        std::signal(SIGXFSZ, signalBefore_);
    }
    WriteLimit(const WriteLimit&) = delete;
    WriteLimit& operator=(const WriteLimit&) = delete;

  private:
    rlimit before_{};
    void (*signalBefore_)(int) = SIG_DFL;
};
