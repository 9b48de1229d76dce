// A scripted kit seam for the core tests: states the message boxes expected next, in order, with
// their answers; any other box fails the test, and so does an expected box that never came. With
// nothing expected it simply forbids boxes. Template dialogs are handed to an optional driver.
#pragma once

#include "platform/kit/dialog/dialog.h"
#include "platform/kit/seam.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>

namespace kit_boxes {

struct Box {
    kit::BoxKind kind;
    QString text;
    QString title;
    bool answer = true;
};

class Expect : public kit::Seam {
  public:
    Expect() : previous_(kit::seam()) { kit::installSeam(this); }
    explicit Expect(std::initializer_list<Box> boxes) : Expect() { boxes_.assign(boxes); }
    Expect(kit::BoxKind kind, const QString &text, const QString &title) : Expect()
    {
        boxes_.push_back({kind, text, title});
    }
    ~Expect() override
    {
        kit::installSeam(previous_);
        for (const auto &b : boxes_)
            ADD_FAILURE() << "expected box never shown: " << b.text.toStdString();
    }

    void expect(const Box &box) { boxes_.push_back(box); }
    // Runs inside each template dialog once it is shown; it must end the dialog.
    void onDialog(std::function<void(kit::Dialog &)> driver) { driver_ = std::move(driver); }
    QStringList shown;

    std::optional<bool> answerBox(kit::BoxKind kind, const QString &text, const QString &title) override
    {
        shown << text;
        if (boxes_.empty()) {
            ADD_FAILURE() << "unexpected box: " << text.toStdString() << " / " << title.toStdString();
            return true;
        }
        const Box b = boxes_.front();
        boxes_.pop_front();
        EXPECT_EQ(static_cast<int>(kind), static_cast<int>(b.kind)) << text.toStdString();
        EXPECT_EQ(text, b.text);
        EXPECT_EQ(title, b.title) << text.toStdString();
        return b.answer;
    }
    std::optional<QString> answerFileDialog(kit::FileDialogKind, const QString &, const QString &,
                                            const QString &) override
    {
        ADD_FAILURE() << "unexpected file dialog";
        return QString();
    }
    void dialogShown(kit::Dialog &dialog) override
    {
        if (driver_)
            driver_(dialog);
        else {
            ADD_FAILURE() << "unexpected dialog " << dialog.templateName().toStdString();
            dialog.end(0);
        }
    }

  private:
    kit::Seam *previous_;
    std::deque<Box> boxes_;
    std::function<void(kit::Dialog &)> driver_;
};

} // namespace kit_boxes
