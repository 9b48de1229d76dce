/*
 * Keeps the label queue in the ETI work area: it reads the rows oldest first for printing, appends
 * a row numbered after the newest, takes printed labels off the oldest rows, deletes the current
 * row and packs the table. Every routine that writes opens a dbf::WorkUnit on the engine and
 * commits the area before the unit. Order 1 walks oldest first and order 2 newest first.
 * queueLabel and packQueue leave the area on order 2 at its top, while queuedLabels and
 * consumeLabels put back the order they found.
 */
#include "reports/labels/label_queue.h"

#include "core/tables/engine_instance.h"
#include "core/tables/fields.h"
#include "platform/dbf/engine.h"
#include "platform/dbf/workarea.h"

#include <algorithm>
#include <vector>

namespace reports::labels {

namespace {

constexpr int kOldestFirst = 1, kNewestFirst = 2;
constexpr int kHighestNumber = 9999; // ETI_CODINT holds four digits

dbf::WorkArea &eti() { return core::areaOf("ETI"); }

// Numbers the visible rows 1..n in print order; returns n. The record numbers are read first,
// since each new number moves its row within the tag being walked.
int renumberQueue(dbf::WorkArea &area)
{
    // The record numbers are collected in order 1, so the new numbers follow print order.
    area.setOrder(kOldestFirst);
    std::vector<uint32_t> rows;
    for (area.goTop(); !area.eof(); area.skip())
        rows.push_back(area.recNo());
    int number = 0;
    for (const uint32_t row : rows) {
        area.goTo(row);
        area.setNumber("ETI_CODINT", ++number);
    }
    area.commit();
    return number;
}

int nextNumber(dbf::WorkArea &area)
{
    area.setOrder(kNewestFirst);
    area.goTop();
    // An empty queue counts as newest 0, so its first row gets 1. At 9999 the rows are renumbered
    // first: rows numbered 5, 9000 and 9999 become 1, 2 and 3, and the new row gets 4.
    const int newest = area.eof() ? 0 : int(area.getNumber("ETI_CODINT"));
    return newest < kHighestNumber ? newest + 1 : renumberQueue(area) + 1;
}

} // namespace

QList<QueuedLabel> queuedLabels()
{
    dbf::WorkArea &area = eti();
    const int previous = area.order();
    area.setOrder(kOldestFirst);
    QList<QueuedLabel> out;
    for (area.goTop(); !area.eof(); area.skip())
        out.append(QueuedLabel{core::fieldStr(area, "ETI_CODPRO"), core::fieldStr(area, "ETI_DESC"),
                               core::fieldStr(area, "ETI_CODBAR"), int(area.getNumber("ETI_QUANT")),
                               area.getNumber("ETI_PRECO")});
    area.setOrder(previous);
    return out;
}

void queueLabel(const QueuedLabel &label)
{
    dbf::WorkArea &area = eti();
    dbf::WorkUnit unit(core::engine());
    const int number = nextNumber(area);
    // When the append fails, the routine returns before either commit and writes no field.
    if (!area.append())
        return;
    area.setNumber("ETI_CODINT", number);
    core::setFieldStr(area, "ETI_CODPRO", label.code);
    core::setFieldStr(area, "ETI_DESC", label.description);
    core::setFieldStr(area, "ETI_CODBAR", label.barcode);
    area.setNumber("ETI_QUANT", label.quantity);
    area.setNumber("ETI_PRECO", label.price);
    area.commit();
    unit.commit();
    // In order 2 the top row is the one just appended.
    area.setOrder(kNewestFirst);
    area.goTop();
}

void consumeLabels(int count)
{
    dbf::WorkArea &area = eti();
    const int previous = area.order();
    dbf::WorkUnit unit(core::engine());
    area.setOrder(kOldestFirst);
    area.goTop();
    // A row with no label to print (a quantity of 0 or below, from a restored backup or another
    // program) drew nothing: it goes without taking any of the labels printed.
    while (!area.eof()) {
        const int left = int(area.getNumber("ETI_QUANT"));
        // A row at 0 or below is deleted, and the walk starts again from the top instead of
        // skipping on from the deleted row; count stays as it is.
        if (left <= 0) {
            area.deleteRecord();
            area.goTop();
            continue;
        }
        // Once count is spent, the rest of the rows are only walked past, so the ones at 0 or
        // below further on still go.
        if (count <= 0) {
            area.skip();
            continue;
        }
        // With count 5 over quantities 3 and 4, the first row gives 3 and is deleted, leaving
        // count 2; the second row drops to 2 and stays.
        const int taken = std::min(count, left);
        count -= taken;
        if (taken == left) {
            area.deleteRecord();
            area.goTop();
        } else {
            area.setNumber("ETI_QUANT", left - taken);
            area.skip();
        }
    }
    area.commit();
    unit.commit();
    area.setOrder(previous);
}

void dropQueuedRow()
{
    dbf::WorkArea &area = eti();
    dbf::WorkUnit unit(core::engine());
    area.deleteRecord();
    area.commit();
    unit.commit();
}

void packQueue()
{
    dbf::WorkArea &area = eti();
    dbf::WorkUnit unit(core::engine());
    area.commit();
    area.pack();
    unit.commit();
    area.setOrder(kNewestFirst);
    area.goTop();
}

} // namespace reports::labels
