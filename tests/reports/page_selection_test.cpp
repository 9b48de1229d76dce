/*
 * Checks selectedPages, which turns a page choice, a current page, a range, a page list and a copy
 * count into the pages to print, repeated once per copy.
 */
#include "reports/preview/page_selection.h"

#include <gtest/gtest.h>

using namespace reports;
using namespace Qt::Literals::StringLiterals;

TEST(PageSelection, ChoicesListsAndCopies)
{
    using enum PageChoice;
    struct Case {
        PageSelection sel;
        int count;
        QList<int> pages;
    };
    // For "0-3,x,8-12" over 9 pages, the range starting at 0 and the bad token are dropped, and
    // 8-12 is cut to 8 and 9. A reversed range, page 0 or a page past the count gives no pages at
    // all.
    const Case cases[] = {
        {{Tudo, 1, 1, 1, {}, 1}, 3, {1, 2, 3}},
        {{Tudo, 1, 1, 1, {}, 2}, 2, {1, 2, 1, 2}},
        {{PaginaAtual, 2, 1, 1, {}, 1}, 3, {2}},
        {{PaginasPares, 1, 1, 1, {}, 1}, 5, {2, 4}},
        {{PaginasPares, 1, 1, 1, {}, 1}, 1, {}},
        {{PaginasImpares, 1, 1, 1, {}, 1}, 5, {1, 3, 5}},
        {{DaPagina, 1, 2, 4, {}, 1}, 5, {2, 3, 4}},
        {{Paginas, 1, 1, 1, u"1,3,5-7"_s, 1}, 9, {1, 3, 5, 6, 7}},
        {{Paginas, 1, 1, 1, u"7-5"_s, 1}, 9, {}},
        {{Paginas, 1, 1, 1, u"0"_s, 1}, 9, {}},
        {{Paginas, 1, 1, 1, u"12"_s, 1}, 9, {}},
        {{Paginas, 1, 1, 1, u" 3 , 1 "_s, 1}, 9, {3, 1}}, // as written, blanks ignored
        {{Paginas, 1, 1, 1, u"2,2"_s, 1}, 9, {2, 2}},
        {{Paginas, 1, 1, 1, u"0-3,x,8-12"_s, 1}, 9, {8, 9}},
        {{Paginas, 1, 1, 1, u"1 - 2"_s, 2}, 9, {1, 2, 1, 2}},
        {{Paginas, 1, 1, 1, u""_s, 1}, 9, {}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(selectedPages(c.sel, c.count), c.pages) << c.sel.pageList.toStdString();
}
