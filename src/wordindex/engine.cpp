#include "wordindex/engine.h"

#include <stdlib.h>
#include <unistd.h>
#include <xapian.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "os/ownfolder.h"
#include "os/path.h"
#include "wordindex/heldfolder.h"
#include "wordindex/indexview.h"
#include "wordindex/placing.h"
#include "wordindex/protocol.h"

namespace wordindex {

namespace {

const char* const kFieldsKey = "veq.fields";  // group of each field, "1,1,2"
const char* const kWordRuleKey = "veq.words";  // the word rule the terms were made by

struct Failure {
    int error;
    std::string text;
};

[[noreturn]] void fail(int error, std::string text) { throw Failure{error, std::move(text)}; }

bool startsWith(std::string_view s, std::string_view p) { return s.substr(0, p.size()) == p; }

// Each word of group g is kept as the term "G<g>:word".
std::string wordTerm(int group) {
    std::string term = "G";
    term += std::to_string(group);
    term += ':';
    return term;
}

// A search word that begins more indexed words than this is checked on the
// records the other search words found rather than walked through all of them.
constexpr std::size_t kExpansionLimit = 2000;

std::uint32_t recordNumber(std::string_view digits) {
    std::uint32_t n = 0;
    auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
    if (digits.empty() || ec != std::errc() || end != digits.data() + digits.size())
        fail(error::kBadCommand, "not a record number: " + std::string(digits));
    return n;
}

std::string joinGroups(const std::vector<int>& groups) {
    std::string out;
    for (int g : groups) {
        if (!out.empty()) out += ',';
        out += std::to_string(g);
    }
    return out;
}

std::vector<int> parseGroups(const std::string& text) {
    std::vector<int> groups;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t comma = text.find(',', start);
        if (comma == std::string::npos) comma = text.size();
        groups.push_back(static_cast<int>(recordNumber(std::string_view(text).substr(start, comma - start))));
        start = comma + 1;
    }
    return groups;
}

// A record text "n\v1\v2...": its number and its values.
struct Record {
    std::uint32_t number = 0;
    std::vector<std::string> values;
};

Record parseRecord(std::string_view text) {
    std::vector<std::string> parts = splitValues(text);
    Record r;
    r.number = recordNumber(parts.front());
    r.values.assign(parts.begin() + 1, parts.end());
    return r;
}

// The terms of a record: each word of each value, under its field's group.
Xapian::Document document(const Record& r, const std::vector<int>& groups) {
    if (r.values.size() != groups.size())
        fail(error::kBadCommand, "record " + std::to_string(r.number) + " has " + std::to_string(r.values.size()) +
                                     " values, the index " + std::to_string(groups.size()) + " fields");
    Xapian::Document doc;
    for (std::size_t i = 0; i < r.values.size(); ++i)
        for (auto& w : indexWords(r.values[i])) doc.add_term(wordTerm(groups[i]) + w);
    return doc;
}

// A search word as a term prefix, with the number of indexed words it begins
// (counted up to just over kExpansionLimit) and their postings.
struct Prefix {
    std::string term;
    std::size_t expansions = 0;
    Xapian::doccount postings = 0;
    bool broad() const { return expansions > kExpansionLimit; }
};

// A build adds every record of its table in one pass into a new database. Xapian
// writes its batch of postings out every 10,000 documents by default, which merges a
// large table's postings into the database dozens of times; a batch of 200,000 takes
// about a fifth off the build of 500,000 articles for a few megabytes more. The single
// changes of a search index commit one by one, so they are not affected. A threshold
// the user set stays.
void batchLargeBuilds() {
    static std::once_flag once;
    std::call_once(once, [] { ::setenv("XAPIAN_FLUSH_THRESHOLD", "200000", 0); });
}

// The index folder at `name` held, or the failure of a command that needs it: a link
// or anything but a folder at the name is no index of this program.
HeldFolder heldIndex(const std::string& name) {
    HeldFolder folder;
    if (!folder.hold(name)) {
        if (errno == ENOENT || errno == ELOOP || errno == ENOTDIR) fail(error::kFailed, name + ": no word index of this program");
        fail(error::kFailed, name + ": " + std::strerror(errno));
    }
    return folder;
}

// The held index folder `folder` at `name` made ready for the library to read, or
// `forChanges` to change it (HeldFolder::readyForLibrary), or the failure.
void readyForLibrary(const HeldFolder& folder, const std::string& name, bool forChanges) {
    if (const int error = folder.readyForLibrary(forChanges); error != 0)
        fail(error::kFailed, name + ": cannot clear its folder for the index: " + std::strerror(error));
}

// The view the library is given of the index folder `folder` at `name` (IndexView),
// made beside the first of `besides` where it can be, or the failure.
IndexView viewOf(const HeldFolder& folder, const std::string& name, const std::vector<std::string>& besides) {
    IndexView view;
    int error = ENOENT;
    for (const std::string& beside : besides)
        if ((error = view.make(folder, beside)) == 0) return view;
    fail(error::kFailed, name + ": cannot show the index to the library: " + std::strerror(error));
}

// Where a reader's view of the index at `name` is made: in the temporary folder, not
// beside the index, where it would stand as long as the index is open; beside the index
// where the temporary folder is not this user's to write. A change's view stands beside
// the index while the change is made: what the library makes there is renamed into it.
std::vector<std::string> readersViews(const std::string& name) {
    std::error_code ec;
    const std::filesystem::path temp = std::filesystem::temp_directory_path(ec);
    return {((ec ? std::filesystem::path("/tmp") : temp) / "veq-wortindex").string(), name};
}

}  // namespace

struct Engine::State {
    std::mutex mutex;
    std::string path;                     // native path of the open index
    HeldFolder folder;                    // its folder, as the reader opened it
    IndexView view;                       // the reader's view of it
    std::optional<Xapian::Database> reader;
    std::vector<int> groups;              // group of each field of the open index

    // A build in progress, in the folder held (buildFolder) made at buildPath.
    std::optional<Xapian::WritableDatabase> build;
    HeldFolder buildFolder;
    std::string buildPath, buildTarget;
    std::vector<int> buildGroups;

    std::vector<Xapian::docid> hits;
    std::size_t hit = 0;

    Answer dispatch(std::string_view c);

    void open(std::string_view rest);
    // The index at `path` opened afresh for the reader: its folder held, its view made.
    void readAfresh();
    void create(std::string_view rest);
    void add(std::string_view rest);
    Answer search(std::string_view rest);
    std::vector<Xapian::docid> match(std::vector<Prefix> prefixes);
    Answer move(char which);
    void remove(std::string_view rest);
    void insert(std::string_view rest);
    void close();
    void abandonBuild();
    void finishBuild();

    // Runs `change` on the open index under its write lock, retried for a
    // moment while another workstation holds it.
    template <class F> void write(F change);
};

namespace {

// "<name>.WRT&1" (open) or "<name>.WRT&&1&I1,C,N&I1,C,N" (create): the name is
// taken from the front, the fixed parts from the back, so that a name may hold "&".
std::string indexName(std::string_view rest, std::string_view tail) {
    if (rest.size() <= tail.size() || rest.substr(rest.size() - tail.size()) != tail)
        fail(error::kBadCommand, "malformed index command");
    return os::native(rest.substr(0, rest.size() - tail.size()));
}

}  // namespace

void Engine::State::open(std::string_view rest) {
    std::string name = indexName(rest, "&1");
    close();
    // An index another program put in place of this one while it was opened (a rebuild)
    // is opened in its stead: the one held went from the name and is being removed.
    for (int round = 0;; ++round) {
        HeldFolder held = heldIndex(name);
        readyForLibrary(held, name, false);
        IndexView shown = viewOf(held, name, readersViews(name));
        try {
            Xapian::Database db(shown.path(), Xapian::DB_BACKEND_GLASS);
            std::string fields = db.get_metadata(kFieldsKey);
            if (fields.empty()) fail(error::kFailed, name + ": not a word index of this program");
            if (db.get_metadata(kWordRuleKey) != kWordRule)
                fail(error::kFailed, name + ": made by an older word rule, to be built anew");
            groups = parseGroups(fields);
            reader = std::move(db);
            folder = std::move(held);
            view = std::move(shown);
            path = name;
            return;
        } catch (const Xapian::Error& e) {
            if (round < 2 && !held.standsAt(name)) continue;
            fail(error::kFailed, name + ": " + e.get_description());
        }
    }
}

void Engine::State::readAfresh() {
    HeldFolder held = heldIndex(path);
    readyForLibrary(held, path, false);
    IndexView shown = viewOf(held, path, readersViews(path));
    reader = Xapian::Database(shown.path(), Xapian::DB_BACKEND_GLASS);
    folder = std::move(held);
    view = std::move(shown);
}

void Engine::State::create(std::string_view rest) {
    // Strip the field parts from the back: each is "&I<g>,C,N".
    std::vector<int> fieldGroups;
    for (;;) {
        std::size_t amp = rest.rfind("&I");
        if (amp == std::string_view::npos) break;
        std::string_view part = rest.substr(amp + 2);
        if (part.size() < 5 || part.substr(part.size() - 4) != ",C,N") break;
        std::string_view digits = part.substr(0, part.size() - 4);
        if (digits.empty() || digits.find_first_not_of("0123456789") != std::string_view::npos) break;
        fieldGroups.insert(fieldGroups.begin(), static_cast<int>(recordNumber(digits)));
        rest = rest.substr(0, amp);
    }
    if (fieldGroups.empty()) fail(error::kBadCommand, "create command without fields");
    for (int g : fieldGroups)
        if (g < 1) fail(error::kBadCommand, "group numbers count from 1");
    std::string target = indexName(rest, "&&1");
    close();
    // The new index is built beside the old one, in a folder of this process's own that
    // nobody else enters, and replaces it only when it is complete, so a failed build
    // leaves the old index as it was. The library is given the folder held, never its
    // name, which somebody may move away and replace by a link meanwhile.
    buildPath = os::makeOwnFolder(target, "new");
    if (buildPath.empty()) fail(error::kFailed, target + ": cannot make the folder of its build: " + std::strerror(errno));
    if (!buildFolder.holdMade(buildPath)) {
        const std::string why = buildPath + ": the folder of its build was replaced: " + std::strerror(errno);
        buildPath.clear();
        fail(error::kFailed, why);
    }
    buildTarget = target;
    buildGroups = fieldGroups;
    try {
        batchLargeBuilds();
        build.emplace(buildFolder.path(), Xapian::DB_CREATE | Xapian::DB_BACKEND_GLASS);
        build->set_metadata(kFieldsKey, joinGroups(buildGroups));
        build->set_metadata(kWordRuleKey, std::string(kWordRule));
    } catch (const Xapian::Error& e) {
        std::string why = buildPath + ": " + e.get_description();
        abandonBuild();
        fail(error::kFailed, why);
    }
}

void Engine::State::abandonBuild() {
    if (build) {
        try {
            build->close();
        } catch (const Xapian::Error&) {
        }
        build.reset();
    }
    // The build's files go through the folder held; its name is removed only where it
    // still names that folder (one moved away stays where it was put, empty).
    if (buildFolder.held()) {
        buildFolder.empty();
        if (buildFolder.standsAt(buildPath)) ::rmdir(buildPath.c_str());
    }
    buildFolder.release();
    buildPath.clear();
    buildTarget.clear();
    buildGroups.clear();
}

void Engine::State::finishBuild() {
    try {
        build->commit();
        build->close();
        build.reset();
    } catch (const Xapian::Error& e) {
        std::string why = buildPath + ": " + e.get_description();
        abandonBuild();
        fail(error::kFailed, why);
    }
    if (std::string why = putInPlace(buildFolder, buildPath, buildTarget); !why.empty()) {
        abandonBuild();
        fail(error::kFailed, why);
    }
    buildFolder.release();
    buildPath.clear();
    buildTarget.clear();
    buildGroups.clear();
}

void Engine::State::add(std::string_view rest) {
    if (!build) fail(error::kNotOpen, "no index is being built");
    // Whatever fails ends the build: an index without some records is no index.
    try {
        Record r = parseRecord(rest);
        if (r.number == 0) {
            if (!r.values.empty()) fail(error::kBadCommand, "record number 0");
            finishBuild();
            return;
        }
        if (r.values.empty()) return;  // a record marked deleted has no words
        Xapian::Document doc = document(r, buildGroups);
        if (doc.termlist_count() > 0) build->replace_document(r.number, doc);
    } catch (const Xapian::Error& e) {
        std::string why = buildPath + ": " + e.get_description();
        abandonBuild();
        fail(error::kFailed, why);
    } catch (...) {
        abandonBuild();
        throw;
    }
}

Answer Engine::State::search(std::string_view rest) {
    if (!reader) fail(error::kNotOpen, "no index is open");
    hits.clear();
    hit = 0;
    std::vector<std::string> texts;
    if (!rest.empty()) {
        if (rest.front() != '\\') fail(error::kBadCommand, "malformed search command");
        texts = splitValues(rest.substr(1));
    }
    int groupCount = 0;
    for (int g : groups) groupCount = std::max(groupCount, g);
    if (static_cast<int>(texts.size()) > groupCount)
        fail(error::kBadCommand, "more search texts than the index has groups");
    std::vector<Prefix> prefixes;
    for (std::size_t g = 0; g < texts.size(); ++g)
        for (auto& w : words(texts[g])) prefixes.push_back({wordTerm(static_cast<int>(g) + 1) + w});
    if (prefixes.empty()) fail(error::kNoHit, "no words to search");
    // Another workstation's change shows at once; one that replaced the whole
    // index (a rebuild) or raced with this read needs the index opened afresh.
    for (int attempt = 0;; ++attempt) {
        try {
            // The view shows the index as it was when it was made: a change committed
            // since (a new version file) needs a view of its own.
            if (attempt == 0 && folder.standsAt(path) && view.current(folder)) reader->reopen();
            else readAfresh();
            hits = match(prefixes);
            break;
        } catch (const Xapian::Error& e) {
            hits.clear();
            if (attempt >= 2) fail(error::kFailed, path + ": " + e.get_description());
        }
    }
    if (hits.empty()) fail(error::kNoHit, "no hit");
    return {static_cast<std::int32_t>(hits.front()), error::kOk, {}};
}

// Each search word is a term prefix. The records are found by walking the
// postings of the words it begins, starting with the rarest search word; a later
// word is checked on each record found so far when that is cheaper than walking
// its postings, and always when it begins very many words.
std::vector<Xapian::docid> Engine::State::match(std::vector<Prefix> prefixes) {
    for (auto& p : prefixes) {
        for (auto t = reader->allterms_begin(p.term); t != reader->allterms_end(p.term); ++t) {
            p.postings += t.get_termfreq();
            if (++p.expansions > kExpansionLimit) break;
        }
        if (p.expansions == 0) fail(error::kNoHit, "no hit");
    }
    std::stable_sort(prefixes.begin(), prefixes.end(), [](const Prefix& a, const Prefix& b) {
        if (a.broad() != b.broad()) return !a.broad();
        return a.broad() ? a.expansions < b.expansions : a.postings < b.postings;
    });
    auto gather = [&](const std::string& prefix) {
        std::vector<Xapian::docid> docs;
        std::size_t terms = 0;
        for (auto t = reader->allterms_begin(prefix); t != reader->allterms_end(prefix); ++t, ++terms)
            for (auto p = reader->postlist_begin(*t); p != reader->postlist_end(*t); ++p) docs.push_back(*p);
        if (terms > 1) {
            std::sort(docs.begin(), docs.end());
            docs.erase(std::unique(docs.begin(), docs.end()), docs.end());
        }
        return docs;
    };
    auto holds = [&](Xapian::docid doc, const std::string& prefix) {
        auto t = reader->termlist_begin(doc);
        t.skip_to(prefix);
        return t != reader->termlist_end(doc) && startsWith(*t, prefix);
    };
    std::vector<Xapian::docid> found = gather(prefixes.front().term);
    for (std::size_t i = 1; i < prefixes.size() && !found.empty(); ++i) {
        const Prefix& p = prefixes[i];
        std::vector<Xapian::docid> kept;
        if (!p.broad() && p.postings < 8 * found.size()) {
            std::vector<Xapian::docid> docs = gather(p.term);
            std::set_intersection(found.begin(), found.end(), docs.begin(), docs.end(), std::back_inserter(kept));
        } else {
            for (Xapian::docid doc : found)
                if (holds(doc, p.term)) kept.push_back(doc);
        }
        found.swap(kept);
    }
    return found;
}

Answer Engine::State::move(char which) {
    if (hits.empty()) fail(error::kNoHit, "no hit");
    switch (which) {
    case 'F': hit = 0; break;
    case 'L': hit = hits.size() - 1; break;
    case 'N':
        if (hit + 1 >= hits.size()) fail(error::kNoHit, "no next hit");
        ++hit;
        break;
    case 'P':
        if (hit == 0) fail(error::kNoHit, "no previous hit");
        --hit;
        break;
    }
    return {static_cast<std::int32_t>(hits[hit]), error::kOk, {}};
}

template <class F> void Engine::State::write(F change) {
    if (!reader) fail(error::kNotOpen, "no index is open");
    using namespace std::chrono_literals;
    for (int attempt = 0;; ++attempt) {
        try {
            // The folder at the name now: never one a link there points to.
            const HeldFolder held = heldIndex(path);
            readyForLibrary(held, path, true);
            ChangeLock lock;
            if (const int error = lock.take(held); error == EAGAIN) {
                if (attempt >= 40) fail(error::kBusy, path + ": locked by another workstation");
                std::this_thread::sleep_for(25ms);
                continue;
            } else if (error != 0) {
                fail(error::kFailed, path + ": cannot lock the index: " + std::strerror(error));
            }
            // The library changes the index through its view, never by a name in the
            // index's folder, and what it made there is put in place once committed.
            const IndexView shown = viewOf(held, path, {path});
            Xapian::WritableDatabase db(shown.path(), Xapian::DB_OPEN | Xapian::DB_BACKEND_GLASS);
            change(db);
            db.commit();
            db.close();
            // What the library made anew (the version file, a table it began) is given
            // the rights of the index's folder on the way in, whatever this process's
            // umask: every user of the group goes on with it. The change stands where
            // that fails (a share that keeps rights of its own).
            if (const int error = shown.publish(held, os::folderOf(path)); error != 0)
                fail(error::kFailed, path + ": cannot put the change in place: " + std::strerror(error));
            held.giveRightsOf(os::folderOf(path));
            break;
        } catch (const Xapian::DatabaseLockError&) {
            if (attempt >= 40) fail(error::kBusy, path + ": locked by another workstation");
            std::this_thread::sleep_for(25ms);
        } catch (const Xapian::Error& e) {
            fail(error::kFailed, path + ": " + e.get_description());
        }
    }
    try {
        readAfresh();
    } catch (const Xapian::Error&) {
    } catch (const Failure&) {
    }
}

void Engine::State::remove(std::string_view rest) {
    if (!reader) fail(error::kNotOpen, "no index is open");
    Record r = parseRecord(rest);
    if (r.number == 0) fail(error::kBadCommand, "record number 0");
    Xapian::Document gone = document(r, groups);
    write([&](Xapian::WritableDatabase& db) {
        Xapian::Document doc;
        try {
            doc = db.get_document(r.number);
        } catch (const Xapian::DocNotFoundError&) {
            return;  // nothing indexed for this record
        }
        for (auto t = gone.termlist_begin(); t != gone.termlist_end(); ++t) {
            auto have = doc.termlist_begin();
            have.skip_to(*t);
            if (have != doc.termlist_end() && *have == *t) doc.remove_term(*t);
        }
        if (doc.termlist_count() == 0)
            db.delete_document(r.number);
        else
            db.replace_document(r.number, doc);
    });
}

void Engine::State::insert(std::string_view rest) {
    if (!reader) fail(error::kNotOpen, "no index is open");
    Record r = parseRecord(rest);
    if (r.number == 0) fail(error::kBadCommand, "record number 0");
    Xapian::Document doc = document(r, groups);
    // The record's words are replaced, not added to: words of an earlier state
    // that no remove command took away cannot linger.
    write([&](Xapian::WritableDatabase& db) {
        if (doc.termlist_count() > 0) {
            db.replace_document(r.number, doc);
            return;
        }
        try {
            db.delete_document(r.number);
        } catch (const Xapian::DocNotFoundError&) {
        }
    });
}

void Engine::State::close() {
    abandonBuild();
    if (reader) {
        try {
            reader->close();
        } catch (const Xapian::Error&) {
        }
    }
    reader.reset();
    view.release();
    folder.release();
    path.clear();
    groups.clear();
    hits.clear();
    hit = 0;
}

Answer Engine::State::dispatch(std::string_view c) {
    if (c.size() > kMaxCommand)
        fail(error::kTooLong, "command of " + std::to_string(c.size()) + " bytes refused");
    if (startsWith(c, "Y\\")) return {};
    if (startsWith(c, "&O&")) return open(c.substr(3)), Answer{};
    if (startsWith(c, "&C&")) return create(c.substr(3)), Answer{};
    if (startsWith(c, "B\\1\\")) return add(c.substr(4)), Answer{};
    if (startsWith(c, "S\\1\\\\0")) return search(c.substr(6));
    if (startsWith(c, "D\\1\\")) return remove(c.substr(4)), Answer{};
    if (startsWith(c, "I\\1\\")) return insert(c.substr(4)), Answer{};
    if (c == "F\\1" || c == "P\\1" || c == "N\\1" || c == "L\\1") return move(c[0]);
    if (c == "T\\1") return {static_cast<std::int32_t>(hits.size()), error::kOk, {}};
    if (c == "K\\1") return close(), Answer{};
    fail(error::kBadCommand, "unknown command");
}

Engine::Engine() : state_(std::make_unique<State>()) {}

Engine::~Engine() { state_->close(); }

Answer Engine::run(std::string_view command) {
    std::lock_guard lock(state_->mutex);
    try {
        return state_->dispatch(command);
    } catch (const Failure& f) {
        return {0, f.error, f.text};
    } catch (const std::exception& e) {  // os::native, the file system
        return {0, error::kFailed, e.what()};
    }
}

namespace {

struct Instances {
    std::mutex mutex;
    std::int32_t next = 1;
    std::map<std::int32_t, std::shared_ptr<Engine>> engines;
};

Instances& instances() {
    static Instances i;
    return i;
}

}  // namespace

std::int32_t makeInstance(std::int32_t, std::int32_t) {
    auto& in = instances();
    std::lock_guard lock(in.mutex);
    std::int32_t handle = in.next++;
    in.engines.emplace(handle, std::make_shared<Engine>());
    return handle;
}

std::int32_t endInstance(std::int32_t handle) {
    std::shared_ptr<Engine> engine;
    {
        auto& in = instances();
        std::lock_guard lock(in.mutex);
        auto it = in.engines.find(handle);
        if (it == in.engines.end()) return -1;
        engine = std::move(it->second);
        in.engines.erase(it);
    }
    return 0;  // the engine closes its index as the last reference goes
}

std::int32_t command(std::int32_t handle, std::string_view text, std::int32_t& error, std::string& result) {
    std::shared_ptr<Engine> engine;
    {
        auto& in = instances();
        std::lock_guard lock(in.mutex);
        auto it = in.engines.find(handle);
        if (it != in.engines.end()) engine = it->second;
    }
    if (!engine) {
        error = error::kNotOpen;
        result = "unknown instance";
        return 0;
    }
    Answer a = engine->run(text);
    error = a.error;
    result = std::move(a.text);
    return a.value;
}

}  // namespace wordindex
