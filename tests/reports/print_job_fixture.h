// The print system's tests of the three kinds of job the program sends, against the test's own
// CUPS scheduler, in each of the users' locales: labels, a text report (raw text in pieces as its
// pages are made) and a graphic report (a PDF document). The fixture sets the scheduler up with
// one queue, the program's current printer on it, short waits, a report of some pages for the
// reports, and prints; GapMeter measures how long the window's thread went without handling its
// events meanwhile.
#pragma once

#include "labels/label_fixture.h"
#include "report_test_support.h"

#include "platform/kit/printer/print_calls.h"
#include "platform/kit/printer/print_spooler.h"
#include "platform/kit/progress_box.h"
#include "reports/keys/dispatcher.h"
#include "reports/labels/label_print.h"
#include "reports/labels/label_texts.h"

#include "tests/support/cups_scheduler.h"
#include "tests/support/print_system_words.h"
#include "tests/support/user_locale.h"
#include "tests/support/window_stalls.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>
#include <QTimer>

#include <deque>
#include <string>
#include <tuple>

namespace print_test {

using namespace Qt::Literals::StringLiterals;

inline const QString kQueue = u"Saida"_s;
inline const QString kReport = u"Itens Estoque Custo I Desc"_s;
// Short waits, so that a table of outages runs in seconds; the program's own are longer.
inline const kit::PrintWaits kWaits{2000, 3000, 2000};

enum class Kind { Labels, TextReport, GraphicReport };

// The boxes shown, each with the time it came.
class TimedSeam : public reports_test::RecordingSeam {
  public:
    std::optional<bool> answerBox(kit::BoxKind kind, const QString &text, const QString &title) override
    {
        at.append(clock.elapsed());
        return RecordingSeam::answerBox(kind, text, title);
    }
    QElapsedTimer clock;
    QList<qint64> at;
};

// How long the window's thread went without handling its events (tests/support/window_stalls.h).
using GapMeter = testsupport::WindowStalls;

class PrintJobs : public labels_test::LabelScreen,
                  public ::testing::WithParamInterface<std::tuple<const char *, Kind>> {
  public:
    void SetUp() override
    {
        LabelScreen::SetUp();
        kit::setPrintServiceSeam({}); // the scheduler itself answers
        ASSERT_TRUE(locale.active()) << locale_;
        ASSERT_TRUE(cups.started()) << cups.log().toStdString();
        ASSERT_TRUE(cups.addQueue(kQueue)) << cups.log().toStdString();
        ASSERT_TRUE(cups.setDefault(kQueue)) << cups.log().toStdString();
        kit::setPrintWaits(kWaits);
        // Long work lets the windows paint at once and often, so that only a print call could
        // hold them.
        kit::ProgressBox::setTiming(0, 50);
        kit::PrinterChoice chosen{kQueue, {}, 300};
        chosen.layout = QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(5, 5, 5, 5),
                                    QPageLayout::Millimeter);
        kit::setCurrentPrinter(chosen);
        answerPrinterDialog(chosen);
        core::amb().AMB_TG = kind() == Kind::TextReport ? u"T"_s : u"G"_s;
        core::amb().AMB_PORTA = kQueue;
        core::amb().AMB_IMPRIMIRI = u"N"_s;
        if (kind() != Kind::Labels)
            addReportProducts(2500); // a report of some pages, whose document goes in several pieces
    }
    void TearDown() override
    {
        kit::setJobStepSeam({});
        kit::setPrintWaits({});
        kit::ProgressBox::setTiming(500, 100);
        LabelScreen::TearDown();
    }

    Kind kind() const { return std::get<1>(GetParam()); }
    testsupport::PrintSystemWords says() const { return testsupport::printSystemWords(locale_); }

    static void addReportProducts(int count)
    {
        static std::deque<std::string> texts;
        std::vector<stock_report_test::Product> products;
        for (int i = 1; i <= count; ++i) {
            const std::string &code = texts.emplace_back(std::to_string(10000 + i));
            const std::string &desc = texts.emplace_back("Produto de teste número " + std::to_string(i));
            products.push_back({code.c_str(), desc.c_str(), "UN", "000001", "A1", 5, 1.25, 2.5, 0, 0});
        }
        addProducts(products);
        core::engine().closeAll();
    }

    // The box's first line: what did not happen.
    QString heading() const
    {
        return kind() == Kind::Labels ? QString::fromUtf16(reports::labels::texts::kImpressaoFalhou)
                                      : u"Não foi possível imprimir o relatório."_s;
    }
    // The box's first line where the print system may have printed the job.
    QString mayHavePrintedHeading() const
    {
        return kind() == Kind::Labels ? QString::fromUtf16(reports::labels::texts::kImpressaoIncerta)
                                      : u"O relatório pode ter sido impresso."_s;
    }
    void queueLabels() { queue("1", "Parafuso sextavado", "7891000100103", 300, 12.5); }
    // The labels still queued.
    int labelsQueued()
    {
        int total = 0;
        for (const auto &row : storedQueue())
            total += row.label.quantity;
        return total;
    }

    // Prints the labels or the report; true when it counted as printed: a report that was not
    // printed says so in a box.
    bool print(const reports_test::RecordingSeam &seam)
    {
        if (kind() != Kind::Labels)
            return reports::RELATORIOS(u"I"_s, kReport) && seam.boxes.isEmpty();
        core::OPEN_FILES({u"CBA"_s, u"ETI"_s});
        const auto result =
            reports::labels::IMPRIMIRCODBAR(u"I"_s, reports::labels::LabelRun{1, 9, 3, 0.72, 0.9, 1, 1});
        core::engine().closeAll();
        return result == reports::labels::PrintResult::Sent;
    }

    // The jobs the scheduler holds that have not ended (cancelled, aborted or done).
    QList<int> jobsLeft()
    {
        QList<int> left;
        for (const auto &job : cups.jobs(kQueue)) {
            const QString state = job.value(u"job-state"_s);
            if (state != u"canceled" && state != u"aborted" && state != u"completed")
                left.append(job.value(u"job-id"_s).toInt());
        }
        return left;
    }

    const char *locale_ = std::get<0>(GetParam());
    testsupport::UserLocale locale{locale_};
    testsupport::CupsScheduler cups;
};

inline std::string kindName(const ::testing::TestParamInfo<std::tuple<const char *, Kind>> &info)
{
    const std::string locale = std::get<0>(info.param)[0] == 'p' ? "pt_BR" : "C";
    const Kind kind = std::get<1>(info.param);
    return locale + (kind == Kind::Labels ? "Labels" : kind == Kind::TextReport ? "TextReport" : "GraphicReport");
}

inline auto printJobKinds()
{
    return ::testing::Combine(::testing::ValuesIn(testsupport::kUserLocales),
                              ::testing::Values(Kind::Labels, Kind::TextReport, Kind::GraphicReport));
}

} // namespace print_test
