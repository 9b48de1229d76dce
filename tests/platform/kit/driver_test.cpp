// The test driver meets what a user meets: keys go to the control that holds the focus, and a
// control that a click cannot enter takes none of them.
#include "platform/kit/boxes.h"
#include "platform/kit/controls/edit.h"
#include "platform/kit/dialog/dialog.h"
#include "platform/kit/focus.h"
#include "platform/kit/testing/driver.h"
#include "platform/kit/testing/script.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <vector>

using namespace Qt::StringLiterals;

using namespace kit::testing;

namespace {

enum { Code = 5001, Desc = 5002, Third = 5003, Close = 5011 };

const QString kRefused = u"Código já Cadastrado, tente outro"_s;

// A form whose code field holds the focus when it opens; arrange runs before it opens.
void runForm(const std::function<void(kit::Dialog &, Script &)> &arrange,
             const std::function<void(kit::Dialog &, Script &)> &steps)
{
    Script script;
    kit::Dialog dialog(u"tKitForm"_s);
    dialog.setCloseButton(Close);
    dialog.edit(Code).setValue(u"      "_s);
    dialog.edit(Code).setPicture(u"999999"_s);
    dialog.edit(Desc).setValue(u"desc      "_s);
    dialog.edit(Third).setValue(u"third     "_s);
    dialog.onInit([&] { kit::setFocusLater(dialog.control(Code)); });
    arrange(dialog, script);
    script.onDialog(u"tKitForm"_s, [&](kit::Dialog &d) {
        steps(d, script);
        if (d.isVisible())
            click(d, Close);
    });
    dialog.run();
    EXPECT_TRUE(script.done());
}

} // namespace

TEST(Driver, AFieldAUserCannotEnterTakesNoKeys)
{
    struct Case {
        const char *name;
        std::function<void(kit::Dialog &, Script &)> arrange;
        int focusAfter; // where a user's keys would go
    } const cases[] = {
        // The click takes the focus out of the code field, and the display-only field keeps it.
        {"disabled", [](kit::Dialog &d, Script &) { d.edit(Desc).setEnabled(false); }, Desc},
        {"refused by its enabling handler", [](kit::Dialog &d, Script &) { d.edit(Desc).onWhen([] { return false; }); },
         Third},
        {"the field being left keeps the focus",
         [](kit::Dialog &d, Script &s) {
             d.edit(Code).onValid([] {
                 kit::msgInfo(kRefused, u"Informações !"_s);
                 return false;
             });
             s.info(kRefused, u"Informações !"_s);
         },
         Code},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        runForm(c.arrange, [&](kit::Dialog &d, Script &) {
            EXPECT_THROW(type(d, Desc, u"xyz"_s), std::runtime_error);
            EXPECT_EQ(value(d, Desc), u"desc      "_s);
            EXPECT_EQ(focusedId(d), c.focusAfter);
        });
    }
}

TEST(Driver, KeysGoWhereTheFocusIsAndAPressedFieldIsEnteredFirst)
{
    std::vector<QString> seen; // what each handler saw, in order
    runForm(
        [&](kit::Dialog &d, Script &) {
            d.edit(Code).onValid([&] {
                seen.push_back(u"valid "_s + d.edit(Code).value());
                return true;
            });
            d.edit(Desc).onWhen([&] {
                seen.push_back(u"when"_s);
                return true;
            });
            d.edit(Desc).onKey([&](int vk) { seen.push_back(u"key "_s + QString::number(vk)); });
        },
        [&](kit::Dialog &d, Script &) {
            keys(u"42"_s);
            EXPECT_EQ(value(d, Code), u"42    "_s);
            press(d, Desc, Qt::Key_F5);
            EXPECT_EQ(focusedId(d), Desc);
            keys(u"x"_s);
            EXPECT_EQ(value(d, Desc), u"x         "_s) << "the entered field's proposed value is replaced";
        });
    EXPECT_EQ(seen, (std::vector<QString>{u"valid 42    "_s, u"when"_s, u"key 116"_s, u"key 88"_s}));
}
