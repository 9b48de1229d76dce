// A browse grid's rows from a work area of the table engine: its order, scope and FOR condition
// decide the rows. The work area must outlive the source (rebind the grid before closing it).
#pragma once

#include "platform/kit/grid/row_source.h"

namespace dbf {
class WorkArea;
}

namespace kit {

class WorkAreaRowSource : public RowSource {
  public:
    explicit WorkAreaRowSource(dbf::WorkArea &area) : area_(area) {}

    dbf::WorkArea &workArea() const { return area_; }

    void top() override;
    void bottom() override;
    long skip(long n) override;
    bool eof() const override;
    bool bof() const override;
    uint32_t recno() const override;
    void goTo(uint32_t recno) override;
    uint64_t keyPosition() override;
    uint64_t keyCount() override;

  private:
    dbf::WorkArea &area_;
};

} // namespace kit
