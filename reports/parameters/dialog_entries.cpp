#include "reports/parameters/parameter_dialogs.h"

#include "core/menu/menu_entries.h"

namespace reports {

namespace {

using KeyDialog = void (*)(const QString &key);

struct KeyEntry {
    const char *name;
    KeyDialog dialog;
};

const KeyEntry kKeyDialogs[] = {
    {"TELA_DATAS", TELA_DATAS},       {"TELA_DATASPRO", TELA_DATASPRO}, {"TELA_DATASGRP", TELA_DATASGRP},
    {"TELA_DATASGRF", TELA_DATASGRF}, {"TELA_DATASFOR", TELA_DATASFOR}, {"TELA_DATASTIS", TELA_DATASTIS},
    {"TELA_DATASUSU", TELA_DATASUSU}, {"TELA_PEGAGRP", TELA_PEGAGRP},   {"TELA_PEGAGRF", TELA_PEGAGRF},
};

} // namespace

void registerParameterDialogs()
{
    for (const KeyEntry &e : kKeyDialogs)
        core::registerMenuEntry(QString::fromLatin1(e.name),
                                [dialog = e.dialog](const QStringList &args) { dialog(args.value(0)); });
    core::registerMenuEntry(QStringLiteral("TELA_CPDC"),
                            [](const QStringList &args) { TELA_CPDC(args.value(0), args.value(1)); });
    core::registerMenuEntry(QStringLiteral("TELA_COPIAS"),
                            [](const QStringList &args) { TELA_COPIAS(args.value(0), args.value(1), args.value(2)); });
}

} // namespace reports
