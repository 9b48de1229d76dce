// The drawing of a label run on a recorded page: where each label lands from the start position,
// how many pages a run takes, and what each model prints (description, symbol, price). The
// page printer lays the document out at 254 dpi, where a centimetre is 100 pixels.
#include "reports/labels/label_layout.h"
#include "reports/labels/label_sheet.h"

#include "../report_test_support.h"
#include "platform/kit/printer/page_printer.h"
#include "platform/kit/printer/printer_choice.h"

#include <gtest/gtest.h>

using namespace reports::labels;
using namespace Qt::Literals::StringLiterals;

namespace {

struct Drawn {
    QString description, price; // empty when not printed
    QPointF descriptionAt, firstBar;
};

class LabelSheetDrawing : public ::testing::Test {
  protected:
    void SetUp() override
    {
        kit::setCurrentPrinter({{}, u"etiquetas.pdf"_s, 254}); // never written
        printer.beginDocument(u"Impressão de Código de Barras"_s, true);
        kit::setCurrentPrinter({});
    }

    static QList<QueuedLabel> queue(std::initializer_list<std::pair<const char16_t *, int>> rows)
    {
        QList<QueuedLabel> out;
        for (const auto &[desc, quantity] : rows)
            out.append(QueuedLabel{u"         1"_s, QString::fromUtf16(desc), u"7891000100103 "_s, quantity, 12.5});
        return out;
    }

    int draw(const QList<QueuedLabel> &labels, int model, int startRow = 1, int startColumn = 1, double leftCm = 0.72,
             double topCm = 0.9)
    {
        const LabelGeometry *g = labelGeometry(model);
        const bool big = model == 1 || model == 4;
        return drawLabelSheets(printer, labels,
                               LabelSheet{g, big ? 9 : 13, big ? 3 : 5, leftCm, topCm, startRow, startColumn});
    }

    // The labels of one page in drawing order: a label begins with its description, or with its
    // first bar on the models without one.
    QList<Drawn> labelsOn(int page) const
    {
        QList<Drawn> out;
        bool inSymbol = false;
        for (const kit::DrawOp &op : printer.page(page).ops) {
            if (const auto *text = std::get_if<kit::TextOp>(&op)) {
                inSymbol = false;
                if (text->text.contains(u"R$"_s))
                    out.last().price = text->text;
                else if (text->font.family().contains(u"Mono"_s))
                    out.append(Drawn{text->text, {}, text->topLeft, {}});
            } else if (const auto *fill = std::get_if<kit::FillOp>(&op)) {
                if (!inSymbol && (out.isEmpty() || !out.last().firstBar.isNull()))
                    out.append(Drawn{});
                if (!inSymbol)
                    out.last().firstBar = fill->rect.topLeft();
                inSymbol = true;
            }
        }
        return out;
    }

    struct AppFirst {
        AppFirst() { reports_test::ensureApp(); }
    } appFirst; // the printer needs the application
    kit::PagePrinter printer;
};

TEST_F(LabelSheetDrawing, StartRowThreeColumnTwoOnModelOne)
{
    ASSERT_EQ(draw(queue({{u"Parafuso", 2}, {u"Porca", 1}}), 1, 3, 2), 3);
    ASSERT_EQ(printer.pageCount(), 1);
    const QList<Drawn> labels = labelsOn(0);
    ASSERT_EQ(labels.size(), 3);
    const SheetScale cm100 = sheetScale(254, 254);
    const std::pair<int, int> places[] = {{3, 2}, {3, 3}, {4, 1}};
    for (int i = 0; i < 3; ++i) {
        const LabelPlacement at = placeLabel(*labelGeometry(1), cm100, 0.72, 0.9, places[i].first, places[i].second);
        EXPECT_EQ(labels[i].descriptionAt, at.description) << i;
        EXPECT_EQ(labels[i].firstBar, at.symbol) << i;
        EXPECT_EQ(labels[i].price, u"      R$ 12,50      "_s) << i;
    }
    // oldest row first, each row's labels together
    EXPECT_EQ(labels[0].description.trimmed(), u"Parafuso"_s);
    EXPECT_EQ(labels[1].description.trimmed(), u"Parafuso"_s);
    EXPECT_EQ(labels[2].description.trimmed(), u"Porca"_s);
    EXPECT_EQ(labels[0].description.size(), 45);
}

TEST_F(LabelSheetDrawing, TwentyEightLabelsFillOneSheetAndOneLabelOfTheNext)
{
    EXPECT_EQ(draw(queue({{u"Parafuso", 20}, {u"Porca", 8}}), 1), 28);
    ASSERT_EQ(printer.pageCount(), 2);
    EXPECT_EQ(labelsOn(0).size(), 27);
    const QList<Drawn> second = labelsOn(1);
    ASSERT_EQ(second.size(), 1);
    EXPECT_EQ(second[0].descriptionAt,
              placeLabel(*labelGeometry(1), sheetScale(254, 254), 0.72, 0.9, 1, 1).description);

    printer.beginDocument(u"Impressão de Código de Barras"_s, true);
    EXPECT_EQ(draw(queue({{u"Parafuso", 27}}), 1), 27);
    EXPECT_EQ(printer.pageCount(), 1) << "no empty page after a sheet the last label filled";
}

TEST_F(LabelSheetDrawing, WhatEachModelPrints)
{
    const struct {
        int model;
        bool description, price;
    } cases[] = {{1, true, true},   {2, false, true}, {3, true, true}, {4, true, false},
                 {5, false, false}, {6, true, false}, {7, true, true}, {8, true, false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.model);
        printer.beginDocument(u"Impressão de Código de Barras"_s, true);
        ASSERT_EQ(draw(queue({{u"Parafuso", 2}}), c.model), 2);
        const QList<Drawn> labels = labelsOn(0);
        ASSERT_EQ(labels.size(), 2);
        for (const Drawn &label : labels) {
            EXPECT_EQ(!label.description.isEmpty(), c.description);
            EXPECT_EQ(!label.price.isEmpty(), c.price);
            EXPECT_FALSE(label.firstBar.isNull());
        }
    }
}

TEST_F(LabelSheetDrawing, AStartBeyondTheSheetGivesOneEmptyPage)
{
    for (const auto &[row, column] : {std::pair{14, 1}, std::pair{1, 6}}) {
        SCOPED_TRACE(testing::Message() << row << "/" << column);
        printer.beginDocument(u"Impressão de Código de Barras"_s, true);
        EXPECT_EQ(draw(queue({{u"Parafuso", 3}}), 2, row, column), 0);
        ASSERT_EQ(printer.pageCount(), 1);
        EXPECT_TRUE(printer.page(0).ops.isEmpty());
    }
}

TEST_F(LabelSheetDrawing, PlacesAMarginPushesOffThePageTakeNoLabel)
{
    // The largest margins the screen accepts leave model 1 one column, or the rows of one
    // pitch, on the page: the others are passed over, so every label counted as drawn is on it.
    const MarginLimits largest = largestMargins(*labelGeometry(1), printer.pageSizeMm());
    const struct {
        double left, top;
        int drawn, pages;
    } cases[] = {
        {largest.left, 0.9, 5, 1}, // column 1 of rows 1 to 5
        {0.72, largest.top, 7, 3}, // row 1 of three sheets, three and three and one
        {largest.left, largest.top, 2, 2},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.left << " / " << c.top);
        printer.beginDocument(u"Impressão de Código de Barras"_s, true);
        EXPECT_EQ(draw(queue({{u"Parafuso", c.drawn}}), 1, 1, 1, c.left, c.top), c.drawn);
        ASSERT_EQ(printer.pageCount(), c.pages);
        const QSize page = printer.pageSizePixels();
        for (int p = 0; p < c.pages; ++p)
            for (const Drawn &label : labelsOn(p)) {
                EXPECT_LT(label.firstBar.x(), page.width()) << p;
                EXPECT_LT(label.firstBar.y(), page.height()) << p;
            }
    }
    EXPECT_EQ(labelsOn(0).size(), 1);
}

} // namespace
