// A fresh data folder for the movement reports: every table created in a scratch working folder,
// the test firm's settings in text print mode, the report date pinned, the movement reports
// registered; helpers to put products, suppliers, exit types and movements in and to run a report
// key to a text file, recording the boxes shown.
#pragma once

#include "core/settings/settings.h"
#include "platform/kit/seam.h"
#include "tests/support/data_folder.h"

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>
#include <QVariantList>

#include <deque>
#include <functional>
#include <vector>
#include <gtest/gtest.h>

namespace movement_test {

struct ShownBox {
    kit::BoxKind kind;
    QString text, title;
};

// Answers every box with Yes and every file dialog with the next queued name, records the boxes,
// and hands each template dialog to `onDialog`.
class RecordingSeam : public kit::Seam {
  public:
    RecordingSeam() { kit::installSeam(this); }
    ~RecordingSeam() override { kit::installSeam(nullptr); }
    std::optional<bool> answerBox(kit::BoxKind kind, const QString &text, const QString &title) override;
    std::optional<QString> answerFileDialog(kit::FileDialogKind, const QString &, const QString &,
                                            const QString &) override;
    void dialogShown(kit::Dialog &dialog) override
    {
        if (onDialog)
            onDialog(dialog);
    }

    std::deque<QString> fileNames;
    QList<ShownBox> boxes;
    std::function<void(kit::Dialog &)> onDialog; // drives a template dialog once it is shown
};

struct Movement {
    const char *product; // right-aligned to 10
    const char *operation;
    const char *date; // dd/mm/yyyy
    double quantity, value;
    const char *document = "";
    const char *supplier = "";
    const char *exitType = "";
};

// A report key, the dialog's code it needs (if any) and the file under data/ holding what it prints.
struct LayoutCase {
    const char16_t *key;
    const char *code;
    const char *expected;
};

class MovementReports : public ::testing::Test {
  public:
    void SetUp() override;
    void TearDown() override;

    static void addProduct(const char *code, const char *description, const char *group = "");
    static void addSupplier(const char *code, const char *name, const char *group = "");
    static void addExitType(const char *code, const char *description);
    // A row of a code-and-description register: GRP, GRF or TIS.
    static void addRegister(const char *alias, const char *code, const char *description);
    // The movements shared by the grouped reports (period 01/12/2026 to 10/12/2026): product groups
    // and supplier groups of which two share one description, a product without group and one of
    // an unregistered group, suppliers and exit types registered, blank and unregistered, an
    // unregistered product, all four operations and an unknown one, four-decimal values.
    static void addGroupedFixture();
    static void addMovements(const std::vector<Movement> &movements);

    // Runs the report key for the period (and the dialog's further parameters: a product, group,
    // supplier or exit-type code) to a text file; the file's bytes (empty when none).
    QByteArray run(const QString &key, const QDate &start, const QDate &end, const QVariantList &more = {});
    // Runs every case for the period and compares the bytes with its expected file; with
    // MOVEMENT_REPORT_ACTUAL_DIR set, leaves what each printed there, to review a changed layout.
    void expectLayouts(const std::vector<LayoutCase> &cases, const QDate &start, const QDate &end);
    // The report's lines without their CR LF ends and form feeds.
    static QStringList lines(const QByteArray &bytes);

    testdata::DataFolder dir;
    RecordingSeam seam;

  private:
    int runs_ = 0;
};

QByteArray readFile(const QString &path);
core::Settings testSettings();

} // namespace movement_test
