/*
 * Reads and writes a compound index file. The file holds a directory tree whose keys are tag names
 * and whose record numbers are the offsets of tag headers, plus one header and B-tree per tag.
 * CdxTag wraps one tag's Tree and offers keyed insert, remove, bulk rebuild and cursors. A cursor
 * keeps its key, record number and the tree version, so it can find its place again after the tree
 * changes. CdxFile shares one Store between the directory and every tag. Its read and write
 * sessions nest by counters: the outermost beginWrite takes the exclusive lock, and the matching
 * endWrite commits and releases it.
 */
#include "platform/dbf/cdx/cdx_file.h"

#include "platform/dbf/cdx/entry_sort.h"
#include "platform/dbf/cdx/store.h"
#include "platform/dbf/cdx/tree.h"
#include "platform/dbf/error.h"
#include "platform/text/upper.h"

#include <algorithm>

namespace dbf {

using cdx::Tree;

namespace {

// Directory keys are tag names padded with blanks to this length, and create rejects longer names.
constexpr int kTagNameLen = 10;

// Character keys are padded with blanks, Numeric and Date keys with zero bytes; the pad byte goes
// into each tag's leaf shape.
uint8_t padFor(KeyType t) { return t == KeyType::Character ? uint8_t(' ') : uint8_t(0); }

// A new file's bytes: the header, the directory's empty root, each tag's header and empty root.
// The directory's entries are inserted afterwards.
std::vector<uint8_t> creationImage(const std::vector<CdxTagDef> &defs)
{
    const cdx::KeyShape dirShape = cdx::makeShape(kTagNameLen, ' ');
    // The image holds the file header and directory root at 0, then for tag i a header at
    // kHeaderSize+kPageSize + i*(kHeaderSize+kPageSize) with its root right after. Tag 1, for
    // example, starts at 2*(kHeaderSize+kPageSize).
    std::vector<uint8_t> image(cdx::kHeaderSize + cdx::kPageSize + defs.size() * (cdx::kHeaderSize + cdx::kPageSize));
    cdx::TagHeader dh;
    dh.keyLen = kTagNameLen;
    dh.options = cdx::kDirectoryOptions;
    // The second argument is the offset just after the header, where the empty root leaf is
    // formatted next.
    Tree::formatHeader(image.data(), cdx::kHeaderSize, dh, true);
    Tree::formatEmptyLeaf(image.data() + cdx::kHeaderSize, dirShape);
    for (size_t i = 0; i < defs.size(); ++i) {
        const CdxTagDef &d = defs[i];
        uint32_t at = uint32_t(cdx::kHeaderSize + cdx::kPageSize + i * (cdx::kHeaderSize + cdx::kPageSize));
        cdx::TagHeader th;
        th.keyLen = d.keyLength;
        // The FOR option bit is set only when the tag has a FOR expression.
        th.options = uint8_t(cdx::kTagOptions | (d.forExpr.empty() ? 0 : cdx::kForOption));
        th.descending = d.descending;
        th.keyExpr = d.keyExpr;
        th.forExpr = d.forExpr;
        th.typeMark = char(d.type);
        Tree::formatHeader(image.data() + at, at + cdx::kHeaderSize, th, false);
        Tree::formatEmptyLeaf(image.data() + at + cdx::kHeaderSize, cdx::makeShape(d.keyLength, padFor(d.type)));
    }
    return image;
}

// Each entry stores the name, blank-padded to kTagNameLen, with the tag's header offset as its
// record number. The offset formula must match creationImage, or loadTags would find headers at
// the wrong places.
void fillDirectory(Tree &directory, const std::vector<CdxTagDef> &defs)
{
    for (size_t i = 0; i < defs.size(); ++i) {
        std::string key = defs[i].name;
        key.resize(size_t(kTagNameLen), ' ');
        uint32_t at = uint32_t(cdx::kHeaderSize + cdx::kPageSize + i * (cdx::kHeaderSize + cdx::kPageSize));
        directory.insert(reinterpret_cast<const uint8_t *>(key.data()), at);
    }
}

} // namespace

// ---- CdxTag ----------------------------------------------------------------------------------

CdxTag::CdxTag(cdx::Store &store, CdxTagDef def, uint32_t headerOffset)
    : def_(std::move(def)), tree_(std::make_unique<Tree>(store, headerOffset))
{
    // The file's header overrides the key expression, FOR expression, order, length and type
    // passed in; loadTags passes only the name.
    const cdx::TagHeader &h = tree_->header();
    def_.keyExpr = h.keyExpr;
    def_.forExpr = h.forExpr;
    def_.descending = h.descending;
    def_.keyLength = h.keyLen;
    // Any type mark other than 'N' or 'D' is treated as Character.
    def_.type = h.typeMark == 'N' ? KeyType::Numeric : h.typeMark == 'D' ? KeyType::Date : KeyType::Character;
    tree_->setPad(padFor(def_.type));
}

CdxTag::~CdxTag() = default;

// Nothing happens when the type is unchanged; otherwise the pad changes and cached pages are
// trimmed so they are decoded again.
void CdxTag::setKeyType(KeyType type)
{
    if (type == def_.type)
        return;
    def_.type = type;
    tree_->setPad(padFor(type));
    // Pages decoded with the other pad byte are wrong: read them again.
    tree_->store().trim(true);
}

// Keys are not padded here, so the caller must supply exactly keyLength bytes. A read-only store
// also rejects every change.
void CdxTag::checkKey(std::string_view key) const
{
    if (tree_->store().readOnly())
        throw Error(tree_->store().path(), "index file is open read-only");
    if (key.size() != size_t(def_.keyLength))
        throw Error(tree_->store().path(), "key of " + std::to_string(key.size()) + " bytes for tag " + def_.name +
                                               " (key length " + std::to_string(def_.keyLength) + ")");
}

void CdxTag::insert(std::string_view key, uint32_t recno)
{
    checkKey(key);
    tree_->store().trim();
    tree_->insert(reinterpret_cast<const uint8_t *>(key.data()), recno);
}

bool CdxTag::remove(std::string_view key, uint32_t recno)
{
    checkKey(key);
    tree_->store().trim();
    return tree_->remove(reinterpret_cast<const uint8_t *>(key.data()), recno);
}

// Each key is checked, and the keys are concatenated in entry order into one flat buffer, with the
// record numbers kept in a parallel vector. The entries are cleared before the build.
void CdxTag::rebuild(std::vector<std::pair<std::string, uint32_t>> entries)
{
    const size_t kl = size_t(def_.keyLength);
    std::string flat;
    flat.reserve(entries.size() * kl);
    std::vector<uint32_t> recnos;
    recnos.reserve(entries.size());
    for (auto &e : entries) {
        checkKey(e.first);
        flat += e.first;
        recnos.push_back(e.second);
    }
    entries.clear();
    rebuildFlat(flat, recnos);
}

void CdxTag::rebuildFlat(std::string_view keys, const std::vector<uint32_t> &recnos)
{
    const size_t kl = size_t(def_.keyLength);
    // For example, a key length of 8 with 3 record numbers needs exactly 24 bytes of keys.
    if (keys.size() != recnos.size() * kl)
        throw Error(tree_->store().path(), "rebuild of tag " + def_.name + " with keys of the wrong length");
    // Hands entries to the tree in the order given by sortedPlaces, a list of indices into the
    // flat buffer. Entry i's key is at keys + i*keyLength.
    struct Sorted : cdx::EntrySource {
        const uint8_t *keys;
        size_t keyLength;
        const std::vector<uint32_t> &recnos;
        std::vector<uint32_t> places;
        size_t next_ = 0;
        Sorted(std::string_view k, size_t kl, const std::vector<uint32_t> &r)
            : keys(reinterpret_cast<const uint8_t *>(k.data())), keyLength(kl), recnos(r),
              places(cdx::sortedPlaces(k, r, kl))
        {
        }
        bool next(const uint8_t *&key, uint32_t &recno) override
        {
            if (next_ == places.size())
                return false;
            const uint32_t at = places[next_++];
            key = keys + size_t(at) * keyLength;
            recno = recnos[at];
            return true;
        }
    } sorted(keys, kl, recnos);
    // With no entries the highest record number passed is 0.
    rebuildSorted(recnos.empty() ? 0 : *std::max_element(recnos.begin(), recnos.end()), sorted);
}

void CdxTag::rebuildSorted(uint32_t maxRecno, cdx::EntrySource &entries)
{
    tree_->store().trim();
    tree_->build(maxRecno, entries);
}

void CdxTag::rebuildPacked(uint32_t pages, uint32_t root, const std::function<void(uint8_t *)> &nextPage)
{
    tree_->store().trim();
    tree_->place(pages, root, nextPage);
}

// An invalid position gives an AfterLast cursor. Otherwise the key and record number are copied,
// and the tree version is stored so later steps know whether page and slot still hold.
CdxTag::Cursor CdxTag::at(uint32_t page, int slot)
{
    Cursor c;
    c.tag_ = this;
    Tree::Pos p{page, slot};
    if (!p.valid()) {
        c.state_ = Cursor::State::AfterLast;
        return c;
    }
    c.state_ = Cursor::State::Valid;
    c.page_ = page;
    c.slot_ = slot;
    c.key_.assign(reinterpret_cast<const char *>(tree_->entryAt(p, c.recno_)), size_t(def_.keyLength));
    c.generation_ = tree_->version();
    return c;
}

CdxTag::Cursor CdxTag::atEnd(bool afterLast)
{
    Cursor c;
    c.tag_ = this;
    c.state_ = afterLast ? Cursor::State::AfterLast : Cursor::State::BeforeFirst;
    return c;
}

namespace {
// The last entry before p (p invalid = after the end).
bool before(Tree &t, Tree::Pos &p)
{
    if (!p.valid()) {
        p = t.last();
        return p.valid();
    }
    return t.prev(p);
}
} // namespace

// A descending tag is stored like an ascending one and walked backwards, so equal keys come
// newest record first, as the other xBase runtimes list them.

CdxTag::Cursor CdxTag::first()
{
    tree_->store().trim();
    // A descending tag starts its index order at the stored last entry.
    Tree::Pos p = def_.descending ? tree_->last() : tree_->first();
    return p.valid() ? at(p.page, p.slot) : atEnd(true);
}

CdxTag::Cursor CdxTag::last()
{
    tree_->store().trim();
    Tree::Pos p = def_.descending ? tree_->first() : tree_->last();
    return p.valid() ? at(p.page, p.slot) : atEnd(false);
}

CdxTag::Cursor CdxTag::seek(std::string_view prefix)
{
    tree_->store().trim();
    Tree &t = *tree_;
    // Only the first plen bytes are compared, so a short prefix matches every key starting with
    // it, and a prefix longer than the key is cut off.
    const size_t plen = std::min(prefix.size(), size_t(def_.keyLength));
    const auto *pk = reinterpret_cast<const uint8_t *>(prefix.data());
    if (!def_.descending) {
        // This gives the first stored entry whose leading bytes are not below the prefix.
        Tree::Pos p = t.lower([&](const uint8_t *k, uint32_t) { return cdx::compareBytes(k, pk, plen) < 0; });
        return p.valid() ? at(p.page, p.slot) : atEnd(true);
    }
    // The last stored entry not greater than the prefix is the first one in index order.
    Tree::Pos p = t.lower([&](const uint8_t *k, uint32_t) { return cdx::compareBytes(k, pk, plen) <= 0; });
    // For example, with stored keys AA, AB and AC and prefix AB, lower lands on AC and the step
    // back gives AB, the first entry in descending order that is not above AB. When nothing is not
    // greater, the result is AfterLast.
    if (!before(t, p))
        return atEnd(true);
    return at(p.page, p.slot);
}

CdxTag::Cursor CdxTag::find(std::string_view key, uint32_t recno)
{
    // Finds the exact (key, record) pair. A wrong key length or an absent pair returns a default
    // Cursor.
    if (key.size() != size_t(def_.keyLength))
        return Cursor{};
    tree_->store().trim();
    Tree &t = *tree_;
    const int kl = def_.keyLength;
    const auto *k0 = reinterpret_cast<const uint8_t *>(key.data());
    Tree::Pos p = t.lower([&](const uint8_t *k, uint32_t r) { return cdx::compareEntry(k, r, k0, recno, kl) < 0; });
    if (!p.valid() || t.recAt(p) != recno || std::memcmp(t.keyAt(p), k0, size_t(kl)) != 0)
        return Cursor{};
    return at(p.page, p.slot);
}

uint64_t CdxTag::count()
{
    tree_->store().trim();
    return tree_->count();
}

// Where the cursor's entry is now; exact = false when it is gone (p is then the next entry).
static Tree::Pos locate(Tree &t, uint64_t generation, uint32_t page, int slot, const std::string &key, uint32_t recno,
                        bool &exact)
{
    // An unchanged tree version means the stored page and slot still name the entry.
    if (generation == t.version()) {
        exact = true;
        return Tree::Pos{page, slot};
    }
    const int kl = t.shape().keyLen;
    const auto *k0 = reinterpret_cast<const uint8_t *>(key.data());
    // Otherwise the (key, record) pair is searched again; if it is gone, p is the next greater
    // entry, or invalid at the end.
    Tree::Pos p = t.lower([&](const uint8_t *k, uint32_t r) { return cdx::compareEntry(k, r, k0, recno, kl) < 0; });
    exact = p.valid() && t.recAt(p) == recno && std::memcmp(t.keyAt(p), k0, size_t(kl)) == 0;
    return p;
}

// One step in stored order from the cursor's entry (up = towards greater entries).
bool CdxTag::stepStored(Cursor &c, bool up)
{
    tree_->store().trim();
    Tree &t = *tree_;
    bool exact;
    Tree::Pos p = locate(t, c.generation_, c.page_, c.slot_, c.key_, c.recno_, exact);
    // Leaf crossings are counted only when the step starts from the cursor's own entry.
    const uint32_t from = exact ? p.page : cdx::kNoPage;
    // Going up from a vanished entry, p is already the next greater entry, so that counts as the
    // step. Going down, before moves below p in both cases.
    bool has = up ? (exact ? t.next(p) : p.valid()) : before(t, p);
    if (has && from != cdx::kNoPage && p.page != from)
        passed(from, p.page, up);
    // Running off the end gives AfterLast when the step went towards the index end, else
    // BeforeFirst.
    bool forward = up != def_.descending;
    c = has ? at(p.page, p.slot) : atEnd(forward);
    return c.valid();
}

void CdxTag::passed(uint32_t from, uint32_t to, bool up)
{
    constexpr int kLongWalk = 8;
    // The count grows only while each crossing starts from the leaf the last one reached, in the
    // same direction. On the ninth such crossing and every one after it, the leaf just left is
    // passed to letGo.
    walkLeaves_ = from == walkAt_ && up == walkUp_ ? walkLeaves_ + 1 : 1;
    walkAt_ = to;
    walkUp_ = up;
    if (walkLeaves_ > kLongWalk)
        tree_->store().letGo(from);
}

// One step in index order (forward = towards the index's end). From before the first entry the
// step forward gives the first one, from after the last the step back gives the last one.
bool CdxTag::step(Cursor &c, bool forward)
{
    // Only BeforeFirst going forward and AfterLast going back restart from an end. Any other
    // non-Valid state cannot move.
    if (c.state_ == (forward ? Cursor::State::BeforeFirst : Cursor::State::AfterLast)) {
        c = forward ? first() : last();
        return c.valid();
    }
    if (c.state_ != Cursor::State::Valid)
        return false;
    // The index direction is turned into the stored direction, which is reversed for descending
    // tags.
    return stepStored(c, forward != def_.descending);
}

// A cursor with no tag never moves.
bool CdxTag::Cursor::next() { return tag_ && tag_->step(*this, true); }
bool CdxTag::Cursor::prev() { return tag_ && tag_->step(*this, false); }

// ---- CdxFile ---------------------------------------------------------------------------------

CdxFile::CdxFile() = default;

CdxFile::~CdxFile()
{
    // Releases a lock left held by a session that was never ended.
    if (store_ && (readDepth_ > 0 || writeDepth_ > 0))
        store_->unlock();
}

const std::string &CdxFile::path() const { return store_->path(); }

std::unique_ptr<CdxFile> CdxFile::create(const std::string &path, const std::vector<CdxTagDef> &tags)
{
    std::vector<CdxTagDef> defs = tags;
    for (size_t i = 0; i < defs.size(); ++i) {
        CdxTagDef &d = defs[i];
        // Names are ASCII-uppercased and must be 1 to 10 characters and unique. Numeric and Date
        // keys are forced to 8 bytes.
        d.name = text::upperAscii(d.name);
        if (d.name.empty() || d.name.size() > size_t(kTagNameLen))
            throw Error(path, "bad tag name \"" + d.name + "\"");
        for (size_t j = 0; j < i; ++j)
            if (defs[j].name == d.name)
                throw Error(path, "tag " + d.name + " given twice");
        if (d.type != KeyType::Character)
            d.keyLength = 8;
        if (d.keyLength < 1 || d.keyLength > cdx::kMaxKeyLen)
            throw Error(path, "tag " + d.name + ": key length " + std::to_string(d.keyLength));
        // For example, a 30-byte key expression with a 20-byte FOR expression needs 52 bytes of
        // pool.
        if (d.keyExpr.empty() || d.keyExpr.size() + d.forExpr.size() + 2 > size_t(cdx::kPoolSize))
            throw Error(path, "tag " + d.name + ": key or FOR expression too long");
    }
    const std::vector<uint8_t> image = creationImage(defs);
    {
        // The block closes this handle before the Store opens the file again.
        OsFile f(path, OsFile::Mode::CreateTruncate);
        f.writeAt(0, image.data(), image.size());
    }
    std::unique_ptr<CdxFile> file(new CdxFile());
    file->store_ = std::make_unique<cdx::Store>(OsFile(path, OsFile::Mode::ReadWrite));
    file->directory_ = std::make_unique<Tree>(*file->store_, 0);
    // Directory entries go in through the tree, and commit then writes them out.
    fillDirectory(*file->directory_, defs);
    file->commit();
    file->loadTags();
    return file;
}

std::unique_ptr<CdxFile> CdxFile::open(const std::string &path, bool readOnly)
{
    std::unique_ptr<CdxFile> file(new CdxFile());
    file->store_ =
        std::make_unique<cdx::Store>(OsFile(path, readOnly ? OsFile::Mode::ReadOnly : OsFile::Mode::ReadWrite));
    // The directory and the tag headers are read under the read lock, so that a page another
    // process is writing at that moment is never read half done.
    const bool locked = file->store_->lock(false);
    try {
        file->store_->refresh();
        file->directory_ = std::make_unique<Tree>(*file->store_, 0);
        file->loadTags();
    } catch (...) {
        if (locked)
            file->store_->unlock();
        throw;
    }
    if (locked)
        file->store_->unlock();
    return file;
}

void CdxFile::loadTags()
{
    tags_.clear();
    Tree &dir = *directory_;
    std::vector<std::pair<uint32_t, std::string>> found;
    const int kl = dir.shape().keyLen;
    // The walk ends when next fails, by turning p invalid.
    for (Tree::Pos p = dir.first(); p.valid(); p = dir.next(p) ? p : Tree::Pos{}) {
        const char *k = reinterpret_cast<const char *>(dir.keyAt(p));
        size_t len = size_t(kl);
        // Trailing blanks and zero bytes are stripped from the stored name.
        while (len > 0 && (k[len - 1] == ' ' || k[len - 1] == '\0'))
            --len;
        uint32_t at = dir.recAt(p);
        // A header offset must be page-aligned, not inside the file header, and leave a whole
        // header before the file end. A repeated offset and more than 4096 tags are also reported
        // as damage.
        if (at % cdx::kPageSize != 0 || at < cdx::kHeaderSize || uint64_t(at) + cdx::kHeaderSize > store_->fileEnd())
            store_->damaged("tag header pointer outside the file");
        for (auto &f : found)
            if (f.first == at)
                store_->damaged("two tags share a header");
        if (found.size() > 4096)
            store_->damaged("too many tags");
        found.emplace_back(at, std::string(k, len));
    }
    // Headers are laid out in creation order.
    std::sort(found.begin(), found.end());
    for (auto &f : found) {
        CdxTagDef def;
        def.name = f.second;
        tags_.push_back(std::make_unique<CdxTag>(*store_, std::move(def), f.first));
    }
}

int CdxFile::tagIndex(std::string_view name) const
{
    std::string u = text::upperAscii(name);
    for (size_t i = 0; i < tags_.size(); ++i)
        if (tags_[i]->def().name == u)
            return int(i);
    return -1;
}

// The order is fixed: announce the commit and every header, write dirty pages, write changed
// headers, then commit the store.
void CdxFile::commit()
{
    if (!store_->hasChanges())
        return;
    store_->announceCommit();
    directory_->announceHeader();
    for (auto &t : tags_)
        t->tree().announceHeader();
    store_->writeDirty();
    directory_->writeHeaderIfDirty();
    for (auto &t : tags_)
        t->tree().writeHeaderIfDirty();
    store_->commit();
}

// Returns false on a read-only store or a refused lock. Nested calls only count, and only the
// first takes the exclusive lock.
bool CdxFile::beginWrite()
{
    if (store_->readOnly())
        return false;
    if (writeDepth_ > 0) {
        ++writeDepth_;
        return true;
    }
    if (!store_->lock(true))
        return false;
    ++writeDepth_;
    try {
        // After an abandoned session the whole cache is reloaded. Otherwise it is refreshed,
        // unless an open read session already did that under its shared lock.
        if (dropDue_) {
            store_->reload();
            dropDue_ = false;
        } else if (readDepth_ == 0) {
            store_->refresh();
        }
    } catch (...) {
        // abandonWrite drops the depth and the lock and marks the cache for reload.
        abandonWrite();
        throw;
    }
    return true;
}

void CdxFile::releaseWriteLock() noexcept
{
    // Back to the shared lock when a read section is still open around this write.
    // Turning the exclusive lock this file holds into a shared one never waits for another.
    if (readDepth_ > 0)
        static_cast<void>(store_->lock(false));
    else
        store_->unlock();
}

void CdxFile::endWrite()
{
    if (writeDepth_ == 0)
        return;
    // Only the outermost endWrite commits.
    if (--writeDepth_ > 0)
        return;
    if (dropDue_) { // a session inside this one was given up: nothing of it goes out
        releaseWriteLock();
        return;
    }
    try {
        commit();
    } catch (...) {
        // Pages half written: the file's writing mark stays, and what is cached is not the file.
        dropDue_ = true;
        releaseWriteLock();
        throw;
    }
    releaseWriteLock();
}

// Ends one level without committing. The flag also stops the outermost endWrite from committing
// anything.
void CdxFile::abandonWrite() noexcept
{
    if (writeDepth_ == 0)
        return;
    dropDue_ = true;
    if (--writeDepth_ == 0)
        releaseWriteLock();
}

void CdxFile::keepWritersOut(bool on) { store_->setKeepWriters(on, writeDepth_ > 0, readDepth_ > 0); }

void CdxFile::lockAsOtherRuntimes() { store_->lockAsOtherRuntimes(); }

bool CdxFile::beginRead(bool yieldToWriters)
{
    // Inside any open session a read only counts; no lock is taken and nothing is refreshed.
    if (readDepth_ > 0 || writeDepth_ > 0) {
        ++readDepth_;
        return true;
    }
    if (!store_->lock(false, yieldToWriters))
        return false;
    ++readDepth_;
    try {
        if (dropDue_) {
            store_->reload();
            dropDue_ = false;
        } else {
            store_->refresh();
        }
    } catch (...) {
        endRead();
        throw;
    }
    return true;
}

void CdxFile::endRead()
{
    if (readDepth_ == 0)
        return;
    // Inside a write session the lock stays, and releaseWriteLock turns it back to shared later.
    if (--readDepth_ > 0 || writeDepth_ > 0)
        return;
    store_->unlock();
}

void CdxFile::flush() { commit(); }

bool CdxFile::interrupted() const { return store_->interrupted(); }

// Allowed only inside a write session. Tag definitions are snapshotted, the file is replaced with
// an empty image, then the directory and tags are built again. Each tag's key type is then set
// from the snapshot.
void CdxFile::recreate()
{
    if (writeDepth_ == 0)
        throw Error(path(), "recreate outside a write session");
    std::vector<CdxTagDef> defs;
    for (auto &t : tags_)
        defs.push_back(t->def());
    // The file first: a write that fails leaves the tags in memory as they were.
    store_->replaceWith(creationImage(defs));
    tags_.clear();
    directory_.reset();
    directory_ = std::make_unique<Tree>(*store_, 0);
    fillDirectory(*directory_, defs);
    loadTags();
    for (size_t i = 0; i < defs.size(); ++i)
        tags_[i]->setKeyType(defs[i].type);
}

// Allowed only inside a write session.
void CdxFile::markWriting()
{
    if (writeDepth_ == 0)
        throw Error(path(), "mark outside a write session");
    store_->willWrite();
}

void CdxFile::sync() { store_->file().sync(); }

OsFile &CdxFile::file() { return store_->file(); }

// Reloads the cache from the file and clears any pending drop, so the next session only refreshes.
void CdxFile::discardCache()
{
    store_->reload();
    dropDue_ = false;
}

void CdxFile::setLockTimeout(int ms) { store_->setLockTimeout(ms); }

void CdxFile::setCacheBytes(size_t bytes) { store_->setCacheBytes(bytes); }

} // namespace dbf
