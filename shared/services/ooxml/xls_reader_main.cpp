// dorv_xls_reader PATH NAME 0|1 [SHEET]: reads one sheet of a legacy .xls file with FreeXL and
// writes the reply (see xls_parse.h) to its standard output. Started by the program for every
// .xls it reads, so that a file crafted to crash or exhaust FreeXL costs this process only.

#include "ooxml/xls_parse.h"

#include <cerrno>
#include <string>
#include <string_view>
#include <sys/resource.h>
#include <unistd.h>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define DORV_UNDER_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define DORV_UNDER_ASAN 1
#endif

namespace {

void limit(int resource, rlim_t value)
{
    const rlimit r{value, value};
    ::setrlimit(resource, &r);
}

bool writeAll(int fd, std::string_view data)
{
    while (!data.empty()) {
        const ssize_t done = ::write(fd, data.data(), data.size());
        if (done < 0 && errno == EINTR)
            continue;
        if (done <= 0)
            return false;
        data.remove_prefix(static_cast<std::size_t>(done));
    }
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 4 || argc > 5 || (std::string_view(argv[3]) == "1") != (argc == 5))
        return 2;
    ::close_range(3, ~0U, 0);             // nothing but the standard descriptors
    limit(RLIMIT_CPU, 60);                // seconds of processor time
    limit(RLIMIT_FSIZE, 0);               // writes no file
    limit(RLIMIT_NOFILE, 16);             // the workbook and little else
    limit(RLIMIT_CORE, 0);
#ifndef DORV_UNDER_ASAN
    limit(RLIMIT_AS, rlim_t(2) << 30);    // address space (the sanitizer's shadow needs more)
#endif
    const std::string sheet = argc == 5 ? argv[4] : std::string();
    const std::string reply = ooxml::xlsReply(argv[1], argv[2], argc == 5 ? &sheet : nullptr);
    // _exit: what FreeXL left allocated is the system's to reclaim (and no leak report under
    // the sanitizers turns a good reply into a failed helper)
    ::_exit(writeAll(1, reply) ? 0 : 1);
}
