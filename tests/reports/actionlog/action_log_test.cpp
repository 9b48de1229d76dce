// The action-log reports: both layouts byte for byte, the period and user selection, the order of
// the entries, the headings over page breaks, empty periods and the tables left open.
#include "../registers/list_report_fixture.h"

using namespace list_report_test;
using namespace Qt::Literals::StringLiterals;

namespace {

// Builds one LOG row from its four fields: the user code and the time go in as strings, the day as
// a QDate.
Row entry(const char16_t *user, QDate day, const char16_t *time, const QString &desc)
{
    return {{"LOG_CodUSU", QString::fromUtf16(user)},
            {"LOG_DATA", day},
            {"LOG_Hora", QString::fromUtf16(time)},
            {"LOG_Desc", desc}};
}

void addUsers()
{
    // The codes run 0001 to 0003, but the names sort as Ana, Carlos, Maria. That puts 0002 first
    // and 0001 last when the report orders its blocks by name.
    ListReports::add("USU", {{{"USU_Codigo", u"0001"_s}, {"USU_Nome", u"Maria Souza"_s}},
                             {{"USU_Codigo", u"0002"_s}, {"USU_Nome", u"Ana Lima"_s}},
                             {{"USU_Codigo", u"0003"_s}, {"USU_Nome", u"Carlos Conceição"_s}}});
}

// Three named users and a code with no user; entries before, inside and after 10-12/12/2026,
// appended in logging order.
void addLog()
{
    addUsers();
    const QDate d9(2026, 12, 9), d10(2026, 12, 10), d11(2026, 12, 11), d12(2026, 12, 12), d13(2026, 12, 13);
    // Inside 10-12/12 lie six entries, including code 0009, which has no USU row. The 9/12 and
    // 13/12 entries test both edges of the period.
    ListReports::add("LOG", {
                                entry(u"0002", d9, u"17:59:59", u"Login fora do período"_s),
                                entry(u"0001", d10, u"09:15:02", u"Incluir Produto 000101"_s),
                                entry(u"0002", d10, u"08:00:00", u"Login"_s),
                                entry(u"0009", d11, u"10:00:00", u"Excluir Grupo de Produtos 000004"_s),
                                entry(u"0001", d11, u"11:30:45",
                                      u"Alterar Fornecedor 000002 - descrição que ocupa o campo inteiro"_s),
                                entry(u"0003", d12, u"23:59:59", u"Relatório de Log de Usuários"_s),
                                entry(u"0001", d12, u"07:00:00", u"Excluir Tipo de Saída 000001"_s),
                                entry(u"0001", d13, u"08:00:00", u"Depois do período"_s),
                            });
}

// The user headings of a report: "code/name" as printed.
QStringList headings(const QByteArray &report)
{
    QStringList out;
    // "Usuario:" is 8 characters, so mid(8) keeps what follows it, and the trim drops the padding
    // around "code/name".
    for (const QString &line : ListReports::lines(report))
        if (line.startsWith(u"Usuario:"_s))
            out.append(line.mid(8).trimmed());
    return out;
}

// The module column of the data lines.
QStringList modules(const QByteArray &report)
{
    QStringList out;
    for (QString line : ListReports::lines(report)) {
        // The last line of a page carries the form feed. Chopping it lets that line still be
        // recognised and keeps the feed out of the module text.
        if (line.endsWith(u'\f'))
            line.chop(1);
        // A data line starts "dd/mm/yyyy hh:mm:ss ". In "10/12/2026 10:20:30 ", index 2 is '/' and
        // index 13 is ':', and the module text starts at index 20. Heading, period and header
        // lines fail this test.
        if (line.size() > 20 && line[2] == u'/' && line[13] == u':')
            out.append(line.mid(20).trimmed());
    }
    return out;
}

QVariantList period(QDate start, QDate end) { return {start, end}; }

} // namespace

TEST_F(ListReports, EachActionLogReportPrintsExactlyItsExpectedText)
{
    addLog();
    const QDate d10(2026, 12, 10), d12(2026, 12, 12), d13(2026, 12, 13);
    expectFile(run(u"Log Usuários Data"_s, period(d10, d12)), u"actionlog/data"_s, "rlogdatas.txt", u"RLOGDATAS"_s);
    // After a run, no work area is left current.
    EXPECT_EQ(core::engine().current(), nullptr);
    expectFile(run(u"Log Usuários Um USU Data"_s, {d10, d13, u"0001"_s}), u"actionlog/data"_s, "rlogdatasumusu.txt",
               u"RLOGDATASUMUSU"_s);
}

TEST_F(ListReports, OneDayOfThreeUsersPrintsThreeBlocksInTheOrderOfTheirNames)
{
    addUsers();
    const QDate day(2026, 12, 11);
    add("LOG", {entry(u"0001", day, u"08:00:00", u"m"_s), entry(u"0003", day, u"08:00:01", u"c"_s),
                entry(u"0002", day, u"08:00:02", u"a"_s), entry(u"0001", day, u"08:00:03", u"m2"_s)});
    const QByteArray report = run(u"Log Usuários Data"_s, period(day, day));
    // Blocks follow the users' names, not their codes. The heading prints "Conceicao" without the
    // cedilla and tilde stored in USU.
    EXPECT_EQ(headings(report), (QStringList{u"0002/Ana Lima"_s, u"0003/Carlos Conceicao"_s, u"0001/Maria Souza"_s}));
    // Within one user's block, "m" and "m2" keep their logging order.
    EXPECT_EQ(modules(report), (QStringList{u"a"_s, u"c"_s, u"m"_s, u"m2"_s}));
}

TEST_F(ListReports, EntriesOfOneUserAndDayKeepTheirLoggingOrder)
{
    addUsers();
    const QDate d10(2026, 12, 10), d11(2026, 12, 11);
    add("LOG", {entry(u"0001", d11, u"10:00:00", u"primeiro"_s), entry(u"0001", d10, u"10:00:00", u"anterior"_s),
                entry(u"0001", d11, u"10:00:00", u"segundo"_s), entry(u"0001", d11, u"09:00:00", u"terceiro"_s)});
    // Entries are ordered by date, and within one day they keep their logging order, not their
    // time. "terceiro" at 09:00 comes after the two 10:00 entries. Both layouts keep this order.
    EXPECT_EQ(modules(run(u"Log Usuários Data"_s, period(d10, d11))),
              (QStringList{u"anterior"_s, u"primeiro"_s, u"segundo"_s, u"terceiro"_s}));
    EXPECT_EQ(modules(run(u"Log Usuários Um USU Data"_s, {d10, d11, u"0001"_s})),
              (QStringList{u"anterior"_s, u"primeiro"_s, u"segundo"_s, u"terceiro"_s}));
}

TEST_F(ListReports, APeriodWithoutEntriesShowsTheMessageAndProducesNothing)
{
    addLog();
    struct Case {
        const char16_t *key;
        QVariantList params;
        const char16_t *message;
    };
    const QDate d1(2026, 1, 1), d10(2026, 12, 10), d12(2026, 12, 12), d31(2026, 12, 31);
    // The cases are a reversed period, a day without entries, a code that is only a prefix of 0003
    // and must not match it, and a code with no entries at all.
    const Case cases[] = {
        {u"Log Usuários Data", period(d12, d10), u"Nenhuma entrada no log de usuários nesse período."},
        {u"Log Usuários Data", period(d1, d1), u"Nenhuma entrada no log de usuários nesse período."},
        {u"Log Usuários Um USU Data",
         {d12, d10, u"0001"_s},
         u"Nenhuma entrada no log de usuários deste usuário nesse período."},
        {u"Log Usuários Um USU Data",
         {d1, d31, u"0003"_s.left(3)}, // a code that is only a beginning
         u"Nenhuma entrada no log de usuários deste usuário nesse período."},
        {u"Log Usuários Um USU Data",
         {d1, d31, u"0004"_s},
         u"Nenhuma entrada no log de usuários deste usuário nesse período."},
    };
    for (const Case &c : cases) {
        const QString key = QString::fromUtf16(c.key);
        // The boxes are cleared for each case, so the size check counts only the messages of this
        // run.
        seam.boxes.clear();
        // An empty period produces no report bytes at all, only one Alert box titled "Informação".
        EXPECT_TRUE(run(key, c.params).isEmpty()) << key.toStdString();
        ASSERT_EQ(seam.boxes.size(), 1) << key.toStdString();
        EXPECT_EQ(seam.boxes[0].kind, kit::BoxKind::Alert);
        EXPECT_EQ(seam.boxes[0].text, QString::fromUtf16(c.message));
        EXPECT_EQ(seam.boxes[0].title, u"Informação"_s);
        EXPECT_EQ(core::engine().current(), nullptr) << key.toStdString();
    }
}

TEST_F(ListReports, TheOneUserReportLeavesTheDialogsUserTableOpen)
{
    addLog();
    // USU is opened before the run, as the dialog opens it. The report must leave it open while
    // closing LOG and TRE.
    core::OPEN_FILES({u"USU"_s});
    const QDate d1(2026, 1, 1), d31(2026, 12, 31);
    EXPECT_EQ(headings(run(u"Log Usuários Um USU Data"_s, {d1, d31, u"0002"_s})), (QStringList{u"0002/Ana Lima"_s}));
    EXPECT_TRUE(core::engine().isOpen("USU"));
    EXPECT_FALSE(core::engine().isOpen("LOG"));
    EXPECT_FALSE(core::engine().isOpen("TRE"));
    // A run that finds nothing must also leave USU open and LOG closed.
    run(u"Log Usuários Um USU Data"_s, {d1, d1, u"0002"_s}); // nothing in the period
    EXPECT_TRUE(core::engine().isOpen("USU"));
    EXPECT_FALSE(core::engine().isOpen("LOG"));
}

// Page 1: header 8 lines, the period line and its rule (9, 10), the first heading and its rule
// (11, 12), then rows 13 to 58: 46 entries.
TEST_F(ListReports, AUserBlockContinuingOnTheNextPageRepeatsThePeriodAndItsHeading)
{
    addUsers();
    const QDate day(2026, 12, 11);
    std::vector<Row> entries;
    // 48 entries exceed the 46 rows of page 1, so two of Ana's entries move to page 2. That page
    // repeats the period line and her heading before Maria's block begins.
    for (int i = 0; i < 48; ++i)
        entries.push_back(entry(u"0002", day, u"08:00:00", u"Ana %1"_s.arg(i)));
    entries.push_back(entry(u"0001", day, u"09:00:00", u"Maria"_s));
    add("LOG", entries);
    const QByteArray report = run(u"Log Usuários Data"_s, period(day, day));
    EXPECT_EQ(report.count('\f'), 2);
    EXPECT_EQ(headings(report), (QStringList{u"0002/Ana Lima"_s, u"0002/Ana Lima"_s, u"0001/Maria Souza"_s}));
    EXPECT_EQ(QString::fromLatin1(report).count(u"Periodo:11/12/2026 a 11/12/2026"_s), 2);

    const QByteArray one = run(u"Log Usuários Um USU Data"_s, {day, day, u"0002"_s});
    EXPECT_EQ(one.count('\f'), 2);
    // The one-user layout breaks the same way: the second page repeats the period and the heading.
    EXPECT_EQ(headings(one), (QStringList{u"0002/Ana Lima"_s, u"0002/Ana Lima"_s}));
    EXPECT_EQ(QString::fromLatin1(one).count(u"Periodo:11/12/2026 a 11/12/2026"_s), 2);
}

TEST_F(ListReports, AUserBlockStartingOnANewPageGetsItsHeadingOnce)
{
    addUsers();
    const QDate day(2026, 12, 11);
    std::vector<Row> entries;
    // 46 entries fill rows 13 to 58 exactly. Maria's block then starts page 2 with its own
    // heading, and Ana's heading is not repeated.
    for (int i = 0; i < 46; ++i)
        entries.push_back(entry(u"0002", day, u"08:00:00", u"Ana %1"_s.arg(i)));
    entries.push_back(entry(u"0001", day, u"09:00:00", u"Maria"_s));
    add("LOG", entries);
    const QByteArray report = run(u"Log Usuários Data"_s, period(day, day));
    EXPECT_EQ(report.count('\f'), 2);
    EXPECT_EQ(headings(report), (QStringList{u"0002/Ana Lima"_s, u"0001/Maria Souza"_s}));
}
