/*
 * Turns a PageSelection into the page numbers to print, in order. oneSet builds the sequence for
 * one copy from the chosen option, and selectedPages repeats it once for each copy. addRange drops
 * every number outside 1..pageCount, and pageNumber reads each item of the typed page list.
 */
#include "reports/preview/page_selection.h"

namespace reports {

namespace {

// The system's number reading of a typed item: blanks dropped, then the leading digits.
int pageNumber(const QString &text)
{
    long long value = 0;
    for (const QChar c : text) {
        if (c == u' ')
            continue;
        // Reading stops at the first non-digit, so "12a" reads as 12 and "a12" reads as 0, which
        // addRange then drops.
        if (c < u'0' || c > u'9')
            break;
        value = value * 10 + (c.unicode() - u'0');
        // Any value past this limit turns the whole item into 0.
        if (value > 1000000000) // far beyond any report; keeps the arithmetic in range
            return 0;
    }
    return int(value);
}

void addRange(QList<int> &pages, int from, int to, int pageCount)
{
    // Clamps to 1..pageCount: 3 to 7 with 5 pages appends 3, 4, 5, and a from above to appends
    // nothing.
    for (int p = std::max(from, 1); p <= std::min(to, pageCount); ++p)
        pages.append(p);
}

QList<int> oneSet(const PageSelection &s, int pageCount)
{
    QList<int> pages;
    switch (s.choice) {
    case PageChoice::Tudo: addRange(pages, 1, pageCount, pageCount); break;
    case PageChoice::PaginaAtual: addRange(pages, s.currentPage, s.currentPage, pageCount); break;
    case PageChoice::PaginasPares:
        for (int p = 2; p <= pageCount; p += 2)
            pages.append(p);
        break;
    case PageChoice::PaginasImpares:
        for (int p = 1; p <= pageCount; p += 2)
            pages.append(p);
        break;
    case PageChoice::DaPagina: addRange(pages, s.firstPage, s.lastPage, pageCount); break;
    case PageChoice::Paginas:
        // Items are taken in written order with no de-duplication, so "3,1,3" prints pages 3, 1,
        // 3.
        for (const QString &item : s.pageList.split(u',')) {
            const qsizetype dash = item.indexOf(u'-');
            if (dash < 0) {
                const int p = pageNumber(item);
                addRange(pages, p, p, pageCount);
                continue;
            }
            const int from = pageNumber(item.left(dash));
            const int to = pageNumber(item.mid(dash + 1));
            // "5-2" and "0-3" add nothing, and "2-" reads to as 0, so it adds nothing either.
            if (from > 0 && to > 0 && to >= from)
                addRange(pages, from, to, pageCount);
        }
        break;
    }
    return pages;
}

} // namespace

QList<int> selectedPages(const PageSelection &selection, int pageCount)
{
    const QList<int> set = oneSet(selection, pageCount);
    QList<int> pages;
    // A copies value of 0 or less gives an empty list.
    for (int copy = 0; copy < selection.copies; ++copy)
        pages += set;
    return pages;
}

} // namespace reports
