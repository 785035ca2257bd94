// SIGTERM and SIGINT end the program and its helpers at once.
#include "platform/vcl/Termination.h"

#include <fcntl.h>
#include <unistd.h>

#include <csignal>
#include <cstddef>

namespace vcl {

namespace {

// Only calls that are safe in a signal handler below.

// "/proc/self/task/<our id>/children": the processes that the main thread
// started and that still run.
void KillChildren() {
    char path[64] = "/proc/self/task/";
    size_t len = 16;
    char digits[16];
    size_t count = 0;
    for (long id = static_cast<long>(::getpid()); id > 0 && count < sizeof digits; id /= 10)
        digits[count++] = static_cast<char>('0' + id % 10);
    while (count > 0) path[len++] = digits[--count];
    for (const char* tail = "/children"; *tail != '\0'; ++tail) path[len++] = *tail;
    path[len] = '\0';

    const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return;
    char buf[512];
    long pid = 0;
    bool inNumber = false;
    ssize_t n = 0;
    while ((n = ::read(fd, buf, sizeof buf)) > 0) {
        for (ssize_t i = 0; i < n; ++i) {
            if (buf[i] >= '0' && buf[i] <= '9') {
                pid = pid * 10 + (buf[i] - '0');
                inNumber = true;
            } else if (inNumber) {
                ::kill(static_cast<pid_t>(pid), SIGKILL);
                pid = 0;
                inNumber = false;
            }
        }
    }
    if (inNumber) ::kill(static_cast<pid_t>(pid), SIGKILL);
    ::close(fd);
}

void EndNow(int signal) {
    KillChildren();
    // The handler was reset on entry: the signal now ends the program as it
    // would have without us, and whoever started it sees that.
    ::raise(signal);
}

}  // namespace

void EndOnTerminationSignals() {
    struct sigaction action {};
    action.sa_handler = EndNow;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESETHAND | SA_NODEFER;
    ::sigaction(SIGTERM, &action, nullptr);
    ::sigaction(SIGINT, &action, nullptr);
}

}  // namespace vcl
