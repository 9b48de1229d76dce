// The label queue ETI, the workstation's own table (opened exclusively, kept from one run of the
// program to the next): one row per queued product with the labels still to print, numbered
// ETI_CODINT in queueing order. ETI001 runs oldest first (print order), ETI002 newest first (the
// screen's list and the next number). Every routine here works on the open ETI and commits what
// it writes, whole or not at all (a unit of work: a write that fails, on a full disk, leaves the
// queue as it was); deleted rows stay hidden until the screen packs the table.
#pragma once

#include <QList>
#include <QString>

namespace reports::labels {

struct QueuedLabel {
    QString code;        // PRO_Codigo form, right-aligned in 10
    QString description; // as it was when queued
    QString barcode;     // 13 digits, left-aligned in 14
    int quantity = 1;    // labels still to print
    double price = 0;    // sale price when queued
};

// The rows in print order (oldest first).
QList<QueuedLabel> queuedLabels();

// Appends a row numbered after the newest one (1 on an empty queue) and leaves ETI in ETI002 on
// it. A number that would outgrow the field's four digits renumbers the queue 1..n first, in its
// order, so the new row still comes last.
void queueLabel(const QueuedLabel &label);

// Takes count labels off the queue, oldest row first: a row whose last label goes is deleted,
// otherwise its quantity drops. Rows with no label to print (a quantity of 0 or below) go too,
// wherever they stand, and take none of the count.
void consumeLabels(int count);

// Deletes the row ETI stands on.
void dropQueuedRow();

// Packs the queue (deleted rows go for good) and leaves ETI in ETI002 at the top.
void packQueue();

} // namespace reports::labels
