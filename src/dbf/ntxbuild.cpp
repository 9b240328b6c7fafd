// Building an NTX file in one go: the keys sorted in memory, the pages written bottom-up
// into a new file beside the target, which replaces the target only when complete.
#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <exception>
#include <filesystem>
#include <system_error>
#include <thread>
#include <unistd.h>
#include <utility>

#include "dbf/fileops.h"
#include "dbf/filelock.h"
#include "dbf/ntx.h"
#include "dbf/ntxformat.h"
#include "os/workfile.h"
#include "xb/codepage.h"

namespace dbf {

using namespace ntx;

void NtxKeyList::add(std::string_view key, std::uint32_t recno) {
    std::size_t n = std::min<std::size_t>(key.size(), keyLen_);
    bytes_.append(key.data(), n);
    bytes_.append(keyLen_ - n, ' ');
    recnos_.push_back(recno);
}

void NtxIndex::build(const std::string& path, const NtxHeader& h,
                     std::vector<std::pair<std::string, std::uint32_t>> keys) {
    NtxKeyList list(h.keyLen);
    list.reserve(keys.size());
    for (auto& [k, r] : keys) list.add(k, r);
    keys.clear();
    build(path, h, std::move(list));
}

namespace {

// One key in the sort: its first eight bytes as a number, so that most comparisons
// never touch the key bytes.
struct SortRec {
    std::uint64_t prefix;
    std::uint32_t idx;
    std::uint32_t recno;
};

// How many bytes every key begins with alike: the sort compares only what follows.
int sharedLead(const NtxKeyList& keys) {
    if (keys.size() == 0) return 0;
    const std::string_view first = keys.key(0);
    std::size_t lead = first.size();
    for (std::size_t i = 1; i < keys.size() && lead > 0; ++i) {
        const std::string_view k = keys.key(i);
        if (std::memcmp(k.data(), first.data(), lead) == 0) continue;
        std::size_t same = 0;
        while (k[same] == first[same]) ++same;
        lead = same;
    }
    return int(lead);
}

// Orders the records by prefix alone, a byte at a time from the lowest (each pass keeps
// the order of the one before), skipping the bytes all prefixes share.
void sortByPrefix(std::vector<SortRec>& recs) {
    std::array<std::array<std::size_t, 256>, 8> counts{};
    for (const SortRec& r : recs)
        for (int b = 0; b < 8; ++b) ++counts[b][(r.prefix >> (8 * b)) & 0xFF];
    std::vector<SortRec> moved(recs.size());
    for (int b = 0; b < 8; ++b) {
        auto& count = counts[b];
        if (std::find(count.begin(), count.end(), recs.size()) != count.end()) continue;
        std::size_t at = 0;
        for (std::size_t& c : count) at += std::exchange(c, at);
        for (const SortRec& r : recs) moved[count[(r.prefix >> (8 * b)) & 0xFF]++] = r;
        recs.swap(moved);
    }
}

std::vector<SortRec> sortKeys(const NtxKeyList& keys, bool descend, bool unique) {
    const int len = keys.keyLen();
    const int lead = sharedLead(keys);
    const int rest = len - lead;
    std::vector<SortRec> recs(keys.size());
    for (std::size_t i = 0; i < keys.size(); ++i) {
        const auto* k = reinterpret_cast<const unsigned char*>(keys.key(i).data()) + lead;
        std::uint64_t p = 0;
        for (int b = 0; b < 8; ++b) p = (p << 8) | (b < rest ? k[b] : 0);
        recs[i] = {descend ? ~p : p, std::uint32_t(i), keys.recno(i)};
    }
    auto after = [&](const SortRec& a, const SortRec& b) {
        if (rest <= 8) return 0;
        int c = std::memcmp(keys.key(a.idx).data() + lead + 8, keys.key(b.idx).data() + lead + 8, rest - 8);
        return descend ? -c : c;
    };
    auto before = [&](const SortRec& a, const SortRec& b) {
        if (a.prefix != b.prefix) return a.prefix < b.prefix;
        int c = after(a, b);
        if (c != 0) return c < 0;
        return a.recno < b.recno;
    };
    // Keys gathered in their order already (a number counting up, one value for all)
    // need no sort. Else by the prefixes, then each run of one prefix by the rest.
    if (!std::is_sorted(recs.begin(), recs.end(), before)) {
        sortByPrefix(recs);
        for (auto run = recs.begin(); run != recs.end();) {
            auto end = std::find_if(run + 1, recs.end(), [&](const SortRec& r) { return r.prefix != run->prefix; });
            if (end - run > 1 && !std::is_sorted(run, end, before)) std::sort(run, end, before);
            run = end;
        }
    }
    if (unique) {
        auto same = [&](const SortRec& a, const SortRec& b) { return a.prefix == b.prefix && after(a, b) == 0; };
        recs.erase(std::unique(recs.begin(), recs.end(), same), recs.end());
    }
    return recs;
}

// Writes pages in order through a large buffer.
class PageWriter {
public:
    PageWriter(const FileHandle& fd, const std::string& path) : fd_(fd), path_(path) {
        buf_.reserve(kChunk);
    }
    std::uint32_t next() const { return off_ + std::uint32_t(buf_.size()); }
    unsigned char* add() {
        if (buf_.size() + kPageSize > kChunk) flush();
        buf_.resize(buf_.size() + kPageSize);
        return buf_.data() + buf_.size() - kPageSize;
    }
    void flush() {
        if (buf_.empty()) return;
        fd_.pwrite(buf_.data(), buf_.size(), off_, path_);
        off_ += std::uint32_t(buf_.size());
        buf_.clear();
    }

private:
    static constexpr std::size_t kChunk = 1 << 20;
    const FileHandle& fd_;
    const std::string& path_;
    std::vector<unsigned char> buf_;
    std::uint32_t off_ = kPageSize;
};

// Lays the sorted entries out level by level: each level's pages share its entries
// evenly, one entry between two neighbours going up as their separator.
std::uint32_t writeTree(PageWriter& out, const NtxKeyList& keys, const std::vector<SortRec>& recs,
                        int maxItems, const std::string& path) {
    const int len = keys.keyLen();
    const int itemSize = len + 8;
    std::vector<std::uint32_t> ent(recs.size());
    for (std::size_t i = 0; i < recs.size(); ++i) ent[i] = std::uint32_t(i);
    std::vector<std::uint32_t> kids;  // empty on the leaf level
    for (;;) {
        std::size_t m = ent.size();
        std::size_t pages = std::max<std::size_t>(1, (m + 1 + maxItems) / (maxItems + 1));
        std::size_t inPages = m - (pages - 1);
        std::size_t base = inPages / pages, extra = inPages % pages;
        std::vector<std::uint32_t> upEnt, upKids;
        upEnt.reserve(pages);
        upKids.reserve(pages);
        std::size_t e = 0, k = 0;
        for (std::size_t j = 0; j < pages; ++j) {
            if (std::uint64_t(out.next()) + kPageSize > kMaxFileSize) throw Error(path, "index file full (4 GB)");
            int n = int(base + (j < extra ? 1 : 0));
            std::uint32_t off = out.next();
            unsigned char* b = out.add();
            initPage(b, maxItems, itemSize);
            PageView v{b, itemSize};
            v.setCount(n);
            for (int i = 0; i < n; ++i) {
                const SortRec& r = recs[ent[e++]];
                unsigned char* it = v.item(i);
                wr32(it, kids.empty() ? 0 : kids[k++]);
                wr32(it + 4, r.recno);
                std::memcpy(it + 8, keys.key(r.idx).data(), len);
            }
            v.setLeft(n, kids.empty() ? 0 : kids[k++]);
            upKids.push_back(off);
            if (j + 1 < pages) upEnt.push_back(ent[e++]);
        }
        if (pages == 1) return upKids[0];
        ent = std::move(upEnt);
        kids = std::move(upKids);
    }
}

void fillHeader(unsigned char* hdr, const std::string& path, const NtxHeader& h, std::uint32_t root,
                int maxItems) {
    std::memset(hdr, 0, kPageSize);
    std::string expr = xb::fromUtf8(h.keyExpr, xb::CodePage::CP850);
    std::string name = xb::fromUtf8(std::filesystem::path(path).stem().string(), xb::CodePage::CP850);
    name.resize(std::min<std::size_t>(name.size(), hdr::orderNameSize - 1));
    wr16(hdr + hdr::signature, kSignature);
    wr16(hdr + hdr::counter, 1);
    wr32(hdr + hdr::changeNo, 1);
    wr32(hdr + hdr::root, root);
    wr32(hdr + hdr::freePage, 0);
    wr16(hdr + hdr::itemSize, std::uint32_t(h.keyLen + 8));
    wr16(hdr + hdr::keySize, std::uint32_t(h.keyLen));
    wr16(hdr + hdr::keyDec, std::uint32_t(h.keyDec));
    wr16(hdr + hdr::maxItems, std::uint32_t(maxItems));
    wr16(hdr + hdr::halfPage, std::uint32_t(maxItems / 2));
    std::memcpy(hdr + hdr::keyExpr, expr.data(), expr.size());
    hdr[hdr::unique] = h.unique ? 1 : 0;
    hdr[hdr::descend] = h.descend ? 1 : 0;
    std::memcpy(hdr + hdr::orderName, name.data(), name.size());
}

}  // namespace

void NtxIndex::build(const std::string& path, const NtxHeader& h, NtxKeyList keys, bool durable) {
    std::string temp = siblingTemp(path);
    try {
        buildInto(temp, path, h, std::move(keys), durable);
        // Lost with the power, the index before it comes back, which agrees with the
        // table until a change, which first makes the new name safe. A scratch table's
        // index is never made safe.
        switchInFile(path, temp, durable ? NameSafe::BeforeNextChange : NameSafe::Never);
    } catch (...) {
        os::removeOwnWork(temp);
        throw;
    }
}

namespace {

void checkBuild(const std::string& path, const NtxHeader& h, const NtxKeyList& keys) {
    if (h.keyLen < 1 || h.keyLen > kMaxKeyLen)
        throw Error(path, "key width " + std::to_string(h.keyLen) + " (1 to " + std::to_string(kMaxKeyLen) + " allowed)");
    if (keys.keyLen() != h.keyLen) throw Error(path, "keys of another width than the index's");
    std::string expr = xb::fromUtf8(h.keyExpr, xb::CodePage::CP850);
    if (expr.empty() || expr.size() >= std::size_t(kExprSize)) throw Error(path, "key expression empty or too long");
}

FileHandle createWork(const std::string& work, const std::string& path) {
    int raw = os::createWorkFile(work, O_WRONLY | O_CLOEXEC);
    if (raw < 0) throw Error(path, std::string("cannot create the new index: ") + std::strerror(errno));
    return FileHandle(raw);
}

// Sorts the keys and writes the whole file into `fd`, made safe on the disk when `durable`
// and synced changes are on (a caller that turned them off syncs the file itself before
// its rename).
void writeIndex(const FileHandle& fd, const std::string& work, const std::string& path, const NtxHeader& h,
                NtxKeyList keys, bool durable = true) {
    const int maxItems = maxItemsFor(h.keyLen);
    std::vector<SortRec> recs = sortKeys(keys, h.descend, h.unique);
    PageWriter out(fd, work);
    std::uint32_t root = writeTree(out, keys, recs, maxItems, path);
    out.flush();
    unsigned char hdr[kPageSize];
    fillHeader(hdr, path, h, root, maxItems);
    fd.pwrite(hdr, kPageSize, 0, work);
    if (durable) fd.syncIfDurable(work);
}

}  // namespace

void NtxIndex::buildInto(const std::string& temp, const std::string& path, const NtxHeader& h, NtxKeyList keys,
                         bool durable) {
    checkBuild(path, h, keys);
    FileHandle fd = createWork(temp, path);
    try {
        writeIndex(fd, temp, path, h, std::move(keys), durable);
    } catch (...) {
        fd.close();
        os::removeOwnWork(temp);
        throw;
    }
}

// The work files are not synced here: every caller switches them in through the journal
// (switchFiles, switchAtCommit), which syncs each once before the frame that names it.
void NtxIndex::buildAllInto(std::vector<BuildJob>& jobs) {
    for (const BuildJob& j : jobs) checkBuild(j.path, j.header, j.keys);
    // A test that counts or keeps the engine's writes sees them one file after another.
    if (jobs.size() < 2 || testing::writesWatched()) {
        std::size_t done = 0;
        try {
            for (; done < jobs.size(); ++done)
                buildInto(jobs[done].work, jobs[done].path, jobs[done].header, std::move(jobs[done].keys), false);
        } catch (...) {
            for (std::size_t i = 0; i < done; ++i) os::removeOwnWork(jobs[i].work);
            throw;
        }
        return;
    }
    // The work files are made and removed here, the listing of their folder changed
    // by this thread alone; the threads only write into them.
    std::vector<FileHandle> files;
    std::vector<std::exception_ptr> failed(jobs.size());
    try {
        for (const BuildJob& j : jobs) files.push_back(createWork(j.work, j.path));
        std::vector<std::thread> threads;
        threads.reserve(jobs.size());  // no growth that could fail with threads running
        for (std::size_t i = 0; i < jobs.size(); ++i) {
            auto build = [&, i] {
                try {
                    writeIndex(files[i], jobs[i].work, jobs[i].path, jobs[i].header, std::move(jobs[i].keys), false);
                } catch (...) {
                    failed[i] = std::current_exception();
                }
            };
            try {
                threads.emplace_back(build);
            } catch (const std::system_error&) {
                build();  // no thread to be had: this one builds it
            }
        }
        for (std::thread& t : threads) t.join();
        for (const std::exception_ptr& e : failed)
            if (e) std::rethrow_exception(e);
    } catch (...) {
        files.clear();
        for (std::size_t i = 0; i < jobs.size(); ++i) os::removeOwnWork(jobs[i].work);
        throw;
    }
}

}  // namespace dbf
