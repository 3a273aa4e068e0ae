#pragma once
// A file-size limit for the length of one scope: a write past `bytes` fails part-way,
// as on a full disk, even for the superuser. The signal such a write raises is
// ignored meanwhile, so the write returns its error instead of ending the test.
// The limit and the signal's handler are put back however the scope ends.
#include <csignal>
#include <sys/resource.h>

class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        if (getrlimit(RLIMIT_FSIZE, &old_) != 0)
            return;
        rlimit small = old_;
        small.rlim_cur = bytes;
        set_ = setrlimit(RLIMIT_FSIZE, &small) == 0;
    }
    ~FileSizeLimit()
    {
        if (set_)
            setrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, previousHandler_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

    // Whether the limit holds; a test asserts it before writing.
    bool set() const { return set_; }

private:
    rlimit old_{};
    void (*previousHandler_)(int) = SIG_DFL;
    bool set_ = false;
};
