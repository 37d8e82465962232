#pragma once
// Opens a table for one read and closes it again on leaving, unless it was open already:
// a table a screen holds open keeps its cursor and its open count.
//
//   OpenFor dogdef(data.Dogdef);
//   if (Status s = dogdef.open(); !s.ok()) return s;

#include "data/status.h"
#include "data/table.h"

namespace tobrin {

class OpenFor {
 public:
  explicit OpenFor(Table& table) : table_(table) {}
  OpenFor(const OpenFor&) = delete;
  OpenFor& operator=(const OpenFor&) = delete;
  ~OpenFor() {
    if (opened_) table_.close();
  }
  Status open() {
    if (table_.isOpen()) return Status::Ok();
    Status s = table_.open();
    opened_ = s.ok();
    return s;
  }

 private:
  Table& table_;
  bool opened_ = false;
};

}  // namespace tobrin
