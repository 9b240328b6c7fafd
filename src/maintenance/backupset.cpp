#include "maintenance/backupset.h"

#include <fcntl.h>
#include <openssl/evp.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <stdexcept>

#include "dbf/filelock.h"
#include "dbf/fileops.h"
#include "dbf/table.h"
#include "maintenance/nearlimit.h"
#include "os/filetools.h"
#include "os/listing.h"
#include "os/syncs.h"
#include "state/folders.h"
#include "state/session.h"
#include "xb/text.h"

namespace veq {

namespace fs = std::filesystem;

namespace {

// Tables, memo files and the kept numbers of the immediate invoices (SORECH.NR).
bool isSetFile(const fs::path& p) {
    const std::string ext = xb::upper(p.extension().string());
    return ext == ".DBF" || ext == ".DBT" || ext == ".NR";
}

// The regular files of a folder by their names in upper case, listed once: a set of
// 20,000 job files is looked up name by name.
class FolderFiles {
public:
    explicit FolderFiles(const std::string& folder) {
        std::error_code ec;
        for (const auto& e : fs::directory_iterator(folder, ec))
            if (e.is_regular_file(ec)) byName_.emplace(xb::upper(e.path().filename().string()), e.path());
    }
    // The file of that name without regard to case; empty when none.
    fs::path find(const std::string& name) const {
        const auto it = byName_.find(xb::upper(name));
        return it == byName_.end() ? fs::path() : it->second;
    }
    // The tables and memo files, in the order of their names.
    std::vector<std::string> setFiles() const {
        std::vector<std::string> out;
        for (const auto& [name, path] : byName_)
            if (isSetFile(path)) out.push_back(name);
        return out;
    }

private:
    std::map<std::string, fs::path> byName_;
};

std::string nowText() {
    const std::time_t t = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    char buf[32];
    std::strftime(buf, sizeof buf, "%d.%m.%Y %H:%M:%S", std::localtime(&t));
    return buf;
}

// A file's bytes, hash and, for a table, the record count of its header, from one read
// of the file; nullopt when it cannot be read.
std::optional<SetFile> readSetFile(const fs::path& p, const std::string& name) {
    const int fd = os::openRegularToRead(p.string());
    if (fd < 0) return std::nullopt;
    const std::unique_ptr<const int, void (*)(const int*)> closing(&fd, [](const int* d) { ::close(*d); });
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(), EVP_MD_CTX_free);
    if (!ctx || EVP_DigestInit_ex(ctx.get(), EVP_sha256(), nullptr) != 1) return std::nullopt;
    SetFile f;
    f.name = xb::upper(name);
    std::vector<char> buf(1 << 20);
    unsigned char head[8] = {};
    for (;;) {
        const ssize_t read = ::read(fd, buf.data(), buf.size());
        if (read < 0 && errno == EINTR) continue;
        if (read < 0) return std::nullopt;
        if (read == 0) break;
        const auto got = static_cast<std::size_t>(read);
        if (EVP_DigestUpdate(ctx.get(), buf.data(), got) != 1) return std::nullopt;
        if (f.bytes < sizeof head)
            std::memcpy(head + f.bytes, buf.data(), std::min<std::size_t>(got, sizeof head - f.bytes));
        f.bytes += got;
    }
    unsigned char md[EVP_MAX_MD_SIZE];
    unsigned len = 0;
    if (EVP_DigestFinal_ex(ctx.get(), md, &len) != 1) return std::nullopt;
    f.sha256 = xb::hexDigits({reinterpret_cast<const char*>(md), len});
    if (xb::upper(p.extension().string()) == ".DBF") {
        // The count from the header, as a reader of the copy would take it.
        if (f.bytes < sizeof head) return std::nullopt;
        f.records = static_cast<std::uint32_t>(head[4] | head[5] << 8 | head[6] << 16 | head[7] << 24);
    }
    return f;
}

// Whether the file of the set is as its manifest entry says.
std::string faultOf(const FolderFiles& files, const SetFile& f) {
    const fs::path p = files.find(f.name);
    if (p.empty()) return "Datei " + f.name + " fehlt in der Sicherung";
    std::error_code ec;
    if (fs::file_size(p, ec) != f.bytes || ec) return "Datei " + f.name + " ist seit der Sicherung verändert";
    const auto now = readSetFile(p, f.name);
    if (!now || now->bytes != f.bytes || now->sha256 != f.sha256)
        return "Datei " + f.name + " ist seit der Sicherung verändert";
    return {};
}

// Brings what was written below the folder `path` to the disk: with `whole` its file
// system, else the folder's own names.
bool synced(const std::string& path, bool whole) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = (whole ? os::syncfsCounted(fd) : os::fsyncCounted(fd)) == 0;
    ::close(fd);
    return ok;
}

std::vector<std::string> fieldsOf(const std::string& line) {
    std::vector<std::string> out;
    std::string cur;
    for (char c : line) {
        if (c == ';') {
            out.push_back(cur);
            cur.clear();
        } else if (c != '\r') {
            cur += c;
        }
    }
    out.push_back(cur);
    return out;
}

// The manifest's entry of `name`, without regard to case; nullptr when it names none.
const SetFile* entryOf(const Manifest& m, const std::string& name) {
    const auto f = std::find_if(m.files.begin(), m.files.end(),
                                [&](const SetFile& s) { return xb::upper(s.name) == xb::upper(name); });
    return f == m.files.end() ? nullptr : &*f;
}

}  // namespace

void writeManifest(const std::string& nativeFolder, Manifest m, const std::vector<std::string>& names,
                   const std::map<std::string, std::string>& written) {
    m.files.clear();
    const FolderFiles files(nativeFolder);
    for (const std::string& n : names) {
        const fs::path p = files.find(n);
        auto f = p.empty() ? std::nullopt : readSetFile(p, n);
        if (!f) throw std::runtime_error("Datei " + n + " der Sicherung nicht lesbar");
        if (const auto w = written.find(f->name); w != written.end()) f->written = w->second;
        m.files.push_back(*f);
    }
    std::ostringstream out;
    out << "ART;" << m.kind << "\r\n"
        << "DATUM;" << m.written << "\r\n"
        << "QUELLE;" << m.source << "\r\n"
        << "VERSION;" << m.version << "\r\n";
    for (const SetFile& f : m.files)
        out << "DATEI;" << f.name << ";" << f.records << ";" << f.bytes << ";" << f.sha256
            << (f.written.empty() ? "" : ";" + f.written) << "\r\n";
    // Synced beside the old one and renamed over it, through no link planted at its name.
    const std::string target = (fs::path(nativeFolder) / kManifestName).string();
    if (os::writeWholeSharedFileCode(target, out.str()) != os::code::kOk || !synced(nativeFolder, false))
        throw std::runtime_error("Prüfsummendatei " + std::string(kManifestName) + " nicht geschrieben");
}

std::optional<Manifest> readManifest(const std::string& nativeFolder) {
    const fs::path p = FolderFiles(nativeFolder).find(kManifestName);
    if (p.empty()) return std::nullopt;
    const std::optional<std::string> text = os::readWholeFile(p.string());
    if (!text) throw std::runtime_error(std::string(kManifestName) + " nicht lesbar");
    std::istringstream in(*text);
    Manifest m;
    std::string line;
    while (std::getline(in, line)) {
        const auto f = fieldsOf(line);
        if (f.empty() || (f.size() == 1 && f[0].empty())) continue;
        if (f[0] == "ART" && f.size() == 2) m.kind = f[1];
        else if (f[0] == "DATUM" && f.size() == 2) m.written = f[1];
        else if (f[0] == "QUELLE" && f.size() == 2) m.source = f[1];
        else if (f[0] == "VERSION" && f.size() == 2) m.version = f[1];
        else if (f[0] == "DATEI" && (f.size() == 5 || (f.size() == 6 && !f[5].empty()))) {
            SetFile s;
            s.name = f[1];
            try {
                s.records = static_cast<std::uint32_t>(std::stoul(f[2]));
                s.bytes = std::stoull(f[3]);
            } catch (const std::exception&) {
                throw std::runtime_error(std::string(kManifestName) + " beschädigt: " + line);
            }
            s.sha256 = f[4];
            if (f.size() == 6) s.written = f[5];
            m.files.push_back(s);
        } else {
            throw std::runtime_error(std::string(kManifestName) + " beschädigt: " + line);
        }
    }
    return m;
}

std::vector<std::string> setFaults(const std::string& nativeFolder, const Manifest& m) {
    std::vector<std::string> faults;
    std::set<std::string> listed;
    const FolderFiles files(nativeFolder);
    for (const SetFile& f : m.files) {
        listed.insert(xb::upper(f.name));
        if (std::string why = faultOf(files, f); !why.empty()) faults.push_back(why);
    }
    for (const std::string& name : files.setFiles())
        if (!listed.count(name)) faults.push_back("Datei " + name + " gehört nicht zur Sicherung");
    return faults;
}

std::vector<std::string> setFaultsOf(const std::string& nativeFolder, const Manifest& m,
                                     const std::vector<std::string>& names) {
    std::vector<std::string> faults;
    const FolderFiles files(nativeFolder);
    for (const std::string& n : names) {
        if (const SetFile* f = entryOf(m, n)) {
            if (std::string why = faultOf(files, *f); !why.empty()) faults.push_back(why);
        } else if (!files.find(n).empty()) {
            faults.push_back("Datei " + xb::upper(n) + " gehört nicht zur Sicherung");
        }
    }
    return faults;
}

std::string writtenOf(const Manifest& m, const std::string& name) {
    const std::string kept = keptCopyWritten(m, name);
    return kept.empty() ? m.written : kept;
}

std::string keptCopyWritten(const Manifest& m, const std::string& name) {
    const SetFile* f = entryOf(m, name);
    return f ? f->written : std::string();
}

std::vector<std::string> sealSet(const std::string& nativeFolder, const std::string& kind,
                                 const std::vector<std::string>& kept) {
    if (!synced(nativeFolder, true)) throw std::runtime_error("Sicherung in " + nativeFolder + " nicht auf die Platte gebracht");
    // The kept copies' times from the manifest they stood in so far; one that cannot be
    // read names none.
    std::optional<Manifest> before;
    if (!kept.empty()) {
        try {
            before = readManifest(nativeFolder);
        } catch (const std::exception&) {
        }
    }
    std::map<std::string, std::string> written;
    for (const std::string& name : kept) {
        const std::string time = before && entryOf(*before, name) ? writtenOf(*before, name) : std::string();
        written[xb::upper(name)] = time.empty() ? kUnknownBackupTime : time;
    }
    Manifest m;
    m.kind = kind;
    m.written = nowText();
    m.source = g<Folders>().stpfad;
    m.version = g<Session>().version;
    const std::vector<std::string> names = FolderFiles(nativeFolder).setFiles();
    writeManifest(nativeFolder, m, names, written);
    std::vector<std::string> paths;
    for (const std::string& name : names) paths.push_back((fs::path(nativeFolder) / name).string());
    return nearLimitLines(paths);
}

std::vector<std::string> setFilesOfTable(const std::string& name) {
    const std::string table = xb::upper(name);
    return {table + ".DBF", table + ".DBT"};
}

}  // namespace veq
