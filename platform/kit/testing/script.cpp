#include "platform/kit/testing/script.h"

#include "platform/kit/boxes.h"
#include "platform/kit/dialog/dialog.h"
#include "platform/kit/testing/driver.h"

#include <QTest>
#include <gtest/gtest.h>

namespace kit::testing {

QString boxKindName(BoxKind kind)
{
    switch (kind) {
    case BoxKind::Information: return QStringLiteral("information");
    case BoxKind::Alert: return QStringLiteral("alert");
    case BoxKind::Stop: return QStringLiteral("stop");
    case BoxKind::YesNo: return QStringLiteral("Yes/No");
    case BoxKind::NoYes: return QStringLiteral("No/Yes");
    }
    return {};
}

Script::Script() : previous_(seam()) { installSeam(this); }

Script::~Script()
{
    installSeam(previous_);
    for (const Box &b : boxes_)
        ADD_FAILURE() << "expected " << boxKindName(b.kind).toStdString() << " box never shown: \""
                      << b.text.toStdString() << "\"";
    for (const QString &f : files_)
        ADD_FAILURE() << "expected file dialog never shown (answer \"" << f.toStdString() << "\")";
    for (const Hook &h : hooks_)
        ADD_FAILURE() << "expected dialog never opened: " << h.name.toStdString();
}

Script &Script::box(BoxKind kind, const QString &text, const QString &title, bool answer)
{
    boxes_.push_back({kind, text, title.isEmpty() ? defaultBoxTitle(kind) : title, answer, std::nullopt});
    return *this;
}

Script &Script::boxMatching(BoxKind kind, const QRegularExpression &text, const QString &title, bool answer)
{
    boxes_.push_back({kind, text.pattern(), title.isEmpty() ? defaultBoxTitle(kind) : title, answer, text});
    return *this;
}

Script &Script::fileName(const QString &name)
{
    files_.push_back(name);
    return *this;
}

Script &Script::onDialog(const QString &templateName, std::function<void(Dialog &)> hook)
{
    hooks_.push_back({templateName, std::move(hook)});
    return *this;
}

bool Script::done() const { return boxes_.empty() && files_.empty() && hooks_.empty(); }

std::optional<bool> Script::answerBox(BoxKind kind, const QString &text, const QString &title)
{
    if (boxes_.empty()) {
        ADD_FAILURE() << "unexpected " << boxKindName(kind).toStdString() << " box: \"" << text.toStdString()
                      << "\" titled \"" << title.toStdString() << "\"";
        return false;
    }
    const Box expected = boxes_.front();
    boxes_.pop_front();
    EXPECT_EQ(boxKindName(expected.kind).toStdString(), boxKindName(kind).toStdString())
        << "kind of the box \"" << text.toStdString() << "\"";
    if (expected.pattern)
        EXPECT_TRUE(QRegularExpression(u'^' + expected.pattern->pattern() + u'$').match(text).hasMatch())
            << "text of a box: \"" << text.toStdString() << "\" is not " << expected.text.toStdString();
    else
        EXPECT_EQ(expected.text.toStdString(), text.toStdString()) << "text of a box";
    EXPECT_EQ(expected.title.toStdString(), title.toStdString()) << "title of the box \"" << text.toStdString() << "\"";
    return expected.answer;
}

std::optional<QString> Script::answerFileDialog(FileDialogKind, const QString &, const QString &title, const QString &)
{
    if (files_.empty()) {
        ADD_FAILURE() << "unexpected file dialog \"" << title.toStdString() << "\"";
        return QString();
    }
    const QString name = files_.front();
    files_.pop_front();
    return name;
}

void Script::dialogShown(Dialog &dialog)
{
    if (hooks_.empty() || hooks_.front().name != dialog.templateName()) {
        ADD_FAILURE() << "unexpected dialog " << dialog.templateName().toStdString()
                      << (hooks_.empty() ? std::string() : " (expected " + hooks_.front().name.toStdString() + ")");
        dialog.end(0);
        return;
    }
    const Hook hook = hooks_.front();
    hooks_.pop_front();
    if (!QTest::qWaitForWindowActive(&dialog, 2000))
        ADD_FAILURE() << "dialog " << dialog.templateName().toStdString() << " never became active";
    // The dialog's start (deferred focus included) is over before the test acts.
    settle();
    try {
        hook.run(dialog);
    } catch (const std::exception &e) {
        // An exception must not cross Qt's event loop; it fails the test here instead.
        ADD_FAILURE() << "in dialog " << dialog.templateName().toStdString() << ": " << e.what();
        dialog.end(0);
        return;
    }
    if (dialog.isVisible() && !dialog.isClosing()) {
        ADD_FAILURE() << "dialog " << dialog.templateName().toStdString() << " left open by the test";
        dialog.end(0);
    }
}

} // namespace kit::testing
