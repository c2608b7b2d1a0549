// Legacy .xls workbooks: FreeXL trusts the lengths it finds in the file (fuzzing found
// out-of-bounds reads in its string conversion), so it never runs in the program. Each file
// is read by the helper program dorv_xls_reader, started with posix_spawn (no copy of the
// program's memory, threads or locks), with no descriptor but its standard ones, an empty
// environment and its own resource limits; its reply is bounded in size and time. A file
// that makes FreeXL crash, hang or run away costs that helper only, and the user gets
// "Файл повреждён".

#include "ooxml/cell_value.h"
#include "ooxml/error.h"
#include "ooxml/sheet_reader.h"
#include "ooxml/xls_parse.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <limits.h>
#include <mutex>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace ooxml {

namespace {

// Both setXlsReaderLimits and xlsReaderLimits take this mutex, so a read never sees limits that
// are half assigned.
std::mutex& limitsMutex()
{
    static std::mutex mutex;
    return mutex;
}

// An empty program here means the default is looked up again on each read.
XlsReaderLimits& configured()
{
    static XlsReaderLimits limits;
    return limits;
}

// "/opt/p/bin/prog" gives "/opt/p/bin"; a name without a slash gives "."; a file directly under
// "/" gives an empty string.
std::string folderOf(const std::string& file)
{
    const auto slash = file.rfind('/');
    return slash == std::string::npos ? std::string(".") : file.substr(0, slash);
}

bool executable(const std::string& file) { return ::access(file.c_str(), X_OK) == 0; }

// Candidates in order: the folder of the running executable, then one and two folders above the
// library holding this code. The first executable candidate wins.
std::string defaultProgram()
{
    const std::string helper = "/dorv_xls_reader";
    std::vector<std::string> candidates;
    char self[PATH_MAX];
    // readlink does not terminate the text, so the string is built from the length it returns.
    const ssize_t length = ::readlink("/proc/self/exe", self, sizeof self - 1);
    if (length > 0)
        candidates.push_back(folderOf(std::string(self, static_cast<std::size_t>(length))) + helper);
    Dl_info library{};
    if (::dladdr(reinterpret_cast<void*>(&setXlsReaderLimits), &library) && library.dli_fname) {
        std::string folder = folderOf(library.dli_fname);
        // For "/opt/p/lib/api.so" the folder "/opt/p/lib" yields "/opt/p/dorv_xls_reader" and then
        // "/opt/dorv_xls_reader"; the size check stops the climb at "/" or an empty folder.
        for (int up = 0; up < 2 && folder.size() > 1; ++up) {  // lib/ and lib/admin/
            folder = folderOf(folder);
            candidates.push_back(folder + helper);
        }
    }
    for (const auto& candidate : candidates)
        if (executable(candidate))
            return candidate;
    // When no candidate is executable, the first is still returned, so posix_spawn fails with an
    // error naming that path; with no candidate, the bare name is taken relative to the current
    // folder, since posix_spawn does not search PATH.
    return candidates.empty() ? helper.substr(1) : candidates.front();
}

// Copies one value off the front of in and advances past it; memcpy copes with any alignment. On
// too few bytes, in is left untouched.
template <typename T>
bool take(std::string_view& in, T& value)
{
    if (in.size() < sizeof value)
        return false;
    std::memcpy(&value, in.data(), sizeof value);
    in.remove_prefix(sizeof value);
    return true;
}


// Reverses encodeGrid on the reply after its 'G'; a short field, a bad type or a leftover byte
// rejects the whole reply.
bool decodeGrid(std::string_view in, SheetGrid& grid)
{
    std::int32_t firstRow, firstColumn, rows, columns;
    // Sizes are checked before the resize: negative counts are refused, and rows × columns is
    // compared with kMaxGridCells by division, so the product cannot overflow; with 0 columns the
    // division is skipped and there are no cells.
    if (!take(in, firstRow) || !take(in, firstColumn) || !take(in, rows) || !take(in, columns) || rows < 0
        || columns < 0 || (columns > 0 && static_cast<std::size_t>(rows) > kMaxGridCells / static_cast<std::size_t>(columns)))
        return false;
    grid.firstRow = firstRow;
    grid.firstColumn = firstColumn;
    grid.rowCount = rows;
    grid.columnCount = columns;
    grid.cells.resize(static_cast<std::size_t>(rows) * static_cast<std::size_t>(columns));
    for (auto& cell : grid.cells) {
        std::uint8_t type;
        std::uint32_t length;
        // The text length is checked against the bytes left before it is copied; type codes above
        // CellType::Bool's are refused.
        if (!take(in, type) || !take(in, cell.number) || !take(in, length) || in.size() < length
            || type > static_cast<std::uint8_t>(CellType::Bool))
            return false;
        cell.type = static_cast<CellType>(type);
        cell.text.assign(in.substr(0, length));
        in.remove_prefix(length);
    }
    return in.empty();
}

// What the helper may inherit from the environment: the sanitizers' settings, nothing else.
std::vector<std::string> helperEnvironment()
{
    // Only these three variables reach the helper, and each only when it is set here.
    std::vector<std::string> out;
    for (const char* name : {"ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS"})
        if (const char* value = std::getenv(name))
            out.push_back(std::string(name) + "=" + value);
    return out;
}

}  // namespace

void setXlsReaderLimits(XlsReaderLimits limits)
{
    std::lock_guard lock(limitsMutex());
    configured() = std::move(limits);
}

XlsReaderLimits xlsReaderLimits()
{
    std::lock_guard lock(limitsMutex());
    XlsReaderLimits limits = configured();
    // The default is resolved on each call and not stored, so configured().program stays empty.
    if (limits.program.empty())
        limits.program = defaultProgram();
    return limits;
}

// Runs the helper on path and turns its reply into a grid. Errors the helper reports keep their
// message; a crash, a timeout, a non-zero exit or an unreadable reply all become the damaged-file
// message.
SheetGrid readXlsFile(const std::string& path, const std::string& name, const std::string* sheetName)
{
    const std::string damaged = "Файл повреждён: " + name;
    const XlsReaderLimits limits = xlsReaderLimits();
    const auto cannotRead = [&](int error) {
        return Error("Не удалось прочитать файл " + name + ": " + std::strerror(error));
    };

    int channel[2];
    // O_CLOEXEC keeps both pipe ends out of other processes; the dup2 below gives the helper a
    // copy of the write end, without that flag, as its standard output.
    if (::pipe2(channel, O_CLOEXEC) != 0)
        throw cannotRead(errno);

    // standard input and error: /dev/null; standard output: the reply; nothing else open
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, channel[1], 1);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    // Every descriptor from 3 up is closed in the helper, including both original pipe ends.
    posix_spawn_file_actions_addclosefrom_np(&actions, 3);
    // signals as a fresh process has them, whatever the program blocks or ignores
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t none, all;
    sigemptyset(&none);
    sigfillset(&all);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setsigdefault(&attributes, &all);
    // Without these flags, the empty mask and the default dispositions set above would not be
    // applied.
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

    // The arguments follow the helper's command line: program, path, name, then "1" and the sheet
    // name, or "0".
    std::vector<std::string> arguments = {limits.program, path, name, sheetName ? "1" : "0"};
    if (sheetName)
        arguments.push_back(*sheetName);
    std::vector<char*> argv;
    for (auto& a : arguments)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> environment = helperEnvironment();
    std::vector<char*> envp;
    for (auto& e : environment)
        envp.push_back(e.data());
    envp.push_back(nullptr);

    pid_t child = 0;
    const int spawned = ::posix_spawn(&child, limits.program.c_str(), &actions, &attributes, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    ::close(channel[1]);
    if (spawned != 0) {
        ::close(channel[0]);
        throw Error("Не удалось запустить программу чтения файлов .xls " + limits.program + ": " + std::strerror(spawned));
    }

    // Reading stops at end of file, which comes once the helper's standard output closes; it can
    // come only because the program closed its own write end right after the spawn.
    std::string answer;
    bool timedOut = false, tooLong = false;
    // There is one deadline for the whole read: the time left is recomputed on each pass, so many
    // small reads cannot stretch it.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(limits.timeoutSeconds);
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            timedOut = true;
            break;
        }
        pollfd waiting{channel[0], POLLIN, 0};
        const int ready = ::poll(&waiting, 1, static_cast<int>(left.count()));
        if (ready < 0 && errno == EINTR)
            continue;
        // A ready count of 0 means the deadline passed inside poll; a poll error other than EINTR
        // ends the read without marking a timeout.
        if (ready <= 0) {
            timedOut = ready == 0;
            break;
        }
        char buffer[65536];
        const ssize_t got = ::read(channel[0], buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        // The size is checked before appending, so answer never exceeds maxReplyBytes; with 512
        // MiB, a read that would reach 512 MiB + 1 byte stops here.
        if (answer.size() + static_cast<std::size_t>(got) > limits.maxReplyBytes) {
            tooLong = true;
            break;
        }
        answer.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(channel[0]);
    // Only on a timeout or an oversized reply is the helper killed; after end of file it is left
    // to exit.
    if (timedOut || tooLong)
        ::kill(child, SIGKILL);
    int status = 0;
    // The helper is waited for in every case, so it is not left as a zombie and its exit status
    // can be checked.
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    // The size error comes first, because the helper was killed and its status says nothing of the
    // file.
    if (tooLong)
        throw Error("Лист слишком велик для загрузки: " + name);
    if (timedOut || !WIFEXITED(status) || WEXITSTATUS(status) != 0 || answer.empty())
        throw Error(damaged);
    // An 'E' reply comes from a helper that exited normally with status 0; its message is passed
    // on as it is.
    if (answer[0] == 'E')
        throw Error(answer.substr(1));
    SheetGrid grid;
    if (answer[0] != 'G' || !decodeGrid(std::string_view(answer).substr(1), grid))
        throw Error(damaged);
    return grid;
}

// Writes the bytes to a temporary file and reads its first sheet as from any .xls; the file is
// removed whether the read succeeds or throws.
SheetGrid readXlsMemory(std::string_view bytes, const std::string& name)
{
    // FreeXL reads files only.
    char path[] = "/tmp/ooxml-xls-XXXXXX";
    // mkstemp replaces the XXXXXX inside path, which then names the created file for the helper
    // and for unlink.
    const int fd = ::mkstemp(path);
    if (fd < 0)
        throw Error("Не удалось создать временный файл");
    bool written = true;
    // write may accept fewer bytes than asked, so the loop resumes from done until everything is
    // written.
    for (std::size_t done = 0; done < bytes.size();) {
        const ssize_t got = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (got <= 0) {
            written = false;
            break;
        }
        done += static_cast<std::size_t>(got);
    }
    ::close(fd);
    try {
        if (!written)
            throw Error("Не удалось записать временный файл");
        // The descriptor was closed before the helper starts, so the helper reads a complete file.
        SheetGrid grid = readXlsFile(path, name, nullptr);
        ::unlink(path);
        return grid;
    } catch (...) {
        ::unlink(path);
        throw;
    }
}

}  // namespace ooxml
