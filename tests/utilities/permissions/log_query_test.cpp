// The action-log query through its template: the empty start on today's dates, the filter by
// date range with and without a user, the order of one day's rows, and an unknown user.
#include "permissions_fixture.h"

#include "utilities/permissions/log_query.h"
#include "utilities/permissions/permission_ids.h"

#include "platform/kit/testing/driver.h"
#include "platform/kit/testing/script.h"

#include <QGroupBox>

using namespace Qt::StringLiterals;

using namespace kit::testing;
using namespace utilities::log_query_ids;
using namespace permtest;

namespace {

class LogQuery : public Users {
  protected:
    // Opens the two tables the screen reads and runs it until it closes, while the Script each
    // test arms beforehand drives the dialog; afterwards no table may be left current.
    static void run()
    {
        core::OPEN_FILES({"USU", "LOG"});
        utilities::CONSULTA_LOG();
        EXPECT_EQ(core::engine().current(), nullptr) << "the screen closes every table";
    }
};

} // namespace

TEST_F(LogQuery, StartsEmptyOnTodaysDates)
{
    // A row dated today exists, yet the grid must start empty: rows appear only once Filtrar is
    // clicked.
    addLog("0001", text::Date::today(), "10:00:00", "Novo Usuário:0001");
    Script script;
    script.onDialog(u"fConsulta_LOG"_s, [&](kit::Dialog &d) {
        EXPECT_EQ(d.windowTitle(), u"Consulta de LOG de Usuários"_s);
        EXPECT_EQ(d.widget<QGroupBox>(kFiltro)->title(), u"Filtro"_s);
        EXPECT_EQ(value(d, kDataInicial), dmy(text::Date::today()));
        EXPECT_EQ(value(d, kDataFinal), dmy(text::Date::today()));
        EXPECT_EQ(focusedId(d), kCodigo);
        EXPECT_TRUE(lines(d, kGrid).isEmpty());
        EXPECT_FALSE(grid(d, kGrid).isEnabled());
        EXPECT_FALSE(d.edit(kLogin).isEnabled());
        click(d, kFechar);
    });
    run();
    EXPECT_TRUE(script.done());
}

TEST_F(LogQuery, FiltrarShowsTheRowsOfTheRangeAndOfTheUser)
{
    const text::Date d0 = text::Date::fromYmd(2026, 3, 10);
    addUser("0001", "Ana", "ana");
    addUser("0002", "Bia", "bia");
    addLog("0002", d0 + 1, "09:00:00", "Produto:2");
    addLog("0001", d0 + 1, "18:00:00", "Grupo:1");
    addLog("0001", d0 + 1, "08:00:00", "Grupo:2"); // written later, earlier hour
    addLog("0001", d0, "12:00:00", "Fornecedor:1");
    // Dated past every range below, the widest being d0 to d0 + 4, so it must never be listed.
    addLog("0001", d0 + 5, "12:00:00", "Fora");
    // Expected grid lines, one per row: user code, date, hour and text joined by bars.
    const QString day0 = u"0001|"_s + dmy(d0) + u"|12:00:00|Fornecedor:1"_s;
    const QString a18 = u"0001|"_s + dmy(d0 + 1) + u"|18:00:00|Grupo:1"_s;
    const QString a08 = u"0001|"_s + dmy(d0 + 1) + u"|08:00:00|Grupo:2"_s;
    const QString b09 = u"0002|"_s + dmy(d0 + 1) + u"|09:00:00|Produto:2"_s;
    // Rows come by date, and within one date in the order they were added, not by hour or user: on
    // d0 + 1, b09 then a18 then a08.
    const struct {
        const char *what;
        const char *code;
        text::Date start, end;
        QStringList rows;
    } cases[] = {
        {"every user", "", d0, d0 + 1, {day0, b09, a18, a08}},
        {"one user", "1", d0, d0 + 1, {day0, a18, a08}},
        {"the other user", "2", d0, d0 + 4, {b09}},
        {"one day", "", d0 + 1, d0 + 1, {b09, a18, a08}},
        {"start after end", "", d0 + 2, d0 + 1, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        Script script;
        script.onDialog(u"fConsulta_LOG"_s, [&](kit::Dialog &d) {
            // An empty code leaves the filter on every user; "1" and "2" are padded to the stored
            // codes.
            type(d, kCodigo, QString::fromLatin1(c.code));
            // The end date is accepted against a start not after it; the start comes after.
            type(d, kDataInicial, dmy(c.end));
            type(d, kDataFinal, dmy(c.end));
            type(d, kDataInicial, dmy(c.start));
            click(d, kFiltrar);
            EXPECT_EQ(lines(d, kGrid), c.rows);
            // The grid is enabled only when the filter found rows, so the empty "start after end"
            // case expects it disabled.
            EXPECT_EQ(grid(d, kGrid).isEnabled(), !c.rows.isEmpty());
            click(d, kFechar);
        });
        run();
        EXPECT_TRUE(script.done());
    }
}

TEST_F(LogQuery, AnEndDateBeforeTheStartIsEmptiedAndTakesADateTypedAfterTheBox)
{
    const text::Date today = text::Date::today();
    Script script;
    // Armed before the dialog opens: the box is expected once, when an end date one day before the
    // default start of today is left.
    script.info(u"A Data Final deve ser igual ou maior que a Data Inicial"_s, u"Informações"_s);
    script.onDialog(u"fConsulta_LOG"_s, [&](kit::Dialog &d) {
        type(d, kDataFinal, dmy(today - 1));
        leave(d);
        EXPECT_EQ(focusedId(d), kDataFinal);
        // Emptied down to its mask, slashes and blanks, with the focus kept on it.
        EXPECT_EQ(value(d, kDataFinal), u"  /  /    "_s);
        // keys() types into the focused field, Data Final; only the digits are sent since the mask
        // supplies the slashes.
        keys(dmy(today).remove(u'/'));
        EXPECT_EQ(value(d, kDataFinal), dmy(today));
        leave(d);
        EXPECT_NE(focusedId(d), kDataFinal);
        click(d, kFechar);
    });
    run();
    EXPECT_TRUE(script.done());
}

TEST_F(LogQuery, ACodeIsPaddedAndAnUnknownOneRefused)
{
    addUser("0001", "Ana", "ana");
    Script script;
    script.onDialog(u"fConsulta_LOG"_s, [&](kit::Dialog &d) {
        type(d, kCodigo, u"1"_s);
        leave(d);
        // One typed digit is padded with zeros to the four-digit code, which finds Ana.
        EXPECT_EQ(value(d, kCodigo), u"0001"_s);
        EXPECT_EQ(value(d, kLogin).trimmed(), u"ana"_s);
        EXPECT_EQ(value(d, kNome).trimmed(), u"Ana"_s);
        // Armed only now, so the lookup of 0001 above must raise no box.
        script.info(u"Usuário não Cadastrado"_s, u"Informação"_s);
        type(d, kCodigo, u"5"_s);
        leave(d);
        // The unknown code and the name are cleared and the focus stays on the code for another
        // try.
        EXPECT_EQ(value(d, kCodigo).trimmed(), u""_s);
        EXPECT_EQ(value(d, kNome).trimmed(), u""_s);
        EXPECT_EQ(focusedId(d), kCodigo);
        click(d, kFechar);
    });
    run();
    EXPECT_TRUE(script.done());
}
