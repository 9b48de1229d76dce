// Which pages the preview's print dialog sends, and in which order.
//
// The six choices of "Páginas a Imprimir:"; every copy repeats the whole sequence, one complete set
// after the other. Page numbers outside 1..pageCount send nothing. The page list is read item by
// item as written, items separated by ",", blanks ignored, each read as a number the way the system
// reads numbers (leading digits; anything else is 0); an item "a-b" prints a..b when both are above
// 0 and b is not below a, and nothing otherwise.
#pragma once

#include <QList>
#include <QString>

namespace reports {

enum class PageChoice { Tudo, PaginaAtual, PaginasPares, PaginasImpares, DaPagina, Paginas };

struct PageSelection {
    PageChoice choice = PageChoice::Tudo;
    int currentPage = 1; // "Pagina Atual"
    int firstPage = 1;   // "Da Pagina" ... "a" ...
    int lastPage = 1;
    QString pageList; // "Paginas"
    int copies = 1;
};

QList<int> selectedPages(const PageSelection &selection, int pageCount);

} // namespace reports
