// The windowed cursor under every table and query, fields by name, bookmarks, Locate, the
// filter switch and the edit states. Not here: what the rows are (table.cpp, query.cpp).
#include "platform/2_db/dataset.h"

#include <algorithm>

#include "platform/2_db/dataset_internal.h"
#include "platform/2_db/filter.h"
#include "platform/2_db/names.h"

namespace db {

using detail::kWindow;

// The cursor state exists from construction, so Cursor() and the subclasses can use it before the
// first Open.
TDataSet::TDataSet() : cur_(std::make_unique<detail::CursorState>()) {}

// Unlinks both directions of master-detail: this dataset leaves its master's list, and each detail
// that listened to it has master_ cleared, so neither side keeps a pointer to a destroyed dataset.
TDataSet::~TDataSet() {
    if (master_) master_->RemoveListener(this);
    for (TDataSet* l : listeners_) l->master_ = nullptr;
}

std::string TDataSet::DisplayName() const { return Name.empty() ? "el conjunto de datos" : Name; }

// Registering the same detail twice does nothing, so a detail is told of each scroll only once.
void TDataSet::AddListener(TDataSet* detail) {
    if (std::find(listeners_.begin(), listeners_.end(), detail) == listeners_.end())
        listeners_.push_back(detail);
}

// Removes every occurrence; an absent detail leaves the list unchanged.
void TDataSet::RemoveListener(TDataSet* detail) {
    listeners_.erase(std::remove(listeners_.begin(), listeners_.end(), detail), listeners_.end());
}

// AfterScroll runs before the details. The loop walks a copy of listeners_ because a detail's
// MasterScrolled may add or remove listeners, which would invalidate iterators into the live
// vector.
void TDataSet::NotifyScroll() {
    if (AfterScroll) AfterScroll(*this);
    for (TDataSet* l : std::vector<TDataSet*>(listeners_)) l->MasterScrolled(*this);
}

// Every operation that reads the cursor calls this first; on a closed dataset it raises an
// EDatabaseError naming the dataset.
void TDataSet::CheckActive() const {
    if (!Active()) throw EDatabaseError("No se puede realizar esta operación en " + DisplayName() + " cerrado");
}

// Moving or re-reading while in dsEdit or dsInsert posts the pending changes first, so the edit
// buffer is written before the cursor changes. If Post raises, the caller's move never happens.
void TDataSet::CheckBrowseMode() {
    CheckActive();
    if (state_ == TDataSetState::dsEdit || state_ == TDataSetState::dsInsert) Post();
}

// Rebuilds the TField objects from the definitions, giving each its index in defs order. TField
// pointers handed out earlier are destroyed, so callers must not keep them across this call.
void TDataSet::SetFields(const std::vector<FieldDef>& defs) {
    defs_ = defs;
    fields_.clear();
    for (size_t k = 0; k < defs.size(); ++k)
        fields_.push_back(std::make_unique<TField>(*this, static_cast<int>(k), defs[k]));
}

std::vector<std::string> TDataSet::FieldNames() const {
    std::vector<std::string> out;
    for (const auto& f : fields_) out.push_back(f->FieldName());
    return out;
}

// Names are compared after FoldName on both sides. The first field in definition order wins when
// two fold alike. Unlike FieldByName, this returns null instead of raising.
TField* TDataSet::FindField(const std::string& name) {
    const std::string folded = FoldName(name);
    for (auto& f : fields_)
        if (FoldName(f->FieldName()) == folded) return f.get();
    return nullptr;
}

// Raises NotFound, naming both the dataset and the field that was asked for.
TField& TDataSet::FieldByName(const std::string& name) {
    if (TField* f = FindField(name)) return *f;
    throw EDatabaseError(DisplayName() + ": no se encontró el campo '" + name + "'", ErrorKind::NotFound);
}

// Translates the filter to a SQL condition only while Filtered is on. It then asks the subclass
// for the row SQL, the count SQL and the binds. The old window, statement and cached count are
// dropped only after both steps succeed.
void TDataSet::BuildCursor() {
    SqlCondition cond;
    if (filtered_) cond = FilterToSql(filter_, defs_, FilterCaseInsensitive);
    // Built aside first: a bad filter or index leaves the cursor as it was.
    detail::CursorSql q;
    BuildCursorSql(q, cond.sql, cond.binds);
    cur_->Invalidate();
    cur_->q = std::move(q);
    cur_->columns = static_cast<int>(defs_.size());
}

// Opening an open dataset does nothing. The order is BeforeOpen, then the subclass's OpenSource,
// then the cursor. If the cursor cannot be built, the connection and source are released again, so
// the dataset stays inactive and the exception reaches the caller.
void TDataSet::Open() {
    if (Active()) return;
    if (BeforeOpen) BeforeOpen(*this);
    OpenSource();
    try {
        BuildCursor();
    } catch (...) {
        cur_->Invalidate();
        cur_->conn.reset();
        CloseSource();
        throw;
    }
    // The dataset starts as empty, with pos -1 and both Eof and Bof true, then reads the first
    // window. Only when row 0 exists does it stand there with Eof false; Bof stays true on the
    // first record.
    state_ = TDataSetState::dsBrowse;
    pos_ = -1;
    eof_ = bof_ = true;
    if (LoadRow(0)) {
        pos_ = 0;
        eof_ = false;
    }
    // AfterOpen fires before the scroll notification, so details react to a master that is already
    // open.
    if (AfterOpen) AfterOpen(*this);
    NotifyScroll();
}

// Discards any unposted edit and any pending posted record without writing them. The statement is
// released before the connection. Listeners are then notified so details can follow the close.
void TDataSet::Close() {
    if (!Active()) return;
    pending_ = false;
    detached_.reset();
    cur_->Invalidate();
    cur_->conn.reset();
    CloseSource();
    state_ = TDataSetState::dsInactive;
    pos_ = -1;
    eof_ = bof_ = true;
    edit_.clear();
    NotifyScroll();
}

// Makes row p part of the window, reading through the live statement when it is ahead of
// the window and starting it again (at an offset, or from the top for queries) otherwise.
bool TDataSet::LoadRow(long p) {
    auto& c = *cur_;
    // Negative positions hold no rows, and neither does a closed cursor, which has no connection.
    if (p < 0 || !c.conn) return false;
    // Fast path: the row is already in the window, so no statement work is needed.
    if (p >= c.winStart && p < c.winStart + static_cast<long>(c.window.size())) return true;
    // Once the count is known, positions past it are refused without touching the statement.
    if (c.count >= 0 && p >= c.count) return false;

    long fillFrom = p;
    // The live statement is reused only while it is open, not finished, and p is at or ahead of
    // the next row it yields; any other case restarts it. Example: with the window at 1024..1535
    // and p = 1000, start is max(0, 1000 - 511) = 489, so the new window 489..1000 ends on p. A
    // forward jump that cannot reuse the statement starts at p.
    if (!(c.live.Valid() && !c.liveDone && p >= c.liveNext)) {
        // Going back, keep the rows before p in the window so that Prior stays cheap.
        const long start = (p < c.winStart) ? std::max(0L, p - kWindow + 1) : p;
        // A freshly prepared statement has not been stepped, so no row is waiting on it.
        c.primed = false;
        // Offsetable SQL skips straight to start inside the engine. The offset is bound as the
        // parameter after the filter binds; with two filter binds it is parameter 3.
        if (c.q.offsetable) {
            c.live = detail::Stmt(*c.conn, c.q.sql + c.conn->OffsetClause());
            c.live.BindAll(c.q.binds);
            c.live.Bind(static_cast<int>(c.q.binds.size()) + 1, Value(static_cast<long long>(start)));
            c.liveNext = start;
        } else {
            // Non-offsetable SQL restarts at row 0 and steps forward to start in the loop below. A
            // subclass may hand over a statement already standing on its first row; primed makes
            // StepLive take that row instead of stepping past it.
            if (!TakePrimed(c.live)) {
                c.live = detail::Stmt(*c.conn, c.q.sql);
                c.live.BindAll(c.q.binds);
            } else {
                c.primed = true;
            }
            c.liveNext = 0;
        }
        c.liveDone = false;
        fillFrom = start;
    }
    // Skips rows before fillFrom without copying them. If the statement runs out first, liveDone
    // ends both loops and the window stays empty.
    while (c.liveNext < fillFrom && !c.liveDone) {
        if (!detail::StepLive(c)) c.liveDone = true;
        else ++c.liveNext;
    }
    // The window is replaced, not extended: it always holds at most kWindow consecutive rows
    // starting at winStart.
    c.window.clear();
    c.winStart = c.liveNext;
    while (!c.liveDone && static_cast<long>(c.window.size()) < kWindow) {
        if (!detail::StepLive(c)) {
            c.liveDone = true;
            break;
        }
        detail::Row row;
        row.values.reserve(static_cast<size_t>(c.columns));
        // Copies only the value columns. When hasRowid is set, the rowid sits in the one extra
        // column right after them.
        for (int k = 0; k < c.columns; ++k) row.values.push_back(c.live.Column(k));
        if (c.q.hasRowid) row.rowid = c.live.Column(c.columns).ToInteger();
        c.window.push_back(std::move(row));
        ++c.liveNext;
    }
    // Reaching the end fixes the record count at the number of rows read, so RecordCount needs no
    // COUNT query afterwards.
    if (c.liveDone) {
        // Reading is over: let go of the statement so the file's shared lock goes with it.
        c.live = detail::Stmt();
        c.count = c.liveNext;
    }
    // True only when p falls in the new window; false when the result has fewer than p + 1 rows.
    return p >= c.winStart && p < c.winStart + static_cast<long>(c.window.size());
}

// The base has no primed statement to hand over, so LoadRow prepares its own.
bool TDataSet::TakePrimed(detail::Stmt&) { return false; }

// Turns the record shown after Post into a real position by looking up its place in the current
// order and loading it. When the subclass cannot place it, the cursor goes to the first record
// instead, or to -1 on an empty result.
void TDataSet::ResolvePending() {
    if (!pending_) return;
    pending_ = false;
    const long p = PositionOfRowid(detached_->rowid);
    detached_.reset();
    eof_ = bof_ = false;
    if (p >= 0 && LoadRow(p)) {
        pos_ = p;
        return;
    }
    GotoPosition(0);
}

// The record must be placed before its number is known, even in this const method. On an empty
// dataset pos_ is -1, so the result is 0.
long TDataSet::RecNo() const {
    const_cast<TDataSet*>(this)->ResolvePending();
    return pos_ + 1;
}

// The base cannot read a record by rowid, so Post falls back to looking up its position.
bool TDataSet::FetchRowid(std::int64_t, detail::Row&) { return false; }

// While a posted record is pending, it is served from detached_. Otherwise the row comes from the
// window, reloaded if a later move pushed it out. The pointer points into the window and is good
// only until the next LoadRow or BuildCursor.
const detail::Row* TDataSet::CurrentRow() {
    if (pending_) return detached_.get();
    if (pos_ < 0 || !LoadRow(pos_)) return nullptr;
    return &cur_->window[static_cast<size_t>(pos_ - cur_->winStart)];
}

// In edit and insert, fields read the edit buffer, so unposted changes are visible. In browse they
// read the current row, and a missing row reads as a null Value. An index out of range raises
// std::out_of_range through at().
Value TDataSet::FieldValue(int index) {
    if (state_ == TDataSetState::dsEdit || state_ == TDataSetState::dsInsert)
        return edit_.at(static_cast<size_t>(index));
    const detail::Row* r = CurrentRow();
    if (!r) return Value();
    return r->values.at(static_cast<size_t>(index));
}

// Writes only to the edit buffer; nothing reaches the database until Post.
void TDataSet::SetFieldValue(int index, const Value& v) {
    if (state_ != TDataSetState::dsEdit && state_ != TDataSetState::dsInsert)
        throw EDatabaseError(DisplayName() + " no está en modo de edición o inserción");
    edit_.at(static_cast<size_t>(index)) = v;
}

// Every successful move drops any pending posted record and notifies AfterScroll and the details,
// even when p equals the current position.
void TDataSet::MoveTo(long p) {
    pending_ = false;
    detached_.reset();
    pos_ = p;
    NotifyScroll();
}

// First leaves Bof true even when there are rows. An empty result also sets Eof and leaves the
// cursor on -1.
void TDataSet::First() {
    CheckBrowseMode();
    bof_ = true;
    if (LoadRow(0)) {
        eof_ = false;
        MoveTo(0);
    } else {
        eof_ = true;
        MoveTo(-1);
    }
}

// Placing a pending record first makes Next step from its real position. Past the last row Eof is
// set, but the cursor stays where it is and no scroll is notified.
void TDataSet::Next() {
    CheckBrowseMode();
    ResolvePending();
    if (eof_) return;
    if (LoadRow(pos_ + 1)) {
        bof_ = false;
        MoveTo(pos_ + 1);
    } else {
        eof_ = true;
    }
}

// Prior on the first row sets Bof without moving; the pos_ > 0 check keeps it from loading row -1.
void TDataSet::Prior() {
    CheckBrowseMode();
    ResolvePending();
    if (bof_) return;
    if (pos_ > 0 && LoadRow(pos_ - 1)) {
        eof_ = false;
        MoveTo(pos_ - 1);
    } else {
        bof_ = true;
    }
}

// Takes the count, which runs countSql unless the rows were already read to the end. Eof is set
// even when the move succeeds, so a following Next does nothing.
void TDataSet::Last() {
    CheckBrowseMode();
    const long n = RecordCount();
    eof_ = true;
    if (n > 0 && LoadRow(n - 1)) {
        bof_ = false;
        MoveTo(n - 1);
    } else {
        bof_ = true;
        MoveTo(-1);
    }
}

// Returns the distance actually moved, clamped at both ends. At position 3, MoveBy(-10) stops at
// 0, sets Bof and returns 3. In a 10-row result at position 7, MoveBy(5) cannot load row 12, so it
// stops at 9, sets Eof and returns 2. An empty or unpositioned cursor returns 0.
int TDataSet::MoveBy(int distance) {
    CheckBrowseMode();
    ResolvePending();
    if (distance == 0 || pos_ < 0) return 0;
    long target = pos_ + distance;
    if (target < 0) {
        const int moved = static_cast<int>(-pos_);
        bof_ = true;
        eof_ = false;
        LoadRow(0);
        MoveTo(0);
        return moved;
    }
    if (LoadRow(target)) {
        eof_ = bof_ = false;
        const int moved = distance;
        MoveTo(target);
        return moved;
    }
    const long n = RecordCount();
    const int moved = static_cast<int>(n - 1 - pos_);
    eof_ = true;
    bof_ = false;
    LoadRow(n - 1);
    MoveTo(n - 1);
    return moved;
}

// A record being inserted counts as content, so a table is not reported empty during its first
// insert.
bool TDataSet::IsEmpty() {
    CheckActive();
    if (state_ == TDataSetState::dsInsert) return false;
    return !LoadRow(0);
}

// The count stays cached in the cursor until the next BuildCursor. It comes either from LoadRow
// reaching the end or from the subclass's countSql, run with the same binds as the rows; a COUNT
// that yields no row is taken as 0.
long TDataSet::RecordCount() {
    CheckActive();
    auto& c = *cur_;
    if (c.count < 0) {
        detail::Stmt st(*c.conn, c.q.countSql);
        st.BindAll(c.q.binds);
        c.count = st.Step() ? static_cast<long>(st.Column(0).ToInteger()) : 0;
    }
    return c.count;
}

// Clamps the position into range: a negative one becomes 0, and one past the end becomes the last
// record, so GotoPosition(50) on 20 rows lands on 19. Only an empty result leaves the cursor on -1
// with Eof and Bof both set.
void TDataSet::GotoPosition(long pos) {
    pending_ = false;
    detached_.reset();
    eof_ = bof_ = false;
    if (pos < 0) pos = 0;
    if (!LoadRow(pos)) {
        const long n = RecordCount();
        if (n == 0) {
            eof_ = bof_ = true;
            MoveTo(-1);
            return;
        }
        pos = n - 1;
        LoadRow(pos);
    }
    MoveTo(pos);
}

// Does nothing on a closed dataset, so order, range and filter can change before Open.
void TDataSet::Reopen(long pos) {
    if (!Active()) return;
    BuildCursor();
    GotoPosition(pos);
}

// With no current row the bookmark is invalid. Cursors with rowids mark the rowid, which stays
// valid across reordering; others mark the zero-based position.
TBookmark TDataSet::GetBookmark() {
    CheckActive();
    TBookmark b;
    const detail::Row* r = CurrentRow();
    if (!r) return b;
    b.valid = true;
    if (!cur_->q.hasRowid) b.position = RecNo() - 1;
    b.rowid = r->rowid;
    return b;
}

// An invalid bookmark is ignored. With rowids, the rowid is placed again, and the row found at
// that place must still carry it; otherwise NotFound is raised and the cursor stays put.
void TDataSet::GotoBookmark(const TBookmark& bookmark) {
    CheckBrowseMode();
    if (!bookmark.valid) return;
    long pos = bookmark.position;
    if (cur_->q.hasRowid) {
        pos = PositionOfRowid(bookmark.rowid);
        if (pos < 0 || !LoadRow(pos) || cur_->window[static_cast<size_t>(pos - cur_->winStart)].rowid != bookmark.rowid)
            throw EDatabaseError("No se encontró el registro marcado en " + DisplayName(), ErrorKind::NotFound);
    }
    GotoPosition(pos);
}

// Positions are unknown in the base, so every rowid lookup reports -1.
long TDataSet::PositionOfRowid(std::int64_t) { return -1; }

namespace {

// Splits on ';' or ',', trims spaces at both ends and drops empty names, so "A; B ," yields "A"
// and "B".
std::vector<std::string> SplitFields(const std::string& text) {
    std::vector<std::string> out;
    std::string cur;
    for (char ch : text) {
        if (ch == ';' || ch == ',') {
            out.push_back(cur);
            cur.clear();
        } else {
            cur += ch;
        }
    }
    out.push_back(cur);
    for (auto& s : out) {
        // For an all-space name, find_first_not_of gives npos and the erase empties it; npos + 1
        // wraps to 0 in the next erase, and the empty name is removed below.
        s.erase(0, s.find_first_not_of(' '));
        s.erase(s.find_last_not_of(' ') + 1);
    }
    out.erase(std::remove(out.begin(), out.end(), std::string()), out.end());
    return out;
}

// Null matches only null. When either side is text, both are compared as strings, folded with
// FoldName when case-insensitive, and partialKey tests whether the row value starts with the
// wanted one. Otherwise both are compared as floating-point numbers.
bool Matches(const Value& have, const Value& want, TLocateOptions o) {
    if (want.IsNull()) return have.IsNull();
    if (have.IsNull()) return false;
    if (want.kind == Value::Kind::Text || have.kind == Value::Kind::Text) {
        std::string a = have.ToString(), b = want.ToString();
        if (o.caseInsensitive) {
            a = FoldName(a);
            b = FoldName(b);
        }
        return o.partialKey ? a.compare(0, b.size(), b) == 0 : a == b;
    }
    return have.ToFloat() == want.ToFloat();
}

}  // namespace

// The count of names must equal the count of values, and an unknown field raises through
// FieldByName, both before any row is read. The scan runs from row 0 until LoadRow fails, so the
// first match in order wins and the cursor moves only when one is found.
bool TDataSet::Locate(const std::string& fields, const std::vector<Value>& values, TLocateOptions options) {
    CheckBrowseMode();
    const auto names = SplitFields(fields);
    if (names.size() != values.size())
        throw EDatabaseError("Locate: el número de campos y de valores no coincide en " + DisplayName());
    std::vector<int> idx;
    for (const auto& n : names) idx.push_back(FieldByName(n).Index());
    // A scan through the windows: the same code serves tables and queries, and Locate is
    // used on the small lookup tables of the dialogs.
    for (long p = 0; LoadRow(p); ++p) {
        // Once LoadRow(p) succeeds, p lies inside the window, so this offset is valid.
        const auto& row = cur_->window[static_cast<size_t>(p - cur_->winStart)];
        bool ok = true;
        for (size_t k = 0; k < idx.size() && ok; ++k)
            ok = Matches(row.values[static_cast<size_t>(idx[k])], values[k], options);
        if (ok) {
            eof_ = bof_ = false;
            MoveTo(p);
            return true;
        }
    }
    return false;
}

// Changing the text re-reads only while the filter is applied. On a closed or unfiltered dataset
// the text is just stored, and it is parsed when the cursor is next built with Filtered on.
void TDataSet::SetFilter(const std::string& filter) {
    const std::string old = filter_;
    filter_ = filter;
    try {
        if (Active() && filtered_) Reopen(0);
    } catch (...) {
        filter_ = old;  // the records stay as the old filter showed them
        throw;
    }
}

// Setting the value it already has does nothing. A filter that fails to parse restores the
// previous flag before rethrowing.
void TDataSet::SetFiltered(bool on) {
    if (on == filtered_) return;
    filtered_ = on;
    try {
        if (Active()) Reopen(0);
    } catch (...) {
        filtered_ = !on;
        throw;
    }
}

// Re-reads the rows and tries to stay on the same record: by rowid when the cursor has rowids and
// the subclass can place the record, otherwise at the same position, clamped by GotoPosition.
void TDataSet::Refresh() {
    CheckBrowseMode();
    ResolvePending();
    const detail::Row* r = CurrentRow();
    // The rowid and position are taken before BuildCursor, which clears the window that r points
    // into.
    const std::int64_t rowid = r ? r->rowid : 0;
    const long pos = pos_;
    BuildCursor();
    long target = pos;
    if (r && cur_->q.hasRowid) {
        const long p = PositionOfRowid(rowid);
        if (p >= 0) target = p;
    }
    GotoPosition(target);
}

// Edit with no current record starts an insert instead. The buffer is a copy of the row, so the
// shown row changes only after Post.
void TDataSet::Edit() {
    CheckActive();
    if (state_ == TDataSetState::dsEdit || state_ == TDataSetState::dsInsert) return;
    const detail::Row* r = CurrentRow();
    if (!r) {
        Insert();
        return;
    }
    edit_ = r->values;
    editRowid_ = r->rowid;
    state_ = TDataSetState::dsEdit;
}

// Posts any pending edit first, then fills the buffer with one null per field. Where the new
// record lands is decided by the order after Post, which is why Append is the same call.
void TDataSet::Insert() {
    CheckBrowseMode();
    edit_.assign(defs_.size(), Value());
    editRowid_ = 0;
    state_ = TDataSetState::dsInsert;
}

void TDataSet::Append() { Insert(); }

// Outside the edit states Post does nothing and fires no events. BeforePost may raise to stop the
// post before anything is written. After the write the cursor is rebuilt. If the subclass can read
// the record by rowid, it becomes current at once as a pending record placed lazily; otherwise its
// position is looked up, falling back to the first record.
void TDataSet::Post() {
    CheckActive();
    if (state_ != TDataSetState::dsEdit && state_ != TDataSetState::dsInsert) return;
    if (BeforePost) BeforePost(*this);
    std::int64_t rowid = editRowid_;
    if (state_ == TDataSetState::dsInsert)
        rowid = InsertRecord(edit_);
    else
        UpdateRecord(editRowid_, edit_);
    // If InsertRecord or UpdateRecord raises, this line is not reached, and the dataset stays in
    // its edit state with the buffer intact.
    state_ = TDataSetState::dsBrowse;
    edit_.clear();
    BuildCursor();
    auto row = std::make_unique<detail::Row>();
    if (FetchRowid(rowid, *row)) {
        detached_ = std::move(row);
        pending_ = true;
        eof_ = bof_ = false;
        NotifyScroll();
    } else {
        const long p = PositionOfRowid(rowid);
        GotoPosition(p < 0 ? 0 : p);
    }
    if (AfterPost) AfterPost(*this);
}

// Drops the buffer without writing, moving or notifying; outside the edit states it does nothing.
void TDataSet::Cancel() {
    if (state_ == TDataSetState::dsEdit || state_ == TDataSetState::dsInsert) {
        state_ = TDataSetState::dsBrowse;
        edit_.clear();
    }
}

// During an insert, Delete only discards the new record. Otherwise any edit is discarded, not
// posted, before the current record is deleted. After the rebuild the cursor stays at the same
// position, which now holds the next record, or the new last one if the deleted record was last.
void TDataSet::Delete() {
    CheckActive();
    if (state_ == TDataSetState::dsInsert) {
        Cancel();
        return;
    }
    Cancel();
    ResolvePending();
    const detail::Row* r = CurrentRow();
    if (!r) throw EDatabaseError("No hay registro que borrar en " + DisplayName());
    const long pos = pos_;
    DeleteRecord(r->rowid);
    BuildCursor();
    GotoPosition(pos);
}

// The base is read-only: insert, update and delete all raise, naming the dataset.
std::int64_t TDataSet::InsertRecord(const std::vector<Value>&) {
    throw EDatabaseError(DisplayName() + " no se puede modificar");
}
void TDataSet::UpdateRecord(std::int64_t, const std::vector<Value>&) {
    throw EDatabaseError(DisplayName() + " no se puede modificar");
}
void TDataSet::DeleteRecord(std::int64_t) { throw EDatabaseError(DisplayName() + " no se puede modificar"); }

}  // namespace db
