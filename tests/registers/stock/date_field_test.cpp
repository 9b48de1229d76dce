// The date of a movement on the entry and exit screens: a day that does not exist is not left
// behind in the field, so that no movement is saved without its date.
#include "stock_screen_fixture.h"

#include "registers/stock/stock_ids.h"

#include "platform/kit/controls/edit.h"
#include "platform/kit/dialog/dialog.h"

using namespace Qt::StringLiterals;

using namespace kit::testing;
using namespace stocktest;

namespace {

// Runs one script against both the entry screen and the exit screen. Each table row names the
// dialog, the operation passed to its runner and the ids of its code, quantity, date, save and
// close fields. A day that does not exist must raise the information box and leave the focus on
// the date. Only the corrected date then saves, so the test ends with two movements, both dated 28
// February.
struct DateScreen {
    const char *name;
    const char *operation;
    int code, quant, date, gravar, fechar;
    void (*run)(const QString &);
};

const DateScreen kScreens[] = {
    {"fEntrada", "Entrada", registers::entry_ids::kCodPro, registers::entry_ids::kQuant, registers::entry_ids::kData,
     registers::entry_ids::kGravar, registers::entry_ids::kFechar, &runEntry},
    {"fSaida", "Saida", registers::exit_ids::kCodPro, registers::exit_ids::kQuant, registers::exit_ids::kData,
     registers::exit_ids::kGravar, registers::exit_ids::kFechar, &runExit},
};

class MovementDate : public StockTables {};

} // namespace

TEST_F(MovementDate, ADayThatDoesNotExistIsRefusedAtTheField)
{
    addProduct({u"1"_s, 10, 2.00, 125, 4.50});
    for (const DateScreen &s : kScreens) {
        SCOPED_TRACE(s.name);
        Script script;
        script.info(u"Data inválida, digite uma data que exista."_s, u"Informação"_s);
        script.onDialog(QString::fromUtf8(s.name), [&](kit::Dialog &d) {
            type(d, s.code, u"1"_s);
            type(d, s.quant, u"2"_s);
            // 31/02/2026 does not exist, so Gravar must refuse it rather than save.
            type(d, s.date, u"31/02/2026"_s);
            click(d, s.gravar);
            EXPECT_EQ(focusedId(d), s.date);
            type(d, s.date, u"28/02/2026"_s);
            click(d, s.gravar);
            click(d, s.fechar);
        });
        s.run(QString::fromLatin1(s.operation));
        EXPECT_TRUE(script.done());
    }
    // One movement per screen, each with the corrected date.
    const std::vector<Movement> rows = movements();
    ASSERT_EQ(rows.size(), 2u);
    for (const Movement &m : rows)
        EXPECT_EQ(m.date, text::Date::fromYmd(2026, 2, 28));
}
