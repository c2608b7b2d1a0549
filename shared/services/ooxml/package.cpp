/*
 * Wraps a libzip archive as a package of named parts. Opening it, from a file or from an in-memory
 * buffer, indexes each entry name once, in archive order, into Impl::original and Impl::order.
 * read looks in the changed map first and falls back to the opened archive, while write,
 * writePieces and remove only edit the maps, so the archive opened read-only stays as it is. save
 * walks order and builds a new archive: it copies untouched entries still compressed and streams
 * changed parts through a PieceSource that reads strings and temp files in sequence. The opened
 * archive must stay open until zip_close in save has finished, because that is when zip_source_zip
 * reads from it.
 */
#include "ooxml/package.h"

#include "ooxml/error.h"
#include "ooxml/temp_file.h"

#include <filesystem>
#include <zip.h>

#include <algorithm>
#include <cstring>
#include <ctime>
#include <fstream>
#include <map>

namespace ooxml {

namespace {

// Turns a libzip error code, as filled in by zip_open, into its message text. The text is copied
// into a std::string before the zip_error_t is finalised.
std::string zipMessage(int code)
{
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    std::string text = zip_error_strerror(&error);
    zip_error_fini(&error);
    return text;
}

// Replacement content of a part.
struct NewContent {
    // Concatenated in order to form the part's content.
    std::vector<PartPiece> pieces;
    // Level that save passes to zip_set_file_compression; 0 means stored.
    int level = 6;
};

// Feeds a part made of pieces to libzip while it compresses (no copy of the whole part).
class PieceSource {
public:
    // Sums the sizes of all pieces up front so ZIP_SOURCE_STAT can report the total before any
    // byte is read. Only a reference to the vector is kept, so the vector must outlive this
    // source; in save the pieces live in Package::Impl::changed.
    explicit PieceSource(const std::vector<PartPiece>& pieces) : pieces_(pieces)
    {
        zip_error_init(&error_);
        for (const auto& piece : pieces_)
            total_ += std::holds_alternative<std::string>(piece)
                          ? std::get<std::string>(piece).size()
                          : std::get<std::shared_ptr<TempFile>>(piece)->size();
    }
    ~PieceSource() { zip_error_fini(&error_); }

    // Static trampoline given to zip_source_function; `state` is the PieceSource pointer
    // registered there.
    static zip_int64_t callback(void* state, void* data, zip_uint64_t length, zip_source_cmd_t command)
    {
        return static_cast<PieceSource*>(state)->handle(data, length, command);
    }

private:
    zip_int64_t handle(void* data, zip_uint64_t length, zip_source_cmd_t command)
    {
        switch (command) {
        // Opening rewinds to the first byte of the first piece, so every open reads the part again
        // from the start.
        case ZIP_SOURCE_OPEN:
            index_ = 0;
            offset_ = 0;
            return 0;
        case ZIP_SOURCE_READ:
            return readInto(static_cast<char*>(data), length);
        // Nothing to release: the pieces belong to the package, and the object itself is owned by
        // the unique_ptr in save.
        case ZIP_SOURCE_CLOSE:
        case ZIP_SOURCE_FREE:
            return 0;
        // Reports only the size and a modification time of now; every other stat field stays
        // marked invalid.
        case ZIP_SOURCE_STAT: {
            auto* st = static_cast<zip_stat_t*>(data);
            zip_stat_init(st);
            st->size = total_;
            st->mtime = std::time(nullptr);
            st->valid |= ZIP_STAT_SIZE | ZIP_STAT_MTIME;
            return sizeof(zip_stat_t);
        }
        // Hands libzip the last error set by readInto or by an unsupported command.
        case ZIP_SOURCE_ERROR:
            return zip_error_to_data(&error_, data, length);
        case ZIP_SOURCE_SUPPORTS:
            // Declares exactly the commands handled above; the -1 ends the argument list.
            return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE,
                                                  ZIP_SOURCE_STAT, ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE,
                                                  static_cast<zip_source_cmd_t>(-1));
        default:
            // Any other command, such as seek or tell, fails, so libzip can only read this source
            // forward.
            zip_error_set(&error_, ZIP_ER_OPNOTSUPP, 0);
            return -1;
        }
    }

    // Fills up to `length` bytes by walking the pieces from index_ and offset_, crossing piece
    // boundaries within one call, and returns 0 once every piece is used up. Example: pieces of 3
    // and 5 bytes with length 6 copy 3 bytes, move to the second piece, copy 3 more and leave
    // offset_ at 3.
    zip_int64_t readInto(char* data, zip_uint64_t length)
    {
        zip_uint64_t done = 0;
        while (done < length && index_ < pieces_.size()) {
            const auto& piece = pieces_[index_];
            std::size_t got;
            std::uint64_t pieceSize;
            const auto want = static_cast<std::size_t>(length - done);
            if (const auto* text = std::get_if<std::string>(&piece)) {
                pieceSize = text->size();
                got = static_cast<std::size_t>(std::min<std::uint64_t>(want, pieceSize - offset_));
                std::memcpy(data + done, text->data() + offset_, got);
            } else {
                const auto& file = std::get<std::shared_ptr<TempFile>>(piece);
                pieceSize = file->size();
                got = file->read(offset_, data + done,
                                 static_cast<std::size_t>(std::min<std::uint64_t>(want, pieceSize - offset_)));
                // A file piece that yields nothing before its end is treated as a read failure,
                // and the current errno is recorded with it.
                if (got == 0 && offset_ < pieceSize) {
                    zip_error_set(&error_, ZIP_ER_READ, errno);
                    return -1;
                }
            }
            done += got;
            offset_ += got;
            // An exhausted piece moves on to the next one; an empty piece has size 0 and is
            // skipped here without copying anything.
            if (offset_ >= pieceSize) {
                ++index_;
                offset_ = 0;
            }
        }
        return static_cast<zip_int64_t>(done);
    }

    const std::vector<PartPiece>& pieces_;
    zip_error_t error_;
    std::uint64_t total_ = 0;
    std::size_t index_ = 0;
    std::uint64_t offset_ = 0;
};

}  // namespace

struct Package::Impl {
    std::string memory;  // the archive bytes when opened from memory
    // Null for a package made by create(). The destructor discards it and never writes it.
    zip_t* source = nullptr;
    std::vector<std::string> order;  // part names in archive order, new parts at the end
    // Entry index in `source` of each part still present; remove() erases names from here, but not
    // from order.
    std::map<std::string, zip_uint64_t> original;
    // Parts written since opening; they take precedence over `original` in read and save.
    std::map<std::string, NewContent> changed;

    ~Impl()
    {
        if (source)
            zip_discard(source);
    }

    // Throws when any entry name cannot be read. A repeated name keeps its first index and appears
    // only once in order.
    void index(const std::string& notAPackage)
    {
        const zip_int64_t count = zip_get_num_entries(source, 0);
        for (zip_int64_t i = 0; i < count; ++i) {
            const char* name = zip_get_name(source, static_cast<zip_uint64_t>(i), 0);
            if (!name)
                throw Error(notAPackage);
            if (original.emplace(name, static_cast<zip_uint64_t>(i)).second)
                order.emplace_back(name);
        }
    }
};

Package::Package(std::unique_ptr<Impl> impl) : d(std::move(impl)) {}
Package::Package(Package&&) noexcept = default;
Package& Package::operator=(Package&&) noexcept = default;
Package::~Package() = default;

Package Package::openFile(const std::string& path, const std::string& notAPackage)
{
    std::error_code missing;
    // The existence check comes before the signature check, so a missing file and a non-zip file
    // get different messages.
    if (!std::filesystem::is_regular_file(path, missing))
        throw Error("Файл шаблона не найден: " + path);
    if (!looksLikeZip(fileHead(path)))
        throw Error(notAPackage);
    auto impl = std::make_unique<Impl>();
    int code = 0;
    // The file stays open read-only for the package's lifetime, because save copies entries from
    // it.
    impl->source = zip_open(path.c_str(), ZIP_RDONLY, &code);
    if (!impl->source)
        throw Error(notAPackage);
    impl->index(notAPackage);
    return Package(std::move(impl));
}

Package Package::openMemory(std::string bytes, const std::string& notAPackage)
{
    if (!looksLikeZip(bytes))
        throw Error(notAPackage);
    auto impl = std::make_unique<Impl>();
    // The libzip buffer source points into this string and does not free it (freep is 0), so
    // `memory` must stay unchanged for as long as `source` exists.
    impl->memory = std::move(bytes);
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* buffer = zip_source_buffer_create(impl->memory.data(), impl->memory.size(), 0, &error);
    if (buffer) {
        impl->source = zip_open_from_source(buffer, ZIP_RDONLY, &error);
        // zip_open_from_source takes the buffer only when it succeeds, so on failure the buffer is
        // freed here.
        if (!impl->source)
            zip_source_free(buffer);
    }
    zip_error_fini(&error);
    if (!impl->source)
        throw Error(notAPackage);
    impl->index(notAPackage);
    return Package(std::move(impl));
}

Package Package::create()
{
    // An empty package with no source archive; only parts written later exist in it.
    return Package(std::make_unique<Impl>());
}

bool Package::contains(const std::string& part) const
{
    return d->changed.count(part) > 0 || d->original.count(part) > 0;
}

// Keeps archive order but skips removed names, which remove() leaves in order.
std::vector<std::string> Package::partNames() const
{
    std::vector<std::string> names;
    for (const auto& name : d->order)
        if (contains(name))
            names.push_back(name);
    return names;
}

std::string Package::read(const std::string& part) const
{
    // A written part is rebuilt by joining its pieces, with each temp file read whole into the
    // string.
    if (auto it = d->changed.find(part); it != d->changed.end()) {
        std::string text;
        for (const auto& piece : it->second.pieces) {
            if (const auto* chunk = std::get_if<std::string>(&piece)) {
                text += *chunk;
            } else {
                const auto& file = std::get<std::shared_ptr<TempFile>>(piece);
                const std::size_t start = text.size();
                text.resize(start + file->size());
                file->read(0, text.data() + start, file->size());
            }
        }
        return text;
    }
    const auto it = d->original.find(part);
    if (it == d->original.end())
        throw Error("В файле нет части " + part);
    const std::string damaged = "Файл повреждён: не удаётся прочитать " + part;
    zip_stat_t st;
    // An archive part needs a known uncompressed size, which also sizes the buffer allocated
    // below.
    if (zip_stat_index(d->source, it->second, 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE))
        throw Error(damaged);
    // Checked before allocating, so a declared size above kMaxPartSize is refused without
    // reserving memory.
    if (st.size > kMaxPartSize)
        throw Error("Файл повреждён или слишком велик: " + part);
    zip_file_t* file = zip_fopen_index(d->source, it->second, 0);
    if (!file)
        throw Error(damaged);
    std::string content(static_cast<std::size_t>(st.size), '\0');
    zip_uint64_t done = 0;
    while (done < st.size) {
        // zip_fread may return fewer bytes than asked. A zero or negative result ends the loop,
        // and the size check below then catches the shortfall.
        const zip_int64_t got = zip_fread(file, content.data() + done, st.size - done);
        if (got <= 0)
            break;
        done += static_cast<zip_uint64_t>(got);
    }
    // A short read, or a CRC mismatch reported on the final read, both mean damage.
    char extra;
    // One extra read past the declared size detects an entry that yields more bytes than its stat
    // claims.
    const bool overlong = done == st.size && zip_fread(file, &extra, 1) > 0;
    zip_fclose(file);
    if (done != st.size || overlong)
        throw Error(damaged);
    return content;
}

void Package::write(const std::string& part, std::string content, int level)
{
    std::vector<PartPiece> pieces;
    // The whole content becomes a single string piece.
    pieces.emplace_back(std::move(content));
    writePieces(part, std::move(pieces), level);
}

void Package::writePieces(const std::string& part, std::vector<PartPiece> pieces, int level)
{
    // A new name is appended to order once. A removed name is still in order, so the find stops it
    // from being added twice, and it comes back at its old position.
    if (!contains(part) && std::find(d->order.begin(), d->order.end(), part) == d->order.end())
        d->order.push_back(part);
    // Replaces any earlier written content and level for this part.
    d->changed[part] = NewContent{std::move(pieces), level};
}

// Drops the part from both maps while its name stays in order; partNames and save skip it until it
// is written again.
void Package::remove(const std::string& part)
{
    d->changed.erase(part);
    d->original.erase(part);
}

void Package::save(const std::string& path) const
{
    auto failed = [&](const std::string& reason) {
        return Error("Не удалось сохранить файл " + path + ": " + reason);
    };
    int code = 0;
    // ZIP_TRUNCATE makes the archive start empty even when the target file already exists.
    zip_t* target = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (!target)
        throw failed(zipMessage(code));
    std::vector<std::unique_ptr<PieceSource>> sources;  // must outlive zip_close
    try {
        for (const auto& name : d->order) {
            zip_source_t* source = nullptr;
            int level = -1;  // an original part keeps its compression
            if (auto it = d->changed.find(name); it != d->changed.end()) {
                sources.push_back(std::make_unique<PieceSource>(it->second.pieces));
                // libzip pulls data through this pointer during zip_close; `sources` keeps the
                // PieceSource alive until then.
                source = zip_source_function(target, &PieceSource::callback, sources.back().get());
                level = it->second.level;
            } else if (auto orig = d->original.find(name); orig != d->original.end()) {
                // ZIP_FL_COMPRESSED copies the entry's compressed bytes without inflating them;
                // start 0 and length -1 take the whole entry.
                source = zip_source_zip(target, d->source, orig->second, ZIP_FL_COMPRESSED, 0, -1);
            } else {
                continue;  // removed
            }
            if (!source)
                throw failed(zip_strerror(target));
            const zip_int64_t index = zip_file_add(target, name.c_str(), source, ZIP_FL_ENC_UTF_8);
            // zip_file_add did not take ownership of the source, so it is freed here before
            // throwing.
            if (index < 0) {
                zip_source_free(source);
                throw failed(zip_strerror(target));
            }
            // Level 0 maps to stored and any other non-negative level to deflate at that level;
            // original parts (level -1) keep their own method.
            if (level >= 0
                && zip_set_file_compression(target, static_cast<zip_uint64_t>(index),
                                            level == 0 ? ZIP_CM_STORE : ZIP_CM_DEFLATE,
                                            static_cast<zip_uint32_t>(level)) != 0)
                throw failed(zip_strerror(target));
        }
        // All reading and compressing happens inside zip_close, so errors from PieceSource show up
        // here.
        if (zip_close(target) != 0)
            throw failed(zip_strerror(target));
    } catch (...) {
        // Any failure, including one from zip_close, discards the target so the archive under
        // construction is dropped.
        zip_discard(target);
        throw;
    }
}

bool looksLikeZip(std::string_view head)
{
    // Fewer than four bytes is never a zip.
    return head.size() >= 4 && head.substr(0, 4) == std::string_view("PK\x03\x04", 4);
}

bool looksLikeOle(std::string_view head)
{
    // Fewer than eight bytes is never a compound file.
    return head.size() >= 8 && head.substr(0, 8) == std::string_view("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
}

// Returns at most `count` bytes. A file that cannot be opened gives gcount 0, so the result is
// empty.
std::string fileHead(const std::string& path, std::size_t count)
{
    std::ifstream in(path, std::ios::binary);
    std::string head(count, '\0');
    in.read(head.data(), static_cast<std::streamsize>(count));
    head.resize(static_cast<std::size_t>(in.gcount()));
    return head;
}

}  // namespace ooxml
