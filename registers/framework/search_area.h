// The search area of the register screens and pickers: a radio group choosing what is searched,
// a label naming it, the search text and the search button.
//   choosing an option  sets the label, blanks the search text to the option's width (so the
//                       user types at most that many characters) and, where the area also rules
//                       the display order, sets the table's order to the option's tag;
//   leaving the text    rewrites it in the form keys are stored in, where the option has one
//                       (a zero-padded code, a right-aligned product code);
//   the search button   BUSCA (the table stays in the searched order) or, where the display order
//                       is chosen elsewhere, BUSCAOLDORDEM (the grid keeps its own order).
#pragma once

#include <QString>

#include <functional>
#include <string>
#include <vector>

namespace kit {
class BrowseGrid;
class Dialog;
class Label;
class Edit;
} // namespace kit

namespace registers {

struct SearchOption {
    int tag;                                           // the order searched
    QString label;                                     // "Código:", "Descrição:", ...
    int width;                                         // characters of the search text
    std::function<QString(const QString &)> normalise; // on leaving the text; empty = as typed
};

struct SearchIds {
    std::vector<int> options; // radio options, in the order of the option numbers 1..n
    int label;
    int text;
    int button;
};

enum class SearchOrder {
    FollowsOption, // the option also sets the grid's order (BUSCA)
    KeepsDisplay,  // the grid's order is chosen elsewhere (BUSCAOLDORDEM)
};

class SearchArea {
  public:
    SearchArea(kit::Dialog &dialog, const SearchIds &ids, std::vector<SearchOption> options, std::string alias,
               kit::BrowseGrid &grid, SearchOrder order, int initialOption);

    int option() const { return option_; }
    const SearchOption &current() const { return options_[size_t(option_ - 1)]; }
    // What choosing an option in the radio group does (the register's option handler).
    void choose(int option);
    void search();

  private:
    kit::Dialog &dialog_;
    SearchIds ids_;
    std::vector<SearchOption> options_;
    std::string alias_;
    kit::BrowseGrid &grid_;
    SearchOrder order_;
    int option_ = 0;
};

// The two options of the registers whose codes are zero-padded numbers: 1 code (tag 1), 2
// description (tag 2, 50 characters).
std::vector<SearchOption> codeAndDescriptionOptions(int codeWidth);

} // namespace registers
