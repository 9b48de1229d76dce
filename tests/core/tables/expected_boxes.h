// The message boxes a test expects next, in order, with their answers. Any other box fails the
// test, and so does an expected box that never came; with nothing expected it forbids boxes.
// A template dialog fails the test too, unless a driver for it was given.
#pragma once

#include "platform/kit/seam.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>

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
    // Drives the next template dialog (it must end it); without a driver a dialog fails the test.
    void onDialog(std::function<void(kit::Dialog &)> driver) { driver_ = std::move(driver); }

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
    void dialogShown(kit::Dialog &dialog) override
    {
        if (!driver_) {
            ADD_FAILURE() << "unexpected dialog";
            return;
        }
        auto driver = std::move(driver_);
        driver_ = nullptr;
        driver(dialog);
    }

  private:
    std::deque<ExpectedBox> boxes_;
    std::function<void(kit::Dialog &)> driver_;
    kit::Seam *previous_;
};

} // namespace coretest
