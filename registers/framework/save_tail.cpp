#include "registers/framework/save_tail.h"

#include "registers/framework/register_grid.h"

#include "core/access/action_log.h"
#include "core/records/order_keeper.h"
#include "core/tables/fields.h"
#include "platform/dbf/row_lock.h"
#include "platform/dbf/workarea.h"
#include "platform/kit/boxes.h"
#include "platform/kit/controls/edit.h"
#include "platform/kit/grid/browse_grid.h"

namespace registers {

namespace {

// Seeks the code in order 1 and locks its row; the row, changed by change, is committed and
// unlocked. False when the row is gone or its lock was not had: nothing is written.
bool changeLockedRow(dbf::WorkArea &area, const QString &code, const std::function<void(dbf::WorkArea &)> &change)
{
    core::OrderKeeper keep(area, 1);
    if (!area.seek(core::toKey(code)))
        return false;
    dbf::RowLock row(area);
    if (!row.held())
        return false;
    change(area);
    area.commit();
    return true;
}

} // namespace

bool finishInclusion(const NewCodeAppend &added, kit::Edit &codeEdit, const SaveTexts &texts)
{
    if (!added.written) {
        kit::msgInfo(texts.failure, texts.failureTitle);
        return false;
    }
    if (added.renumbered) {
        codeEdit.setValue(added.code);
        kit::msgInfo(texts.newCode + added.code, texts.newCodeTitle);
    }
    core::GERA_LOG(texts.log + added.code);
    return true;
}

SaveResult alterRow(dbf::WorkArea &area, const QString &code, const std::function<void(dbf::WorkArea &)> &write,
                    const SaveTexts &texts, kit::BrowseGrid &grid)
{
    if (!changeLockedRow(area, code, write)) {
        kit::msgInfo(texts.failure, texts.failureTitle);
        return SaveResult::Stay;
    }
    core::GERA_LOG(texts.log + code);
    grid.redraw();
    return SaveResult::Close;
}

SaveResult deleteRow(dbf::WorkArea &area, const QString &code, const SaveTexts &texts, kit::BrowseGrid &grid)
{
    if (!changeLockedRow(area, code, [](dbf::WorkArea &row) { row.deleteRecord(); })) {
        kit::msgInfo(texts.failure, texts.failureTitle);
        return SaveResult::Stay;
    }
    core::GERA_LOG(texts.log + code);
    leaveDeletedRow(area, grid);
    return SaveResult::Close;
}

} // namespace registers
