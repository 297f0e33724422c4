#pragma once
// A table being filled from a file, entry by entry.  It counts the entries
// begun and refuses one past the table's room: the earlier entries and the
// count are put back as they were before the load, so no half-loaded file is
// left in the table.  Any other failure leaves what was stored so far.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "calc/io_error.h"
#include "calc/records.h"

namespace calc {

template <class Table>
class table_load {
public:
    using entry = typename Table::value_type;

    // Sets the count to 0: call once the file is open.
    table_load(Table& table, std::uint16_t& count, std::string refusal)
        : table_(table), count_(count), earlier_count_(count), refusal_(std::move(refusal)) {
        count_ = 0;
    }

    // The next entry, already counted; it still holds its earlier contents.
    entry& begin_entry() {
        if (count_ == max_entries) {
            for (std::size_t i = 0; i < earlier_.size(); ++i) table_[i + 1] = std::move(earlier_[i]);
            count_ = earlier_count_;
            throw table_full_error(refusal_);
        }
        ++count_;
        entry& next = table_[count_];
        earlier_.push_back(next);
        return next;
    }

private:
    Table& table_;
    std::uint16_t& count_;
    const std::uint16_t earlier_count_;
    const std::string refusal_;
    std::vector<entry> earlier_;
};

}  // namespace calc
