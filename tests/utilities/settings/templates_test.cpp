// Every settings and switch template loads and holds every id its dialog binds, with the kind of
// control the dialog takes it for.
#include "utilities/access/switch_dialogs.h"
#include "utilities/settings/data_folder.h"
#include "utilities/settings/decimal_places.h"
#include "utilities/settings/lookup_settings.h"
#include "utilities/settings/main_screen_settings.h"
#include "utilities/settings/option_dialogs.h"
#include "utilities/settings/printing_settings.h"

#include "platform/kit/controls/button.h"
#include "platform/kit/controls/controls.h"
#include "platform/kit/controls/edit.h"
#include "platform/kit/dialog/dialog.h"

#include <QLabel>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// One template and the ids its dialog looks up, grouped by the accessor expected to accept each;
// an empty vector checks nothing for that kind of control.
struct Binds {
    QString templateName;
    std::vector<int> labels, edits, combos, checks, buttons;
};

// Builds the dialog from the template name and asks for each id through the accessor of its kind.
// An id that is missing, or that holds a control of another kind, makes that accessor throw and
// fails only that id. The loops go on, so every bad id in the template is reported in one run.
void expectBinds(const Binds &b)
{
    // Puts the template name on every failure raised below, since the id alone does not say which
    // template it came from.
    SCOPED_TRACE(b.templateName.toStdString());
    kit::Dialog d(b.templateName);
    for (int id : b.labels)
        EXPECT_NO_THROW(d.label(id)) << id;
    for (int id : b.edits)
        EXPECT_NO_THROW(d.edit(id)) << id;
    for (int id : b.combos)
        EXPECT_NO_THROW(d.combo(id)) << id;
    for (int id : b.checks)
        EXPECT_NO_THROW(d.check(id)) << id;
    for (int id : b.buttons)
        EXPECT_NO_THROW(d.button(id)) << id;
}

} // namespace

TEST(SettingsTemplates, EveryTemplateHoldsTheIdsItsDialogBinds)
{
    using namespace utilities;
    // The fixed lists follow the field order of Binds: labels, edits, combos, checks, buttons.
    std::vector<Binds> all{
        {u"fCaminho_Dados"_s, {4818}, {4834}, {}, {}, {4837, 4838, 4839}},
        {u"fConfigIMP"_s,
         {4442},
         {4890, 4892, 4448, 4450, 4453, 4455, 4457, 4458, 4459, 4460},
         {4444, 4446},
         {},
         {4451, 4461, 4462}},
        {u"fConfig_Casas"_s, {4305}, {4310, 4311, 4938}, {}, {}, {4308, 4309}},
        {u"fConfig_Principal"_s, {4840}, {4844, 4847, 4849, 4851, 4853}, {4842}, {}, {4845, 4854, 4855}},
        {u"fConfig_F12"_s, {4941}, {}, {4955}, {4944, 4945, 4947, 4948}, {4949, 4950}},
    };
    // Option dialogs give their own ids: the title as a label, the two buttons, and one edit per
    // yes/no option. An option added to a dialog is therefore checked without changing this test.
    for (const OptionDialog *o : {&stockMovementOptions(), &purchaseOrderOptions(), &startUpOptions()}) {
        Binds b{o->shape.templateName, {o->shape.titleId}, {}, {}, {}, {o->shape.gravarId, o->shape.fecharId}};
        for (const YesNoOption &y : o->options)
            b.edits.push_back(y.id);
        all.push_back(b);
    }
    // A switch dialog binds only its list, taken as a combo, and its two buttons.
    for (const SwitchDialog *s : {&loginDialog(), &actionLogDialog(), &permissionDialog()})
        all.push_back({QString::fromLatin1(s->templateName), {}, {}, {s->listId}, {}, {s->gravarId, s->fecharId}});
    for (const Binds &b : all)
        expectBinds(b);
    // The prompt of each switch dialog is its template's own label.
    for (const SwitchDialog *s : {&loginDialog(), &actionLogDialog(), &permissionDialog()}) {
        kit::Dialog d(QString::fromLatin1(s->templateName));
        // The prompt is found by object name rather than by id, so it is not part of the Binds
        // lists.
        const QLabel *prompt = d.findChild<QLabel *>(QStringLiteral("lblPrompt"));
        ASSERT_NE(prompt, nullptr) << s->templateName;
        EXPECT_EQ(prompt->text(), QString::fromUtf8(s->prompt));
    }
    // The note under the stock-movement options.
    kit::Dialog mmc(QStringLiteral("fConfig_MovEstq"));
    // label() is called outside EXPECT_NO_THROW here, so a missing id ends the test with an
    // exception instead of a failed expectation.
    EXPECT_EQ(mmc.label(4878).text(),
              u"* Essa configuração não é válida para os relatórios de movimentação de estoque por "
              "produto"_s);
}
