// The message boxes a test expects next, in order, with their answers. Any other box fails the
// test, and so does an expected box that never came; with nothing expected it forbids boxes.
#pragma once

#include "platform/kit/seam.h"

#include <gtest/gtest.h>

#include <deque>

namespace coretest {

struct ExpectedBox {
    kit::BoxKind kind;
    QString text;
    QString title;
    bool answer = true;
};

class ExpectedBoxes : public kit::Seam {
  public:
    ExpectedBoxes(std::initializer_list<ExpectedBox> boxes = {}) : boxes_(boxes), previous_(kit::seam())
    {
        kit::installSeam(this);
    }
    ~ExpectedBoxes() override
    {
        kit::installSeam(previous_);
        for (const ExpectedBox &b : boxes_)
            ADD_FAILURE() << "expected box never shown: " << b.text.toStdString();
    }
    ExpectedBoxes &operator<<(const ExpectedBox &box)
    {
        boxes_.push_back(box);
        return *this;
    }
    bool done() const { return boxes_.empty(); }

    std::optional<bool> answerBox(kit::BoxKind kind, const QString &text, const QString &title) override
    {
        if (boxes_.empty()) {
            ADD_FAILURE() << "unexpected box: " << text.toStdString() << " / " << title.toStdString();
            return false;
        }
        const ExpectedBox b = boxes_.front();
        boxes_.pop_front();
        EXPECT_EQ(int(kind), int(b.kind)) << text.toStdString();
        EXPECT_EQ(text, b.text);
        EXPECT_EQ(title, b.title);
        return b.answer;
    }
    std::optional<QString> answerFileDialog(kit::FileDialogKind, const QString &, const QString &,
                                            const QString &) override
    {
        ADD_FAILURE() << "unexpected file dialog";
        return QString();
    }
    void dialogShown(kit::Dialog &) override { ADD_FAILURE() << "unexpected dialog"; }

  private:
    std::deque<ExpectedBox> boxes_;
    kit::Seam *previous_;
};

} // namespace coretest
