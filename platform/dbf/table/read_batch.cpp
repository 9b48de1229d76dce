#include "platform/dbf/read_batch.h"

#include "platform/dbf/error.h"
#include "platform/dbf/table/workarea_state.h"
#include "platform/dbf/workarea.h"

namespace dbf {

namespace {
// A batch's bounds: what a writer elsewhere may wait, and how stale a walk's view may grow.
constexpr int kBatchSteps = 256;
constexpr auto kBatchTime = std::chrono::milliseconds(20);
} // namespace

void releaseBatch(WorkAreaState &s)
{
    if (!s.batch.held)
        return;
    s.batch.held = false;
    if (s.cdx)
        s.cdx->endRead();
}

void batchStep(WorkAreaState &s)
{
    WorkAreaState::Batch &b = s.batch;
    if (b.depth == 0 || s.exclusive || !s.dbf)
        return;
    auto now = std::chrono::steady_clock::now();
    if (b.held && (++b.steps >= kBatchSteps || now - b.start >= kBatchTime))
        releaseBatch(s);
    if (b.held)
        return;
    // the edge of a batch: the index's change counter (beginRead) and the row count looked at
    if (s.cdx && !s.cdx->beginRead(true))
        throw Error(s.cdx->path(), "índice em uso por outro usuário", ErrorKind::InUse);
    b.held = true;
    b.steps = 0;
    b.start = now;
    b.flagsChecked = false;
    try {
        s.dbf->refreshCount();
    } catch (...) {
        releaseBatch(s);
        throw;
    }
}

ReadBatch::ReadBatch(WorkArea &area) : area_(area) { ++area_.s_->batch.depth; }

ReadBatch::~ReadBatch()
{
    WorkAreaState &s = *area_.s_;
    if (--s.batch.depth == 0) {
        releaseBatch(s);
        if (s.dbf)
            s.dbf->letGo(); // the rows the walk read are not kept mapped after it
    }
}

} // namespace dbf
